// Blits: convert the source into the destination's format, then combine by the
// raster operation on the destination's stored values.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/Dc.h"
#include "platform/gfx/Rows.h"

namespace platform::gfx {

namespace {

constexpr bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000u) != 0; }
constexpr bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000u) != 0; }

// Turns source pixels into destination values.
class Converter {
 public:
  Converter(const Bitmap& src, const Bitmap& dst) : sbpp_(src.BytesPerPixel()), dbpp_(dst.BytesPerPixel()) {
    if (src.BitCount() == 8 && dst.BitCount() == 8) {
      if (src.Table() == dst.Table() || src.Table()->SameColours(*dst.Table())) {
        kind_ = Kind::Copy;
      } else {
        kind_ = Kind::Lut8;
        for (int i = 0; i < 256; ++i) lut8_[i] = dst.Table()->IndexOf(src.Table()->Colour(i));
      }
    } else if (src.BitCount() == 8) {
      kind_ = Kind::LutN;
      for (int i = 0; i < 256; ++i) lutN_[i] = dst.ValueOf(src.Table()->Colour(i));
    } else if (dst.BitCount() == 8) {
      kind_ = Kind::ToIndex;
      table_ = dst.Table().get();
    } else {
      kind_ = src.BitCount() == dst.BitCount() ? Kind::Copy : Kind::Repack;
    }
  }

  // n pixels from srcRow starting at pixel sx into out.
  void Run(const BYTE* srcRow, int sx, int n, BYTE* out) const {
    const BYTE* s = srcRow + std::size_t(sx) * std::size_t(sbpp_);
    const std::size_t count = std::size_t(n);
    switch (kind_) {
      case Kind::Copy: std::memcpy(out, s, count * std::size_t(sbpp_)); break;
      case Kind::Lut8: rows::Lookup8(s, lut8_, count, out); break;
      case Kind::LutN:
        if (dbpp_ == 4) rows::Lookup32(s, lutN_, count, out);
        else rows::Lookup24(s, lutN_, count, out);
        break;
      case Kind::ToIndex: table_->IndicesOf(s, sbpp_, n, out); break;
      case Kind::Repack: rows::Repack(s, sbpp_, count, out, dbpp_); break;
    }
  }

  // Whether Run would only copy: the source's bytes can be combined as they are.
  bool Copies() const { return kind_ == Kind::Copy; }

  // One source pixel at a time (stretching).
  void One(const BYTE* srcRow, int sx, BYTE* out) const { Run(srcRow, sx, 1, out); }

 private:
  enum class Kind { Copy, Lut8, LutN, ToIndex, Repack } kind_;
  int sbpp_;
  int dbpp_;
  BYTE lut8_[256];
  DWORD lutN_[256];
  const ColourTable* table_ = nullptr;
};

// d = rop(p, s, d) over n bytes; the bitwise ops work the same on indices and on
// colour channels.
void Combine(BYTE* d, const BYTE* s, const BYTE* p, std::size_t n, DWORD rop) {
  rows::Combine(d, s, p, n, (rop >> 16) & 0xFF);
}

// Whether two pictures' bytes lie apart (a wrapped DIB may view another's memory).
bool Apart(const Bitmap& a, const Bitmap& b) {
  return a.Bits() + a.ImageSize() <= b.Bits() || b.Bits() + b.ImageSize() <= a.Bits();
}

// Rectangles computed in wide arithmetic, brought back into range before clipping.
RECT Clamped(long l, long t, long r, long b) {
  auto c = [](long v) { return LONG(std::clamp<long>(v, -(1L << 30), 1L << 30)); };
  return RECT{c(l), c(t), c(r), c(b)};
}

void FillPattern(std::vector<BYTE>& buf, DWORD value, int bpp, int n) {
  buf.resize(std::size_t(n) * std::size_t(bpp));
  rows::Fill(buf.data(), value, bpp, std::size_t(n));
}

}  // namespace

bool Dc::BitBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, DWORD rop) {
  if (!UsesSource(rop)) return PatBlt(x, y, w, h, rop);
  if (!src) return false;
  if (!src->target_) return true;
  return Blit(x, y, w, h, src->target_.get(), sx + src->origin_.x, sy + src->origin_.y, rop);
}

