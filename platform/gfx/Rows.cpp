// Built with the full vectoriser (see CMakeLists.txt): every loop here runs over whole rows.
#include "platform/gfx/Rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gfx::rows {

namespace {

using Byte = unsigned char;

// f works in int, so the cast cuts the result to a byte: ~0x0F becomes 0xF0. __restrict promises
// that d and s do not overlap.
template <class F>
void Each(BYTE* __restrict d, const BYTE* __restrict s, std::size_t n, F f) {
  for (std::size_t i = 0; i < n; ++i) d[i] = Byte(f(s[i], d[i]));
}

// Any operation from its truth table, minterm by minterm; the masks are loop invariants,
// so the loop is plain vector logic.
template <bool kP, bool kS>
void Generic(BYTE* __restrict d, const BYTE* __restrict s, const BYTE* __restrict p, std::size_t n, unsigned op) {
  Byte m[8];
  // Entry k is all ones when op yields 1 for input combination k. For op 0xCA, bits 1, 3, 6 and 7
  // are set, which leaves (nP & D) | (P & S).
  for (unsigned k = 0; k < 8; ++k) m[k] = (op >> k) & 1u ? 0xFF : 0x00;
  for (std::size_t i = 0; i < n; ++i) {
    // An absent row is never read and counts as 0, so only the minterms with that input clear can
    // contribute.
    const Byte P = kP ? p[i] : 0, S = kS ? s[i] : 0, D = d[i];
    const Byte nP = Byte(~P), nS = Byte(~S), nD = Byte(~D);
    d[i] = Byte((m[0] & nP & nS & nD) | (m[1] & nP & nS & D) | (m[2] & nP & S & nD) | (m[3] & nP & S & D) |
                (m[4] & P & nS & nD) | (m[5] & P & nS & D) | (m[6] & P & S & nD) | (m[7] & P & S & D));
  }
}

}  // namespace

// Wide stores where the processor has them.
#define ROWS_WIDE __attribute__((target_clones("avx2", "default")))

ROWS_WIDE void Fill(BYTE* d, DWORD value, int bytesPerPixel, std::size_t n) {
  if (bytesPerPixel == 1) {
    std::memset(d, int(value & 0xFF), n);
  } else if (bytesPerPixel == 4) {
    // The top byte is dropped, so on a little-endian machine 0xFF112233 is stored as 33 22 11 00.
    // memcpy allows d at any alignment.
    const std::uint32_t v = value & 0xFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) std::memcpy(d + 4 * i, &v, 4);
  } else {
    // Four pixels are three words.
    const Byte b = Byte(value), g = Byte(value >> 8), r = Byte(value >> 16);
    const Byte unit[12] = {b, g, r, b, g, r, b, g, r, b, g, r};
    std::size_t i = 0;
    // With n = 10 this writes pixels 0 to 7 in two steps, and the next loop writes 8 and 9.
    for (; i + 4 <= n; i += 4) std::memcpy(d + 3 * i, unit, 12);
    for (; i < n; ++i) std::memcpy(d + 3 * i, unit, 3);
  }
}

// The listed operations get their own loop or library call; the rest go to Generic. Only the low
// eight bits of op count.
void Combine(BYTE* d, const BYTE* s, const BYTE* p, std::size_t n, unsigned op) {
  switch (op & 0xFF) {
    // memmove because s may be d itself here, which memcpy does not allow.
    case 0xCC: std::memmove(d, s, n); return;
    // The expressions follow from the bits: 0x88 has bits 3 and 7 set, the two where S and D are
    // both 1, hence a & b.
    case 0x88: Each(d, s, n, [](Byte a, Byte b) { return a & b; }); return;
    case 0xEE: Each(d, s, n, [](Byte a, Byte b) { return a | b; }); return;
    case 0x66: Each(d, s, n, [](Byte a, Byte b) { return a ^ b; }); return;
    case 0x44: Each(d, s, n, [](Byte a, Byte b) { return a & ~b; }); return;
    case 0x33: Each(d, s, n, [](Byte a, Byte) { return ~a; }); return;
    case 0x11: Each(d, s, n, [](Byte a, Byte b) { return ~(a | b); }); return;
    case 0xBB: Each(d, s, n, [](Byte a, Byte b) { return ~a | b; }); return;
    case 0xF0: std::memcpy(d, p, n); return;
    // The pattern takes the source's place: bits 1, 3, 4 and 6 are those where P and D differ.
    case 0x5A: Each(d, p, n, [](Byte a, Byte b) { return a ^ b; }); return;
    case 0x00: std::memset(d, 0, n); return;
    case 0xFF: std::memset(d, 0xFF, n); return;
    // Bits 1, 3, 5 and 7 are those with D = 1, so the destination keeps its value.
    case 0xAA: return;
    default: break;
  }
  if (p && s) Generic<true, true>(d, s, p, n, op);
  else if (p) Generic<true, false>(d, nullptr, p, n, op);
  else if (s) Generic<false, true>(d, s, nullptr, n, op);
  else Generic<false, false>(d, nullptr, nullptr, n, op);
}

