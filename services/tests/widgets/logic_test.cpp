// The widgets' rules without a screen: strips, skin pieces, message box, glyphs, money,
// chip stacks, animation ranges, music trailers and sound waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "Fixtures.h"
#include "services/MusicFile.h"
#include "services/WidgetLogic.h"

using namespace widgets;

// Bit 1 is the normal frame, 4 pressed, 2 hover and 8 disabled, and the strip holds the present
// ones in that order. A missing hover uses the pressed frame, a missing disabled the normal one.
// Mask 13 has three frames in 300 pixels: normal at 0, pressed at 100, disabled at 200, and hover
// falls back to 100.
TEST(ButtonStrip, FramePositionsByMask) {
  struct Case {
    int mask, width, normal, pressed, hover, disabled, frame;
  } cases[] = {
      {15, 400, 0, 100, 200, 300, 100},
      {5, 200, 0, 100, 100, 0, 100},
      {13, 300, 0, 100, 100, 200, 100},
      {7, 300, 0, 100, 200, 0, 100},
      {1, 80, 0, 0, 0, 0, 80},
  };
  for (const Case& c : cases) {
    ButtonFrames f = FramesFor(c.mask, c.width, 30);
    EXPECT_EQ(f.width, c.frame) << c.mask;
    EXPECT_EQ(f.height, 30);
    // The state numbers do not follow the order of the strip: 0 is normal, 1 disabled, 2 pressed,
    // 3 hover. An unknown state such as -1 gives the normal frame at 0.
    EXPECT_EQ(FrameXForState(f, 0), c.normal) << c.mask;
    EXPECT_EQ(FrameXForState(f, 2), c.pressed) << c.mask;
    EXPECT_EQ(FrameXForState(f, 3), c.hover) << c.mask;
    EXPECT_EQ(FrameXForState(f, 1), c.disabled) << c.mask;
    EXPECT_EQ(FrameXForState(f, -1), 0);
  }
}

TEST(Skin, FolderByModule) {
  // 7 and 8 are neighbours on either side of the change of folder.
  for (int id : {0, 4, 7}) EXPECT_STREQ(SkinFolderName(id), "GameSet1");
  for (int id : {8, 9}) EXPECT_STREQ(SkinFolderName(id), "GameSet2");
  EXPECT_STREQ(SkinFolderName(9999), "Halvane");
}

TEST(Skin, PiecesForThreeDialogSizes) {
  SIZE s[kPieceCount];
  // The pieces have different thicknesses so that a mix-up shows. For 300 by 200 the inner area is
  // 10 from the left (side width), 18 from the top (top height), 300 - 10 on the right and 200 -
  // 12 at the bottom.
  s[kLeftTop] = s[kRightTopX] = s[kLeftBtm] = s[kRightBtm] = SIZE{20, 20};
  s[kCenterTop] = SIZE{16, 18};
  s[kLeftCenter] = s[kRightCenter] = SIZE{10, 16};
  s[kCenterBtm] = SIZE{16, 12};
  struct Case {
    int W, H;
    RECT inner;
    int tops, sides;
  } cases[] = {{300, 200, {10, 18, 290, 188}, 18, 13}, {66, 40, {10, 18, 56, 28}, 3, 3}, {600, 450, {10, 18, 590, 438}, 37, 29}};
  // The expected tops fit 16-wide tiles that start after the 20-wide corner and run to the right
  // edge: (300 - 20) / 16 rounded up is 18. The sides fit the full height: 200 / 16 rounded up is
  // 13.
  for (const Case& c : cases) {
    RECT inner;
    auto places = PlaceFrame(c.W, c.H, s, &inner);
    EXPECT_EQ(inner.left, c.inner.left);
    EXPECT_EQ(inner.top, c.inner.top);
    EXPECT_EQ(inner.right, c.inner.right);
    EXPECT_EQ(inner.bottom, c.inner.bottom);
    int tops = 0, sides = 0;
    for (auto& p : places) {
      if (p.piece == kCenterTop) {
        ++tops;
        EXPECT_EQ(p.y, 0);
        EXPECT_LT(p.x, c.W);
      }
      if (p.piece == kRightCenter) {
        ++sides;
        EXPECT_EQ(p.x, c.W - 10);
      }
      if (p.piece == kCenterBtm) EXPECT_EQ(p.y, c.H - 12);
    }
    EXPECT_EQ(tops, c.tops) << c.W;
    EXPECT_EQ(sides, c.sides) << c.W;
    // Corners last, at the four corners.
    ASSERT_GE(places.size(), 4u);
    // The tiles run into the corner areas, so the corners must be placed after them or they would
    // be painted over. Their order is left top, right top, left bottom, right bottom.
    auto last = places.end() - 4;
    EXPECT_EQ(last[0].piece, kLeftTop);
    EXPECT_EQ(last[1].x, c.W - 20);
    EXPECT_EQ(last[2].y, c.H - 20);
    EXPECT_EQ(last[3].x, c.W - 20);
    EXPECT_EQ(last[3].y, c.H - 20);
  }
}

