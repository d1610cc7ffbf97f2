// Roulette as a player plays it: the floor on the headless screen against its own casino-server
// with fixed outcomes, roulette opened from the lobby, a log-in through the real dialog, chips
// dragged onto the layout, the betting clock left to run out, the spins played to their end,
// the money checked after each through the Cash-out dialog, and the way back to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/roulette/RouletteFieldWnd.h"
#include "games/roulette/RouletteLayout.h"
#include "testsupport/FloorRun.h"
#include "testsupport/FloorScript.h"

using casino::testing::FloorRun;
using casino::testing::FloorScript;
using casino::testing::ReadFile;
using casino::testing::WindowText;
using namespace casino::roulette;

namespace {

// The rack's $10 stack on the screen (its place 60, 180 in the rack at 0, 370): a press within
// the top chip of ten or more.
constexpr int kTensX = 80, kTensTopChip = 485;
constexpr int kLobbyButton = 501;

class RouletteFloor : public ::testing::Test {
 protected:
  // Ten-dollar chips dragged onto a spot's chip point.
  void Bet(int spot, int tens) {
    const SpotPlace& p = PlaceAt(spot);
    for (int i = 0; i < tens; ++i)
      script_.Drag(kTensX, kTensTopChip, kRouletteFieldRect.left + p.x, kRouletteFieldRect.top + p.y);
    script_ << "wait idle";
  }
  // The ball was launched (Buy locked); the spin is over when Buy is enabled again.
  void Spin(const std::string& shot = {}) {
    if (!shot.empty()) script_.Shot(shot);
    script_ << FloorScript::Enabled(1035) << "wait idle";
  }
  void CheckMoney() { money_.push_back(script_.CheckMoney("money" + std::to_string(money_.size() + 1))); }

  FloorRun run_{"roulette-floor"};
  FloorScript script_{run_};
  std::vector<std::string> money_;
};

}  // namespace

// $200 from the operator, 20 x $10 chips. Spins:
//  1 0:  $10 on the five numbers (7 x) and $10 on 0-00 (18 x): 250 back;
//  2 00: $10 straight up on 00 (36 x) and $10 on red: 360 back;
//  3 8:  $10 on odd and $10 on the column of 3 to 36: nothing back.
TEST_F(RouletteFloor, SpinsOnZeroDoubleZeroAndALossKeepTheBooksEqual) {
  run_.AddBuiltGame("Roulette.ocx");
  ASSERT_TRUE(run_.StartServer("", {"--test-spins", "0,37,8"})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 20000));
  // A spin takes the 8-second clock, the fall, two seconds to the call and 15 of the result.
  script_ << "timeout 90000";
  script_.OpenGame(kLobbyButton);
  script_.LogIn("ann", "secret1");
  Bet(115, 1);
  Bet(153, 1);
  Spin("roulette-floor-betting.png");
  CheckMoney();
  Bet(142, 1);
  Bet(146, 1);
  Spin();
  CheckMoney();
  Bet(148, 1);
  Bet(150, 1);
  Spin();
  CheckMoney();
  script_.Shot("roulette-floor-table.png");
  script_.BackToLobby(kLobbyButton);
  script_ << "quit 0";
  ASSERT_EQ(run_.RunFloor(script_.Text(), 300), 0);

  const char* expect[] = {"430.00", "770.00", "750.00"};
  ASSERT_EQ(money_.size(), 3u);
  for (size_t i = 0; i < money_.size(); ++i) EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), expect[i]) << "spin " << i + 1;
  EXPECT_EQ(run_.Balance("ann"), "750.00");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}
