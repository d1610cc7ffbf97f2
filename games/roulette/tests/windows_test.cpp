// The wheel and the history on the headless screen over a table picture: the wheel's
// colours where its pockets are, the ball's events reaching the control with the frame time
// taken from the clock, the history's columns and scrolling; screenshots of both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "games/framework/TableModel.h"
#include "games/roulette/RouletteField.h"
#include "games/roulette/RouletteFieldWnd.h"
#include "games/roulette/RouletteLayout.h"
#include "games/roulette/RouletteHistoryWnd.h"
#include "games/framework/LimitsWnd.h"
#include "games/roulette/RouletteSpots.h"
#include "games/framework/RoundWorker.h"
#include "games/roulette/RouletteTable.h"
#include "games/roulette/RouletteWheelOrder.h"
#include "games/roulette/RouletteWheelWnd.h"
#include "platform/screen/Screen.h"

using namespace casino::roulette;

namespace {

constexpr double kPi = 3.141592653589793;

class RouletteWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("CASINO_DIR");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(::chdir(dir), 0);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Table", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(table.LoadBitmapA("Bitmaps\\Halvane\\Back.bmp"));
  }
  void TearDown() override {
    if (frame.m_hWnd) frame.DestroyWindow();
  }
  // The colour of a pixel of a picture, through its colour table.
  static COLORREF Colour(CDibBitmap& b, int x, int y) {
    const RGBQUAD q = b.ColorTable()[b.RowFromTop(y)[x]];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  // The wheel posts its events to the control: those waiting in the queue, in order.
  std::vector<std::pair<int, int>> Events() {
    std::vector<std::pair<int, int>> out;
    MSG msg;
    while (PeekMessage(&msg, frame.m_hWnd, WM_WHEEL_EVENT, WM_WHEEL_EVENT, PM_REMOVE))
      out.push_back({int(msg.wParam), int(msg.lParam)});
    return out;
  }
  void Shot(const std::string& name) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
    ::UpdateWindow(frame.m_hWnd);
    std::filesystem::create_directories(ROULETTE_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(ROULETTE_SHOTS) + "/" + name));
  }
  CWnd frame;
  CDibBitmap table;
};

TEST_F(RouletteWindows, TheWheelTurnsItsPocketsAndTheBallsEventsReachTheControl) {
  DWORD now = 1000;
  DWORD step = 40;
  CRouletteWheelWnd wheel(40, 5, [&] { return now += step; });
  ASSERT_TRUE(wheel.Create(&frame, &table));
  EXPECT_EQ(wheel.GetState(), kBallInPocket);
  wheel.Launch();
  for (int f = 0; f < 10; ++f) wheel.DrawFrame();
  EXPECT_DOUBLE_EQ(wheel.WheelAngle(), 30.0);
  wheel.Drop();
  for (int f = 0; f < 10; ++f) wheel.DrawFrame();
  EXPECT_NEAR(wheel.Ball().Radius(), 122.0, 1e-9);
  step = 400;  // a frame ten times as long falls ten times as far
  wheel.DrawFrame();
  EXPECT_NEAR(wheel.Ball().Radius(), 119.0, 1e-9);
  step = 40;
  EXPECT_TRUE(Events().empty());

  // The colours of the pockets lie where the labels are: 0 green, 2 black, 14 red, 00 green.
  CDibBitmap& back = wheel.BackBuffer();
  struct Pocket {
    int position;
    COLORREF colour;
  };
  const Pocket pockets[] = {{0, RGB(0, 128, 0)}, {1, RGB(0, 0, 0)}, {2, RGB(255, 0, 0)}, {19, RGB(0, 128, 0)},
                            {20, RGB(255, 0, 0)}, {37, RGB(0, 0, 0)}};
  for (const Pocket& p : pockets) {
    const double a = wheel.WheelAngle() * kPi / 180 + (p.position + 0.5) * kPocketAngle + kPi / 2;
    const int x = kWheelCentre + int(std::lround(std::cos(a) * 95)), y = kWheelCentre + int(std::lround(std::sin(a) * 95));
    EXPECT_EQ(Colour(back, x, y), p.colour) << WheelLabel(p.position);
  }
  EXPECT_EQ(Colour(back, kWheelCentre, kWheelCentre), RGB(255, 255, 0)) << "the hub";
  EXPECT_EQ(Colour(back, 2, 2), Colour(table, 2, 2)) << "outside the wheel, the table";

  wheel.SetTarget(kDoubleZero);
  for (int f = 0; f < 120; ++f) wheel.DrawFrame();
  EXPECT_EQ(wheel.GetState(), kBallFallingToTarget);
  Shot("roulette-wheel-mid-spin.png");
  for (int f = 0; f < 2000 && wheel.GetState() != kBallInPocket; ++f) wheel.DrawFrame();
  ASSERT_EQ(wheel.GetState(), kBallInPocket);
  EXPECT_EQ(Events(), (std::vector<std::pair<int, int>>{{kWheelRimCrossed, 0}, {kWheelInsideRim, 0}, {kWheelLanded, 37}}));
  EXPECT_EQ(wheel.Ball().Pocket(), 29);
  wheel.DestroyWindow();
}

