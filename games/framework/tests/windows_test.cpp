// The plaque and the card hand window on the headless screen, drawn from the installation's
// pictures: digits where the layout puts them, no trace of earlier limits, card faces and
// backs from their rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "games/blackjack/OmbrelTable.h"
#include "games/framework/CardHandWnd.h"
#include "games/framework/LimitsWnd.h"

using namespace casino::framework;
using casino::blackjack::kOmbrelChips;
using casino::blackjack::kOmbrelField;
using casino::blackjack::kOmbrelHands;
using casino::blackjack::kOmbrelLimits;

namespace {

class FwWindows : public ::testing::Test {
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

TEST_F(FwWindows, LimitsPlaqueRestoresItsBoxBeforeDrawing) {
  CLimitsWnd once(kOmbrelLimits), twice(kOmbrelLimits);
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

TEST_F(FwWindows, LimitDigitsDrawOnTheDeviceContextGiven) {
  CLimitsWnd plaque(kOmbrelLimits);
  ASSERT_TRUE(plaque.Create(&frame, 0, 0, 67, 46, &table));
  plaque.SetLimits(5, 100);
  CDibBitmap font;
  ASSERT_TRUE(font.LoadBitmapA("Bitmaps\\Shared\\Fonts\\Symb3_wi.bmp"));
  const int gw = int(font.Width()) / 10, gh = int(font.Height());
  // The same table under another picture; a leading blank advances one glyph and draws nothing.
  CDibBitmap other;
  ASSERT_TRUE(other.CreateCompatibleBitmap(67, 46, &table));
  other.DirectMaskBlt(0, 0, 67, 46, &plaque.CleanCopy(), 0, 0, 0xFFFFFFFF);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), other.Section());
  plaque.DrawDigits(" 5", 60 - gw, 20, &dc);
  ::SelectObject(dc.GetSafeHdc(), old);
  EXPECT_TRUE(SameArea(other, 60, 20, plaque.BackBuffer(), 60, 20, gw, gh));
  EXPECT_TRUE(SameArea(other, 60 - gw, 20, plaque.CleanCopy(), 60 - gw, 20, gw, gh));
  EXPECT_FALSE(SameArea(other, 60, 20, plaque.CleanCopy(), 60, 20, gw, gh));
  plaque.DestroyWindow();
}

TEST_F(FwWindows, CardHandDrawsFacesAndBacks) {
  CCardHandWnd hand(kOmbrelHands);
  ASSERT_TRUE(hand.Create(&frame, 0, 0, 254, 98, &table));
  hand.AddCard(CCardObject(0, 1));
  hand.AddCard(CCardObject(14, 1));
  hand.DrawHands();
  CDibBitmap cards, back;
  ASSERT_TRUE(cards.LoadBitmapA("Bitmaps\\Shared\\Cards.bmp"));
  ASSERT_TRUE(back.LoadBitmapA("Bitmaps\\Shared\\CardBack.bmp"));
  // Two cards centred in 254 pixels, 20 apart, 14 below the hand's top: x 52 and 127.
  const POINT at[2] = {{52, 14}, {127, 14}};
  // Inside the card (where the mask is black) the picture is the back, then the face row.
  int cx = kCardWidth / 2, cy = kCardHeight / 2;
  EXPECT_EQ(Pixel(hand.BackBuffer(), at[0].x + cx, at[0].y + cy), Pixel(back, cx, cy));
  EXPECT_EQ(Pixel(hand.BackBuffer(), at[1].x + cx, at[1].y + cy), Pixel(cards, cx, 14 * kCardHeight + cy));
  // Left of the first card and between the cards the table shows.
  EXPECT_EQ(Pixel(hand.BackBuffer(), at[0].x - 2, at[0].y + cy), Pixel(hand.CleanCopy(), at[0].x - 2, at[0].y + cy));
  EXPECT_EQ(Pixel(hand.BackBuffer(), at[0].x + kCardWidth + 10, at[0].y + cy),
            Pixel(hand.CleanCopy(), at[0].x + kCardWidth + 10, at[0].y + cy));

  hand.SplitHand();
  EXPECT_EQ(hand.GetHandCount(), 2);
  EXPECT_EQ(hand.Hand(0).size(), 1u);
  EXPECT_EQ(hand.Hand(1)[0].m_nCard, 14);
  EXPECT_EQ(hand.HandRect(1).left, 127);
  ::UpdateWindow(hand.m_hWnd);
  hand.EraseHands();
  EXPECT_TRUE(SameArea(hand.BackBuffer(), 0, 0, hand.CleanCopy(), 0, 0, 254, 98));
  // The erased hands are painted away: the whole window waits for its paint.
  RECT update{};
  EXPECT_TRUE(::GetUpdateRect(hand.m_hWnd, &update, FALSE));
  EXPECT_EQ(update.right - update.left, 254);
  EXPECT_EQ(update.bottom - update.top, 98);
  // A hand placed by the game keeps its rectangle until the hands are laid out again.
  hand.SetHandRect(1, RECT{23, 0, 197, 82});
  hand.SetHandRect(2, RECT{1, 1, 2, 2});  // no such hand: ignored
  EXPECT_EQ(hand.HandRect(1).left, 23);
  EXPECT_EQ(hand.HandRect(1).right, 197);
  hand.Reset();
  EXPECT_EQ(hand.GetHandCount(), 1);
  EXPECT_TRUE(hand.Hand(0).empty());
  EXPECT_EQ(hand.HandRect(0).left, 0);
  EXPECT_EQ(hand.HandRect(0).right, 254);
  hand.DestroyWindow();
}

#include "games/framework/FieldWnd.h"
#include "games/framework/GameStartBlock.h"

namespace {
// The control side of the field: what it posts and sends.
class Recorder : public CWnd {
 public:
  std::vector<std::pair<UINT, LPARAM>> got;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_BET_CHANGED) got.emplace_back(UINT(wParam), lParam);
    if (message == WM_COMMAND && HIWORD(wParam) == CN_PICKUP_CHIPS) got.emplace_back(0x408, short(LOWORD(wParam)));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};
void PumpAll() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}
}  // namespace

