// The slot machines as a player plays them: the floor on the headless screen against its own
// casino-server with fixed stops, each machine opened from the lobby, a log-in through the real
// dialog, a $5 coin dragged from the tray onto the machine, a losing spin, a winning spin of three
// coins, the credits collected, the money checked after each step through the Cash-out dialog,
// and the server's balance at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/FloorRun.h"
#include "testsupport/FloorScript.h"

using casino::testing::FloorRun;
using casino::testing::FloorScript;
using casino::testing::ReadFile;
using casino::testing::WindowText;

namespace {

// The tray's $5 stack on the screen (its place 80, 201 in the coin window at 543, 282): forty
// coins drawn ten high, five pixels apart, 26 pixels a coin; a press within the top coin picks
// exactly that coin. The drop lands on the machine's pay table.
constexpr int kFivesX = 643, kFivesTopCoin = 420;
constexpr int kOnMachineX = 300, kOnMachineY = 150;
constexpr int kSpin = 1043, kCollect = 1044, kBetMax = 1046, kBuy = 1035;

struct MachineCase {
  int variant;
  const char* name;
  int fivesPay;  // three 5s, per coin bet
};
const MachineCase kMachines[] = {{0, "Strawberry", 20}, {1, "Galaxy", 6}, {2, "Treasure", 10}};
void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }

std::string Dollars(long cents) {
  char out[32];
  std::snprintf(out, sizeof out, "%ld.%02ld", cents / 100, cents % 100);
  return out;
}

class SlotsFloor : public ::testing::TestWithParam<MachineCase> {
 protected:
  // A press that starts a spin or a count-up; it is over when Buy is enabled again.
  void PressToEnd(int id) {
    script_ << FloorScript::Enabled(id) << "click id " + std::to_string(id) << "wait idle"
            << FloorScript::Enabled(kBuy) << "wait idle";
  }
  // The coins in the tray as the Cash-out dialog offers them, and what they must be.
  void CheckTray(long expectCents) {
    trays_.push_back({script_.CheckMoney("tray" + std::to_string(trays_.size() + 1)), Dollars(expectCents)});
  }

  FloorRun run_{"slots-floor"};
  FloorScript script_{run_};
  std::vector<std::pair<std::string, std::string>> trays_;  // dump, the tray's dollars expected
};

}  // namespace

// $200 from the operator, forty $5 coins; the machine takes 25-cent coins. Reels: a losing line,
// then three 5s.
TEST_P(SlotsFloor, CoinsInALosingAndAWinningSpinAndCoinsOutKeepTheBooksEqual) {
  const MachineCase& m = GetParam();
  run_.AddBuiltGame("Slots.ocx");
  ASSERT_TRUE(run_.StartServer("", {"--test-reels", "6,1,6,5,5,5"})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 20000));
  script_.OpenGame(507 + m.variant);
  script_.LogIn("ann", "secret1");
  const std::string tag = std::string("slots-floor-") + std::to_string(m.variant);
  script_.Shot(tag + "-rest.png");
  // One $5 coin: twenty credits of 25 cents.
  script_.Drag(kFivesX, kFivesTopCoin, kOnMachineX, kOnMachineY);
  script_ << FloorScript::Enabled(kSpin);
  long tray = 19500, credits = 20;
  CheckTray(tray);
  PressToEnd(kSpin);  // a losing spin of one coin
  credits -= 1;
  CheckTray(tray);
  script_ << "click id " + std::to_string(kBetMax);
  PressToEnd(kSpin);  // three 5s for three coins
  const long win = 3L * m.fivesPay * 25;
  credits -= 3;
  tray += win;
  script_.Shot(tag + "-after-win.png");
  CheckTray(tray);
  PressToEnd(kCollect);
  tray += credits * 25;
  CheckTray(tray);
  script_ << "click id 1037" << "wait gone id 1037" << "wait enabled id 507" << "quit 0";
  ASSERT_EQ(run_.RunFloor(script_.Text(), 300), 0);

  ASSERT_EQ(trays_.size(), 4u);
  for (size_t i = 0; i < trays_.size(); ++i)
    EXPECT_EQ(WindowText(ReadFile(trays_[i].first), 1040), trays_[i].second) << "step " << i + 1;
  // The server took one coin and then three, and paid the win; every coin the machine held came
  // back, so the tray is the balance.
  EXPECT_EQ(tray, 20000 - 25 - 75 + win);
  EXPECT_EQ(run_.Balance("ann"), Dollars(tray));
  long slots = 0;
  for (const casino::testing::Movement& mv : casino::testing::Ledger(run_, "ann"))
    if (mv.kind == "slots") slots += mv.cents;
  EXPECT_EQ(slots, -25 - 75 + win) << casino::testing::Movements(casino::testing::Ledger(run_, "ann"));
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}

INSTANTIATE_TEST_SUITE_P(Machines, SlotsFloor, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });
