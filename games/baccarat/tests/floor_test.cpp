// Baccarat as a player plays it: the floor on the headless screen against its own
// casino-server with a stacked shoe, baccarat opened from the lobby, a log-in through the real
// dialog, chips dragged onto the spots, coups played to their end, the money checked after
// each through the Cash-out dialog, and the way back to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/FloorRun.h"
#include "testsupport/FloorScript.h"

using casino::testing::FloorRun;
using casino::testing::FloorScript;
using casino::testing::ReadFile;
using casino::testing::WindowText;

namespace {

// The rack's $10 stack on the screen (its place 75, 200 in the rack at 366, 278): a press
// within the top chip of ten or more; the spots' chip points (the field at 261, 227).
constexpr int kTensX = 461, kTensTopChip = 413;
constexpr int kPlayerY = 388, kBankerY = 352, kSpotX = 308;
constexpr int kLobbyButton = 504;

class SarvelFloor : public ::testing::Test {
 protected:
  void Bet(int y, int tens) {
    for (int i = 0; i < tens; ++i) script_.Drag(kTensX, kTensTopChip, kSpotX, y);
  }
  // Deal pressed; the coup is over when Buy is enabled again.
  void Deal(bool notice = false) {
    script_ << FloorScript::Enabled(2067) << "click id 2067";
    if (notice) {
      script_ << "wait window \"Commission\"";
      script_.Shot("sarvel-floor-commission.png");
      script_ << "click \"OK\"";
    }
    script_ << "wait idle" << FloorScript::Enabled(1035) << "wait idle";
  }
  void CheckMoney() { money_.push_back(script_.CheckMoney("money" + std::to_string(money_.size() + 1))); }

  FloorRun run_{"sarvel-floor"};
  FloorScript script_{run_};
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
  script_.OpenGame(kLobbyButton);
  script_.LogIn("ann", "secret1");
  Bet(kBankerY, 2);
  Deal();
  CheckMoney();
  Bet(kPlayerY, 1);
  Deal();
  CheckMoney();
  Bet(kBankerY, 1);
  Deal(true);
  CheckMoney();
  script_.Shot("sarvel-floor-table.png");
  script_.BackToLobby(kLobbyButton);
  script_ << "quit 0";
  ASSERT_EQ(run_.RunFloor(script_.Text(), 240), 0);

  // The rack holds the balance's whole dollars; the 50 cents of change stay with the account.
  const char* expect[] = {"219.00", "229.00", "238.00"};
  ASSERT_EQ(money_.size(), 3u);
  for (size_t i = 0; i < money_.size(); ++i) EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), expect[i]) << "coup " << i + 1;
  EXPECT_EQ(run_.Balance("ann"), "238.50");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}