bool Dc::Blit(int x, int y, int w, int h, const Bitmap* src, int sx, int sy, DWORD rop) {
  if (!UsesSource(rop)) return PatBlt(x, y, w, h, rop);
  if (!src) return false;
  if (!target_) return true;
  if (w <= 0 || h <= 0) return true;
  // Destination rectangle in target coordinates, limited to what the source can supply.
  const long dx0 = long(x) + origin_.x, dy0 = long(y) + origin_.y;
  RECT want = Intersect(Clamped(std::max<long>(dx0, dx0 - sx), std::max<long>(dy0, dy0 - sy),
                                std::min<long>(dx0 + w, dx0 - sx + src->Width()),
                                std::min<long>(dy0 + h, dy0 - sy + src->Height())),
                        clipBounds_);
  if (IsEmpty(want)) return true;
  // Within one picture under several clip rectangles, one rectangle's writes could feed
  // another's reads: read from a copy then.
  BitmapPtr copy;
  if (src == target_.get() && clip_.size() > 1) {
    copy = Bitmap::Create(src->Width(), src->Height(), src->BitCount(), src->Table(), src->TopDown());
    if (!copy) return false;
    std::memcpy(copy->Bits(), src->Bits(), src->ImageSize());
    src = copy.get();
  }
  const Converter conv(*src, *target_);
  const int bpp = target_->BytesPerPixel();
  const bool plainCopy = ((rop >> 16) & 0xFF) == 0xCC;
  std::vector<BYTE> row, pattern;
  if (UsesPattern(rop)) {
    if (brush_.style == BS_NULL) return true;
    FillPattern(pattern, target_->ValueOf(brush_.colour), bpp, want.right - want.left);
  }
  // Same picture: walk rows away from the overlap; else in the order of the destination's
  // memory, which the processor's prefetch follows.
  const bool upward = src == target_.get() ? dy0 > sy : !target_->TopDown();
  const bool apart = Apart(*src, *target_);
  enum class Mode { Convert, Direct, ViaRow } mode =
      plainCopy && apart ? Mode::Convert : apart && conv.Copies() ? Mode::Direct : Mode::ViaRow;
  const BYTE* p = pattern.empty() ? nullptr : pattern.data();
  const unsigned op = (rop >> 16) & 0xFF;
  const std::size_t sbpp = std::size_t(src->BytesPerPixel());
  // Row steps in bytes: one row down (or up) in each picture.
  const std::ptrdiff_t dStep = std::ptrdiff_t(target_->Stride()) * (target_->TopDown() ? 1 : -1) * (upward ? -1 : 1);
  const std::ptrdiff_t sStep = std::ptrdiff_t(src->Stride()) * (src->TopDown() ? 1 : -1) * (upward ? -1 : 1);
  for (const RECT& c : clip_) {
    const RECT r = Intersect(want, c);
    if (IsEmpty(r)) continue;
    const int n = r.right - r.left;
    const std::size_t bytes = std::size_t(n) * std::size_t(bpp);
    if (mode == Mode::ViaRow) row.resize(bytes);
    const int ty0 = upward ? r.bottom - 1 : r.top;
    const int srcX = int(r.left - dx0 + sx);
    BYTE* d = target_->Row(ty0) + std::size_t(r.left) * std::size_t(bpp);
    const BYTE* srow = src->Row(int(ty0 - dy0 + sy));
    for (int i = r.bottom - r.top; i > 0; --i, d += dStep, srow += sStep) {
      switch (mode) {
        case Mode::Convert: conv.Run(srow, srcX, n, d); break;
        case Mode::Direct: rows::Combine(d, srow + std::size_t(srcX) * sbpp, p, bytes, op); break;
        case Mode::ViaRow:
          conv.Run(srow, srcX, n, row.data());
          rows::Combine(d, row.data(), p, bytes, op);
          break;
      }
    }
    MarkChanged(r);
  }
  return true;
}

bool Dc::StretchBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (!UsesSource(rop)) return PatBlt(x, y, w, h, rop);
  if (!src) return false;
  if (!src->target_) return true;
  return StretchBlit(x, y, w, h, src->target_.get(), sx + src->origin_.x, sy + src->origin_.y, sw, sh, rop);
}