TEST_F(FwWindows, FieldPlacesWithinTheMaximumAndGivesChipsBack) {
  Recorder control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, frame.m_hWnd, nullptr));
  CFieldWnd field(kOmbrelField);
  ASSERT_EQ(field.Create(&control, 100, 100, 200, 200, &table), 1);
  field.SetChipsWindow(control.m_hWnd);
  int warnings = 0;
  field.m_fnWarn = [&](const std::string&) { ++warnings; };
  field.SetMaxBet(25);
  EXPECT_EQ(field.PlaceBet(0, nullptr, 20), 1);
  EXPECT_EQ(field.PlaceBet(0, nullptr, 6), 0);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(field.PlaceBet(0, nullptr, 5), 1);
  EXPECT_EQ(field.GetTotalBet(), 25);
  EXPECT_FALSE(SameArea(field.BackBuffer(), 0, 0, field.CleanCopy(), 0, 0, 58, 72));  // a chip is drawn
  field.SetBetState(1);
  EXPECT_EQ(field.PlaceBet(0, nullptr, -5), 0);
  PumpAll();
  ASSERT_EQ(control.got.size(), 2u);
  EXPECT_EQ(control.got[1], (std::pair<UINT, LPARAM>(0, 5)));

  control.got.clear();
  field.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(28, 42));
  PumpAll();
  EXPECT_EQ(field.GetTotalBet(), 0);
  ASSERT_EQ(control.got.size(), 2u);
  EXPECT_EQ(control.got[0], (std::pair<UINT, LPARAM>(1, 25)));      // sent at once
  EXPECT_EQ(control.got[1], (std::pair<UINT, LPARAM>(0x408, 25)));  // posted to the rack
  EXPECT_TRUE(SameArea(field.BackBuffer(), 0, 0, field.CleanCopy(), 0, 0, 100, 100));
  field.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(28, 42));  // an empty spot: nothing
  PumpAll();
  EXPECT_EQ(control.got.size(), 2u);
  field.DestroyWindow();
  control.DestroyWindow();
}

#include "games/framework/ChipsWnd.h"
#include "services/ClientStack.h"

