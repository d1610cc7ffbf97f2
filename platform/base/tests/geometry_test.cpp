#include "platform/base/Geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, RectangleRules) {
  CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  // Right and bottom edges are outside.
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
  EXPECT_FALSE(::PtInRect(r, CPoint(10, 60)));

  CRect out;
  EXPECT_TRUE(out.IntersectRect(r, CRect(25, 0, 100, 30)));
  EXPECT_EQ(out, CRect(25, 20, 30, 30));
  // Touching edges do not overlap; the result is all zero.
  EXPECT_FALSE(out.IntersectRect(r, CRect(30, 20, 40, 60)));
  EXPECT_TRUE(out.IsRectNull());
  // An empty rectangle takes no part in a union.
  EXPECT_TRUE(out.UnionRect(r, CRect(0, 0, 0, 0)));
  EXPECT_EQ(out, r);
  EXPECT_EQ(r | CRect(0, 0, 5, 5), CRect(0, 0, 30, 60));

  CRect moved = r;
  moved.OffsetRect(CPoint(-10, -20));
  EXPECT_EQ(moved.TopLeft(), CPoint(0, 0));
  EXPECT_EQ(moved.Size(), CSize(20, 40));
  moved.InflateRect(1, 2);
  EXPECT_EQ(moved, CRect(-1, -2, 21, 42));
  CRect flipped(5, 5, 0, 0);
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(0, 0, 5, 5));
  CPoint p(MAKELONG(WORD(-3), 7));  // packed mouse position: signed halves
  EXPECT_EQ(p, CPoint(-3, 7));
  EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
}
