#pragma once
// The pixel store behind every bitmap, window surface and DIB section.
// Bits are kept exactly as the system's code expects to touch them: rows bottom-up
// (unless created top-down), each row padded to a multiple of 4 bytes; 8-bit pixels
// are indices into the bitmap's own colour table, 24-bit pixels blue, green, red,
// 32-bit pixels blue, green, red, unused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"

// The platform's layout of colour-table entries and bitmap headers.
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the header is 40 bytes on disk and in memory");
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#ifndef BI_RGB
#define BI_RGB 0
#endif

namespace platform::gfx {

// An immutable colour table; bitmaps made from the same table share it, and with it
// the cached colour-to-index map.
class ColourTable;
using TablePtr = std::shared_ptr<const ColourTable>;

class PLATFORM_API ColourTable {
 public:
  explicit ColourTable(std::vector<RGBQUAD> entries);
  ~ColourTable();
  ColourTable(const ColourTable&) = delete;
  ColourTable& operator=(const ColourTable&) = delete;

  int Size() const { return int(entries_.size()); }
  const RGBQUAD* Entries() const { return entries_.data(); }
  COLORREF Colour(int index) const;
  // The index of colour c: the first entry of exactly that colour, else the nearest
  // (squared distance; lowest index on a tie). Results are cached.
  BYTE IndexOf(COLORREF c) const;
  // IndexOf for n pixels stored blue, green, red (24 or 32 bits).
  void IndicesOf(const BYTE* pixels, int bytesPerPixel, int n, BYTE* out) const;
  bool SameColours(const ColourTable& other) const;

 private:
  BYTE Cached(DWORD pixel) const;  // through the two-way cache
  BYTE Find(DWORD pixel) const;    // past the cache
  std::vector<RGBQUAD> entries_;
  struct Inverse;
  mutable std::unique_ptr<Inverse> inverse_;
};

class PLATFORM_API Bitmap {
 public:
  // A new all-zero bitmap: width and height above 0, bit count 8, 24 or 32. An 8-bit
  // bitmap takes `count` entries of `table` (at most 256). Null on bad arguments.
  static std::shared_ptr<Bitmap> Create(int width, int height, int bitCount, const RGBQUAD* table = nullptr,
                                        int count = 0, bool topDown = false);
  static std::shared_ptr<Bitmap> Create(int width, int height, int bitCount, TablePtr table, bool topDown = false);
  // A view of pixel memory owned by the caller (which must outlive the view).
  static std::shared_ptr<Bitmap> Wrap(int width, int height, int bitCount, void* bits, TablePtr table,
                                      bool topDown = false);

  static int StrideFor(int width, int bitCount) { return ((bitCount * width + 31) / 32) * 4; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  int BytesPerPixel() const { return bitCount_ / 8; }
  int Stride() const { return stride_; }
  bool TopDown() const { return topDown_; }
  std::size_t ImageSize() const { return std::size_t(stride_) * std::size_t(height_); }
  BYTE* Bits() { return bits_; }
  const BYTE* Bits() const { return bits_; }
  // Row y counted from the top of the picture, whatever the storage order.
  BYTE* Row(int y) { return bits_ + std::size_t(topDown_ ? y : height_ - 1 - y) * std::size_t(stride_); }
  const BYTE* Row(int y) const {
    return bits_ + std::size_t(topDown_ ? y : height_ - 1 - y) * std::size_t(stride_);
  }
  RECT Bounds() const { return RECT{0, 0, width_, height_}; }

  // The colour table (8-bit only; null otherwise).
  const TablePtr& Table() const { return table_; }
  int TableSize() const { return table_ ? table_->Size() : 0; }
  // Replaces entries first .. first + count - 1; returns how many were set.
  int SetTableEntries(int first, int count, const RGBQUAD* entries);
  void SetTable(TablePtr table);

  // A colour as this bitmap stores it: an index for 8 bits, else blue | green << 8 | red << 16.
  DWORD ValueOf(COLORREF c) const;
  // The colour of a stored value (the table entry for 8 bits).
  COLORREF ColourOf(DWORD value) const;
  DWORD GetValue(int x, int y) const;   // no bounds check: callers clip
  void PutValue(int x, int y, DWORD v);  // no bounds check: callers clip

  // Areas drawn since the last TakeChanged, in picture coordinates (the screen
  // presents only these).
  void MarkChanged(const RECT& r);
  RECT TakeChanged();
  bool HasChanged() const { return changed_.right > changed_.left; }

  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

 private:
  Bitmap() = default;
  static std::shared_ptr<Bitmap> Make(int width, int height, int bitCount, TablePtr table, bool topDown);
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
  int stride_ = 0;
  bool topDown_ = false;
  BYTE* bits_ = nullptr;
  std::unique_ptr<BYTE[]> owned_;
  TablePtr table_;
  RECT changed_{};
};

using BitmapPtr = std::shared_ptr<Bitmap>;

// Rectangle helpers (right and bottom exclusive).
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
PLATFORM_API RECT Intersect(const RECT& a, const RECT& b);
PLATFORM_API RECT Union(const RECT& a, const RECT& b);
// Cuts `hole` out of every rectangle of the list; the pieces of a rectangle do not overlap.
PLATFORM_API void Subtract(std::vector<RECT>& list, const RECT& hole);

}  // namespace platform::gfx