TEST_F(FwWindows, ChipsGoFromTheRackToTheSpotAndBack) {
  Recorder control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, frame.m_hWnd, nullptr));
  CChipsWnd chips(kOmbrelChips);
  CFieldWnd field(kOmbrelField);
  ASSERT_TRUE(chips.Create(&control, 0, 300, 250, 550, &table));
  ASSERT_EQ(field.Create(&control, 300, 300, 400, 400, &table), 1);
  chips.SetField(&field);
  field.SetChipsWindow(chips.m_hWnd);
  field.SetMaxBet(15);
  chips.SetChipCounts(0, 0, 3, -1, 0);
  int tens = 0, free = 0;
  chips.GetChipCounts(nullptr, nullptr, &tens, &free);
  EXPECT_EQ(tens, 3);
  EXPECT_EQ(free, 10);  // the build's free chips at creation
  // The free stack keeps every free chip a log-in gives, beyond the ten it draws.
  chips.SetChipCounts(-1, -1, -1, 25, 0);
  chips.GetChipCounts(nullptr, nullptr, nullptr, &free);
  EXPECT_EQ(free, 25);
  EXPECT_EQ(chips.Stack(3)->GetItemsCount(), 25);

  CClientStack* ten = chips.Stack(2);
  ASSERT_NE(ten, nullptr);
  ASSERT_EQ(ten->GetItemsCount(), 3);
  // The pile's count is written under it in the rack's picture: "3" now, two digits wider
  // for 12, and the picture clean where a wider count stood once it is narrow again.
  {
    CDibBitmap& back = chips.BackBuffer();
    CDibBitmap& clean = chips.CleanCopy();
    auto countShown = [&](RECT r) {
      return r.right > r.left && !SameArea(back, r.left, r.top, clean, r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    RECT one{}, two{};
    ten->GetChipsCountRect(&one);
    EXPECT_TRUE(countShown(one));
    chips.SetChipCounts(-1, -1, 12, -1, 0);
    ten->GetChipsCountRect(&two);
    EXPECT_TRUE(countShown(two));
    EXPECT_GT(two.right - two.left, one.right - one.left);
    chips.SetChipCounts(-1, -1, 3, -1, 0);
    EXPECT_TRUE(countShown(RECT{(two.left + two.right) / 2 - 2, two.top, (two.left + two.right) / 2 + 2, two.bottom}));
    EXPECT_TRUE(SameArea(back, two.left, two.top, clean, two.left, two.top, 2, two.bottom - two.top))
        << "the wider count's left edge is painted away";
    ASSERT_EQ(ten->GetItemsCount(), 3);
  }
  auto press = [&](CWnd& w, UINT message, int x, int y) { w.SendMessage(message, 0, MAKELPARAM(WORD(x), WORD(y))); };
  const int topX = ten->GetXCenter(), topY = ten->GetYTop() + 1;
  const POINT spotInChips{300 + 28, 42};  // the field's spot, in the rack's coordinates

  // The top chip onto the spot.
  press(chips, WM_LBUTTONDOWN, topX, topY);
  EXPECT_TRUE(chips.IsDragging());
  EXPECT_EQ(ten->GetItemsCount(), 2);
  press(chips, WM_LBUTTONUP, spotInChips.x, spotInChips.y);
  EXPECT_FALSE(chips.IsDragging());
  EXPECT_EQ(field.GetTotalBet(), 10);

  // Two more tens would pass the maximum of 15: refused, back on their stack.
  press(chips, WM_LBUTTONDOWN, ten->GetXCenter(), kOmbrelChips.stacks[2].y - 2);  // the bottom chip: both
  EXPECT_TRUE(chips.IsDragging());
  EXPECT_EQ(ten->GetItemsCount(), 0);
  press(chips, WM_LBUTTONUP, spotInChips.x, spotInChips.y);
  EXPECT_EQ(field.GetTotalBet(), 10);
  EXPECT_EQ(ten->GetItemsCount(), 2);

  // A press on the spot's chip puts the 10 back into the hand; dropped off the field it
  // returns to the rack.
  press(field, WM_LBUTTONDOWN, 28, 42);
  PumpAll();
  EXPECT_EQ(field.GetTotalBet(), 0);
  EXPECT_TRUE(chips.IsDragging());
  press(chips, WM_LBUTTONUP, 240, 5);
  EXPECT_FALSE(chips.IsDragging());
  chips.GetChipCounts(nullptr, nullptr, &tens, nullptr);
  EXPECT_EQ(tens, 3);
  EXPECT_EQ(ten->GetItemsCount(), 3);
  EXPECT_EQ(chips.GetValue(1), 30);

  chips.DestroyWindow();
  field.DestroyWindow();
  control.DestroyWindow();
}

// The cents build: quarters onto a spot drawn as cents, back onto the dollar stack as one
// dollar chip with the table open again, and a free bet too big for the notice's word
// picked up whole.
TEST_F(FwWindows, CentsRackCountsQuartersAndKeepsLargeFreeBetsWhole) {
  Recorder control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, frame.m_hWnd, nullptr));
  casino::framework::ChipsBuild build = kOmbrelChips;
  build.values = casino::framework::kCentsChips;
  CChipsWnd chips(build);
  CFieldWnd field(kOmbrelField);
  ASSERT_TRUE(chips.Create(&control, 0, 300, 250, 550, &table));
  ASSERT_EQ(field.Create(&control, 300, 300, 400, 400, &table), 1);
  field.SetCentsChips(true);
  chips.SetField(&field);
  field.SetChipsWindow(chips.m_hWnd);
  field.SetMaxBet(100000);
  chips.SetChipCounts(4, 0, 0, 8, 0);
  EXPECT_EQ(chips.GetValue(1), 100);
  EXPECT_EQ(chips.GetValue(2), 200);  // eight free chips of 25 cents
  chips.SetCoinValue(5);
  EXPECT_EQ(chips.GetValue(2), 40);
  chips.SetCoinValue(25);

  auto press = [&](CWnd& w, UINT message, int x, int y) { w.SendMessage(message, 0, MAKELPARAM(WORD(x), WORD(y))); };
  const POINT spotInChips{300 + 28, 42};
  CClientStack* quarters = chips.Stack(0);
  press(chips, WM_LBUTTONDOWN, quarters->GetXCenter(), kOmbrelChips.stacks[0].y - 2);  // all four
  ASSERT_TRUE(chips.IsDragging());
  press(chips, WM_LBUTTONUP, spotInChips.x, spotInChips.y);
  EXPECT_EQ(field.GetTotalBet(), 100);
  CDibBitmap cents, dollars;
  ASSERT_TRUE(MakeChipPicture(cents, 100, true));
  ASSERT_TRUE(MakeChipPicture(dollars, 100, false));
  EXPECT_FALSE(SameArea(cents, 0, 0, dollars, 0, 0, int(cents.Width()), int(cents.Height())));
  CDibBitmap none;
  EXPECT_FALSE(MakeChipPicture(none, 0, true));
  std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(125, true));
  EXPECT_NE(image, nullptr);

  // Picked up from the spot and dropped on the dollar stack: a dollar chip, the field open.
  field.SetBetState(kBetMoney);
  chips.SetPlayMode(kPlayMoney);
  press(field, WM_LBUTTONDOWN, 28, 42);
  PumpAll();
  ASSERT_TRUE(chips.IsDragging());
  CClientStack* dollar = chips.Stack(1);
  press(chips, WM_LBUTTONUP, dollar->GetXCenter(), kOmbrelChips.stacks[1].y - 2);
  int q = -1, d = -1, f = -1, free = -1;
  chips.GetChipCounts(&q, &d, &f, &free);
  EXPECT_EQ(q, 0);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(chips.GetPlayMode(), kPlayNone);
  EXPECT_EQ(field.GetBetState(), kBetOpen);

  // $500 of free chips on the spot come back as 2,000 free chips, not a cut or money.
  ASSERT_EQ(field.AddToSpot(0, nullptr, -50000, 1), 1);
  press(field, WM_LBUTTONDOWN, 28, 42);
  PumpAll();
  ASSERT_TRUE(chips.IsDragging());
  press(chips, WM_LBUTTONUP, 240, 5);
  chips.GetChipCounts(&q, &d, &f, &free);
  EXPECT_EQ(free, 8 + 2000);
  EXPECT_EQ(chips.GetValue(1), 100);

  // The maximum of a cents field is said in dollars.
  std::string warned;
  field.m_fnWarn = [&](const std::string& text) { warned = text; };
  field.ClearBets();
  field.SetBetState(kBetOpen);
  field.SetMaxBet(1000);
  EXPECT_EQ(field.PlaceBet(0, nullptr, 1025), 0);
  EXPECT_NE(warned.find("10.00"), std::string::npos) << warned;
  EXPECT_EQ(warned.find("1000"), std::string::npos) << warned;

  chips.DestroyWindow();
  field.DestroyWindow();
  control.DestroyWindow();
}

