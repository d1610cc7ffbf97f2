#pragma once
// The engine's resource files (Norrow2.dll, Norrow3.dll): "HRF1", a count N, N absolute
// offsets, then the bodies. Resource 0 is written last so that it runs to the end of the
// file (the floor reads the hall description there until its "END:" or the end of data).
//
// Bodies, each but the description starting with a 4-byte tag:
//   "PAL " 768 bytes: red, green, blue per colour, 6-bit values
//   "MAP " uint16 xGrid[4096], uint16 yGrid[4096] (little-endian), uint8 objects[4096]
//   "BMP " uint16 width 64, uint16 height 64, 4096 bytes row by row, colour 0 see-through
//   "PIC " uint16 width 320, uint16 height 200, 64000 bytes row by row
//   the description: plain text, CR LF lines, no tag
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ack::format {

constexpr char kMagic[4] = {'H', 'R', 'F', '1'};
constexpr char kPalette[4] = {'P', 'A', 'L', ' '};
constexpr char kMap[4] = {'M', 'A', 'P', ' '};
constexpr char kBitmap[4] = {'B', 'M', 'P', ' '};
constexpr char kPicture[4] = {'P', 'I', 'C', ' '};
constexpr std::size_t kMaxResources = 256;
constexpr std::size_t kMapBody = 4 + 4096 * 2 * 2 + 4096;
constexpr std::size_t kBitmapBody = 4 + 4 + 64 * 64;
constexpr std::size_t kPictureBody = 4 + 4 + 320 * 200;

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
inline unsigned Get16(const std::uint8_t* p) { return unsigned(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline Bytes Tagged(const char tag[4], const Bytes& body) {
  Bytes b(tag, tag + 4);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
inline Bytes PaletteBody(const std::uint8_t rgb6[768]) { return Tagged(kPalette, Bytes(rgb6, rgb6 + 768)); }
inline Bytes MapBody(const std::uint16_t* xGrid, const std::uint16_t* yGrid, const std::uint8_t* objects) {
  Bytes b(kMap, kMap + 4);
  for (int i = 0; i < 4096; ++i) Put16(b, xGrid[i]);
  for (int i = 0; i < 4096; ++i) Put16(b, yGrid[i]);
  b.insert(b.end(), objects, objects + 4096);
  return b;
}
inline Bytes ImageBody(const char tag[4], int w, int h, const std::uint8_t* rows) {
  Bytes b(tag, tag + 4);
  Put16(b, unsigned(w));
  Put16(b, unsigned(h));
  b.insert(b.end(), rows, rows + std::size_t(w) * std::size_t(h));
  return b;
}
inline Bytes TextBody(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The file: resources[i] is resource i; resource 0 goes last.
inline Bytes Pack(const std::vector<Bytes>& resources) {
  const std::size_t n = resources.size();
  Bytes out(kMagic, kMagic + 4);
  Put32(out, std::uint32_t(n));
  std::vector<std::uint32_t> offsets(n, 0);
  std::uint32_t at = std::uint32_t(8 + 4 * n);
  for (std::size_t i = 1; i < n; ++i) {
    offsets[i] = at;
    at += std::uint32_t(resources[i].size());
  }
  if (n) offsets[0] = at;
  for (std::uint32_t o : offsets) Put32(out, o);
  for (std::size_t i = 1; i < n; ++i) out.insert(out.end(), resources[i].begin(), resources[i].end());
  if (n) out.insert(out.end(), resources[0].begin(), resources[0].end());
  return out;
}

}  // namespace ack::format
