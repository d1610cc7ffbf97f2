// Lines and filled shapes. Colours go through the target's nearest-colour map, so pens
// and brushes in 8-bit pictures use the closest entry of the picture's own table.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gfx/Dc.h"

namespace platform::gfx {

namespace {

// On/off run lengths of the styled one-pixel pens.
const std::vector<int>& Dashes(int style) {
  // These lists are static because references to them are handed out. An empty list means an
  // unbroken line, and LineTo tests for it before calling DashOn.
  static const std::vector<int> none;
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
  }
}

// Whether step n of a dash pattern is drawn.
bool DashOn(const std::vector<int>& runs, int n) {
  // Folds n into one period, then walks the runs, where even positions are drawn and odd ones are
  // gaps. With {18, 6}, step 20 passes the 18 and lands in the gap, while step 40 folds to 16 and
  // is drawn. The list must not be empty, or the modulo would divide by zero.
  int total = 0;
  for (int r : runs) total += r;
  n %= total;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (n < runs[i]) return i % 2 == 0;
    n -= runs[i];
  }
  return true;
}

RECT Normalised(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return RECT{l, t, r, b};
}

}  // namespace

// Bounds and the inside test use logical coordinates, while clipping and spans use target
// coordinates, so the origin is added once for the area and taken off again for each test.
// Neighbouring inside pixels are gathered into one span.
template <typename Inside>
void Dc::FillShape(const RECT& bounds, Inside inside, DWORD value) {
  const RECT t{bounds.left + origin_.x, bounds.top + origin_.y, bounds.right + origin_.x,
               bounds.bottom + origin_.y};
  const RECT area = Intersect(t, clipBounds_);
  if (IsEmpty(area)) return;
  for (int ty = area.top; ty < area.bottom; ++ty) {
    int run = -1;
    // The loop runs one step past the right edge so that a run touching the edge is still flushed.
    // The first half of the condition keeps the inside test from being asked about that extra
    // column.
    for (int tx = area.left; tx <= area.right; ++tx) {
      const bool in = tx < area.right && inside(tx - origin_.x, ty - origin_.y);
      if (in && run < 0) run = tx;
      if (!in && run >= 0) {
        SpanClipped(ty, run, tx, value);
        run = -1;
      }
    }
  }
  MarkChanged(area);
}

void Dc::StampPen(int x, int y, DWORD value) {
  const int tx = x + origin_.x, ty = y + origin_.y;
  if (pen_.width <= 1) {
    PutClipped(tx, ty, value);
    return;
  }
  // A wide pen is a square of its width centred on the point.
  const int lo = -(pen_.width / 2), hi = lo + pen_.width;
  // Width 3 covers offsets -1 to 1. An even width reaches one pixel further left and up, so width
  // 4 covers -2 to 1.
  for (int dy = lo; dy < hi; ++dy) SpanClipped(ty + dy, tx + lo, tx + hi, value);
}

POINT Dc::MoveTo(int x, int y) {
  const POINT old = pos_;
  pos_ = POINT{x, y};
  return old;
}

bool Dc::LineTo(int x, int y) {
  const POINT from = pos_;
  // The position moves before any early return, so a chain of lines continues correctly even when
  // a segment draws nothing.
  pos_ = POINT{x, y};
  if (!target_ || pen_.style == PS_NULL) return true;
  // A line that cannot reach the clip is not walked at all.
  const long reach = std::max(1, pen_.width);
  const RECT box = clipBounds_;
  if (std::max<long>(from.x, x) + origin_.x + reach < box.left ||
      std::min<long>(from.x, x) + origin_.x - reach >= box.right ||
      std::max<long>(from.y, y) + origin_.y + reach < box.top ||
      std::min<long>(from.y, y) + origin_.y - reach >= box.bottom)
    return true;
  const DWORD value = target_->ValueOf(pen_.colour);
  const DWORD gap = target_->ValueOf(bkColour_);
  // Only pens up to one pixel wide are dashed; wider ones are drawn solid whatever their style.
  const auto& dashes = pen_.width <= 1 ? Dashes(pen_.style) : Dashes(PS_SOLID);
  // Bresenham; the end point is not drawn.
  int x0 = from.x, y0 = from.y;
  // dy is held negative, so err balances the two axes in one sum. From (0,0) to (4,2), err starts
  // at 2 and the points stamped are (0,0), (1,1), (2,1) and (3,2).
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int stepX = x0 < x ? 1 : -1, stepY = y0 < y ? 1 : -1;
  int err = dx + dy;
  int n = 0;
  while (x0 != x || y0 != y) {
    if (dashes.empty() || DashOn(dashes, n))
      StampPen(x0, y0, value);
    else if (bkMode_ == OPAQUE)
      StampPen(x0, y0, gap);
    // The pattern advances per step, not by distance, and starts afresh with each LineTo call.
    ++n;
    // Doubled once before both tests, so the x adjustment cannot sway the y decision. Both may
    // pass, which gives a diagonal step.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += stepY;
    }
  }
  const int half = std::max(1, pen_.width);
  MarkChanged(RECT{std::min(from.x, x) + origin_.x - half, std::min(from.y, y) + origin_.y - half,
                   std::max(from.x, x) + origin_.x + half + 1, std::max(from.y, y) + origin_.y + half + 1});
  return true;
}

