// Video poker as a player plays it: the floor on the headless screen against its own
// casino-server with a stacked deck, the machine opened from the lobby, a log-in through the
// real dialog, $1 coins chosen, a $5 coin dragged from the tray onto the machine, a hand that
// loses, a hand that wins with three cards held, the credits collected back into the tray and
// the money checked through the Cash-out dialog; then a hand dealt and left when the floor
// closes, laid out again at the next log-in and drawn, and the books equal at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;
using casino::testing::ReadFile;
using casino::testing::WindowText;

namespace {

// The tray's $5 stack on the screen (its place 80, 201 in the tray at 543, 282): a press
// within the top coin of ten or more; a point on the machine to drop it.
constexpr int kFivesX = 643, kFivesTopCoin = 413;
constexpr int kMachineX = 300, kMachineY = 200;
constexpr int kDeal = 1043, kCollect = 1044, kBetOne = 1045, kHold1 = 1047, kSwitch1 = 1073, kBuy = 1035;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
constexpr int C(int rank, int suit) { return suit * 13 + (rank - 2) + 1; }

class QuarnelFloor : public ::testing::Test {
 protected:
  void Line(const std::string& l) { script_ += l + "\n"; }
  std::string Dump(const std::string& name) {
    const std::string path = (run_.dir / (name + ".txt")).string();
    Line("dump " + Quote(path));
    return path;
  }
  // The log-in dialog offers the last player's name once there was one.
  void LogIn(bool nameOffered) {
    for (const char* l : {"wait enabled id 201", "click id 201", "wait gone id 201", "wait window id 506", "wait idle",
                          "click id 506", "wait enabled id 205"})
      Line(l);
    if (!nameOffered)
      for (const char* l : {"click id 204", "key ctrl+A BACK", "type \"ann\""}) Line(l);
    for (const char* l : {"click id 205", "type \"secret1\"", "click id 201", "wait gone id 205",
                          "wait window \"You are logged in\"", "click \"OK\"", "wait gone \"You are logged in\"",
                          "wait idle"})
      Line(l);
  }
  void FiveDollarCoinIn() {
    Line("drag " + std::to_string(kFivesX) + " " + std::to_string(kFivesTopCoin) + " " + std::to_string(kMachineX) +
         " " + std::to_string(kMachineY));
    Line("wait enabled id " + std::to_string(kDeal));
  }
  void Deal() {
    Line("wait enabled id " + std::to_string(kDeal));
    Line("click id " + std::to_string(kDeal));
    Line("wait idle");
    Line("wait enabled id " + std::to_string(kHold1));
  }
  // Draw pressed; the hand is over when Buy is enabled again.
  void Draw() {
    Line("click id " + std::to_string(kDeal));
    Line("wait idle");
    Line("wait enabled id " + std::to_string(kBuy));
    Line("wait idle");
  }
  void Hold(std::initializer_list<int> places) {
    for (int p : places) Line("click id " + std::to_string(kHold1 + p));
  }
  // What the Cash-out dialog offers (the coins in the tray), read and left.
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

  FloorRun run_{"quarnel-floor"};
  std::string script_ = "timeout 30000\n";
  std::vector<std::string> money_;
};

}  // namespace

// $200 from the operator, 40 $5 coins in the tray; $1 coins chosen, one $5 coin makes five
// credits. Hands: 1 one coin on 2 7 9 J 4 drawing five: nothing; 2 two coins on K K 4 K 9
// holding the kings: three of a kind, six coins; Collect: $203 in the tray; 3 one coin on
// Q Q 3 8 J, the floor closed before the draw; at the next log-in the hand is back, the queens
// held pay one coin: $203.
TEST_F(QuarnelFloor, CoinsInHandsLostAndWonCoinsOutAndAnOpenHandRestored) {
  run_.AddBuiltGame("Quarnel.ocx");
  std::string deck;
  for (int c : {C(2, 0), C(7, 1), C(9, 2), C(11, 3), C(4, 0), C(3, 1), C(8, 2), C(10, 3), C(5, 0), C(13, 1),
                C(13, 0), C(13, 1), C(4, 2), C(13, 2), C(9, 3), C(2, 3), C(7, 0), C(5, 1), C(6, 2), C(8, 0),
                C(12, 0), C(12, 1), C(3, 3), C(8, 1), C(11, 2), C(2, 2), C(5, 3), C(9, 0), C(4, 1), C(6, 3)})
    deck += (deck.empty() ? "" : ",") + std::to_string(c);
  ASSERT_TRUE(run_.StartServer("", {"--test-shoe", deck})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 20000));
  LogIn(false);
  Line("click id " + std::to_string(kSwitch1));
  Line("wait idle");
  FiveDollarCoinIn();
  Deal();
  Draw();
  Line("click id " + std::to_string(kBetOne));
  Deal();
  Hold({0, 1, 3});
  Line("wait idle");
  Line("screenshot " + Quote(run_.Shot("quarnel-floor-held.png").string()));
  Draw();
  Line("click id " + std::to_string(kCollect));
  Line("wait idle");
  Line("wait enabled id " + std::to_string(kBuy));
  Line("wait idle");
  CheckMoney();
  FiveDollarCoinIn();
  Deal();
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 240), 0);
  EXPECT_EQ(run_.Balance("ann"), "202.00") << "the open hand's coin is bet";

  script_ = "timeout 30000\n";
  LogIn(true);
  Line("wait enabled id " + std::to_string(kHold1));
  Line("screenshot " + Quote(run_.Shot("quarnel-floor-restored.png").string()));
  Hold({0, 1});
  Draw();
  CheckMoney();
  Line("click id 1037");
  Line("wait gone id 1037");
  Line("wait enabled id 506");
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 240), 0);

  ASSERT_EQ(money_.size(), 2u);
  EXPECT_EQ(WindowText(ReadFile(money_[0]), 1040), "203.00");
  EXPECT_EQ(WindowText(ReadFile(money_[1]), 1040), "203.00");
  EXPECT_EQ(run_.Balance("ann"), "203.00");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}
