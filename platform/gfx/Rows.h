#pragma once
// Whole-row kernels the blits, fills and conversions are made of (internal to the
// drawing layer). Written so the compiler vectorises them; pointers of one call never
// overlap unless a kernel says so.
#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

namespace platform::gfx::rows {

// n pixels of one value (32 bits: blue, green, red, 0; 24 bits: blue, green, red).
void Fill(BYTE* d, DWORD value, int bytesPerPixel, std::size_t n);

// d = op(p, s, d) over n bytes, op the ternary raster operation's truth table (bit
// P << 2 | S << 1 | D); s or p may be null when op does not read it. s may equal d
// only for the plain copy (0xCC).
void Combine(BYTE* d, const BYTE* s, const BYTE* p, std::size_t n, unsigned op);

// The fourth byte of n 32-bit pixels set to 0.
void ClearFourthBytes(BYTE* d, std::size_t n);

// Conversions of n pixels.
void Lookup8(const BYTE* s, const BYTE* lut, std::size_t n, BYTE* out);
void Lookup32(const BYTE* s, const DWORD* lut, std::size_t n, BYTE* out);
void Lookup24(const BYTE* s, const DWORD* lut, std::size_t n, BYTE* out);
// Colours to indices through a table of exact matches: `slots` has 1 << bits entries,
// each a colour as a pixel stores it (24 bits) with its index in the top byte; pixel p
// (its fourth byte ignored) is looked for in slot (p * multiplier) >> (32 - bits), and
// a slot without a colour holds one that does not fall there. Writes out[i] for every
// pixel found; returns how many were not, their positions in misses (room for n).
std::size_t ExactIndices(const BYTE* s, int bytesPerPixel, std::size_t n, const DWORD* slots, DWORD multiplier,
                         int bits, BYTE* out, std::uint32_t* misses);

// 24 <-> 32 bits: blue, green, red kept, a 32-bit pixel's fourth byte 0.
void Repack(const BYTE* s, int sourceBytes, std::size_t n, BYTE* out, int destBytes);

}  // namespace platform::gfx::rows
