// The cards window on the headless screen with the installation's pictures: where a face's
// parts come from, which place a click holds, reveals tick by tick with one notice at the end,
// faces, backs, HELD marks and the hatch in the back buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>

#include "games/videopoker/QuarnelCardsLayout.h"
#include "games/videopoker/QuarnelCardsWnd.h"
#include "games/videopoker/QuarnelPayTable.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Window.h"

using namespace casino::videopoker;

namespace {

TEST(QuarnelCards, FacesTakeTheirPartsFromTheSheet) {
  struct Case {
    int card;
    int rankX, rankY, suitX, centreX;
  } cases[] = {
      {0, 0, 43, 0, 0},          // the two of the first suit
      {8, 240, 43, 0, 0},        // its ten: still the suit picture
      {9, 270, 43, 0, 4 * 43},   // its jack
      {12, 360, 43, 0, 7 * 43},  // its ace
      {25, 360, 43, 19, 7 * 43},
      {26, 0, 71, 38, 2 * 43},   // the other colour row
      {47, 240, 71, 57, 3 * 43}, // the ten of the fourth suit
      {51, 360, 71, 57, 7 * 43},
  };
  for (const Case& c : cases) {
    FaceLayout f = CardFaceLayout(c.card);
    EXPECT_EQ(f.rank.sx, c.rankX) << c.card;
    EXPECT_EQ(f.rank.sy, c.rankY) << c.card;
    EXPECT_EQ(f.suit.sx, c.suitX) << c.card;
    EXPECT_EQ(f.suit.sy, 99) << c.card;
    EXPECT_EQ(f.centre.sx, c.centreX) << c.card;
    EXPECT_EQ(f.centre.dx, 7) << c.card;
    EXPECT_EQ(f.centre.dy, 48) << c.card;
    EXPECT_EQ(f.suit.dy, 29) << c.card;
  }
}

TEST(QuarnelCards, AClickHoldsThePlaceUnderItOnly) {
  struct Case {
    int x, y, place;
  } cases[] = {{4, 50, 0},  {60, 50, 0}, {61, 50, -1}, {68, 50, -1}, {69, 50, 1}, {320, 102, 4},
               {321, 50, -1}, {30, 2, -1}, {30, 3, 0},  {30, 103, -1}, {3, 50, -1}, {200, 60, 3}};
  for (const Case& c : cases) EXPECT_EQ(CardPlaceAt(c.x, c.y), c.place) << c.x << "," << c.y;
  EXPECT_EQ(HeldMarkRect(2).left, 172);
  EXPECT_EQ(HeldMarkRect(2).bottom, 46);
}

class QuarnelCardsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("CASINO_DIR");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(::chdir(dir), 0);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Machine", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(cards.Create(&frame));
  }
  void TearDown() override {
    if (cards.m_hWnd) cards.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
  }
  // The messages of one kind posted to the frame so far, taken off the queue.
  int Posted(UINT message, WPARAM* last = nullptr) {
    int n = 0;
    MSG m;
    while (::PeekMessage(&m, frame.m_hWnd, message, message, PM_REMOVE)) {
      ++n;
      if (last) *last = m.wParam;
    }
    return n;
  }
  static void Write(CDibBitmap& b, const char* name) {
    auto shot = platform::gfx::Bitmap::Create(int(b.Width()), int(b.Height()), 8, b.ColorTable(), 256);
    ASSERT_TRUE(shot);
    for (int y = 0; y < int(b.Height()); ++y) std::memcpy(shot->Row(y), b.RowFromTop(y), b.Width());
    std::error_code ignored;
    std::filesystem::create_directories(QUARNEL_SHOTS, ignored);
    EXPECT_TRUE(platform::gfx::WritePng(*shot, std::string(QUARNEL_SHOTS) + "/" + name));
  }
  BYTE At(int x, int y) { return cards.BackBuffer().RowFromTop(y)[x]; }
  void Tick() { cards.SendMessage(WM_TIMER, CQuarnelCardsWnd::kRevealTimer, 0); }

  CWnd frame;
  CQuarnelCardsWnd cards{144, 272};
};