#include "games/framework/AnimationDelay.h"

TEST(FwDelay, WhatTheWaitDoesWithEachMessage) {
  struct {
    UINT message;
    WPARAM key;
    bool pausable, paused, keep;
    DelayAction expected;
  } cases[] = {
      {WM_PAINT, 0, false, false, false, DelayAction::Dispatch},
      {WM_TIMER, 0, true, true, false, DelayAction::Dispatch},
      {WM_LBUTTONDOWN, 0, false, false, false, DelayAction::Drop},
      {WM_KEYDOWN, 'A', false, false, true, DelayAction::Drop},
      {WM_LBUTTONDOWN, 0, true, false, false, DelayAction::EndRemove},
      {WM_LBUTTONUP, 0, true, false, true, DelayAction::EndKeep},
      {WM_KEYDOWN, 'P', true, false, false, DelayAction::Pause},
      {WM_KEYDOWN, 'P', true, true, false, DelayAction::EndRemove},
      {WM_KEYUP, 'P', true, true, false, DelayAction::Drop},
      {WM_SYSCOMMAND, 0, false, false, false, DelayAction::Drop},
      {WM_SYSCOMMAND, 0, true, false, true, DelayAction::EndKeep},
      {WM_QUIT, 0, false, false, false, DelayAction::Quit},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyDelayMessage(c.message, c.key, c.pausable, c.paused, c.keep), c.expected)
        << c.message << " " << c.key << " " << c.pausable << c.paused << c.keep;
  }
}

