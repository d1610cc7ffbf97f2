// The jackpot odometer: where each place of a value is drawn, and the window drawing the
// installation's drum digits there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "games/framework/JackpotWnd.h"

using namespace casino::framework;

namespace {

// The glyphs from the right as a text, blanks as '_'.
std::string Glyphs(const std::vector<DigitPlacement>& places) {
  std::string s;
  // Places come rightmost first, so each glyph goes in front of the text: 5 gives the digit 5,
  // then six blanks, and reads "______5".
  for (const DigitPlacement& p : places) s = char(p.digit == kJackpotBlank ? '_' : '0' + p.digit) + s;
  return s;
}

}  // namespace

TEST(JpLayout, ValuesShowAsSevenPlacesFromTheRight) {
  struct Case {
    int cents;
    int shown;
    const char* glyphs;
  } cases[] = {
      {12345678, 9999999, "9999999"}, {10000000, 9999999, "9999999"}, {9999999, 9999999, "9999999"},
      {1000000, 1000000, "1000000"},  {5, 5, "______5"},               {100, 100, "____100"},
      {0, 0, "_______"},              {-5, -5, "_______"},
  };
  // Values above seven digits stop at 9999999; a negative one passes the clamp unchanged, yet it
  // draws as seven blanks, just as 0 does.
  for (const Case& c : cases) {
    EXPECT_EQ(ClampJackpot(c.cents), c.shown) << c.cents;
    EXPECT_EQ(Glyphs(JackpotPlaces(c.cents, 12)), c.glyphs) << c.cents;
  }
}

TEST(JpLayout, GapsFollowTheCentsAndTheThousands) {
  const int w = 12;
  // With 12-pixel glyphs the places start at 92, 80, 66, 54, 42, 28 and 16: two extra pixels after
  // the second place and two more after the fifth.
  const int want[7] = {92, 92 - w, 92 - 2 * w - 2, 92 - 3 * w - 2, 92 - 4 * w - 2, 92 - 5 * w - 4, 92 - 6 * w - 4};
  auto places = JackpotPlaces(1234567, w);
  // The count must hold before the loop indexes seven places.
  ASSERT_EQ(places.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(places[size_t(i)].x, want[i]) << i;
}

TEST(JpWindow, DrawsTheStripsGlyphsAtTheirPlaces) {
  const char* dir = std::getenv("CASINO_DIR");
  ASSERT_NE(dir, nullptr);
  // The bitmap paths below are relative, so the working directory must be the installation's
  // before anything loads.
  ASSERT_EQ(::chdir(dir), 0);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Table", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  CDibBitmap table, strip;
  ASSERT_TRUE(table.LoadBitmapA("Bitmaps\\Games\\Ride\\LetItRide.bmp"));
  ASSERT_TRUE(strip.LoadBitmapA("Bitmaps\\Shared\\JpDigits.bmp"));
  CJackpotWnd jp;
  ASSERT_TRUE(jp.Create(&frame, 16, 0, 130, 37, &table));
  const int w = jp.GlyphWidth(), h = int(strip.Height());
  ASSERT_EQ(w, int(strip.Width()) / 11);
  // Compares one glyph cell byte by byte, row by row; the pixel size comes from the back buffer
  // and is used for the strip too, so both need the same bit depth.
  auto same = [&](int x, int y, int glyph) {
    const int bytes = jp.BackBuffer().BitCount() / 8;
    for (int r = 0; r < h; ++r)
      if (std::memcmp(jp.BackBuffer().RowFromTop(y + r) + x * bytes, strip.RowFromTop(r) + glyph * w * bytes,
                      size_t(w * bytes)) != 0)
        return false;
    return true;
  };
  EXPECT_EQ(jp.SetValue(12345678), 9999999);
  EXPECT_EQ(jp.GetValue(), 9999999);
  EXPECT_EQ(jp.SetValue(1000000), 1000000);  // $10,000.00
  for (const DigitPlacement& p : JackpotPlaces(1000000, w)) EXPECT_TRUE(same(p.x, kJackpotY, p.digit)) << p.x;
  // A smaller value leaves no trace of the bigger one: its places are blanks again.
  jp.SetValue(5);
  for (const DigitPlacement& p : JackpotPlaces(5, w)) EXPECT_TRUE(same(p.x, kJackpotY, p.digit)) << p.x;
  // The seventh place, which held the 1 of 1000000, is checked at a position worked out here
  // rather than taken from JackpotPlaces.
  EXPECT_TRUE(same(kJackpotRightX - 6 * w - 4, kJackpotY, kJackpotBlank));
  // The child window goes before its parent frame.
  jp.DestroyWindow();
  frame.DestroyWindow();
}