TEST_F(RouletteWindows, TheHistoryDrawsEachClassInItsColumnAndScrollsAtTheFourteenth) {
  const RECT rect{742, 1, 799, 137};
  CRouletteHistoryWnd history;
  ASSERT_TRUE(history.Create(&frame, rect, &table));
  // Which of the three columns a slot's row changed in.
  auto changed = [&](CRouletteHistoryWnd& h, int slot) {
    std::vector<int> columns;
    const int xs[3] = {1, 19, 38};
    for (int c = 0; c < 3; ++c) {
      bool any = false;
      for (int y = 9 + 9 * slot - 2; y <= 9 + 9 * slot + 7; ++y)
        for (int x = xs[c]; x < xs[c] + 16 && x < 57; ++x)
          if (Colour(h.BackBuffer(), x, y) != Colour(h.CleanCopy(), x, y)) any = true;
      if (any) columns.push_back(c);
    }
    return columns;
  };
  struct Entry {
    int number;
    int column;  // 0 red, 1 green, 2 black
    COLORREF pen;
  };
  const Entry entries[] = {{37, 1, RGB(0, 255, 0)}, {0, 1, RGB(0, 255, 0)}, {1, 0, RGB(255, 0, 0)},
                           {2, 2, RGB(233, 168, 82)}, {36, 0, RGB(255, 0, 0)}, {17, 2, RGB(233, 168, 82)}};
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    history.Add(WheelPosition(entries[i].number));
    EXPECT_EQ(changed(history, int(i)), (std::vector<int>{entries[i].column})) << entries[i].number;
  }
  for (int i = int(std::size(entries)); i < kHistorySlots; ++i) history.Add(WheelPosition(i));
  for (int i = 0; i < kHistorySlots; ++i) EXPECT_GE(history.Slot(i), 0);

  // The fourteenth: the first goes, the new one stands in the last row (y 117), and the
  // picture is exactly that of the last thirteen added to a fresh history.
  history.Add(WheelPosition(24));
  EXPECT_EQ(history.Slot(0), WheelPosition(0));
  EXPECT_EQ(history.Slot(kHistorySlots - 1), WheelPosition(24));
  CRouletteHistoryWnd fresh;
  ASSERT_TRUE(fresh.Create(&frame, rect, &table));
  for (int i = 1; i < kHistorySlots; ++i) fresh.Add(history.Slot(i - 1));
  fresh.Add(WheelPosition(24));
  bool same = true;
  for (int y = 0; y < 136; ++y)
    for (int x = 0; x < 57; ++x) same = same && Colour(history.BackBuffer(), x, y) == Colour(fresh.BackBuffer(), x, y);
  EXPECT_TRUE(same) << "no trace of the number that scrolled away";
  EXPECT_EQ(changed(history, kHistorySlots - 1), (std::vector<int>{2})) << "24 is black";
  fresh.DestroyWindow();

  // Out-of-range positions are no outcome and add nothing.
  history.Add(-1);
  history.Add(38);
  EXPECT_EQ(history.Slot(kHistorySlots - 1), WheelPosition(24));
  Shot("roulette-history.png");
  history.DestroyWindow();
}

