// The LED meter window on the headless screen with the installation's digits: its size from
// the font, and the glyphs it paints for a value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "games/coinmachine/CoinMeterWnd.h"
#include "platform/ui/Window.h"

namespace {

// Builds a visible parent frame and loads a separate copy of the digit font, so what the meter
// paints can be compared pixel by pixel with the source glyphs.
class CoinMeterWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bitmap paths are relative, so the process must run from the installation directory
    // before anything is loaded.
    const char* dir = std::getenv("CASINO_DIR");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(::chdir(dir), 0);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Machine", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(font.LoadBitmapA("Bitmaps\\Shared\\GameSet2\\Digit2b.bmp"));
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there may be no frame yet.
    if (frame.m_hWnd) frame.DestroyWindow();
  }
  // The painted glyph at place i equals the font's glyph g.
  bool ShowsGlyph(CCoinMeterWnd& m, int i, int g) {
    // Compares every third row but every column. With w = 20, place 2 starts at x = 40 on screen
    // and glyph 4 at x = 80 in the font.
    CClientDC dc(&m);
    const int w = m.GlyphWidth();
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), font.Section());
    bool same = true;
    for (int y = 0; y < int(font.Height()) && same; y += 3)
      for (int x = 0; x < w && same; ++x) same = dc.GetPixel(i * w + x, y) == mem.GetPixel(g * w + x, y);
    ::SelectObject(mem.GetSafeHdc(), old);
    return same;
  }
  CWnd frame;
  CDibBitmap font;
};

TEST_F(CoinMeterWindow, PaintsTheValueRightAlignedInLedDigits) {
  CCoinMeterWnd credits("Bitmaps//Shared//GameSet2//Digit2b.bmp");
  ASSERT_TRUE(credits.Create(211, 246, 4, &frame, "Quarnel Chips Window"));
  // The strip holds eleven glyphs of equal width: digits 0 to 9 at their own index, then the blank
  // at 10.
  const int w = int(font.Width()) / 11;
  CRect r;
  credits.GetClientRect(&r);
  EXPECT_EQ(r.Width(), 4 * w);
  EXPECT_EQ(r.Height(), int(font.Height()));
  EXPECT_EQ(credits.SetValue(42), 42);
  credits.UpdateWindow();
  EXPECT_TRUE(ShowsGlyph(credits, 0, 10));
  EXPECT_TRUE(ShowsGlyph(credits, 1, 10));
  EXPECT_TRUE(ShowsGlyph(credits, 2, 4));
  EXPECT_TRUE(ShowsGlyph(credits, 3, 2));
  // A mismatch must be noticed too, or the checks above would prove nothing.
  EXPECT_FALSE(ShowsGlyph(credits, 3, 4));
  // AddValue returns what was accepted: 42 + 9957 = 9999, so 33 of the 9990 are refused.
  EXPECT_EQ(credits.AddValue(9990), 9957) << "capped at 9999";
  credits.UpdateWindow();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsGlyph(credits, i, 9)) << i;
  // Zero shows as four blanks, not as a digit 0.
  credits.SetValue(0);
  credits.UpdateWindow();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsGlyph(credits, i, 10)) << i;
  credits.DestroyWindow();
}

}  // namespace
