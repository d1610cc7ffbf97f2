// Let It Ride as a player plays it: the floor on the headless screen against its own
// casino-server with a stacked deck, the table opened from the lobby, a log-in through the
// real dialog, chips bought by card and dragged onto the three spots and the side bet, each
// decision pressed, the money read after every round through the Cash-out dialog; a
// connection lost in a round, the log-in again, and the round back when the table is opened
// again. Free rounds with no server.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/FloorScript.h"

using namespace casino::testing;

namespace {

// The rack at 570,257: the $10 stack's top chip of ten or more drawn (stack at 72,153, 40
// wide, 26 a chip, five pixels apart), the $1 stack's top chip of one or two (150,75) and
// the free stack's top chip (19,182).
constexpr int kTensX = 662, kTensTopChip = 345;
constexpr int kOnesX = 740, kOnesTopChip = 313;
constexpr int kFreeX = 609, kFreeTopChip = 374;
// The spots' chip points on the screen (the field at 234,221): bets 1, 2, 3, the side bet.
struct Point {
  int x, y;
};
constexpr Point kSpots[4] = {{480, 292}, {407, 300}, {336, 294}, {412, 241}};
constexpr int kLobbyButton = 503;  // the lobby lists the games in their descriptions' order
constexpr int kDeal = 1043, kRide = 1044, kBack = 1045, kBuy = 1035, kExit = 1037;

// A poker card: rank 0 the two to 12 the ace, suit 0 to 3.
int Card(int rank, int suit) { return 13 * suit + rank + 1; }

std::string DeckText(const std::vector<int>& cards) {
  std::string s;
  for (int c : cards) s += (s.empty() ? "" : ",") + std::to_string(c);
  return s;
}

class RideFloor : public ::testing::Test {
 protected:
  void Start(const std::vector<int>& deck, const std::vector<std::string>& extra = {}) {
    run_.AddBuiltGame("Ride.ocx");
    std::vector<std::string> args = {"--test-deck", DeckText(deck)};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(run_.StartServer("", args)) << run_.error;
    ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 0));
    s_.OpenGame(kLobbyButton);
    s_.LogIn("ann", "secret1");
  }
  // $10 on each of the three spots, and the $1 side bet.
  void Bets(bool side) {
    for (int spot = 0; spot < 3; ++spot) s_.Drag(kTensX, kTensTopChip, kSpots[spot].x, kSpots[spot].y);
    if (side) s_.Drag(kOnesX, kOnesTopChip, kSpots[3].x, kSpots[3].y);
    s_ << FloorScript::Enabled(kDeal);
  }
  // Dealt, both decisions pressed, the round settled and the table open again; `bonus`: the
  // side bet's award is told in a box.
  void Round(int first, int second, bool bonus = false) {
    s_.Press(kDeal, kRide);
    s_.Press(first, kRide);
    s_ << "click id " + std::to_string(second) << "wait idle";
    if (bonus) {
      s_ << "wait enabled \"OK\"" << "wait idle";
      bonusBox_ = s_.Dump("bonus");
      s_.Shot("ride-floor-bonus.png");
      s_ << "click \"OK\"";
    }
    s_ << FloorScript::Enabled(kBuy) << "wait idle";
    money_.push_back(s_.CheckMoney("money" + std::to_string(money_.size() + 1)));
  }
  void BackToTheLobby() {
    s_ << "click id " + std::to_string(kExit) << "wait gone id " + std::to_string(kExit)
       << "wait enabled id " + std::to_string(kLobbyButton);
  }
  // After round i the server holds cents[i] (the ledger's balance then) and the table offers
  // the same to cash out.
  void ExpectBooksEqual(const std::vector<long>& cents) {
    const std::vector<Movement> ledger = Ledger(run_, "ann");
    const std::vector<long> server = BalanceAfterRounds(ledger, "ride");
    ASSERT_EQ(server.size(), cents.size()) << Show(ledger);
    ASSERT_EQ(money_.size(), cents.size());
    for (size_t i = 0; i < cents.size(); ++i) {
      EXPECT_EQ(server[i], cents[i]) << "round " << i + 1 << "\n" << Show(ledger);
      EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), Dollars(cents[i])) << "round " << i + 1;
    }
    const std::string books = run_.Admin({"books"});
    EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
  }
  static std::string Dollars(long cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
    return text;
  }

  FloorRun run_{"ride-floor"};
  FloorScript s_{run_};
  std::vector<std::string> money_;
  std::string bonusBox_;
};

}  // namespace

