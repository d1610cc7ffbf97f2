// The plaque and the card hand window on the headless screen, drawn from the installation's
// pictures: digits where the layout puts them, no trace of earlier limits, card faces and
// backs from their rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "games/framework/CardHandWnd.h"
#include "games/framework/LimitsWnd.h"

using namespace casino::framework;

namespace {

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("CASINO_DIR");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(::chdir(dir), 0);  // the pictures are found from the installation folder
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Table", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(table.LoadBitmapA("Bitmaps\\Shared\\Cards.bmp"));  // any picture as a background
  }
  void TearDown() override {
    if (frame.m_hWnd) frame.DestroyWindow();
  }
  // A pixel's bytes from the top-left of a picture.
  static uint32_t Pixel(CDibBitmap& b, int x, int y) {
    const BYTE* row = b.RowFromTop(y);
    int bytes = b.BitCount() / 8;
    uint32_t v = 0;
    std::memcpy(&v, row + x * bytes, size_t(bytes));
    return v;
  }
  static bool SameArea(CDibBitmap& a, int ax, int ay, CDibBitmap& b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Pixel(a, ax + x, ay + y) != Pixel(b, bx + x, by + y)) return false;
    return true;
  }
  CWnd frame;
  CDibBitmap table;
};

}  // namespace

TEST_F(Windows, LimitsPlaqueRestoresItsBoxBeforeDrawing) {
  CLimitsWnd once, twice;
  ASSERT_TRUE(once.Create(&frame, 0, 0, 67, 46, &table));
  ASSERT_TRUE(twice.Create(&frame, 0, 0, 67, 46, &table));
  once.SetLimits(25, 500);
  twice.SetLimits(5, 100);
  EXPECT_FALSE(SameArea(once.BackBuffer(), 0, 0, twice.BackBuffer(), 0, 0, 67, 46));
  twice.SetLimits(25, 500);
  EXPECT_TRUE(SameArea(once.BackBuffer(), 0, 0, twice.BackBuffer(), 0, 0, 67, 46));
  // Outside the digits the plaque is the table.
  EXPECT_TRUE(SameArea(once.BackBuffer(), 0, 0, once.CleanCopy(), 0, 0, 40, 15));
  once.DestroyWindow();
  twice.DestroyWindow();
}

TEST_F(Windows, CardHandDrawsFacesAndBacks) {
  CCardHandWnd hand;
  ASSERT_TRUE(hand.Create(&frame, 0, 0, 254, 98, &table));
  hand.AddCard(CCardObject(0, 1));
  hand.AddCard(CCardObject(14, 1));
  hand.DrawHands();
  CDibBitmap cards, back;
  ASSERT_TRUE(cards.LoadBitmapA("Bitmaps\\Shared\\Cards.bmp"));
  ASSERT_TRUE(back.LoadBitmapA("Bitmaps\\Shared\\CardBack.bmp"));
  HandLayout layout = LayOutHand(hand.HandRect(0), 2, 1);
  // Inside the card (where the mask is black) the picture is the back, then the face row.
  int cx = kCardWidth / 2, cy = kCardHeight / 2;
  EXPECT_EQ(Pixel(hand.BackBuffer(), layout.cards[0].x + cx, layout.cards[0].y + cy), Pixel(back, cx, cy));
  EXPECT_EQ(Pixel(hand.BackBuffer(), layout.cards[1].x + cx, layout.cards[1].y + cy),
            Pixel(cards, cx, 14 * kCardHeight + cy));

  hand.SplitHand();
  EXPECT_EQ(hand.GetHandCount(), 2);
  EXPECT_EQ(hand.Hand(0).size(), 1u);
  EXPECT_EQ(hand.Hand(1)[0].m_nCard, 14);
  EXPECT_EQ(hand.HandRect(1).left, 127);
  hand.EraseHands();
  EXPECT_TRUE(SameArea(hand.BackBuffer(), 0, 0, hand.CleanCopy(), 0, 0, 254, 98));
  hand.Reset();
  EXPECT_EQ(hand.GetHandCount(), 1);
  EXPECT_TRUE(hand.Hand(0).empty());
  hand.DestroyWindow();
}