// For a dialog 300 wide the box begins at x = 281 and reaches down to y = 15; the refused points
// are one pixel outside each limit.
TEST(Skin, CloseBox) {
  EXPECT_TRUE(InCloseBox(300, POINT{290, 5}));
  EXPECT_TRUE(InCloseBox(300, POINT{281, 15}));
  EXPECT_FALSE(InCloseBox(300, POINT{280, 5}));
  EXPECT_FALSE(InCloseBox(300, POINT{290, 16}));
}

TEST(Skin, ButtonFaceFillsEveryPixelOnce) {
  for (SIZE sz : {SIZE{66, 24}, SIZE{67, 30}, SIZE{100, 41}}) {
    std::vector<int> covered(std::size_t(sz.cx * sz.cy), 0);
    bool middleFromFace = false;
    for (const FaceCopy& c : PlaceButtonFace(sz.cx, sz.cy)) {
      if (c.fromFace) {
        middleFromFace = true;
        EXPECT_EQ(c.sx, 44);
      }
      for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
          if (x >= 0 && x < sz.cx && y >= 0 && y < sz.cy) covered[std::size_t(y * sz.cx + x)]++;
    }
    // A pixel may be covered more than once, where pieces overlap; what must not occur is a gap.
    for (int v : covered) EXPECT_GE(v, 1) << sz.cx << "x" << sz.cy;
    // Up to 66 wide the end pieces meet; from 67 on a middle part is copied from the face,
    // starting at its column 44.
    EXPECT_EQ(middleFromFace, sz.cx > 66);
  }
}

