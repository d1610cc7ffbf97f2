// Built with the full vectoriser (see CMakeLists.txt): every loop here runs over whole rows.
#include "platform/gfx/Rows.h"

#include <cstring>

namespace platform::gfx::rows {

namespace {

using Byte = unsigned char;

template <class F>
void Each(BYTE* __restrict d, const BYTE* __restrict s, std::size_t n, F f) {
  for (std::size_t i = 0; i < n; ++i) d[i] = Byte(f(s[i], d[i]));
}

// Any operation from its truth table, minterm by minterm; the masks are loop invariants,
// so the loop is plain vector logic.
template <bool kP, bool kS>
void Generic(BYTE* __restrict d, const BYTE* __restrict s, const BYTE* __restrict p, std::size_t n, unsigned op) {
  Byte m[8];
  for (unsigned k = 0; k < 8; ++k) m[k] = (op >> k) & 1u ? 0xFF : 0x00;
  for (std::size_t i = 0; i < n; ++i) {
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
    const std::uint32_t v = value & 0xFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) std::memcpy(d + 4 * i, &v, 4);
  } else {
    // Four pixels are three words.
    const Byte b = Byte(value), g = Byte(value >> 8), r = Byte(value >> 16);
    const Byte unit[12] = {b, g, r, b, g, r, b, g, r, b, g, r};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) std::memcpy(d + 3 * i, unit, 12);
    for (; i < n; ++i) std::memcpy(d + 3 * i, unit, 3);
  }
}

void Combine(BYTE* d, const BYTE* s, const BYTE* p, std::size_t n, unsigned op) {
  switch (op & 0xFF) {
    case 0xCC: std::memmove(d, s, n); return;
    case 0x88: Each(d, s, n, [](Byte a, Byte b) { return a & b; }); return;
    case 0xEE: Each(d, s, n, [](Byte a, Byte b) { return a | b; }); return;
    case 0x66: Each(d, s, n, [](Byte a, Byte b) { return a ^ b; }); return;
    case 0x44: Each(d, s, n, [](Byte a, Byte b) { return a & ~b; }); return;
    case 0x33: Each(d, s, n, [](Byte a, Byte) { return ~a; }); return;
    case 0x11: Each(d, s, n, [](Byte a, Byte b) { return ~(a | b); }); return;
    case 0xBB: Each(d, s, n, [](Byte a, Byte b) { return ~a | b; }); return;
    case 0xF0: std::memcpy(d, p, n); return;
    case 0x5A: Each(d, p, n, [](Byte a, Byte b) { return a ^ b; }); return;
    case 0x00: std::memset(d, 0, n); return;
    case 0xFF: std::memset(d, 0xFF, n); return;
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

void Repack(const BYTE* __restrict s, int sourceBytes, std::size_t n, BYTE* __restrict out, int destBytes) {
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