bool Dc::StretchBlit(int x, int y, int w, int h, const Bitmap* src, int sx, int sy, int sw, int sh,
                     DWORD rop) {
  if (!UsesSource(rop)) return PatBlt(x, y, w, h, rop);
  if (!src) return false;
  if (!target_ || w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  if (w == sw && h == sh && w > 0 && h > 0) return Blit(x, y, w, h, src, sx, sy, rop);
  // A negative extent runs leftward (upward) from the pixel given, as the platform's
  // mirroring idiom StretchBlt(w - 1, 0, -w, ...) expects. In edge terms the source starts
  // at sx (or sx + 1 when running backward); a mirrored destination flips the source.
  if (sw < 0) ++sx;
  if (sh < 0) ++sy;
  if (w < 0) {
    x += w + 1;
    w = -w;
    sx += sw;
    sw = -sw;
  }
  if (h < 0) {
    y += h + 1;
    h = -h;
    sy += sh;
    sh = -sh;
  }
  const long dx0 = long(x) + origin_.x, dy0 = long(y) + origin_.y;
  RECT want = Intersect(Clamped(dx0, dy0, dx0 + w, dy0 + h), clipBounds_);
  if (IsEmpty(want)) return true;
  // Destination pixel i samples source sx + floor((i + 0.5) * sw / w) (mirrored when sw < 0).
  auto sample = [](long i, int n, int s0, int sn) -> long {
    const long long num = (2LL * i + 1) * sn;
    long long q = num / (2LL * n);
    if (num % (2LL * n) != 0 && num < 0) --q;  // floor
    return long(s0 + q);
  };
  std::vector<int> xs(std::size_t(want.right - want.left));
  const Converter conv(*src, *target_);
  const int bpp = target_->BytesPerPixel();
  std::vector<BYTE> row, pattern;
  if (UsesPattern(rop)) {
    if (brush_.style == BS_NULL) return true;
    FillPattern(pattern, target_->ValueOf(brush_.colour), bpp, want.right - want.left);
  }
  // When source and destination are one picture, read the source rows first.
  std::shared_ptr<Bitmap> copy;
  const Bitmap* from = src;
  if (src == target_.get()) {
    copy = Bitmap::Create(src->Width(), src->Height(), src->BitCount(), src->Table(), src->TopDown());
    if (!copy) return false;
    std::memcpy(copy->Bits(), src->Bits(), src->ImageSize());
    from = copy.get();
  }
  for (const RECT& c : clip_) {
    const RECT r = Intersect(want, c);
    if (IsEmpty(r)) continue;
    // Columns whose sample lies inside the source form one run (the mapping is monotonic).
    int first = -1, last = -1;
    for (long tx = r.left; tx < r.right; ++tx) {
      const long s = sample(tx - dx0, w, sx, sw);
      xs[std::size_t(tx - r.left)] = int(s);
      if (s >= 0 && s < from->Width()) {
        if (first < 0) first = int(tx);
        last = int(tx);
      }
    }
    if (first < 0) continue;
    const int n = last - first + 1;
    row.resize(std::size_t(n) * std::size_t(bpp));
    bool any = false;
    for (long ty = r.top; ty < r.bottom; ++ty) {
      const long s = sample(ty - dy0, h, sy, sh);
      if (s < 0 || s >= from->Height()) continue;
      const BYTE* srow = from->Row(int(s));
      for (int i = 0; i < n; ++i)
        conv.One(srow, xs[std::size_t(first - r.left + i)], row.data() + std::size_t(i) * std::size_t(bpp));
      BYTE* d = target_->Row(int(ty)) + std::size_t(first) * std::size_t(bpp);
      Combine(d, row.data(), pattern.empty() ? nullptr : pattern.data() + std::size_t(first - want.left) * bpp,
              row.size(), rop);
      any = true;
    }
    if (any) MarkChanged(RECT{first, r.top, last + 1, r.bottom});
  }
  return true;
}

bool Dc::PatBlt(int x, int y, int w, int h, DWORD rop) {
  if (!target_) return true;
  if (UsesSource(rop)) return false;
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  const long dx0 = long(x) + origin_.x, dy0 = long(y) + origin_.y;
  RECT want = Intersect(Clamped(dx0, dy0, dx0 + w, dy0 + h), clipBounds_);
  if (IsEmpty(want)) return true;
  const int bpp = target_->BytesPerPixel();
  std::vector<BYTE> pattern;
  if (UsesPattern(rop)) {
    if (brush_.style == BS_NULL) return true;
    FillPattern(pattern, target_->ValueOf(brush_.colour), bpp, want.right - want.left);
  }
  for (const RECT& c : clip_) {
    const RECT r = Intersect(want, c);
    if (IsEmpty(r)) continue;
    const std::size_t n = std::size_t(r.right - r.left) * std::size_t(bpp);
    for (int i = 0; i < r.bottom - r.top; ++i) {
      const int ty = target_->TopDown() ? r.top + i : r.bottom - 1 - i;  // in memory order
      BYTE* d = target_->Row(ty) + std::size_t(r.left) * std::size_t(bpp);
      Combine(d, nullptr, pattern.empty() ? nullptr : pattern.data(), n, rop);
      if (bpp == 4) rows::ClearFourthBytes(d, n / 4);
    }
    MarkChanged(r);
  }
  return true;
}

}  // namespace platform::gfx