// $302 bought by card: 30 x $10 and 2 x $1. Rounds of $10 a spot:
//  1 with the side bet, let it ride twice: a pair of tens pays 1 to 1 on the three bets (60
//    back), the side bet lost;
//  2 with the side bet, bet 1 back, then let it ride: a straight pays 5 to 1 on two bets (120)
//    and the side bet's $20;
//  3 bet 1 and bet 2 back: nothing, bet 3 lost;
//  4 let it ride, then bet 2 back: three of a kind pays 3 to 1 on bets 1 and 3 (80).
TEST_F(RideFloor, BuysChipsAndPlaysEachDecisionAndTheSideBetWithTheBooksEqualAfterEachRound) {
  Start({Card(8, 0), Card(8, 1), Card(0, 0), Card(3, 2), Card(5, 3),      // 1
         Card(1, 0), Card(2, 1), Card(3, 2), Card(4, 3), Card(5, 0),      // 2
         Card(0, 0), Card(3, 1), Card(7, 2), Card(9, 3), Card(11, 0),     // 3
         Card(6, 0), Card(6, 1), Card(6, 2), Card(0, 3), Card(11, 1)});   // 4
  BuyByCard(s_, 302);
  s_ << "click \"OK\"" << "wait gone \"Information\"" << FloorScript::Enabled(1036);
  Bets(true);
  s_.Press(kDeal, kRide);
  s_.Shot("ride-floor-dealt.png");
  const std::string dealt = s_.Dump("dealt");
  s_.Press(kRide, kRide);
  s_.Shot("ride-floor-second-decision.png");
  s_ << "click id " + std::to_string(kRide) << "wait idle" << FloorScript::Enabled(kBuy) << "wait idle";
  money_.push_back(s_.CheckMoney("money1"));
  Bets(true);
  Round(kBack, kRide, true);
  Bets(false);
  Round(kBack, kBack);
  Bets(false);
  Round(kRide, kBack);
  s_.Shot("ride-floor-settled.png");
  BackToTheLobby();
  s_ << "quit 0";
  ASSERT_EQ(run_.RunFloor(s_.Text(), 240), 0);

  // Dealt: the decisions open, nothing else of the round's.
  const std::string d = ReadFile(dealt);
  EXPECT_EQ(Enabled(d, kDeal), "0");
  EXPECT_EQ(Enabled(d, kRide), "1");
  EXPECT_EQ(Enabled(d, kBack), "1");
  EXPECT_EQ(Enabled(d, kBuy), "0") << "no purchase during a round";
  EXPECT_EQ(Enabled(d, kExit), "0") << "no leaving during a round";
  EXPECT_NE(ReadFile(bonusBox_).find("Your side bet wins a bonus of $20!"), std::string::npos) << ReadFile(bonusBox_);
  ExpectBooksEqual({33100, 45000, 44000, 50000});
  EXPECT_EQ(Movements(Ledger(run_, "ann")),
            "buy 30200 card ****1111\n"
            "ride -3100 deal\nride 6000 second decision\n"
            "ride -3100 deal\nride 1000 first decision\nride 14000 second decision\n"
            "ride -3000 deal\nride 1000 first decision\nride 1000 second decision\n"
            "ride -3000 deal\nride 9000 second decision\n");
  EXPECT_EQ(run_.Balance("ann"), "500.00");
}

// $200 from the operator (20 x $10: the rack's press picks a chip of a stack of ten or more); a pair of queens dealt for $10 a spot, and the let it ride of the
// first decision played by the server with its answer lost: the table declines to try again,
// logs in again and opens empty with the balance in the rack (the round's bets stay with the
// server); opened again from the lobby, the log-in lays the round out at its second decision,
// and let it ride pays the pair 1 to 1 on the three bets.
TEST_F(RideFloor, AConnectionLostInARoundLogsInAgainAndTheRoundComesBackAtTheNextOpening) {
  run_.AddBuiltGame("Ride.ocx");
  ASSERT_TRUE(run_.StartServer("", {"--test-deck",
                                    DeckText({Card(10, 0), Card(10, 1), Card(2, 2), Card(7, 3), Card(12, 0)}),
                                    "--fault", "drop@ride#2"}))
      << run_.error;
  ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", 20000));
  s_.OpenGame(kLobbyButton);
  s_.LogIn("ann", "secret1");
  Bets(false);
  s_.Press(kDeal, kRide);
  s_ << "click id " + std::to_string(kRide) << "wait window \"Error\"";
  const std::string asked = s_.Dump("asked");
  s_ << "click \"Cancel\"" << "wait window \"The casino server sent an unexpected reply.\"" << "click \"OK\"";
  // The connection made again (its dialog's own button is id 1), the log-in again with the
  // name kept.
  s_ << "wait enabled \"Connect\"" << "click id 1" << "wait window \"Information\"" << "click \"OK\""
     << "wait enabled id 205";
  const std::string again = s_.Dump("again");
  s_ << "click id 205" << "type \"secret1\"" << "click id 201" << "wait gone id 205" << "wait idle"
     << FloorScript::Enabled(kBuy);
  s_.Shot("ride-floor-after-lost.png");
  const std::string reset = s_.Dump("reset");
  const std::string lost = s_.CheckMoney("lost");
  BackToTheLobby();
  s_ << "click id " + std::to_string(kLobbyButton);
  // The log-in of the next opening offers the name and the password kept.
  s_ << "wait enabled id 205";
  const std::string offered = s_.Dump("offered");
  s_ << "click id 201" << "wait gone id 205"
     << "wait window \"You are logged in\"" << "click \"OK\"" << "wait gone \"You are logged in\"" << "wait idle"
     << FloorScript::Enabled(kRide);
  s_.Shot("ride-floor-restored.png");
  const std::string restored = s_.Dump("restored");
  s_ << "click id " + std::to_string(kRide) << "wait idle" << FloorScript::Enabled(kBuy) << "wait idle";
  money_.push_back(s_.CheckMoney("money1"));
  BackToTheLobby();
  s_ << "quit 0";
  ASSERT_EQ(run_.RunFloor(s_.Text(), 240), 0);

  EXPECT_NE(ReadFile(asked).find("\"Cancel\" id=2"), std::string::npos) << ReadFile(asked);
  EXPECT_EQ(WindowText(ReadFile(again), 204), "ann");
  EXPECT_EQ(WindowText(ReadFile(offered), 205), "*******");
  const std::string r = ReadFile(reset);
  for (int id : {kDeal, kRide, kBack}) EXPECT_EQ(Enabled(r, id), "0") << id;
  EXPECT_EQ(Enabled(r, kExit), "1");
  EXPECT_EQ(WindowText(ReadFile(lost), 1040), "170.00") << "the round's $30 stays with the server";
  // Restored at the second decision: only the decisions, no leaving, no purchase.
  const std::string t = ReadFile(restored);
  EXPECT_EQ(Enabled(t, kDeal), "0");
  EXPECT_EQ(Enabled(t, kRide), "1");
  EXPECT_EQ(Enabled(t, kBack), "1");
  EXPECT_EQ(Enabled(t, kExit), "0");
  EXPECT_EQ(Enabled(t, kBuy), "0");
  ExpectBooksEqual({23000});
  EXPECT_EQ(Movements(Ledger(run_, "ann")),
            "credit 20000 operator\n"
            "ride -3000 deal\nride 6000 second decision\n");
  EXPECT_EQ(run_.Balance("ann"), "230.00");
}

