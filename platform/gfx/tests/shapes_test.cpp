/*
 * The tests draw lines, shapes and single pixels through a Dc onto small 8-bit pictures and
 * compare the result with expected indices, colours or grids of letters. Canvas ties the two ends
 * together: its Dc draws into the bitmap that Rows() then reads. Pen, brush, background mode and
 * clip are state of the Dc and stay in force for later calls until changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Dc.h"

using namespace platform::gfx;

namespace {

// An 8-bit picture whose table has black (0), white (1), red (2), green (3) and blue (4);
// the picture reads back as a grid of letters for the comparisons.
struct Canvas {
  // dc draws into this same bitmap, so its rows show each drawing call without a copy step.
  BitmapPtr b;
  Dc dc;
  Canvas(int w, int h) {
    // Grey fills the entries the tests do not use, keeping them far from the five pure colours in
    // a nearest-colour search. The entries below are written blue first, so {0, 0, 255, 0} is red.
    std::vector<RGBQUAD> t(256, RGBQUAD{128, 128, 128, 0});
    t[0] = {0, 0, 0, 0};
    t[1] = {255, 255, 255, 0};
    t[2] = {0, 0, 255, 0};
    t[3] = {0, 255, 0, 0};
    t[4] = {255, 0, 0, 0};
    b = Bitmap::Create(w, h, 8, t.data(), 256);
    dc.SelectBitmap(b);
  }
  // Each row is its letters plus a line end, so pixel x,y sits at y * (width + 1) + x. The
  // remainder keeps the lookup within the five letters. Black and untouched pixels both read as a
  // dot.
  std::string Rows() const {
    std::string s;
    for (int y = 0; y < b->Height(); ++y) {
      for (int x = 0; x < b->Width(); ++x) s += ".WRGB"[b->Row(y)[x] % 5];
      s += '\n';
    }
    return s;
  }
};

}  // namespace

TEST(GfxShapes, LinesLeaveOutTheirEndPoint) {
  Canvas c(6, 3);
  c.dc.SetPen(Pen{PS_SOLID, 1, RGB(255, 0, 0)});
  c.dc.MoveTo(0, 1);
  c.dc.LineTo(5, 1);
  EXPECT_EQ(c.Rows(), "......\nRRRRR.\n......\n");
  // The position moves to the end point although that pixel is not drawn, so a following line
  // would begin with it.
  EXPECT_EQ(c.dc.Position().x, 5);
  Canvas d(4, 4);
  d.dc.SetPen(Pen{PS_SOLID, 1, RGB(0, 255, 0)});
  d.dc.MoveTo(0, 0);
  d.dc.LineTo(3, 3);
  EXPECT_EQ(d.Rows(), "G...\n.G..\n..G.\n....\n");
  // Clipped lines never leave the picture.
  d.dc.MoveTo(-100, 2);
  d.dc.LineTo(100, 2);
  EXPECT_EQ(d.Rows(), "G...\n.G..\nGGGG\n....\n");
}

TEST(GfxShapes, RectanglesAndFrames) {
  Canvas c(6, 5);
  c.dc.SetPen(Pen{PS_SOLID, 1, RGB(255, 0, 0)});
  c.dc.SetBrush(Brush{BS_SOLID, RGB(0, 0, 255)});
  // Right and bottom are exclusive: the outline runs over columns 0 to 4 and rows 0 to 3, and the
  // brush fills what lies within it.
  c.dc.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(c.Rows(),
            "RRRRR.\n"
            "RBBBR.\n"
            "RBBBR.\n"
            "RRRRR.\n"
            "......\n");
  Canvas f(5, 4);
  // The frame is one pixel wide, lies inside the rectangle and is painted with the brush. The
  // pixel at 2,2 keeps its value.
  f.dc.FrameRect(RECT{1, 1, 4, 4}, Brush{BS_SOLID, RGB(255, 255, 255)});
  EXPECT_EQ(f.Rows(), ".....\n.WWW.\n.W.W.\n.WWW.\n");
  f.dc.FillRect(RECT{0, 0, 2, 1}, Brush{BS_SOLID, RGB(0, 250, 5)});  // nearest: green
  EXPECT_EQ(f.Rows(), "GG...\n.WWW.\n.W.W.\n.WWW.\n");
}

TEST(GfxShapes, EllipseFillsInsideItsBox) {
  Canvas c(9, 9);
  c.dc.SetPen(Pen{PS_SOLID, 1, RGB(0, 0, 0)});
  c.dc.SetBrush(Brush{BS_SOLID, RGB(255, 255, 255)});
  // A green ground tells untouched pixels from painted ones. The ellipse's box covers 1 to 7 each
  // way, which leaves a green border of one pixel.
  c.dc.FillRect(RECT{0, 0, 9, 9}, Brush{BS_SOLID, RGB(0, 255, 0)});
  c.dc.SetPen(Pen{PS_SOLID, 1, RGB(255, 0, 0)});
  c.dc.Ellipse(1, 1, 8, 8);
  const std::string rows = c.Rows();
  // Symmetric, red edge, white centre, untouched corners and outside the box.
  EXPECT_EQ(rows,
            "GGGGGGGGG\n"
            "GGGRRRGGG\n"
            "GGRWWWRGG\n"
            "GRWWWWWRG\n"
            "GRWWWWWRG\n"
            "GRWWWWWRG\n"
            "GGRWWWRGG\n"
            "GGGRRRGGG\n"
            "GGGGGGGGG\n");
}

TEST(GfxShapes, PolygonAndPie) {
  Canvas c(7, 7);
  c.dc.SetPen(Pen{PS_NULL, 1, 0});
  c.dc.SetBrush(Brush{BS_SOLID, RGB(0, 0, 255)});
  // The slanted edge is x + y = 6. Without a pen only the inside is painted, so row y gets 6 - y
  // pixels and row 6 none.
  const POINT tri[] = {{0, 0}, {6, 0}, {0, 6}};
  c.dc.Polygon(tri, 3);
  EXPECT_EQ(c.Rows(),
            "BBBBBB.\n"
            "BBBBB..\n"
            "BBBB...\n"
            "BBB....\n"
            "BB.....\n"
            "B......\n"
            ".......\n");
  // A quarter pie from the right radial counter-clockwise to the top one: the upper
  // right quarter only.
  Canvas p(8, 8);
  p.dc.SetPen(Pen{PS_NULL, 1, 0});
  p.dc.SetBrush(Brush{BS_SOLID, RGB(255, 0, 0)});
  // After the box come the points that give the radials: 8,4 lies to the right of the centre and
  // 4,0 above it. Swapping them would select the other three quarters.
  p.dc.Pie(0, 0, 9, 9, 8, 4, 4, 0);
  const std::string rows = p.Rows();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const char ch = rows[std::size_t(y * 9 + x)];
      // Only the area left of column 4 and below row 4 must be blank; the exact curve is left
      // open, with one pixel well inside checked afterwards.
      if (x < 4 || y > 4) {
        EXPECT_EQ(ch, '.') << x << "," << y;
      }
    }
  EXPECT_EQ(rows[std::size_t(2 * 9 + 6)], 'R');
}

TEST(GfxShapes, PixelsUseTheNearestEntryAndStayInside) {
  Canvas c(3, 3);
  // The result is the colour actually stored, here entry 2, and not the one asked for.
  EXPECT_EQ(c.dc.SetPixel(1, 1, RGB(250, 10, 10)), RGB(255, 0, 0));
  EXPECT_EQ(c.b->Row(1)[1], 2);
  EXPECT_EQ(c.dc.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(c.dc.SetPixel(3, 0, RGB(255, 0, 0)), CLR_INVALID);
  EXPECT_EQ(c.dc.GetPixel(-1, 0), CLR_INVALID);
  // The clip leaves only column 0. A pixel within the picture but outside the clip is refused just
  // like one outside the picture.
  c.dc.IntersectClip(RECT{0, 0, 1, 3});
  EXPECT_EQ(c.dc.SetPixel(2, 2, RGB(255, 0, 0)), CLR_INVALID);
  c.dc.ResetClip();
  EXPECT_NE(c.dc.SetPixel(2, 2, RGB(255, 0, 0)), CLR_INVALID);
}

TEST(GfxShapes, ShapesStayInsideTheClip) {
  Canvas c(6, 6);
  c.dc.IntersectClip(RECT{2, 2, 4, 4});
  // The wide pen and the oversized shapes reach past the clip on every side, so each drawing path
  // has to cut its own output.
  c.dc.SetPen(Pen{PS_SOLID, 3, RGB(255, 0, 0)});
  c.dc.SetBrush(Brush{BS_SOLID, RGB(0, 0, 255)});
  c.dc.Ellipse(-10, -10, 20, 20);
  c.dc.Rectangle(-5, -5, 50, 50);
  c.dc.MoveTo(0, 0);
  c.dc.LineTo(6, 6);
  const std::string rows = c.Rows();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // The comparison works both ways: every pixel of the 2 by 2 clip must be painted and no
      // other may be.
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(rows[std::size_t(y * 7 + x)] != '.', inside) << x << "," << y;
    }
}

// Dotted pens: three on, three off; the gaps take the background colour when opaque.
TEST(GfxShapes, DottedPensAndTheirGaps) {
  Canvas c(12, 2);
  c.dc.SetPen(Pen{PS_DOT, 1, RGB(255, 0, 0)});
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.MoveTo(0, 0);
  c.dc.LineTo(12, 0);
  // The mode affects only lines drawn from here on; the gaps in row 0 stay untouched.
  c.dc.SetBkMode(OPAQUE);
  c.dc.SetBkColour(RGB(0, 0, 255));
  c.dc.MoveTo(0, 1);
  c.dc.LineTo(12, 1);
  EXPECT_EQ(c.Rows(), "RRR...RRR...\nRRRBBBRRRBBB\n");
}

// A ring with a two-pixel pen and no brush: the inside is left as it was.
TEST(GfxShapes, WidePenRingWithoutFill) {
  Canvas c(12, 12);
  c.dc.SetPen(Pen{PS_SOLID, 2, RGB(255, 0, 0)});
  c.dc.SetBrush(Brush{BS_NULL, 0});
  c.dc.Ellipse(0, 0, 12, 12);
  const std::string rows = c.Rows();
  // Twelve letters and a line end make 13 characters a row, so row 6 starts at 78.
  EXPECT_EQ(rows.substr(6 * 13, 12), "RR........RR");  // middle row: two-pixel edges
  EXPECT_EQ(rows.substr(0, 12), "....RRRR....");
  EXPECT_EQ(rows[std::size_t(6 * 13 + 6)], '.');
}