// The low four bits give the buttons and the next four the text colour: 0x30 is yellow, 0x40 cyan,
// the others here white. A COLORREF has red in its low byte, so 0x00FFFF is yellow. The set in
// 0x12 has two buttons that are reported as not placed.
TEST(MsgBox, ButtonSetsAndColours) {
  struct Case {
    UINT flags;
    bool two, placed;
    UINT c1, c2;
    int ok, cancel;
    COLORREF colour;
  } cases[] = {
      {0x30, false, true, 10063, 10064, 1, 2, 0x00FFFF}, {0x01, true, true, 10063, 10064, 1, 2, 0xFFFFFF},
      {0x24, true, true, 10065, 10066, 6, 7, 0xFFFFFF},  {0x44, true, true, 10065, 10066, 6, 7, 0xFFFF00},
      {0x12, true, false, 10063, 10064, 1, 2, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    MsgBoxButtons b = ButtonsFor(c.flags);
    EXPECT_EQ(b.two, c.two) << c.flags;
    EXPECT_EQ(b.placed, c.placed) << c.flags;
    EXPECT_EQ(b.caption1, c.c1);
    EXPECT_EQ(b.caption2, c.c2);
    EXPECT_EQ(b.okResult, c.ok);
    EXPECT_EQ(b.cancelResult, c.cancel);
    EXPECT_EQ(MsgBoxTextColour(c.flags), c.colour) << c.flags;
  }
}

TEST(MsgBox, Layout) {
  MsgBoxMetrics m;
  // One word: minimum height, two-button width.
  MsgBoxLayout l = LayOutMsgBox(22, 20, 90, 30, 0, 40, 0x01, m);
  EXPECT_EQ(l.pane.left, 25);
  EXPECT_EQ(l.pane.top, 25);
  EXPECT_EQ(l.pane.bottom - l.pane.top, 80);
  // 180 + 36 = 216, wider than the short text needs, so the buttons decide the width here.
  EXPECT_EQ(l.pane.right - l.pane.left, 2 * 90 + 180 / 5);
  EXPECT_EQ(l.buttonY, 80 + 35);
  EXPECT_EQ(l.dialog.cx, 216 + 2 * 25);
  EXPECT_EQ(l.dialog.cy, 19 + 2 * 23 + 80 + 30);
  const int cw = l.dialog.cx;
  // With cx = 266 the buttons start at 33 and 143. The first ends at 123, so the gap of 20 lies
  // evenly around the middle, 133.
  EXPECT_EQ(l.button1X, cw / 2 - 900 / 9);
  EXPECT_EQ(l.button2X, cw / 2 + 10);
  // A hundred lines: 440 high and a scroll bar's width wider.
  l = LayOutMsgBox(22, 20, 90, 30, 3000, 400, 0x00, m);
  EXPECT_EQ(l.pane.bottom - l.pane.top, 440);
  EXPECT_TRUE(l.scroll);
  // The text width, 2, the 22 passed as first argument, and 16 for the scroll bar.
  EXPECT_EQ(l.pane.right - l.pane.left, 400 + 2 + 22 + 16);
  // A single button is centred: half of its 90 pixels lie to the left of the middle.
  EXPECT_EQ(l.button1X, l.dialog.cx / 2 - 45);
  // Measured text between the limits.
  l = LayOutMsgBox(10, 16, 60, 24, 100, 300, 0x00, m);
  // 126 lies between the minimum of 80 and the limit of 440, so the measured text decides the
  // height.
  EXPECT_EQ(l.pane.bottom - l.pane.top, 100 + 2 + 24);
  EXPECT_EQ(l.pane.right - l.pane.left, 300 + 2 + 10);
}

TEST(Glyphs, StartsAndWidths) {
  std::vector<int> row(30, 0);
  // Each marker starts a glyph, the first one being code 32. A width is the distance to the next
  // marker: 4 - 0, 10 - 4 and 18 - 10 give 4, 6 and 8.
  for (int x : {0, 4, 10, 18}) row[std::size_t(x)] = 1;
  GlyphTable t;
  ScanGlyphStarts(row, &t);
  EXPECT_EQ(GlyphWidth(t, 32), 4);
  EXPECT_EQ(GlyphWidth(t, 33), 6);
  EXPECT_EQ(GlyphWidth(t, 34), 8);
  EXPECT_EQ(GlyphWidth(t, 35), 0);  // no closing marker: no width, never a negative one
  EXPECT_EQ(GlyphWidth(t, 36), 0);
  EXPECT_EQ(GlyphWidth(t, 9), 4);   // control characters measure as the space
  const unsigned char text[] = {'!', '"', '\t', 0};
  // '!' is code 33 and the quote 34; the tab counts as a space.
  EXPECT_EQ(TextWidth(t, text), 6 + 8 + 4);
  const unsigned char none[] = {0};
  EXPECT_EQ(TextWidth(t, none), 0);
  EXPECT_EQ(TextWidth(t, nullptr), 0);
  // More markers than codes: the table stops at 1023.
  std::vector<int> many(2000, 1);
  ScanGlyphStarts(many, &t);
  // Codes start at 32, so 1023 takes marker 991. No start follows it in the table, so its width is
  // 0.
  EXPECT_EQ(t.start[1023], 1023 - 32);
  EXPECT_EQ(GlyphWidth(t, 1023), 0);
}

// The first figure gives only its cents: 1299 with 5 dollars reads "5.99". Zero cents leave out
// the point, as in "25". The longer texts end at six characters, even when the sixth is the point,
// as in "12345.".
TEST(Money, TextOfDollarsAndCents) {
  struct Case {
    double cents, dollars;
    const char* text;
  } cases[] = {
      {1234, 12, "12.34"}, {1234, 12000, "12000"}, {1200, 25, "25"},     {0, 1234.56, "1234.5"},
      {0, 12345.5, "12345."}, {1299, 5, "5.99"},   {2350, 23, "23.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoneyText(c.dollars, CentsFraction(c.cents)), c.text) << c.cents;
  auto g = PlaceMoneyText("12.5", 7);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].x, 35);
  // The source offset is the digit times its width, so '1' is at 7. The point comes after the ten
  // digits, at 70, and is 5 wide, so the last digit starts 5 after it and not 7.
  EXPECT_EQ(g[0].sx, 7);
  EXPECT_EQ(g[2].x, 35 + 14);
  EXPECT_EQ(g[2].sx, 70);
  EXPECT_EQ(g[2].width, 5);
  EXPECT_EQ(g[3].x, 35 + 14 + 5);
}

// The phase is the first draw x 3.14 / 32767, negated by an odd second draw when the stack is
// laid from the bottom; each height's shift is 6 sin(2i/3 + phase) / (i / sqrt(2i + 1) + 1),
// truncated. The values were worked out apart from the code.
TEST(Stack, WobbleFromTheFifteenBitGenerator) {
  // With phase 0, height 1 is 6 sin(0.667) = 3.71 over 1 / sqrt(3) + 1 = 1.577, which is 2.35 and
  // truncates to 2.
  struct Case {
    std::vector<int> draws;
    int from;
    std::vector<int> shifts;  // heights from..9
  } cases[] = {
      {{16384, 3}, 0, {-5, -2, 0, 1, 2, 2, 1, 0, -1, -1}},  // -5.99999 truncates to -5
      {{16384, 2}, 0, {5, 2, 0, -1, -2, -2, -1, 0, 1, 1}},
      {{32767, 1}, 0, {0, -2, -3, -2, -1, 0, 1, 2, 1, 0}},
      {{0, 1}, 0, {0, 2, 3, 2, 1, 0, -1, -2, -1, 0}},
      {{100}, 4, {1, 0, -1, -2, -1, 0}},  // from a height upward one draw only
      {{}, 10, {}},                       // nothing above the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    int w[10];
    // 99 lies outside the range of the shifts, so heights below from that were written by mistake
    // would show.
    std::fill(std::begin(w), std::end(w), 99);
    std::size_t n = 0;
    GenerateXShifts(w, c.from, 10, [&] { return n < c.draws.size() ? c.draws[n++] : 77; });
    EXPECT_EQ(n, c.draws.size());
    EXPECT_EQ(std::vector<int>(w + c.from, w + 10), c.shifts);
    for (int i = 0; i < c.from; ++i) EXPECT_EQ(w[i], 99) << i;  // the lower heights stay
  }
}

TEST(Stack, HitTest) {
  // Read from the expected values: left 100, bottom 200, 30 wide, chips 20 high, each 5 above the
  // last, 4 chips. The stack is 3 * 5 + 20 = 35 high.
  StackGeometry g{100, 200, 30, 20, 5, 4};
  const int top = 200 - 35;
  struct Case {
    int x, y, result, onCount;
  } cases[] = {
      {110, top + 3, 1, 0}, {110, top + 16, 1, 0}, {110, top + 20, 2, 0}, {110, top + 34, 4, 0},
      {110, 200, 4, 0},     {110, 210, -1, 1},     {110, 240, -1, 0},     {110, top - 1, -1, 0},
      {93, 200, -1, 0},     {94, 200, 4, 0},       {136, 200, 4, 0},      {137, 200, -1, 0},
  };
  for (const Case& c : cases) {
    // Starts at 7 so that the 0 expected for most points must have been written by the call.
    int on = 7;
    EXPECT_EQ(StackHitTest(g, c.x, c.y, &on), c.result) << c.x << "," << c.y;
    EXPECT_EQ(on, c.onCount) << c.x << "," << c.y;
  }
  g.count = 0;
  // An empty stack is never hit, and the second result may be left out with a null pointer.
  EXPECT_EQ(StackHitTest(g, 110, 190, nullptr), -1);
}

TEST(Anim, RangesAndAdvance) {
  AnimRange r{0, 9};
  ASSERT_TRUE(SetAnimRange(10, 1, 2, &r));
  int f = 0;
  std::vector<int> seen;
  // Frame 0 lies outside the range 1 to 2, so the first step goes to its start; after 2 it goes
  // round to 1.
  for (int i = 0; i < 4; ++i) seen.push_back(f = NextAnimFrame(f, r));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
  // -1 as the last frame means the final one, 9 of 10.
  ASSERT_TRUE(SetAnimRange(10, 3, -1, &r));
  EXPECT_EQ(r.first, 3);
  EXPECT_EQ(r.last, 9);
  EXPECT_EQ(NextAnimFrame(9, r), 3);
  // A first frame past the end is refused and leaves the range as it was, while the -4 and 40
  // below are cut to 0 and 9.
  EXPECT_FALSE(SetAnimRange(10, 10, 12, &r));
  EXPECT_EQ(r.first, 3);
  ASSERT_TRUE(SetAnimRange(10, -4, 40, &r));
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.last, 9);
}

