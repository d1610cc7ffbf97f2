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

using casino::testing::FloorRun;
using casino::testing::ReadFile;
using casino::testing::WindowText;
using namespace casino::roulette;

namespace {

// The rack's $10 stack on the screen (its place 60, 180 in the rack at 0, 370): a press within
// the top chip of ten or more.
constexpr int kTensX = 80, kTensTopChip = 485;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

class RouletteFloor : public ::testing::Test {
 protected:
  void Line(const std::string& l) { script_ += l + "\n"; }
  std::string Dump(const std::string& name) {
    const std::string path = (run_.dir / (name + ".txt")).string();
    Line("dump " + Quote(path));
    return path;
  }
  // Ten-dollar chips dragged onto a spot's chip point.
  void Bet(int spot, int tens) {
    const SpotPlace& p = PlaceAt(spot);
    for (int i = 0; i < tens; ++i)
      Line("drag " + std::to_string(kTensX) + " " + std::to_string(kTensTopChip) + " " +
           std::to_string(kRouletteFieldRect.left + p.x) + " " + std::to_string(kRouletteFieldRect.top + p.y));
    Line("wait idle");
  }
  // The ball was launched (Buy locked); the spin is over when Buy is enabled again.
  void Spin(const std::string& shot = {}) {
    if (!shot.empty()) Line("screenshot " + Quote(run_.Shot(shot).string()));
    Line("wait enabled id 1035");
    Line("wait idle");
  }
  // What the Cash-out dialog offers (the chips on the table), read and left.
  void CheckMoney() {
    Line("wait enabled id 1036");
    Line("click id 1036");
    Line("wait enabled \"Cash Out\"");
    Line("click id 1040");
    Line("type \"999999\"");
    Line("click \"OK\"");
    Line("wait idle");
    money_.push_back(Dump("money" + std::to_string(money_.size() + 1)));
    Line("key ESCAPE");
    Line("wait gone \"Cash Out\"");
    Line("wait enabled id 1035");
  }

  FloorRun run_{"roulette-floor"};
  // A spin takes the 8-second clock, the fall, two seconds to the call and 15 of the result.
  std::string script_ = "timeout 90000\n";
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
  for (const char* l : {"wait enabled id 201", "click id 201", "wait gone id 201", "wait window id 501", "wait idle",
                        "click id 501", "wait enabled id 205", "click id 204", "key ctrl+A BACK", "type \"ann\"",
                        "click id 205", "type \"secret1\"", "click id 201", "wait gone id 205",
                        "wait window \"You are logged in\"", "click \"OK\"", "wait gone \"You are logged in\"",
                        "wait enabled id 1035"})
    Line(l);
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
  Line("screenshot " + Quote(run_.Shot("roulette-floor-table.png").string()));
  Line("click id 1037");
  Line("wait gone id 1037");
  Line("wait enabled id 501");
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 300), 0);

  const char* expect[] = {"430.00", "770.00", "750.00"};
  ASSERT_EQ(money_.size(), 3u);
  for (size_t i = 0; i < money_.size(); ++i) EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), expect[i]) << "spin " << i + 1;
  EXPECT_EQ(run_.Balance("ann"), "750.00");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}