void ClearFourthBytes(BYTE* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t v;
    std::memcpy(&v, d + 4 * i, 4);
    v &= 0xFFFFFFu;
    std::memcpy(d + 4 * i, &v, 4);
  }
}

void Lookup8(const BYTE* __restrict s, const BYTE* __restrict lut, std::size_t n, BYTE* __restrict out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = lut[s[i]];
}

void Lookup32(const BYTE* __restrict s, const DWORD* __restrict lut, std::size_t n, BYTE* __restrict out) {
  // All four bytes of the entry are copied, so the table must hold 0 in the top byte where the
  // pixel's fourth byte is to be 0.
  for (std::size_t i = 0; i < n; ++i) std::memcpy(out + 4 * i, &lut[s[i]], 4);
}

void Lookup24(const BYTE* __restrict s, const DWORD* __restrict lut, std::size_t n, BYTE* __restrict out) {
  for (std::size_t i = 0; i < n; ++i) {
    const DWORD v = lut[s[i]];
    out[3 * i] = Byte(v);
    out[3 * i + 1] = Byte(v >> 8);
    out[3 * i + 2] = Byte(v >> 16);
  }
}

namespace {

// One pixel at a time; returns the new count of misses.
std::size_t ExactTail(const BYTE* __restrict s, int bytesPerPixel, std::size_t from, std::size_t n,
                      const DWORD* __restrict slots, DWORD multiplier, int bits, BYTE* __restrict out,
                      std::uint32_t* __restrict misses, std::size_t missed) {
  // The product wraps at 32 bits and its top bits choose the slot; bits = 8 gives a shift of 24
  // and slots 0 to 255. bits must be at least 1, as a shift by 32 is undefined.
  const int shift = 32 - bits;
  for (std::size_t i = from; i < n; ++i) {
    const BYTE* p = s + i * std::size_t(bytesPerPixel);
    const DWORD pixel = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16;
    const DWORD e = slots[(pixel * multiplier) >> shift];
    // The XOR is zero in the low 24 bits when the colours match: entry 0x05112233 and pixel
    // 0x112233 leave 0x05000000, so index 5 is written.
    if (((e ^ pixel) & 0xFFFFFFu) == 0) out[i] = Byte(e >> 24);
    else misses[missed++] = std::uint32_t(i);
  }
  return missed;
}

#if defined(__x86_64__)
// The lanes of a block that missed, in order.
inline std::size_t Missed(unsigned hits, unsigned all, std::size_t at, std::uint32_t* misses, std::size_t missed) {
  // m & (m - 1) clears the lowest set bit, so positions come out ascending. Hits of 0xFFF5 out of
  // 0xFFFF leave 0xA, which for at = 32 records 33 and 35.
  for (unsigned m = ~hits & all; m; m &= m - 1) misses[missed++] = std::uint32_t(at + unsigned(__builtin_ctz(m)));
  return missed;
}

// GCC 12's own intrinsics start some vectors undefined, which it then warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// 16 pixels from pixel `at`; the lanes found.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline unsigned Block16(
    const BYTE* s, std::size_t at, const DWORD* slots, __m512i low, __m512i mult, __m128i shift, BYTE* out) {
  const __m512i v = _mm512_and_si512(_mm512_loadu_si512(s + 4 * at), low);
  const __m512i e = _mm512_i32gather_epi32(_mm512_srl_epi32(_mm512_mullo_epi32(v, mult), shift), slots, 4);
  // Every lane is stored, even one that missed, so out at a missed position holds an unrelated
  // index until the caller overwrites it; ExactTail leaves such bytes untouched.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm512_cvtepi32_epi8(_mm512_srli_epi32(e, 24)));
  return _mm512_cmpeq_epi32_mask(_mm512_and_si512(e, low), v);
}