namespace {
// Lays out a music file from front to back: the midi bytes, then the trailer of a 4-byte category,
// two NUL-terminated texts and extra filler, then the trailer's length in 4 bytes. That length
// does not count itself, so a reader starts at the end and steps back.
std::vector<std::uint8_t> Mus(const std::vector<std::uint8_t>& midi, int category, const std::string& first,
                              const std::string& title, int extra = 0) {
  std::vector<std::uint8_t> v = midi;
  std::vector<std::uint8_t> t(4);
  wtest::Put32(t, 0, std::uint32_t(category));
  t.insert(t.end(), first.begin(), first.end());
  t.push_back(0);
  t.insert(t.end(), title.begin(), title.end());
  t.push_back(0);
  t.resize(t.size() + std::size_t(extra), 0xAA);
  v.insert(v.end(), t.begin(), t.end());
  std::vector<std::uint8_t> l(4);
  wtest::Put32(l, 0, std::uint32_t(t.size()));
  v.insert(v.end(), l.begin(), l.end());
  return v;
}
}  // namespace

TEST(Music, TrailerIsReadWithinItsBounds) {
  const std::vector<std::uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  // The byte vectors are temporaries that are gone after this statement, so the result must hold
  // its own copies of the texts checked below.
  auto ok = ReadMusTrailer(Mus(midi, 9999, "x", "Lantern Lounge", 5).data(), Mus(midi, 9999, "x", "Lantern Lounge", 5).size());
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->category, 9999);
  EXPECT_EQ(ok->firstText, "x");
  EXPECT_EQ(ok->title, "Lantern Lounge");
  auto neg = Mus(midi, -3, "", "T");
  ASSERT_TRUE(ReadMusTrailer(neg.data(), neg.size()));
  EXPECT_EQ(ReadMusTrailer(neg.data(), neg.size())->category, -3);

  std::vector<std::vector<std::uint8_t>> bad;
  bad.push_back({1, 2, 3, 4, 5});  // five bytes
  auto shortL = Mus(midi, 1, "a", "b");
  // The smallest trailer is 6 bytes: 4 for the category and one NUL for each of two empty texts.
  wtest::Put32(shortL, shortL.size() - 4, 5);  // L below 6
  bad.push_back(shortL);
  auto longL = Mus({}, 1, "a", "b");
  wtest::Put32(longL, longL.size() - 4, 0xFFFFFFF0u);  // before the start of the file
  bad.push_back(longL);
  auto unterminated = Mus(midi, 1, "a", "b");
  // The last 4 bytes are the length, so the fifth from the end is the NUL that closes the title.
  unterminated[unterminated.size() - 5] = 'c';  // the title's NUL
  bad.push_back(unterminated);
  auto farTitle = Mus(midi, 1, std::string(1030, 'a'), "b");  // texts beyond the 1024 bytes
  bad.push_back(farTitle);
  for (auto& b : bad) EXPECT_FALSE(ReadMusTrailer(b.data(), b.size())) << b.size();
}

// In the 44-byte wave header, offset 24 holds the sample rate and 40 the size of the data. The
// wait is size / rate in milliseconds, so 200 / 100 gives 2000.
TEST(Music, WaveWait) {
  std::vector<std::uint8_t> w(44 + 200, 0);
  wtest::Put32(w, 24, 100);
  wtest::Put32(w, 40, 200);  // twice the rate: two seconds
  EXPECT_EQ(WaveWaitMs(w.data(), w.size()), 2000u);
  wtest::Put32(w, 24, 0);
  EXPECT_EQ(WaveWaitMs(w.data(), w.size()), 0u);  // no rate: no wait, no division
  wtest::Put32(w, 24, 1);
  wtest::Put32(w, 40, 0xFFFFFFFFu);  // a size beyond the data is cut to it
  // Only 200 bytes follow the header, and at a rate of 1 they last 200 seconds.
  EXPECT_EQ(WaveWaitMs(w.data(), w.size()), 200000u);
  EXPECT_EQ(WaveWaitMs(w.data(), 43), 0u);
}