TEST_F(FwWindows, TimedWaitKeepsPaintsAndQuitAndEndsOnAClick) {
  Recorder target;
  ASSERT_TRUE(target.CreateEx(0, nullptr, "Target", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd, nullptr));
  PumpAll();
  // A click during a wait that cannot be cut short is lost; posted messages still run.
  ::PostMessage(target.m_hWnd, WM_LBUTTONDOWN, 0, 0);
  ::PostMessage(target.m_hWnd, WM_BET_CHANGED, 0, 7);
  DWORD start = timeGetTime();
  EXPECT_EQ(AnimationDelay(150, 0, 0), 1);
  EXPECT_GE(timeGetTime() - start, 150u);
  ASSERT_EQ(target.got.size(), 1u);
  EXPECT_EQ(target.got[0].second, 7);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, target.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));

  // A pausable wait of a minute ends at once on a click, which stays queued with keep.
  ::PostMessage(target.m_hWnd, WM_LBUTTONDOWN, 0, 0);
  start = timeGetTime();
  EXPECT_EQ(AnimationDelay(60000, 1, 1), 1);
  EXPECT_LT(timeGetTime() - start, 30000u);
  EXPECT_TRUE(PeekMessage(&msg, target.m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));

  // The quit request ends the wait and is still there for the outer loop.
  ::PostQuitMessage(3);
  EXPECT_EQ(AnimationDelay(60000, 0, 0), 0);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  target.DestroyWindow();
}

#include "games/framework/GameCtrl.h"
#include "services/ClientMoney.h"

// The money display made through the control base: a cents build keeps only the cents below
// a quarter (the quarters are chips), a dollar build the balance's cents.
TEST_F(FwWindows, MoneyDisplayOfACentsTableKeepsTheCentsBelowAQuarter) {
  struct Case {
    casino::framework::ChipValues chips;
    double cents;
  } cases[] = {{casino::framework::kDollarChips, 0.45}, {casino::framework::kCentsChips, 0.20}};
  for (const Case& c : cases) {
    casino::framework::ChipsBuild chips = kOmbrelChips;
    chips.values = c.chips;
    casino::framework::GameDefinition def = casino::blackjack::kOmbrelDefinition;
    def.chips = &chips;
    CGameCtrl control(def);
    ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD, 0, 0, 800, 600, frame.m_hWnd, nullptr));
    ASSERT_TRUE(control.Money().m_hWnd);
    control.Money().InitWindow(2345);
    EXPECT_NEAR(control.Money().CentsFraction(), c.cents, 1e-9) << c.chips.v[0];
    control.DestroyWindow();
  }
}

#include "games/framework/GameModule.h"

