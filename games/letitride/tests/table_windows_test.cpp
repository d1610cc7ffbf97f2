// The Let It Ride table's pictures in the framework's windows on the headless screen: the
// field with three bets and the side bet's light, both hands with the turned community card,
// the rack, the plaque and the jackpot odometer; kept as a screenshot to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "games/framework/CardHandWnd.h"
#include "games/framework/ChipsWnd.h"
#include "games/framework/FieldWnd.h"
#include "games/framework/JackpotWnd.h"
#include "games/framework/LimitsWnd.h"
#include "games/letitride/RideHandWnd.h"
#include "games/letitride/RideTable.h"
#include "platform/screen/Screen.h"

using namespace casino::framework;
using namespace casino::letitride;

TEST(RideTableWindows, ATableMidRoundLooksLikeTheTable) {
  const char* dir = std::getenv("CASINO_DIR");
  ASSERT_NE(dir, nullptr);
  ASSERT_EQ(::chdir(dir), 0);
  CDibBitmap picture, light;
  ASSERT_TRUE(picture.LoadBitmapA(kRideDefinition.tablePicture));
  ASSERT_TRUE(light.LoadBitmapA("Bitmaps\\Games\\Ride\\JPFull.bmp"));
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Table", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  CTableWnd table;
  ASSERT_TRUE(table.CreateTableWnd(&frame, RECT{0, 0, 800, 600}, &picture, "Ride Table"));
  const RECT& f = kRideDefinition.fieldRect;
  CFieldWnd field(kRideField);
  ASSERT_TRUE(field.Create(&table, f.left, f.top, f.right, f.bottom, &picture));
  for (int spot = 0; spot < 3; ++spot) EXPECT_EQ(field.PlaceBet(spot, nullptr, 10), 1) << spot;
  // The side bet's chip is shown as the full light, as the control draws it.
  field.m_fnDrawSpot = [&](int spot) {
    if (spot != kSideBetSpot) return false;
    field.ShowPicture(light, kJackpotLight.left, kJackpotLight.top);
    return true;
  };
  EXPECT_EQ(field.PlaceBet(kSideBetSpot, nullptr, 1), 1);
  CRideHandWnd community, player;
  ASSERT_TRUE(community.Create(&table, kCommunityRect.left, kCommunityRect.top, kCommunityRect.right,
                               kCommunityRect.bottom, &picture));
  ASSERT_TRUE(player.Create(&table, kPlayerRect.left, kPlayerRect.top, kPlayerRect.right, kPlayerRect.bottom,
                            &picture));
  community.SetHandRect(0, kCommunityLayout);
  player.SetHandRect(0, kPlayerSpread);
  for (int card : {28, 31, 33}) player.AddCard(CCardObject(card, 1));
  community.AddCard(CCardObject(0, 0));
  community.AddCard(CCardObject(36, 1));
  community.DrawHands();
  player.DrawHands();
  const RECT& r = kRideDefinition.rackRect;
  CChipsWnd chips(kRideChips);
  ASSERT_TRUE(chips.Create(&table, r.left, r.top, r.right, r.bottom, &picture));
  chips.SetChipCounts(7, 6, 5, 25, 0);
  const RECT& p = kRideDefinition.plaqueRect;
  CLimitsWnd plaque(kRideLimits);
  ASSERT_TRUE(plaque.Create(&table, p.left, p.top, p.right, p.bottom, &picture));
  plaque.SetLimits(5, 100);
  CJackpotWnd jackpot;
  ASSERT_TRUE(jackpot.Create(&table, kJackpotRect.left, kJackpotRect.top, kJackpotRect.right, kJackpotRect.bottom,
                             &picture));
  EXPECT_EQ(jackpot.SetValue(1000020), 1000020);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  ::UpdateWindow(frame.m_hWnd);
  std::filesystem::create_directories(RIDE_SHOTS);
  EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(RIDE_SHOTS) + "/ride-table-midround.png"));
  frame.DestroyWindow();
}
