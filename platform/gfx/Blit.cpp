// Blits: convert the source into the destination's format, then combine by the
// raster operation on the destination's stored values.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/Dc.h"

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
    switch (kind_) {
      case Kind::Copy: std::memcpy(out, s, std::size_t(n) * std::size_t(sbpp_)); break;
      case Kind::Lut8:
        for (int i = 0; i < n; ++i) out[i] = lut8_[s[i]];
        break;
      case Kind::LutN:
        if (dbpp_ == 4) {
          for (int i = 0; i < n; ++i) std::memcpy(out + 4 * i, &lutN_[s[i]], 4);
        } else {
          for (int i = 0; i < n; ++i) {
            const DWORD v = lutN_[s[i]];
            out[3 * i] = BYTE(v);
            out[3 * i + 1] = BYTE(v >> 8);
            out[3 * i + 2] = BYTE(v >> 16);
          }
        }
        break;
      case Kind::ToIndex: {
        // Neighbouring pixels mostly share a colour.
        COLORREF last = 0xFFFFFFFFu;
        BYTE index = 0;
        for (int i = 0; i < n; ++i) {
          const BYTE* p = s + std::size_t(i) * std::size_t(sbpp_);
          const COLORREF c = RGB(p[2], p[1], p[0]);
          if (c != last) {
            index = table_->IndexOf(c);
            last = c;
          }
          out[i] = index;
        }
        break;
      }
      case Kind::Repack:
        for (int i = 0; i < n; ++i) {
          const BYTE* p = s + std::size_t(i) * std::size_t(sbpp_);
          BYTE* o = out + std::size_t(i) * std::size_t(dbpp_);
          o[0] = p[0];
          o[1] = p[1];
          o[2] = p[2];
          if (dbpp_ == 4) o[3] = 0;
        }
        break;
    }
  }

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
  switch ((rop >> 16) & 0xFF) {
    case 0xCC: std::memmove(d, s, n); return;
    case 0x88: for (std::size_t i = 0; i < n; ++i) d[i] &= s[i]; return;
    case 0xEE: for (std::size_t i = 0; i < n; ++i) d[i] |= s[i]; return;
    case 0x66: for (std::size_t i = 0; i < n; ++i) d[i] ^= s[i]; return;
    case 0x44: for (std::size_t i = 0; i < n; ++i) d[i] = BYTE(s[i] & ~d[i]); return;
    case 0x33: for (std::size_t i = 0; i < n; ++i) d[i] = BYTE(~s[i]); return;
    case 0x11: for (std::size_t i = 0; i < n; ++i) d[i] = BYTE(~(s[i] | d[i])); return;
    case 0xBB: for (std::size_t i = 0; i < n; ++i) d[i] = BYTE(~s[i] | d[i]); return;
    case 0xC0: for (std::size_t i = 0; i < n; ++i) d[i] = BYTE(p[i] & s[i]); return;
    case 0xF0: std::memcpy(d, p, n); return;
    case 0x5A: for (std::size_t i = 0; i < n; ++i) d[i] ^= p[i]; return;
    case 0x55: for (std::size_t i = 0; i < n; ++i) d[i] = BYTE(~d[i]); return;
    case 0x00: std::memset(d, 0, n); return;
    case 0xFF: std::memset(d, 0xFF, n); return;
    case 0xAA: return;
    default: break;
  }
  // Any other operation from its truth table: bit (P << 2 | S << 1 | D).
  const unsigned table = (rop >> 16) & 0xFF;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned P = p ? p[i] : 0, S = s ? s[i] : 0, D = d[i];
    unsigned out = 0;
    for (unsigned m = 0; m < 8; ++m) {
      if (!(table & (1u << m))) continue;
      out |= ((m & 4) ? P : ~P) & ((m & 2) ? S : ~S) & ((m & 1) ? D : ~D);
    }
    d[i] = BYTE(out);
  }
}

// Rectangles computed in wide arithmetic, brought back into range before clipping.
RECT Clamped(long l, long t, long r, long b) {
  auto c = [](long v) { return LONG(std::clamp<long>(v, -(1L << 30), 1L << 30)); };
  return RECT{c(l), c(t), c(r), c(b)};
}

void FillPattern(std::vector<BYTE>& buf, DWORD value, int bpp, int n) {
  buf.resize(std::size_t(n) * std::size_t(bpp));
  if (bpp == 1) {
    std::memset(buf.data(), int(value & 0xFF), buf.size());
    return;
  }
  for (int i = 0; i < n; ++i) {
    BYTE* o = buf.data() + std::size_t(i) * std::size_t(bpp);
    o[0] = BYTE(value);
    o[1] = BYTE(value >> 8);
    o[2] = BYTE(value >> 16);
    if (bpp == 4) o[3] = 0;
  }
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
  // Same picture: walk rows away from the overlap.
  const bool upward = src == target_.get() && dy0 > sy;
  for (const RECT& c : clip_) {
    const RECT r = Intersect(want, c);
    if (IsEmpty(r)) continue;
    const int n = r.right - r.left;
    row.resize(std::size_t(n) * std::size_t(bpp));
    for (int i = 0; i < r.bottom - r.top; ++i) {
      const int ty = upward ? r.bottom - 1 - i : r.top + i;
      const int srcY = int(ty - dy0 + sy);
      const int srcX = int(r.left - dx0 + sx);
      BYTE* d = target_->Row(ty) + std::size_t(r.left) * std::size_t(bpp);
      if (plainCopy && src != target_.get()) {
        conv.Run(src->Row(srcY), srcX, n, d);
      } else {
        conv.Run(src->Row(srcY), srcX, n, row.data());
        Combine(d, row.data(), pattern.empty() ? nullptr : pattern.data(), row.size(), rop);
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
    for (int ty = r.top; ty < r.bottom; ++ty) {
      BYTE* d = target_->Row(ty) + std::size_t(r.left) * std::size_t(bpp);
      Combine(d, nullptr, pattern.empty() ? nullptr : pattern.data(), n, rop);
      if (bpp == 4)
        for (std::size_t i = 3; i < n; i += 4) d[i] = 0;
    }
    MarkChanged(r);
  }
  return true;
}

}  // namespace platform::gfx
