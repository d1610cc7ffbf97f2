// Caribbean stud as a player plays it: the floor on the headless screen against its own
// casino-server with a stacked deck, the game opened from the lobby, a log-in through the real
// dialog, chips dragged onto the ante and the side bet, rounds played and folded to their end,
// the money checked after each through the Cash-out dialog, and the way back to the lobby.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/FloorRun.h"

using casino::testing::FloorRun;
using casino::testing::ReadFile;
using casino::testing::WindowText;

namespace {

// The rack at 572, 234: a press within the top chip of its $10 stack (ten or more chips, based at
// 60, 189) and of its $1 stack of n chips (based at 145, 113; 26 rows a chip, 5 apart); the
// ante's and the side bet's chip points (the field at 335, 195).
constexpr int kTensX = 652, kTensTopChip = 358, kOnesX = 737;
constexpr int OnesTopChip(int n) { return 234 + 113 - 26 - 5 * (n - 1) + 3; }
constexpr int kAnteX = 393, kAnteY = 276, kSideX = 406, kSideY = 240;
constexpr int kDeal = 1043, kPlay = 1044, kFold = 1045;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
std::string Num(int n) { return std::to_string(n); }

class KastrelFloor : public ::testing::Test {
 protected:
  void Line(const std::string& l) { script_ += l + "\n"; }
  std::string Dump(const std::string& name) {
    const std::string path = (run_.dir / (name + ".txt")).string();
    Line("dump " + Quote(path));
    return path;
  }
  // The ante of one $10 chip and, with `ones` $1 chips in the rack, the side bet.
  void Bet(int ones) {
    Line("drag " + Num(kTensX) + " " + Num(kTensTopChip) + " " + Num(kAnteX) + " " + Num(kAnteY));
    if (ones) Line("drag " + Num(kOnesX) + " " + Num(OnesTopChip(ones)) + " " + Num(kSideX) + " " + Num(kSideY));
    Line("wait enabled id " + Num(kDeal));
    Line("click id " + Num(kDeal));
    Line("wait enabled id " + Num(kPlay));
  }
  // Play or Fold; the play question answered once, the jackpot's box when the side bet wins;
  // the round is over when Buy is enabled again.
  void Decide(int id, bool question, bool award) {
    Line("click id " + Num(id));
    if (question) {
      Line("wait window \"Information\"");
      Line("click \"OK\"");
      Line("wait gone \"Information\"");
    }
    if (award) {
      Line("wait window \"Jackpot\"");
      Line("screenshot " + Quote(run_.Shot("kastrel-floor-jackpot.png").string()));
      Line("click \"OK\"");
    }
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

  FloorRun run_{"kastrel-floor"};
  std::string script_ = "timeout 30000\n";
  std::vector<std::string> money_;
};

// Poker card numbers: 13 x suit + rank + 1 (rank 0 a two ... 12 an ace).
std::string Deck() {
  auto c = [](int rank, int suit) { return 13 * suit + rank + 1; };
  const int cards[] = {
      // 1: the dealer's pair of fives against the player's two pairs: the play bet wins 2 to 1.
      c(3, 0), c(3, 1), c(7, 2), c(9, 3), c(11, 0), c(10, 0), c(10, 1), c(2, 2), c(2, 3), c(5, 0),
      // 2: the dealer below ace and king; the player's flush wins the side bet's $50.
      c(0, 0), c(2, 1), c(4, 2), c(6, 3), c(9, 0), c(1, 2), c(5, 2), c(7, 2), c(10, 2), c(11, 2),
      // 3: folded, with the side bet.
      c(12, 3), c(11, 3), c(0, 1), c(1, 1), c(3, 0), c(5, 0), c(6, 1), c(7, 3), c(9, 2), c(0, 2),
  };
  std::string s;
  for (int n : cards) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}

}  // namespace

// $209 from the operator: 20 x $10, a $5 and 4 x $1. Rounds at an ante of $10:
//  1 played against a qualifying dealer, two pairs win 2 to 1: 80 back;
//  2 played with the side bet against a dealer who does not qualify: 40 back and the flush's $50;
//  3 folded with the side bet: the ante and the side bet lost.
TEST_F(KastrelFloor, PlayedAndFoldedRoundsWithTheJackpotKeepTheBooksEqual) {
  run_.AddBuiltGame("Kastrel.ocx");
  // With KASTREL_SDL set under a display (Xvfb), the floor runs on the SDL screen, so that the
  // screenshots show the table as a player's screen does.
  if (std::getenv("KASTREL_SDL")) run_.extraEnv = {"CASINO_SCREEN=sdl", "SDL_AUDIODRIVER=dummy"};
  ASSERT_TRUE(run_.StartServer("", {"--test-deck", Deck()})) << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 20900));
  for (const char* l : {"wait enabled id 201", "click id 201", "wait gone id 201", "wait window id 502", "wait idle",
                        "click id 502", "wait enabled id 205", "click id 204", "key ctrl+A BACK", "type \"ann\"",
                        "click id 205", "type \"secret1\"", "click id 201", "wait gone id 205",
                        "wait window \"You are logged in\"", "click \"OK\"", "wait gone \"You are logged in\"",
                        "wait enabled id 1035"})
    Line(l);
  Bet(0);
  Decide(kPlay, true, false);
  CheckMoney();
  Bet(4);
  Line("screenshot " + Quote(run_.Shot("kastrel-floor-dealt.png").string()));
  Decide(kPlay, false, true);
  CheckMoney();
  Bet(3);
  Decide(kFold, false, false);
  CheckMoney();
  Line("screenshot " + Quote(run_.Shot("kastrel-floor-table.png").string()));
  Line("click id 1037");
  Line("wait gone id 1037");
  Line("wait enabled id 502");
  Line("quit 0");
  ASSERT_EQ(run_.RunFloor(script_, 300), 0);

  const char* expect[] = {"259.00", "318.00", "307.00"};
  ASSERT_EQ(money_.size(), 3u);
  for (size_t i = 0; i < money_.size(); ++i) EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), expect[i]) << "round " << i + 1;
  EXPECT_EQ(run_.Balance("ann"), "307.00");
  const std::string books = run_.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
}