// Over a stack the rack shows how many chips lie from the top down to the pointer and the
// drag cursor; the drag keeps that cursor, and the floor's scrolling hides and shows the
// dragged image again through the control.
TEST_F(FwWindows, RackHoverCountDragCursorAndScrollingSuspendsTheDrag) {
  CInitD common(1);  // the common pack holds the drag cursor
  CGameCtrl control(casino::blackjack::kOmbrelDefinition);
  ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, frame.m_hWnd, nullptr));
  CChipsWnd& chips = control.Chips();
  ASSERT_TRUE(chips.m_hWnd);  // the control built its rack
  chips.SetChipCounts(0, 0, 3, -1, 0);
  ASSERT_NE(chips.DragCursor(), nullptr);
  CClientStack* ten = chips.Stack(2);
  auto send = [&](CWnd& w, UINT message, int x, int y) { w.SendMessage(message, 0, MAKELPARAM(WORD(x), WORD(y))); };
  HCURSOR before = ::GetCursor();

  send(chips, WM_MOUSEMOVE, ten->GetXCenter(), ten->GetYTop() + 1);
  EXPECT_EQ(chips.HoverCount(), 1);
  EXPECT_GE(chips.HoverAt().x, 0);
  EXPECT_EQ(::GetCursor(), chips.DragCursor());
  EXPECT_EQ(::GetCapture(), chips.m_hWnd);  // so that leaving is seen
  send(chips, WM_MOUSEMOVE, ten->GetXCenter(), kOmbrelChips.stacks[2].y - 2);
  EXPECT_EQ(chips.HoverCount(), 3);
  EXPECT_GT(chips.HoverAt().y, ten->GetYTop());  // drawn at the level of the lowest chip counted
  send(chips, WM_MOUSEMOVE, 240, 5);  // off every stack, still inside
  EXPECT_EQ(chips.HoverAt().x, -1);
  EXPECT_EQ(chips.HoverCount(), 0);
  EXPECT_EQ(::GetCursor(), before);
  send(chips, WM_MOUSEMOVE, ten->GetXCenter(), ten->GetYTop() + 1);
  send(chips, WM_MOUSEMOVE, -20, -20);  // out of the window
  EXPECT_EQ(chips.HoverAt().x, -1);
  EXPECT_NE(::GetCapture(), chips.m_hWnd);

  // A drag from the free stack (no connection asked); the library's first press on it only
  // explains the free chips.
  std::vector<std::pair<UINT, UINT>> informed;
  chips.m_fnInform = [&](UINT text, UINT caption) { informed.push_back({text, caption}); };
  CClientStack* free = chips.Stack(3);
  const int freeBefore = free->GetItemsCount();
  send(chips, WM_LBUTTONDOWN, free->GetXCenter(), free->GetYTop() + 1);
  EXPECT_FALSE(chips.IsDragging());
  ASSERT_EQ(informed.size(), 1u);
  EXPECT_EQ(informed[0], (std::pair<UINT, UINT>(kTextFreeChips, kTextFreeChipsCaption)));
  EXPECT_EQ(free->GetItemsCount(), freeBefore);
  send(chips, WM_LBUTTONDOWN, free->GetXCenter(), free->GetYTop() + 1);
  EXPECT_EQ(informed.size(), 1u);  // once per library
  ASSERT_TRUE(chips.IsDragging());
  EXPECT_TRUE(chips.IsDragImageShown());
  EXPECT_EQ(chips.HoverAt().x, -1);
  EXPECT_EQ(::GetCursor(), chips.DragCursor());
  control.SendMessage(WM_FLOOR_SCROLLING, 1, 0);
  EXPECT_FALSE(chips.IsDragImageShown());
  EXPECT_TRUE(chips.IsDragging());  // the chips stay in the hand
  control.SendMessage(WM_FLOOR_SCROLLING, 1, 0);  // a repeat changes nothing
  send(chips, WM_MOUSEMOVE, 100, 100);
  EXPECT_FALSE(chips.IsDragImageShown());
  control.SendMessage(WM_FLOOR_SCROLLING, 0, 0);
  EXPECT_TRUE(chips.IsDragImageShown());
  // Dropped while suspended the chips still go back.
  control.SendMessage(WM_FLOOR_SCROLLING, 1, 0);
  send(chips, WM_LBUTTONUP, 240, 5);
  EXPECT_FALSE(chips.IsDragging());
  EXPECT_FALSE(chips.IsDragImageShown());
  EXPECT_EQ(free->GetItemsCount(), freeBefore);
  EXPECT_EQ(::GetCursor(), before);
  chips.DestroyWindow();
  control.DestroyWindow();
}