// Two blocks per step keep two gathers in flight.
__attribute__((target("avx512f,avx512bw"))) std::size_t Exact32Avx512(const BYTE* s, std::size_t n,
                                                                       const DWORD* slots, DWORD multiplier,
                                                                       int bits, BYTE* out,
                                                                       std::uint32_t* misses) {
  const __m512i low = _mm512_set1_epi32(0xFFFFFF), mult = _mm512_set1_epi32(int(multiplier));
  const __m128i shift = _mm_cvtsi32_si128(32 - bits);
  std::size_t missed = 0, i = 0;
  for (; i + 32 <= n; i += 32) {
    // The second block's mask moves to the upper half, so bit k stands for pixel i + k.
    const unsigned hits = Block16(s, i, slots, low, mult, shift, out) |
                          Block16(s, i + 16, slots, low, mult, shift, out) << 16;
    if (hits != 0xFFFFFFFFu) missed = Missed(hits, 0xFFFFFFFFu, i, misses, missed);
  }
  for (; i + 16 <= n; i += 16) {
    const unsigned hits = Block16(s, i, slots, low, mult, shift, out);
    if (hits != 0xFFFFu) missed = Missed(hits, 0xFFFFu, i, misses, missed);
  }
  // n = 50 goes as 32 pixels in the first loop, 16 in the second and 2 here.
  return ExactTail(s, 4, i, n, slots, multiplier, bits, out, misses, missed);
}
#pragma GCC diagnostic pop
#endif

using Exact32 = std::size_t (*)(const BYTE*, std::size_t, const DWORD*, DWORD, int, BYTE*, std::uint32_t*);

std::size_t Exact32Plain(const BYTE* s, std::size_t n, const DWORD* slots, DWORD multiplier, int bits, BYTE* out,
                         std::uint32_t* misses) {
  return ExactTail(s, 4, 0, n, slots, multiplier, bits, out, misses, 0);
}

// A gather of 16 where the processor has one (narrower gathers are no faster than the plain loop).
Exact32 PickExact32() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  // Both features are checked because the wide version is built for both and could hit an illegal
  // instruction without them.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return Exact32Avx512;
#endif
  return Exact32Plain;
}

}  // namespace

std::size_t ExactIndices(const BYTE* s, int bytesPerPixel, std::size_t n, const DWORD* slots, DWORD multiplier,
                         int bits, BYTE* out, std::uint32_t* misses) {
  // Chosen on the first call and kept for the process.
  static const Exact32 exact32 = PickExact32();
  if (bytesPerPixel == 4) return exact32(s, n, slots, multiplier, bits, out, misses);
  return ExactTail(s, bytesPerPixel, 0, n, slots, multiplier, bits, out, misses, 0);
}

void Repack(const BYTE* __restrict s, int sourceBytes, std::size_t n, BYTE* __restrict out, int destBytes) {
  // Handles 3 to 4 bytes here and treats every other pair as 4 to 3, so equal sizes must not be
  // passed.
  if (sourceBytes == 3 && destBytes == 4) {
    for (std::size_t i = 0; i < n; ++i) {
      out[4 * i] = s[3 * i];
      out[4 * i + 1] = s[3 * i + 1];
      out[4 * i + 2] = s[3 * i + 2];
      out[4 * i + 3] = 0;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      out[3 * i] = s[4 * i];
      out[3 * i + 1] = s[4 * i + 1];
      out[3 * i + 2] = s[4 * i + 2];
    }
  }
}

}  // namespace platform::gfx::rows
