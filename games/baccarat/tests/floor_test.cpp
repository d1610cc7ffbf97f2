// Baccarat as a player plays it: the floor on the headless screen against its own
// casino-server with a stacked shoe, baccarat opened from the lobby, a log-in through the real
// dialog, chips dragged onto the spots, coups played to their end, the money checked after
// each through the Cash-out dialog, and the way back to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;
using casino::testing::ReadFile;
using casino::testing::WindowText;

namespace {

// The rack's $10 stack on the screen (its place 75, 200 in the rack at 366, 278): a press
// within the top chip of ten or more; the spots' chip points (the field at 261, 227).
constexpr int kTensX = 461, kTensTopChip = 413;
constexpr int kPlayerY = 388, kBankerY = 352, kSpotX = 308;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

class SarvelFloor : public ::testing::Test {
 protected:
  void Line(const std::string& l) { script_ += l + "\n"; }
  std::string Dump(const std::string& name) {
    const std::string path = (run_.dir / (name + ".txt")).string();
    Line("dump " + Quote(path));
    return path;
  }
  void Bet(int y, int tens) {
    for (int i = 0; i < tens; ++i)
      Line("drag " + std::to_string(kTensX) + " " + std::to_string(kTensTopChip) + " " + std::to_string(kSpotX) + " " +
           std::to_string(y));
  }
  // Deal pressed; the coup is over when Buy is enabled again.
  void Deal(bool notice = false) {
    Line("wait enabled id 2067");
    Line("click id 2067");
    if (notice) {
      Line("wait window \"Commission\"");
      Line("screenshot " + Quote(run_.Shot("sarvel-floor-commission.png").string()));
      Line("click \"OK\"");
    }
    Line("wait idle");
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

  FloorRun run_{"sarvel-floor"};
  std::string script_ = "timeout 30000\n";
  std::vector<std::string> money_;
};

}  // namespace

// $200 from the operator, 20 x $10 chips. Coups:
//  1 $20 on the banker, a banker natural: 40 back less the $1.00 commission;
//  2 $10 on the player, 5 drawing to 7 against the banker's 3 drawing to 5: 20 back;
//  3 $10 on the banker, the banker's 5 drawing to 7 against a 6: 20 back, 50 cents owed, a
//    dollar taken and the notice shown once.
TEST_F(SarvelFloor, CoupsWithThirdCardsAndCommissionKeepTheBooksEqual) {
  run_.AddBuiltGame("Sarvel.ocx");
  ASSERT_TRUE(run_.StartServer("", {"--test-shoe", "13,2,3,5,2,3,3,13,2,2,6,13,5,12,2"})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 20000));
  for (const char* l : {"wait enabled id 201", "click id 201", "wait gone id 201", "wait window id 504", "wait idle",
                        "click id 504", "wait enabled id 205", "click id 204", "key ctrl+A BACK", "type \"ann\"",
                        "click id 205", "type \"secret1\"", "click id 201", "wait gone id 205",
                        "wait window \"You are logged in\"", "click \"OK\"", "wait gone \"You are logged in\"",
                        "wait enabled id 1035"})
    Line(l);
  Bet(kBankerY, 2);
  Deal();
  CheckMoney();
  Bet(kPlayerY, 1);
  Deal();
  CheckMoney();
  Bet(kBankerY, 1);
  Deal(true);
  CheckMoney();
  Line("screenshot " + Quote(run_.Shot("sarvel-floor-table.png").string()));
  Line("click id 1037");
  Line("wait gone id 1037");
  Line("wait enabled id 504");
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 240), 0);

  // The rack holds the balance's whole dollars; the 50 cents of change stay with the account.
  const char* expect[] = {"219.00", "229.00", "238.00"};
  ASSERT_EQ(money_.size(), 3u);
  for (size_t i = 0; i < money_.size(); ++i) EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), expect[i]) << "coup " << i + 1;
  EXPECT_EQ(run_.Balance("ann"), "238.50");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}
