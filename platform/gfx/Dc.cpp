/*
 * Keeps the clip, origin and colour state of a drawing context and writes single pixels and spans
 * through them. Callers work in logical coordinates, and adding the origin gives target
 * coordinates. Changes to the target, origin or either clip layer end in Rebuild, which derives
 * the list of rectangles that the visibility test and the writers consult. PutClipped and
 * SpanClipped take target coordinates and don't report changes, so their callers must call
 * MarkChanged themselves.
 */
#include "platform/gfx/Dc.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Font.h"
#include "platform/gfx/Rows.h"

namespace platform::gfx {

Dc::Dc() = default;
Dc::~Dc() = default;

void Dc::SelectBitmap(BitmapPtr bitmap) {
  target_ = std::move(bitmap);
  // A clip set by the drawing code survives the switch and is applied to the new bitmap in
  // Rebuild.
  origin_ = POINT{};
  base_.clear();
  if (target_) base_.push_back(target_->Bounds());
  Rebuild();
}

void Dc::SetSurface(BitmapPtr surface, POINT origin, std::vector<RECT> clip) {
  target_ = std::move(surface);
  origin_ = origin;
  base_ = std::move(clip);
  Rebuild();
}

void Dc::IntersectClip(const RECT& logical) {
  // The first call starts from the whole base area, moved into logical coordinates; later calls
  // narrow what is left.
  if (!userClip_) {
    user_.clear();
    for (const RECT& b : base_)
      user_.push_back(RECT{b.left - origin_.x, b.top - origin_.y, b.right - origin_.x, b.bottom - origin_.y});
    userClip_ = true;
  }
  for (RECT& u : user_) u = Intersect(u, logical);
  // The list may end up empty while userClip_ stays true. That means nothing can be drawn, unlike
  // no user clip at all.
  std::erase_if(user_, [](const RECT& r) { return IsEmpty(r); });
  Rebuild();
}

void Dc::ResetClip() {
  userClip_ = false;
  user_.clear();
  Rebuild();
}

void Dc::SetClip(const std::vector<RECT>& logical) {
  userClip_ = true;
  user_ = logical;
  Rebuild();
}

// The effective clip: the base rectangles (window or bitmap), cut to the target and
// to the drawing code's own rectangles.
void Dc::Rebuild() {
  clip_.clear();
  clipBounds_ = RECT{};
  // Without a target the clip stays empty, which is what lets PutClipped skip a null check.
  if (!target_) return;
  for (const RECT& b : base_) {
    const RECT inTarget = Intersect(b, target_->Bounds());
    if (IsEmpty(inTarget)) continue;
    if (!userClip_) {
      clip_.push_back(inTarget);
      continue;
    }
    // User rectangles move with the origin: with origin x 20, a logical left of 5 becomes 25 in
    // the target.
    for (const RECT& u : user_) {
      const RECT r = Intersect(inTarget, RECT{u.left + origin_.x, u.top + origin_.y, u.right + origin_.x,
                                              u.bottom + origin_.y});
      if (!IsEmpty(r)) clip_.push_back(r);
    }
  }
  // Overlapping rectangles would draw some pixels twice (wrong for XOR and friends):
  // keep each pixel in one rectangle only.
  std::vector<RECT> disjoint;
  for (const RECT& c : clip_) {
    std::vector<RECT> pieces{c};
    // Earlier rectangles win: after {0,0,10,10}, a second {5,0,15,10} keeps only {10,0,15,10}.
    for (const RECT& taken : disjoint) Subtract(pieces, taken);
    disjoint.insert(disjoint.end(), pieces.begin(), pieces.end());
  }
  clip_ = std::move(disjoint);
  for (const RECT& c : clip_) clipBounds_ = Union(clipBounds_, c);
}

RECT Dc::ClipBox() const {
  // An empty clip must give a zero rectangle, not one shifted by the origin.
  if (IsEmpty(clipBounds_)) return RECT{};
  return RECT{clipBounds_.left - origin_.x, clipBounds_.top - origin_.y, clipBounds_.right - origin_.x,
              clipBounds_.bottom - origin_.y};
}

bool Dc::Visible(int x, int y) const {
  const long tx = long(x) + origin_.x, ty = long(y) + origin_.y;
  for (const RECT& c : clip_)
    if (tx >= c.left && tx < c.right && ty >= c.top && ty < c.bottom) return true;
  return false;
}

std::shared_ptr<const Font> Dc::GetFont() const { return font_ ? font_ : Font::Default(); }

COLORREF Dc::SetTextColour(COLORREF c) {
  const COLORREF old = textColour_;
  textColour_ = c & 0xFFFFFF;
  return old;
}

COLORREF Dc::SetBkColour(COLORREF c) {
  const COLORREF old = bkColour_;
  bkColour_ = c & 0xFFFFFF;
  return old;
}

int Dc::SetBkMode(int mode) {
  // 0 signals a refused mode and can't be confused with a previous one, as both valid modes are
  // nonzero.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  const int old = bkMode_;
  bkMode_ = mode;
  return old;
}

UINT Dc::SetTextAlign(UINT align) {
  const UINT old = textAlign_;
  textAlign_ = align;
  return old;
}

void Dc::PutClipped(int tx, int ty, DWORD value) {
  for (const RECT& c : clip_) {
    if (tx >= c.left && tx < c.right && ty >= c.top && ty < c.bottom) {
      target_->PutValue(tx, ty, value);
      return;
    }
  }
}

void Dc::SpanClipped(int ty, int tx0, int tx1, DWORD value) {
  if (!target_ || ty < clipBounds_.top || ty >= clipBounds_.bottom) return;
  for (const RECT& c : clip_) {
    if (ty < c.top || ty >= c.bottom) continue;
    // With a clip from 0 to 10, a span from -5 to 20 fills 10 pixels starting at 0.
    const int a = std::max<int>(tx0, c.left), b = std::min<int>(tx1, c.right);
    if (a >= b) continue;
    const int bpp = target_->BytesPerPixel();
    rows::Fill(target_->Row(ty) + std::size_t(a) * std::size_t(bpp), value, bpp, std::size_t(b - a));
  }
}

void Dc::MarkChanged(const RECT& targetArea) {
  if (target_) target_->MarkChanged(targetArea);
}

COLORREF Dc::SetPixel(int x, int y, COLORREF c) {
  if (!target_ || !Visible(x, y)) return CLR_INVALID;
  const DWORD v = target_->ValueOf(c);
  const int tx = x + origin_.x, ty = y + origin_.y;
  target_->PutValue(tx, ty, v);
  MarkChanged(RECT{tx, ty, tx + 1, ty + 1});
  // Converted back from the stored value, so it can differ from c when the bitmap can't hold that
  // colour exactly.
  return target_->ColourOf(v);
}

COLORREF Dc::GetPixel(int x, int y) const {
  if (!target_ || !Visible(x, y)) return CLR_INVALID;
  return target_->ColourOf(target_->GetValue(x + origin_.x, y + origin_.y));
}

std::unique_ptr<Dc> MakeWindowDc(BitmapPtr surface, POINT originInSurface, const RECT& clipRect) {
  return MakeWindowDc(std::move(surface), originInSurface, std::vector<RECT>{clipRect});
}

std::unique_ptr<Dc> MakeWindowDc(BitmapPtr surface, POINT originInSurface, std::vector<RECT> clipRects) {
  auto dc = std::make_unique<Dc>();
  dc->SetSurface(std::move(surface), originInSurface, std::move(clipRects));
  return dc;
}

}  // namespace platform::gfx