TEST_F(RouletteWindows, ThePlaqueDrawsNewLimitsOverACleanPlaque) {
  const RECT& r = kRoulettePlaqueRect;
  CLimitsWnd changed(kRouletteLimits), fresh(kRouletteLimits);
  ASSERT_TRUE(changed.Create(&frame, r.left, r.top, r.right, r.bottom, &table));
  ASSERT_TRUE(fresh.Create(&frame, r.left, r.top, r.right, r.bottom, &table));
  changed.SetLimits(25, 500);
  changed.SetLimits(5, 100);  // fewer digits: nothing of "500" may stay
  fresh.SetLimits(5, 100);
  bool same = true, drawn = false;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      same = same && Colour(changed.BackBuffer(), x, y) == Colour(fresh.BackBuffer(), x, y);
      drawn = drawn || Colour(fresh.BackBuffer(), x, y) != Colour(fresh.CleanCopy(), x, y);
    }
  EXPECT_TRUE(same);
  EXPECT_TRUE(drawn);
  Shot("roulette-plaque.png");
  changed.DestroyWindow();
  fresh.DestroyWindow();
}

}  // namespace

// The field's table: a drop reaches the spot under it within the slack, the maximum counts
// the whole layout's real chips and never free chips, the round request names the spots.
TEST(RouletteFieldTable, DropsMaximumAndTheRequest) {
  using casino::framework::BetField;
  using casino::framework::PlaceResult;
  const auto& build = RouletteFieldBuild();
  BetField field(build.spots, build.maxRule);
  EXPECT_EQ(casino::framework::SpotCount(build.spots), kSpotCount);
  const struct { int x, y, spot; } drops[] = {{250, 30, 153}, {250, 15, -1}, {250, 16, 153}, {316, 49, 0}, {201, 30, 143}, {300, 30, 142}};
  for (const auto& d : drops) EXPECT_EQ(field.HitTest(d.x, d.y), d.spot) << d.x << "," << d.y;

  field.SetMaxBet(100);
  field.SetBetState(casino::framework::kBetOpen);
  ASSERT_EQ(field.PlaceBet(0, 90), PlaceResult::Placed);
  ASSERT_EQ(field.PlaceBet(146, 5), PlaceResult::Placed);
  EXPECT_EQ(field.PlaceBet(153, 10), PlaceResult::OverMaximum);  // 95 + 10 above 100
  EXPECT_EQ(field.PlaceBet(153, 5), PlaceResult::Placed);        // exactly the maximum
  SpotAmounts amounts{};
  for (int i = 0; i < kSpotCount; ++i) amounts[std::size_t(i)] = field.GetSpotAmount(i);
  EXPECT_EQ(BetQuery(amounts), "&x0=90&x146=5&x153=5");

  BetField free(build.spots, build.maxRule);
  free.SetMaxBet(100);
  free.SetBetState(casino::framework::kBetOpen);
  ASSERT_EQ(free.PlaceBet(143, -95), PlaceResult::Placed);
  EXPECT_EQ(free.PlaceBet(115, -10), PlaceResult::Placed);  // free chips pass the maximum
  for (int i = 0; i < kSpotCount; ++i) amounts[std::size_t(i)] = free.GetSpotAmount(i);
  EXPECT_EQ(BetQuery(amounts), "");
}

