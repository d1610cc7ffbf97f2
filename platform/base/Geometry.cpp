/*
 * Rectangle arithmetic on edge coordinates. A null pointer is answered with FALSE, except in
 * IsRectEmpty, which counts null as empty. The combining functions use IsRectEmpty to choose
 * between a real result and an all-zero one, and SubtractRect takes its overlap from
 * IntersectRect. They work out the result before storing it, so out may be the same rectangle as a
 * or b.
 */
#include "platform/base/Geometry.h"

#include <algorithm>

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Negative amounts shrink and nothing is clamped: (0,0,10,10) by -6 gives (6,6,4,4), which
// IsRectEmpty counts as empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *out = RECT{};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    *out = RECT{};
    return FALSE;
  }
  if (emptyA) {
    *out = *b;
  } else if (emptyB) {
    *out = *a;
  } else {
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r = *a;
  RECT overlap;
  // Only a cut that leaves a rectangle shrinks it: b must span a fully along one axis.
  if (IntersectRect(&overlap, a, b)) {
    if (overlap.top == a->top && overlap.bottom == a->bottom) {
      // With a = (0,0,10,10) and b = (6,-5,20,15) the overlap is (6,0,10,10): full height,
      // touching the right edge, so r becomes (0,0,6,10). A strip through the middle touches
      // neither edge and leaves r equal to a.
      if (overlap.left == a->left) r.left = overlap.right;
      else if (overlap.right == a->right) r.right = overlap.left;
    } else if (overlap.left == a->left && overlap.right == a->right) {
      if (overlap.top == a->top) r.top = overlap.bottom;
      else if (overlap.bottom == a->bottom) r.bottom = overlap.top;
    }
  }
  // When b covers a, the first branch has moved left onto right, so nothing remains.
  if (IsRectEmpty(&r)) {
    *out = RECT{};
    return FALSE;
  }
  *out = r;
  return TRUE;
}