bool Dc::Polyline(const POINT* pts, int count) {
  if (!pts || count < 2) return false;
  // LineTo moves the current position, so it is saved here and put back at the end.
  const POINT keep = pos_;
  MoveTo(pts[0].x, pts[0].y);
  for (int i = 1; i < count; ++i) LineTo(pts[i].x, pts[i].y);
  // Polyline draws the last point too.
  if (target_ && pen_.style != PS_NULL) {
    // Each LineTo leaves out its end point, which the next segment then draws as its start. Only
    // the final point is left over.
    StampPen(pts[count - 1].x, pts[count - 1].y, target_->ValueOf(pen_.colour));
  }
  pos_ = keep;
  return true;
}

bool Dc::FillRect(const RECT& r, const Brush& b) {
  if (!target_ || b.style == BS_NULL) return true;
  const RECT n = Normalised(r.left, r.top, r.right, r.bottom);
  const RECT area = Intersect(RECT{n.left + origin_.x, n.top + origin_.y, n.right + origin_.x, n.bottom + origin_.y},
                              clipBounds_);
  if (IsEmpty(area)) return true;
  const DWORD v = target_->ValueOf(b.colour);
  // Rows in memory order, which the processor's prefetch follows.
  if (target_->TopDown())
    for (int ty = area.top; ty < area.bottom; ++ty) SpanClipped(ty, area.left, area.right, v);
  else
    for (int ty = area.bottom - 1; ty >= area.top; --ty) SpanClipped(ty, area.left, area.right, v);
  MarkChanged(area);
  return true;
}

bool Dc::FrameRect(const RECT& r, const Brush& b) {
  const RECT n = Normalised(r.left, r.top, r.right, r.bottom);
  // Without this return, a rectangle of no width but some height would still get one-pixel
  // columns.
  if (IsEmpty(n)) return true;
  FillRect(RECT{n.left, n.top, n.right, n.top + 1}, b);
  FillRect(RECT{n.left, n.bottom - 1, n.right, n.bottom}, b);
  FillRect(RECT{n.left, n.top, n.left + 1, n.bottom}, b);
  FillRect(RECT{n.right - 1, n.top, n.right, n.bottom}, b);
  return true;
}

bool Dc::InvertRect(const RECT& r) {
  const RECT n = Normalised(r.left, r.top, r.right, r.bottom);
  // The operation flips the stored pixel values, so in an 8-bit picture index 40 becomes 215.
  // Doing it twice restores the picture.
  return PatBlt(n.left, n.top, n.right - n.left, n.bottom - n.top, DSTINVERT);
}

bool Dc::Rectangle(int l, int t, int r, int b) {
  RECT n = Normalised(l, t, r, b);
  if (!target_) return true;
  if (pen_.style == PS_NULL) {
    // Without a pen the filled area is one pixel smaller each way.
    return FillRect(RECT{n.left, n.top, n.right - 1, n.bottom - 1}, brush_);
  }
  const int w = std::max(1, pen_.width);
  // The outline grows inward: with width 2 on {0, 0, 10, 10}, the frames take rings 0 and 1 and
  // the brush fills from 2 up to 8.
  FillRect(RECT{n.left + w, n.top + w, n.right - w, n.bottom - w}, brush_);
  const Brush edge{BS_SOLID, pen_.colour};
  for (int i = 0; i < w; ++i) FrameRect(RECT{n.left + i, n.top + i, n.right - i, n.bottom - i}, edge);
  return true;
}