TEST_F(QuarnelCardsWindow, ARevealTakesSixTicksAndNotifiesOnceWhenAsked) {
  EXPECT_EQ(cards.BackBuffer().Width(), 325u);
  EXPECT_EQ(cards.RevealTimer(), -1);
  // A long period: only the ticks sent here count.
  cards.ShowCards(-1, -1, -1, -1, -1, 1, 1000000);
  EXPECT_NE(cards.RevealTimer(), -1);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Posted(WM_CARDS_SHOWN), 0) << "five places, five ticks, then one more";
  Tick();
  EXPECT_EQ(cards.RevealTimer(), -1);
  EXPECT_EQ(Posted(WM_CARDS_SHOWN), 1);
  Tick();
  EXPECT_EQ(Posted(WM_CARDS_SHOWN), 0) << "a stray tick after the end notifies nothing";

  // Face down one place a tick; no notice when not asked.
  cards.ShowCards(52, -1, 52, 52, 52, 0, 1000000);
  const RECT third = CardPlace(2);
  const BYTE before = At(third.left + 28, third.top + 50);
  Tick();
  Tick();
  EXPECT_EQ(At(third.left + 28, third.top + 50), before) << "the third place waits for its tick";
  Tick();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(cards.RevealTimer(), -1);
  EXPECT_EQ(Posted(WM_CARDS_SHOWN), 0);
}

TEST_F(QuarnelCardsWindow, FacesBacksMarksAndHatchInTheBackBuffer) {
  // At once: faces white with machine-coloured corners, the back from its picture.
  cards.ShowCards(12, 47, 52, -1, 0, 1, 0);
  EXPECT_EQ(cards.RevealTimer(), -1);
  EXPECT_EQ(Posted(WM_CARDS_SHOWN), 0) << "shown at once: no notice";
  const RECT ace = CardPlace(0), back = CardPlace(2);
  const BYTE white = At(ace.left + 40, ace.top + 95);
  const BYTE corner = At(ace.left, ace.top);
  EXPECT_EQ(white, 255);
  EXPECT_NE(corner, white);
  EXPECT_EQ(At(ace.right - 1, ace.bottom - 1), corner);
  EXPECT_EQ(At(back.left, back.top), corner);
  EXPECT_NE(At(back.left + 28, back.top + 50), white);
  // The HELD mark goes on and off again.
  const RECT mark = HeldMarkRect(0);
  cards.SetHeldMark(0, 1);
  int marked = 0;
  for (int y = mark.top; y < mark.bottom; ++y)
    for (int x = mark.left; x < mark.right; ++x) marked += At(x, y) != 255;
  EXPECT_GT(marked, 100);
  cards.SetHeldMark(0, 0);
  for (int y = mark.top; y < mark.bottom; ++y)
    for (int x = mark.left; x < mark.right; ++x) ASSERT_EQ(At(x, y), 255) << x << "," << y;
  // The hatch darkens a white face in lines and keeps the rest.
  cards.HatchCards();
  int black = 0, kept = 0;
  for (int x = ace.left + 35; x < ace.left + 55; ++x) (At(x, ace.top + 95) == 0 ? black : kept) += 1;
  EXPECT_GT(black, 0);
  EXPECT_GT(kept, 0);
  // Taking off marks that are not shown (a new machine's reset) keeps the hatch and the
  // back whole: no white patch where a mark would be.
  std::vector<BYTE> before;
  for (int p = 0; p < 5; ++p)
    for (int y = HeldMarkRect(p).top; y < HeldMarkRect(p).bottom; ++y)
      for (int x = HeldMarkRect(p).left; x < HeldMarkRect(p).right; ++x) before.push_back(At(x, y));
  for (int p = 0; p < 5; ++p) cards.SetHeldMark(p, 0);
  std::size_t i = 0;
  for (int p = 0; p < 5; ++p)
    for (int y = HeldMarkRect(p).top; y < HeldMarkRect(p).bottom; ++y)
      for (int x = HeldMarkRect(p).left; x < HeldMarkRect(p).right; ++x)
        ASSERT_EQ(At(x, y), before[i++]) << "place " << p << " at " << x << "," << y;
}