// Over a spot's chips the field shows the hand cursor and holds the mouse so that leaving is
// seen; over a bare spot, off the spots or with betting closed it shows the arrow.
TEST_F(FwWindows, FieldShowsTheHandCursorOverChips) {
  CInitD common(1);  // the common pack holds the hand cursor
  Recorder control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, frame.m_hWnd, nullptr));
  CFieldWnd field(kOmbrelField);
  ASSERT_EQ(field.Create(&control, 100, 100, 200, 200, &table), 1);
  HCURSOR hand = CTableWnd::HandCursor(), arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(hand, nullptr);
  auto move = [&](int x, int y) { field.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(x), WORD(y))); };
  move(28, 42);  // a spot without chips
  EXPECT_EQ(::GetCursor(), arrow);
  EXPECT_NE(::GetCapture(), field.m_hWnd);
  ASSERT_EQ(field.PlaceBet(0, nullptr, 5), 1);
  move(28, 42);
  EXPECT_EQ(::GetCursor(), hand);
  EXPECT_EQ(::GetCapture(), field.m_hWnd);
  move(80, 90);  // inside the window, off the spot
  EXPECT_EQ(::GetCursor(), arrow);
  EXPECT_NE(::GetCapture(), field.m_hWnd);
  field.SetBetState(kBetClosed);
  move(28, 42);
  EXPECT_EQ(::GetCursor(), arrow);
  field.DestroyWindow();
  control.DestroyWindow();
}

// A free round lays the free-game picture over the rack's corner; a money round or the open
// table takes it away again.
TEST_F(FwWindows, FreeGameOverlayOnTheRack) {
  CChipsWnd chips(kOmbrelChips);
  ASSERT_TRUE(chips.Create(&frame, 0, 300, 246, 546, &table));
  CDibBitmap overlay;
  ASSERT_TRUE(overlay.LoadBitmapA("Bitmaps\\Shared\\FreeGame.bmp"));
  const int w = int(overlay.Width()), h = int(overlay.Height());
  ASSERT_GT(w, 2);
  auto shown = [&] { return !SameArea(chips.BackBuffer(), 1, 1, chips.CleanCopy(), 1, 1, w, h); };
  chips.SetChipCounts(0, 0, 0, 0, 0);  // no stack drawn over the corner
  EXPECT_FALSE(shown());
  chips.SetPlayMode(kPlayFree);
  EXPECT_TRUE(shown());
  chips.SetPlayMode(kPlayNone);
  EXPECT_FALSE(shown());
  chips.SetPlayMode(kPlayFree);
  chips.SetPlayMode(kPlayMoney);
  EXPECT_FALSE(shown());
  chips.DestroyWindow();
}

#include "games/blackjack/OmbrelIds.h"
#include "services/DibBitmapButton.h"

// A game button's letter presses it through the base's one key helper, which takes no key
// while chips are dragged.
TEST_F(FwWindows, GameKeysWaitWhileChipsAreDragged) {
  CInitD common(1);
  struct KeyTable : CGameCtrl {
    using CGameCtrl::CGameCtrl;
    int deals = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
      if (HIWORD(wParam) == DBN_CLICK && LOWORD(wParam) == casino::blackjack::ID_DEAL) ++deals;
      return CGameCtrl::OnCommand(wParam, lParam);
    }
  } control(casino::blackjack::kOmbrelDefinition);
  ASSERT_TRUE(control.CreateEx(0, nullptr, "Control", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, frame.m_hWnd, nullptr));
  CDibBitmapButton* deal = control.GameButton(casino::blackjack::ID_DEAL);
  ASSERT_NE(deal, nullptr);
  deal->EnableWindow(TRUE);
  control.HandleKey('D', 1, false);
  EXPECT_EQ(control.deals, 1);

  CChipsWnd& chips = control.Chips();
  chips.m_fnInform = [](UINT, UINT) {};
  CClientStack* free = chips.Stack(3);
  auto press = [&] {
    chips.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(WORD(free->GetXCenter()), WORD(free->GetYTop() + 1)));
  };
  press();
  if (!chips.IsDragging()) press();  // the library's first press only explains the free chips
  ASSERT_TRUE(chips.IsDragging());
  EXPECT_FALSE(control.HandleKey('D', 1, false));
  EXPECT_EQ(control.deals, 1);
  chips.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(240, 5));
  ASSERT_FALSE(chips.IsDragging());
  control.HandleKey('D', 1, false);
  EXPECT_EQ(control.deals, 2);
  control.DestroyWindow();
}
