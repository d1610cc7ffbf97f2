/*
 * Builds BMP files in memory byte by byte and stores byte vectors as files that a loader can open
 * by path. MakeBmp lays out headers, colour table and rows through Put32 and Put16, while Greys
 * and Fill supply its colours and its grid of indices. TempDir owns the folder that holds the
 * files and removes it with its contents on destruction, so a path returned by Write is good only
 * while that object lives.
 */
#pragma once
// Small pictures written to a private temp folder, and byte helpers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace wtest {

// Stores little-endian in place; nothing is grown or checked, so v must already hold at + 4 bytes.
inline void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = std::uint8_t(x >> (8 * i));
}
inline void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint16_t x) {
  v[at] = std::uint8_t(x);
  v[at + 1] = std::uint8_t(x >> 8);
}

struct Colour {
  std::uint8_t r, g, b;
};

// A bottom-up ".bmp": pixels[y][x] top row first (indices for 8 bits; for 24 bits the
// colour of table[index]).
inline std::vector<std::uint8_t> MakeBmp(int w, int h, int bits, const std::vector<Colour>& table,
                                         const std::vector<std::vector<int>>& pixels, int clrUsed = 0) {
  // Rows are padded to whole 32-bit words: 3 pixels of 8 bits take (24 + 31) / 32 * 4 = 4 bytes, 2
  // pixels of 24 bits take 8.
  const int stride = ((bits * w + 31) / 32) * 4;
  const int colours = bits == 8 ? (clrUsed ? clrUsed : 256) : clrUsed;
  std::vector<std::uint8_t> v(14 + 40 + std::size_t(colours) * 4 + std::size_t(stride) * h);
  v[0] = 'B';
  v[1] = 'M';
  Put32(v, 2, std::uint32_t(v.size()));
  Put32(v, 10, std::uint32_t(54 + colours * 4));
  Put32(v, 14, 40);
  Put32(v, 18, std::uint32_t(w));
  Put32(v, 22, std::uint32_t(h));
  Put16(v, 26, 1);
  Put16(v, 28, std::uint16_t(bits));
  Put32(v, 46, std::uint32_t(clrUsed));
  // Entries past the end of the given table keep their zero bytes, which is black.
  for (int i = 0; i < colours && i < int(table.size()); ++i) {
    v[54 + i * 4] = table[i].b;
    v[55 + i * 4] = table[i].g;
    v[56 + i * 4] = table[i].r;
  }
  const std::size_t px = 54 + std::size_t(colours) * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int idx = pixels[y][x];
      // The file's first row is the bottom one: with h = 2, y = 0 lands in the second stored row.
      std::uint8_t* row = v.data() + px + std::size_t(h - 1 - y) * stride;
      if (bits == 8) {
        row[x] = std::uint8_t(idx);
      } else {
        row[x * 3] = table[idx].b;
        row[x * 3 + 1] = table[idx].g;
        row[x * 3 + 2] = table[idx].r;
      }
    }
  return v;
}

inline std::vector<std::vector<int>> Fill(int w, int h, int index) {
  return std::vector<std::vector<int>>(std::size_t(h), std::vector<int>(std::size_t(w), index));
}

// A 256-entry table: index i is grey i, with a few named colours.
inline std::vector<Colour> Greys() {
  std::vector<Colour> t(256);
  for (int i = 0; i < 256; ++i) t[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  t[1] = {255, 0, 255};  // magenta
  t[2] = {255, 0, 0};
  t[3] = {0, 255, 0};
  t[4] = {255, 0, 255};  // magenta again, another index
  return t;
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/widgets-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d) path_ = d;
  }
  ~TempDir() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = path_ + "/" + name;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (f) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return p;
  }

 private:
  std::string path_;
};

}  // namespace wtest