// No server: the table offers the connection, which the player cancels, and plays with free
// chips. The first press on the free stack explains them ("Free Game"); a free chip on each
// spot and the side bet, dealt and decided by the keys (L lets it ride, B takes the bet back);
// the later rounds replay the bets with Space. The deck is the table's own: every round must
// end with the table open again, whatever was dealt.
TEST(RideFloorFree, PlaysFreeRoundsWithoutAServerAndLeavesNothingInAnyLedger) {
  FloorRun run("ride-free");
  run.AddBuiltGame("Ride.ocx");
  run.NoServer();
  FloorScript s(run);
  s.OpenGame(kLobbyButton);
  s << "wait enabled \"Connect\"" << "click \"Cancel\"" << "wait gone \"Connect\"" << "wait idle";
  s.Drag(kFreeX, kFreeTopChip, kSpots[0].x, kSpots[0].y);
  s << "wait window \"Free Game\"" << "wait idle";
  const std::string told = s.Dump("told");
  s << "click \"OK\"" << "wait gone \"Free Game\"";
  // No side bet: the free deal is the table's own shuffle, and a side bet it happens to pay
  // would open the bonus box at a moment this script cannot know (the headless free-round
  // tests cover the side bet with a seeded deal).
  for (int spot = 0; spot < 3; ++spot) s.Drag(kFreeX, kFreeTopChip, kSpots[spot].x, kSpots[spot].y);
  const char* decisions[3][2] = {{"L", "L"}, {"B", "L"}, {"B", "B"}};
  std::vector<std::string> after;
  for (int round = 0; round < 3; ++round) {
    if (round > 0) s << "key SPACE";
    s << FloorScript::Enabled(kDeal) << "key D" << "wait idle" << FloorScript::Enabled(kRide);
    if (round == 0) s.Shot("ride-floor-free-dealt.png");
    s << "key " + std::string(decisions[round][0]) << "wait idle" << FloorScript::Enabled(kRide)
      << "key " + std::string(decisions[round][1]) << "wait idle";
    // The settlement is waited for by the table opening again.
    s << FloorScript::Enabled(kBuy) << "wait idle";
    after.push_back(s.Dump("free" + std::to_string(round + 1)));
  }
  s << "click id " + std::to_string(kExit) << "wait gone id " + std::to_string(kExit)
    << "wait enabled id " + std::to_string(kLobbyButton) << "quit 0";
  ASSERT_EQ(run.RunFloor(s.Text(), 240), 0);

  EXPECT_NE(ReadFile(told).find("You are playing with free chips."), std::string::npos) << ReadFile(told);
  for (size_t i = 0; i < after.size(); ++i) {
    // Open for the next bets: no game button until chips are placed, no money to cash out.
    const std::string t = ReadFile(after[i]);
    for (int id : {kDeal, kRide, kBack}) EXPECT_EQ(Enabled(t, id), "0") << "round " << i + 1;
    EXPECT_EQ(Enabled(t, 1036), "0") << "round " << i + 1;
    EXPECT_EQ(Enabled(t, kExit), "1") << "round " << i + 1;
  }
  EXPECT_FALSE(std::filesystem::exists(run.dir / "ledger.db"));
  EXPECT_EQ(run.RegistryValues("User_ann"), "");
}