namespace {

// A shape's inside, with an outline of the pen's width along its edge.
template <typename In>
bool OnEdge(In& in, int x, int y, int width) {
  // A pixel is on the edge if it is inside but some pixel up to `width` steps away, straight
  // across or up and down, is not. Diagonals are not looked at.
  if (!in(x, y)) return false;
  for (int d = 1; d <= width; ++d)
    if (!in(x - d, y) || !in(x + d, y) || !in(x, y - d) || !in(x, y + d)) return true;
  return false;
}

struct EllipseArea {
  double cx, cy, a, b;
  EllipseArea(const RECT& r)
      : cx((r.left + r.right) / 2.0), cy((r.top + r.bottom) / 2.0), a((r.right - r.left) / 2.0),
        b((r.bottom - r.top) / 2.0) {}
  bool operator()(int x, int y) const {
    if (a <= 0 || b <= 0) return false;
    // Pixels are judged at their centres. In a 4 by 4 box, pixel (0,0) gives 1.125 and is out,
    // while (1,0) gives 0.625 and is in.
    const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
    return u * u + v * v <= 1.0;
  }
};

}  // namespace

bool Dc::Ellipse(int l, int t, int r, int b) {
  if (!target_) return true;
  RECT n = Normalised(l, t, r, b);
  if (pen_.style == PS_NULL) {
    --n.right;
    --n.bottom;
  }
  FillAndOutline(n, EllipseArea(n));
  return true;
}

// The brush inside, the pen along the edge (its width inward).
template <typename Inside>
void Dc::FillAndOutline(const RECT& bounds, Inside in) {
  // The two passes use opposite tests, so no pixel gets both brush and pen.
  const int w = std::max(1, pen_.width);
  const bool pen = pen_.style != PS_NULL;
  if (brush_.style != BS_NULL)
    FillShape(bounds, [&](int x, int y) { return in(x, y) && (!pen || !OnEdge(in, x, y, w)); },
              target_->ValueOf(brush_.colour));
  if (pen) FillShape(bounds, [&](int x, int y) { return OnEdge(in, x, y, w); }, target_->ValueOf(pen_.colour));
}

bool Dc::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (!target_) return true;
  RECT n = Normalised(l, t, r, b);
  if (pen_.style == PS_NULL) {
    --n.right;
    --n.bottom;
  }
  const EllipseArea ellipse(n);
  constexpr double kTurn = 6.283185307179586;
  // Counter-clockwise on screen (y grows downward) from the first radial to the second.
  auto angle = [&](double x, double y) { return std::atan2(-(y - ellipse.cy), x - ellipse.cx); };
  const double a1 = angle(x1, y1);
  // fmod keeps the sign of its first argument, so two turns are added to make it positive. From 90
  // to 0 degrees the difference of -90 becomes a span of 270.
  double span = std::fmod(angle(x2, y2) - a1 + 2 * kTurn, kTurn);
  // Equal radials mean the whole ellipse, not an empty slice.
  if (span == 0) span = kTurn;
  auto in = [&](int x, int y) {
    if (!ellipse(x, y)) return false;
    const double d = std::fmod(angle(x + 0.5, y + 0.5) - a1 + 2 * kTurn, kTurn);
    return d <= span;
  };
  FillAndOutline(n, in);
  return true;
}

bool Dc::Polygon(const POINT* pts, int count, int fillMode) {
  if (!pts || count < 2) return false;
  if (!target_) return true;
  // Rectangles exclude their right and bottom edges, so each vertex is widened by one to keep its
  // own pixel in the bounds.
  RECT bounds{pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
  for (int i = 1; i < count; ++i) bounds = Union(bounds, RECT{pts[i].x, pts[i].y, pts[i].x + 1, pts[i].y + 1});
  if (brush_.style != BS_NULL) {
    // Pixel centres inside the outline, by crossings (even-odd) or winding number.
    auto in = [&](int x, int y) {
      const double px = x + 0.5, py = y + 0.5;
      int crossings = 0, winding = 0;
      for (int i = 0; i < count; ++i) {
        const POINT& p = pts[i];
        const POINT& q = pts[(i + 1) % count];
        // Skips edges that do not cross this row of centres. Horizontal edges go too, so the
        // division below never has a zero divisor.
        if ((p.y <= py) == (q.y <= py)) continue;
        const double ix = p.x + (py - p.y) * double(q.x - p.x) / double(q.y - p.y);
        if (ix < px) {
          ++crossings;
          // Downward edges add one and upward edges take one off. A pixel within two loops of the
          // same direction has winding 2 and is filled, but its two crossings leave it empty under
          // even-odd.
          winding += q.y > p.y ? 1 : -1;
        }
      }
      return fillMode == WINDING ? winding != 0 : (crossings & 1) != 0;
    };
    FillShape(bounds, in, target_->ValueOf(brush_.colour));
  }
  if (pen_.style != PS_NULL) {
    // Repeating the first point makes Polyline draw the closing edge. This comes after the fill,
    // so the pen lies on top.
    std::vector<POINT> closed(pts, pts + count);
    closed.push_back(pts[0]);
    Polyline(closed.data(), int(closed.size()));
  }
  return true;
}

}  // namespace platform::gfx
