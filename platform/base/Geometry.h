/*
 * Thin value classes over the plain POINT, SIZE and RECT structures, adding operators but no data
 * of their own, so they can be passed wherever the plain structures are expected. Point and size
 * arithmetic is done inline, edge by edge. Most CRect members forward to the free functions
 * declared between the classes, which hold the rules for empty and null rectangles. The
 * constructors store edges as given, so a rectangle may be reversed until NormalizeRect is called.
 */
#pragma once
// The class library's point, size and rectangle, and the platform's rectangle functions.
// A rectangle holds its left and top edges and excludes right and bottom.
#include <utility>

#include "platform/Export.h"
#include "platform/base/Types.h"

class CSize;
class CRect;

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x_, int y_) : POINT{x_, y_} {}
  CPoint(POINT p) : POINT(p) {}
  explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
  // Low 16 bits are x and high 16 bits are y. The SHORT casts keep the sign, so coordinates left
  // of or above the origin survive: 0xFFFF0005 unpacks to x = 5, y = -1.
  explicit CPoint(LPARAM packed) : POINT{SHORT(LOWORD(std::uintptr_t(packed))), SHORT(HIWORD(std::uintptr_t(packed)))} {}
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void SetPoint(int x_, int y_) {
    x = x_;
    y = y_;
  }
  bool operator==(POINT p) const { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const { return !(*this == p); }
  void operator+=(SIZE s) { Offset(s.cx, s.cy); }
  void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
  void operator+=(POINT p) { Offset(p.x, p.y); }
  void operator-=(POINT p) { Offset(-p.x, -p.y); }
  inline CPoint operator+(SIZE s) const;
  inline CPoint operator-(SIZE s) const;
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  // Subtracting a point gives a distance, subtracting a size gives a point. CSize is still
  // incomplete here, so the body has to follow its definition.
  inline CSize operator-(POINT p) const;
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  CSize(SIZE s) : SIZE(s) {}
  // Explicit, so a position is not silently accepted where a CSize is expected.
  explicit CSize(POINT p) : SIZE{p.x, p.y} {}
  bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(SIZE s) const { return !(*this == s); }
  void operator+=(SIZE s) {
    cx += s.cx;
    cy += s.cy;
  }
  void operator-=(SIZE s) {
    cx -= s.cx;
    cy -= s.cy;
  }
  CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
};

inline CPoint CPoint::operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
inline CPoint CPoint::operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
inline CSize CPoint::operator-(POINT p) const { return CSize(x - p.x, y - p.y); }

// The platform's rectangle functions (TRUE/FALSE as it reports them).
PLATFORM_API BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
PLATFORM_API BOOL SetRectEmpty(LPRECT r);
PLATFORM_API BOOL CopyRect(LPRECT to, const RECT* from);
PLATFORM_API BOOL IsRectEmpty(const RECT* r);
PLATFORM_API BOOL EqualRect(const RECT* a, const RECT* b);
PLATFORM_API BOOL PtInRect(const RECT* r, POINT p);
PLATFORM_API BOOL OffsetRect(LPRECT r, int dx, int dy);
PLATFORM_API BOOL InflateRect(LPRECT r, int dx, int dy);
// Empty result (all zero) and FALSE when they do not overlap.
PLATFORM_API BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);
// An empty rectangle does not count; FALSE when both are empty.
PLATFORM_API BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b);
// Stores a without the part b covers when the remainder is a single rectangle, otherwise a
// unchanged. FALSE with an all-zero result when nothing remains.
PLATFORM_API BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b);

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // A null pointer gives the all-zero rectangle.
  CRect(const RECT* r) : RECT(r ? *r : RECT{}) {}
  CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative while left lies beyond right; Height behaves the same way for top and bottom.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // Views left and top in place as the x and y of a point, so writing through the reference moves
  // that corner of the rectangle. This depends on the field order of RECT (left, top, right,
  // bottom) and on CPoint adding no fields or virtual functions.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
  // -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // The :: is needed in these wrappers: the member name hides the free function of the same name.
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: (5,5,5,9) is empty because it has no width, but it is not null.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(LPCRECT from) { ::CopyRect(this, from); }
  BOOL EqualRect(LPCRECT r) const { return ::EqualRect(this, r); }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
  void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE s) { ::InflateRect(this, s.cx, s.cy); }
  // Each edge moves outwards by its own amount, and a negative amount moves it inwards.
  // DeflateRect with four amounts relies on that.
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  void DeflateRect(SIZE s) { ::InflateRect(this, -s.cx, -s.cy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  // Puts reversed edges in order, as after a drag up or to the left: (10,0,2,5) becomes
  // (2,0,10,5). Before this, IsRectEmpty and PtInRect treat such a rectangle as having no area.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
  BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

  bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != 0; }
  bool operator!=(const RECT& r) const { return !(*this == r); }
  void operator+=(POINT p) { OffsetRect(p); }
  void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
  void operator+=(SIZE s) { OffsetRect(s); }
  void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
  // This rectangle is both input and output, which works because the free function finishes its
  // result before storing it. Without an overlap it becomes all zero.
  void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
  void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }
  CRect operator+(POINT p) const {
    CRect c(*this);
    c += p;
    return c;
  }
  CRect operator-(POINT p) const {
    CRect c(*this);
    c -= p;
    return c;
  }
  CRect operator&(const RECT& r) const {
    CRect c;
    ::IntersectRect(&c, this, &r);
    return c;
  }
  // The smallest rectangle around both. An empty operand is ignored, so joining onto a default
  // CRect gives the other one, not one stretched to the origin.
  CRect operator|(const RECT& r) const {
    CRect c;
    ::UnionRect(&c, this, &r);
    return c;
  }
};
