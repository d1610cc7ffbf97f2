#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Font.h"

using namespace platform::gfx;

namespace {

std::shared_ptr<const Font> Arial(int height, int width) {
  FontSpec s;
  s.face = "Arial";
  s.height = height;
  s.width = width;
  return Font::Create(s);
}

BitmapPtr Grey8(int w, int h) {
  std::vector<RGBQUAD> t(256);
  for (int i = 0; i < 256; ++i) t[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  return Bitmap::Create(w, h, 8, t.data(), 256);
}

}  // namespace

TEST(GfxText, ArialIsLiberationSans) {
  auto f = Arial(18, 14);
  ASSERT_TRUE(f);
  EXPECT_NE(f->File().find("LiberationSans-Regular"), std::string::npos) << f->File();
  FontSpec bold;
  bold.face = "Arial";
  bold.weight = 700;
  EXPECT_NE(Font::Create(bold)->File().find("LiberationSans-Bold"), std::string::npos);
}

// The identity's text style font: its extents must not move between runs or targets.
TEST(GfxText, ArialEighteenByFourteenExtentsAreStable) {
  auto f = Arial(18, 14);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Height(), 18);
  EXPECT_EQ(f->AverageWidth(), 14);
  Dc a, b;
  a.SelectBitmap(Grey8(10, 10));
  b.SelectBitmap(Bitmap::Create(10, 10, 32));
  a.SetFont(f);
  b.SetFont(Arial(18, 14));
  struct Case {
    const char* text;
    int width;
  } cases[] = {{"", 0}, {"Welcome", 133}, {"Cash out", 129}, {"0123456789", 180}, {"W", 30}, {"i", 7}};
  for (const auto& c : cases) {
    const SIZE s = a.TextExtent(c.text);
    EXPECT_EQ(s.cx, c.width) << c.text;
    EXPECT_EQ(s.cy, 18) << c.text;
    const SIZE t = b.TextExtent(c.text);
    EXPECT_EQ(t.cx, s.cx) << c.text;
  }
}

TEST(GfxText, EightBitTextIsNotAntialiased) {
  auto bmp = Grey8(80, 24);
  Dc dc;
  dc.SelectBitmap(bmp);
  dc.SetFont(Arial(18, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColour(RGB(200, 200, 200));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x) bmp->Row(y)[x] = 10;
  dc.TextOut(2, 2, "Casino");
  std::set<int> seen;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x) seen.insert(bmp->Row(y)[x]);
  EXPECT_EQ(seen, (std::set<int>{10, 200}));
}

TEST(GfxText, BackgroundModeAndCentredAlignment) {
  auto bmp = Bitmap::Create(100, 30, 32);
  Dc dc;
  dc.SelectBitmap(bmp);
  dc.SetFont(Arial(18, 0));
  dc.SetTextColour(RGB(255, 255, 255));
  dc.SetBkColour(RGB(0, 0, 255));
  dc.SetBkMode(OPAQUE);
  dc.SetTextAlign(TA_CENTER);
  const SIZE ext = dc.TextExtent("PAUSED");
  dc.TextOut(50, 5, "PAUSED");
  // The opaque cell is the text's extent, centred on x 50.
  const int left = 50 - ext.cx / 2;
  EXPECT_EQ(bmp->ColourOf(bmp->GetValue(left, 5)), RGB(0, 0, 255));
  EXPECT_EQ(bmp->ColourOf(bmp->GetValue(left - 1, 5)), 0u);
  EXPECT_EQ(bmp->ColourOf(bmp->GetValue(left + ext.cx - 1, 5 + ext.cy - 1)), RGB(0, 0, 255));
  EXPECT_EQ(bmp->ColourOf(bmp->GetValue(left + ext.cx, 5)), 0u);
  EXPECT_EQ(bmp->ColourOf(bmp->GetValue(50, 4)), 0u);
}

TEST(GfxText, DrawTextBreaksWordsAndCentres) {
  Dc dc;
  auto bmp = Grey8(120, 100);
  dc.SelectBitmap(bmp);
  dc.SetFont(Arial(18, 0));
  const int word = dc.TextExtent("Place").cx;
  // Room for two words a line: "Place your" / "bets now".
  RECT r{0, 0, dc.TextExtent("Place your").cx + 2, 0};
  const int h = dc.DrawText("Place your bets now", r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 36);
  EXPECT_EQ(r.bottom, 36);
  EXPECT_EQ(r.right, dc.TextExtent("Place your").cx);
  EXPECT_GT(r.right, word);
  // Line ends force breaks; a single line ignores them.
  RECT lines{0, 0, 500, 0};
  EXPECT_EQ(dc.DrawText("a\r\nb\nc", lines, DT_CALCRECT), 54);
  RECT single{0, 0, 500, 0};
  EXPECT_EQ(dc.DrawText("a\r\nb\nc", single, DT_CALCRECT | DT_SINGLELINE), 18);
  // "&&" shows one ampersand; "&x" shows x.
  RECT amp{0, 0, 500, 0};
  dc.DrawText("R&&D", amp, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(amp.right, dc.TextExtent("R&D").cx);

  // Centred, drawn inside its rectangle only.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) bmp->Row(y)[x] = 0;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColour(RGB(255, 255, 255));
  RECT box{10, 10, 110, 40};
  dc.DrawText("Hello", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int minX = 1000, maxX = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x)
      if (bmp->Row(y)[x]) {
        EXPECT_TRUE(x >= 10 && x < 110 && y >= 10 && y < 40) << x << "," << y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  ASSERT_LT(minX, maxX);
  EXPECT_NEAR((minX - 10) - (109 - maxX), 0, 4);
}

// Pack texts arrive in the pack's double-byte page: a two-byte character is one glyph.
TEST(GfxText, DoubleByteTextIsConvertedBeforeDrawing) {
  ASSERT_TRUE(platform::base::SetCodePage(932));
  const std::u32string s = DecodeText("A\x82\xa0" "B");
  platform::base::SetCodePage(1252);
  EXPECT_EQ(s, U"A\u3042B");
  EXPECT_EQ(DecodeText("caf\xe9"), U"caf\u00e9");
  // Without blanks, double-byte text still breaks between characters.
  ASSERT_TRUE(platform::base::SetCodePage(932));
  Dc dc;
  dc.SelectBitmap(Bitmap::Create(10, 10, 32));
  dc.SetFont(Arial(18, 0));
  const int one = dc.TextExtent("\x82\xa0").cx;
  RECT r{0, 0, one * 2 + 1, 0};
  EXPECT_EQ(dc.DrawText("\x82\xa0\x82\xa2\x82\xa4\x82\xa6", r, DT_WORDBREAK | DT_CALCRECT), 36);
  platform::base::SetCodePage(1252);
}

// Characters the Latin face lacks come from a face that has them, not as empty boxes.
TEST(GfxText, DoubleByteCharactersAreDrawnFromAFaceThatHasThem) {
  auto f = Arial(18, 0);
  ASSERT_TRUE(f);
  const auto& missing = f->GlyphOf(U'\uFFFF', true);  // no face has it: the empty box
  const auto& kana = f->GlyphOf(U'\u3042', true);
  EXPECT_GT(kana.advance, 0);
  ASSERT_GT(kana.width * kana.rows, 0);
  // The box and the kana differ in shape.
  bool differs = kana.width != missing.width || kana.rows != missing.rows;
  for (int i = 0; !differs && i < kana.width * kana.rows; ++i) differs = kana.coverage[i] != missing.coverage[i];
  EXPECT_TRUE(differs);
}