// The field over the layout picture: chips up to the maximum with the warning past it, the
// request, and the winner's rings and cone; a screenshot of the chips and the marked number.
TEST_F(RouletteWindows, TheFieldTakesChipsToTheMaximumAndMarksTheWinner) {
  CDibBitmap layout;
  ASSERT_TRUE(layout.LoadBitmapA("Bitmaps\\Games\\Roul\\Roulette.bmp"));
  CFieldWnd field(RouletteFieldBuild());
  ASSERT_TRUE(CreateRouletteField(field, &frame, &layout));
  bool warned = false;  // the maximum's text itself is the framework's
  field.m_fnWarn = [&](const std::string&) { warned = true; };
  field.SetMaxBet(100);
  field.SetBetState(casino::framework::kBetOpen);
  const struct { int spot, amount; } chips[] = {{142, 40}, {153, 20}, {115, 10}, {146, 25}};
  for (const auto& c : chips) ASSERT_EQ(field.PlaceBet(c.spot, nullptr, c.amount), 1) << c.spot;
  EXPECT_EQ(field.PlaceBet(139, nullptr, 10), 0);  // 95 + 10 above 100
  EXPECT_TRUE(warned);
  EXPECT_EQ(field.GetTotalBet(), 95);
  EXPECT_EQ(BetQuery(FieldAmounts(field)), "&x115=10&x142=40&x146=25&x153=20");

  EXPECT_EQ(StraightUpSpot(37), 142);
  EXPECT_EQ(StraightUpSpot(0), 143);
  EXPECT_EQ(StraightUpSpot(2), 47);
  ASSERT_TRUE(MarkWinner(field, 37));
  // A ring around each spot covering 00 with chips (00's own lies under the cone), none
  // around red's chips.
  for (int spot : {153, 115}) {
    const SpotPlace& p = PlaceAt(spot);
    EXPECT_EQ(Colour(field.BackBuffer(), p.x - 9, p.y - 1), RGB(255, 0, 0)) << spot;
  }
  const SpotPlace& red = PlaceAt(146);
  EXPECT_NE(Colour(field.BackBuffer(), red.x - 9, red.y - 1), RGB(255, 0, 0));
  // The cone stands over 00's chips: its tip 7 pixels above the chip point's centre line.
  const SpotPlace& zz = PlaceAt(142);
  const int tipX = zz.x - 13 + 11, tipY = zz.y - 7 - 16 + 4;
  EXPECT_NE(Colour(field.BackBuffer(), tipX, tipY), Colour(field.CleanCopy(), tipX, tipY));
  Shot("roulette-field-chips.png");
  field.DestroyWindow();
}

// A spin's reply as the round's thread judges it, with a stake of 10.
TEST(RouletteSpinReply, JudgedAsTheTableReadsIt) {
  using namespace casino::framework;
  const struct {
    const char* reply;
    int status;
    long long net;
  } cases[] = {
      {"iOk=1|iOutcome=17|iDbalance=350", kResultGood, 350},
      {"iOutcome=37|iDbalance=-10|iOk=1", kResultGood, -10},
      {"iOk=1|iOutcome=0|iDbalance=0", kResultGood, 0},
      {"iOk=1|iOutcome=38|iDbalance=0", kResultUnusable, 0},
      {"iOk=1|iOutcome=-1|iDbalance=0", kResultUnusable, 0},
      {"iOk=1|iDbalance=5", kResultUnusable, 0},
      {"iOk=1|iOutcome=3", kResultUnusable, 0},
      {"iOk=1|iOutcome=3|iDbalance=3.50", kResultUnusable, 0},
      {"iOk=1|iOutcome=3|iDbalance=-11", kResultUnusable, 0},  // more than the stake lost
      {"iOk=1|iOutcome=3|iDbalance=351", kResultUnusable, 0},  // more than a straight up wins
      {"iOk=2|sMsg=gone", kResultNoReply, 0},
      {"iOk=3", kResultRefused, 0},
  };
  for (const auto& c : cases) {
    long long net = 0;
    EXPECT_EQ(JudgeSpinReply(c.reply, 10, &net), c.status) << c.reply;
    EXPECT_EQ(net, c.net) << c.reply;
  }
}