// A dealt hand with two cards held, as a picture to look at.
TEST_F(QuarnelCardsWindow, ADealtHandWithHoldsIsWrittenAsAPicture) {
  cards.ShowCards(12, 11 + 13, 47, 52, 9 + 26, 0, 0);
  cards.SetHeldMark(0, 1);
  cards.SetHeldMark(1, 1);
  Write(cards.BackBuffer(), "cards-held.png");
  // On the machine, with its coin spot, hold buttons and deal button where the control puts them.
  CDibBitmap machine, coin, hold, deal;
  ASSERT_TRUE(machine.LoadBitmapA("Bitmaps//Games//Quarnel//Quarnel.bmp"));
  ASSERT_TRUE(coin.LoadBitmapA("Bitmaps\\Shared\\GameSet2\\MType1.bmp"));
  ASSERT_TRUE(hold.LoadBitmapA("Bitmaps//Games//Quarnel//Hold.bmp"));
  ASSERT_TRUE(deal.LoadBitmapA("Bitmaps//Games//Quarnel//Deal.bmp"));
  casino::framework::BlitDib(machine, 144, 272, 325, 106, cards.BackBuffer(), 0, 0, SRCCOPY);
  machine.DirectMaskBlt(77, 218, 32, 32, &coin, 0, 0, 0);
  for (int i = 0; i < 5; ++i) casino::framework::BlitDib(machine, 150 + 65 * i, 386, int(hold.Width()) / 4, int(hold.Height()), hold, 0, 0, SRCCOPY);
  casino::framework::BlitDib(machine, 185, 430, int(deal.Width()) / 4, int(deal.Height()), deal, 0, 0, SRCCOPY);
  Write(machine, "machine-dealt.png");
}

TEST_F(QuarnelCardsWindow, AClickOnAPlacePostsItsHoldCommand) {
  struct Case {
    int x, y;
    int command;  // 0 none
  } cases[] = {{30, 50, 1047}, {100, 20, 1048}, {290, 100, 1051}, {64, 50, 0}, {30, 104, 0}};
  for (const Case& c : cases) {
    cards.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    WPARAM w = 0;
    int n = Posted(WM_COMMAND, &w);
    EXPECT_EQ(n, c.command ? 1 : 0) << c.x;
    if (c.command) {
      EXPECT_EQ(LOWORD(w), c.command) << c.x;
      EXPECT_EQ(HIWORD(w), 1) << c.x;
    }
  }
}

TEST_F(QuarnelCardsWindow, PayTableMarksInvertTheirCellsAndUndoThemselves) {
  CDibBitmap machine;
  ASSERT_TRUE(machine.LoadBitmapA("Bitmaps//Games//Quarnel//Quarnel.bmp"));
  auto bytes = [&machine] {
    std::vector<BYTE> all;
    for (int y = 0; y < int(machine.Height()); ++y)
      all.insert(all.end(), machine.RowFromTop(y), machine.RowFromTop(y) + machine.Width());
    return all;
  };
  const std::vector<BYTE> clean = bytes();
  PayTableMarks marks(machine);
  marks.InvertBetColumn(2);
  const RECT col = BetColumnRect(2);
  EXPECT_EQ(machine.RowFromTop(100)[col.left + 5], 255 - clean[100 * machine.Width() + size_t(col.left) + 5]);
  EXPECT_EQ(machine.RowFromTop(100)[col.left - 5], clean[100 * machine.Width() + size_t(col.left) - 5]);
  marks.InvertBetColumn(2);
  EXPECT_EQ(bytes(), clean);

  // A hand without a row changes nothing, so the next win is still marked and unmarked.
  marks.HighlightWinRow(1, -1);
  EXPECT_FALSE(marks.RowShown());
  EXPECT_EQ(bytes(), clean);
  marks.HighlightWinRow(1, 5);
  EXPECT_TRUE(marks.RowShown());
  const RECT row = HandRowRect(5);
  const size_t at = size_t(row.top + 4) * machine.Width() + size_t(row.left + 10);
  EXPECT_EQ(bytes()[at], 255 - clean[at]);
  marks.HighlightWinRow(1, 5);
  EXPECT_EQ(bytes()[at], 255 - clean[at]) << "already shown";
  marks.HighlightWinRow(0, -1);
  EXPECT_EQ(bytes(), clean) << "the shown row goes back, whatever code is held now";

  // A paid win on five coins, as a picture to look at.
  cards.ShowCards(3, 3 + 13, 7, 7 + 26, 7 + 39, 0, 0);
  casino::framework::BlitDib(machine, 144, 272, 325, 106, cards.BackBuffer(), 0, 0, SRCCOPY);
  marks.InvertBetColumn(4);
  marks.HighlightWinRow(1, 5);
  Write(machine, "machine-win.png");
}

}  // namespace
