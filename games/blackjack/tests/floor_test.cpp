// Blackjack as a player plays it: the floor on the headless screen against its own
// casino-server, blackjack opened from the lobby, a log-in through the real dialog, chips
// bought through the purchase dialogs, rounds from a stacked shoe with every action, the
// money checked after every round, a cash-out and the way back to the lobby.
//
// The client's money after a round is read as the player can read it: asking the Cash-out
// dialog for more than the table holds makes it write the most that may be cashed out (the
// chips on the table) into its amount field; the dialog is then closed without cashing out.
// The server's balance at that moment is the ledger's: every movement before the next deal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/FloorScript.h"

using namespace casino::testing;

namespace {

// The rack's stacks on the screen (the rack's own places plus its corner at 572, 234), and
// the chips they hold drawn up to ten high, five pixels apart, 26 pixels a chip: a press
// within the top chip of a stack of ten or more picks exactly that chip.
constexpr int kTensX = 652, kTensTopChip = 358;     // stack base 423, ten chips drawn
constexpr int kFivesX = 695, kOneFiveChip = 370;    // stack base 389, a single chip
constexpr int kSpotX = 397, kSpotY = 264;           // the bet spot

// The automation script of one floor run, with blackjack's table.
class Script : public casino::testing::FloorScript {
 public:
  explicit Script(const FloorRun& run) : FloorScript(run) {}
  template <class T>
  Script& operator<<(const T& line) {
    FloorScript::operator<<(line);
    return *this;
  }

  // The start-up dialog closed, blackjack chosen in the lobby.
  void OpenBlackjack() { OpenGame(500); }
  // Chips dragged from the rack onto the bet spot, each one a drag.
  void Bet(int tens, int fives = 0) {
    for (int i = 0; i < tens; ++i) *this << Drag(kTensX, kTensTopChip);
    for (int i = 0; i < fives; ++i) *this << Drag(kFivesX, kOneFiveChip);
    *this << "wait enabled id 1043";
  }
  // The round's last press: the settlement's pause ends with Buy enabled again.
  void PressToEnd(int id) { *this << "click id " + std::to_string(id) << "wait idle" << Enabled(1035) << "wait idle"; }

  static std::string Drag(int x, int y) {
    return "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(kSpotX) + " " +
           std::to_string(kSpotY);
  }
};

// A card of the stacked shoe: 13 x suit + rank, ace 1 to king 13.
int Card(int suit, int rank) { return 13 * suit + rank; }

std::string ShoeText(const std::vector<int>& cards) {
  std::string s;
  for (int c : cards) s += (s.empty() ? "" : ",") + std::to_string(c);
  return s;
}

class OmbrelFloor : public ::testing::Test {
 protected:
  void Start(const std::vector<int>& shoe, long cents, const std::vector<std::string>& fault = {}) {
    run_.AddBuiltGame("Ombrel.ocx");
    std::vector<std::string> args = {"--test-shoe", ShoeText(shoe)};
    args.insert(args.end(), fault.begin(), fault.end());
    ASSERT_TRUE(run_.StartServer("", args)) << run_.error;
    ASSERT_TRUE(run_.CreatePlayer("ann", "secret1", cents));
    script_.OpenBlackjack();
    script_.LogIn("ann", "secret1");
  }
  // After round `i` (from 1) the server holds `cents` and the table the same, in chips to the
  // dollar (the cents of a natural stay in the money display's account).
  void ExpectBooksEqual(const std::vector<long>& cents) {
    const std::vector<Movement> ledger = Ledger(run_, "ann");
    const std::vector<long> server = BalanceAfterRounds(ledger, "blackjack");
    ASSERT_EQ(server.size(), cents.size()) << Show(ledger);
    ASSERT_EQ(money_.size(), cents.size());
    for (size_t i = 0; i < cents.size(); ++i) {
      EXPECT_EQ(server[i], cents[i]) << "round " << i + 1 << "\n" << Show(ledger);
      char chips[32];
      std::snprintf(chips, sizeof chips, "%ld.00", server[i] / 100);
      EXPECT_EQ(WindowText(ReadFile(money_[i]), 1040), chips) << "round " << i + 1;
    }
    const std::string books = run_.Admin({"books"});
    EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
  }
  void Round() { money_.push_back(script_.CheckMoney("money" + std::to_string(money_.size() + 1))); }
  void BackToTheLobby() {
    script_.BackToLobby(500);
    script_ << "quit 0";
  }

  FloorRun run_{"ombrel-floor"};
  Script script_{run_};
  std::vector<std::string> money_;
};

}  // namespace

// Bought through the dialogs: $305, 30 x $10 and a $5 chip. Rounds:
//  1 ($15 as a $10 and a $5) a natural: 37.50 back, told in a box over the settled table;
//  2 ($10) 5 and 6, a hit to 20, stay: the dealer's 17 loses;
//  3 ($15) a natural again: its 50 cents and the first round's make a dollar of chips.
TEST_F(OmbrelFloor, BuysChipsByCardAndPlaysNaturalsAndAHitWithTheBooksEqualAfterEachRound) {
  Start({Card(0, 1), Card(0, 9), Card(1, 13), Card(0, 7),                 // 1
         Card(0, 5), Card(0, 13), Card(1, 6), Card(2, 7), Card(1, 9),     // 2
         Card(0, 13), Card(0, 5), Card(3, 1), Card(0, 9)},                // 3
        0);
  Script& s = script_;
  BuyByCard(s, 305);
  const std::string paid = s.Dump("paid");
  s << "click \"OK\"" << "wait gone \"Information\"" << Script::Enabled(1036);

  s.Bet(1, 1);
  s << "click id 1043" << "wait window \"Information\"" << "wait idle";
  s.Shot("ombrel-floor-natural.png");
  const std::string natural = s.Dump("natural");
  s << "click \"OK\"" << Script::Enabled(1035) << "wait idle";
  Round();

  s.Bet(1);
  s.Press(1043, 1045);
  s.Shot("ombrel-floor-dealt.png");
  const std::string dealt = s.Dump("dealt");
  s.Press(1045, 1047);
  s.PressToEnd(1047);
  Round();

  s.Bet(1, 1);
  s << "click id 1043" << "wait window \"Information\"" << "click \"OK\"" << Script::Enabled(1035) << "wait idle";
  Round();
  // Back in the lobby, the statement of these rounds as the player reads it.
  s.BackToLobby(1500);
  s << "click id 1500"
    << "wait enabled \"Account Statement\"" << "click id 205" << "type \"secret1\"" << "click id 201"
    << "wait window \"Statement for ann\"" << "wait idle";
  s.Shot("ombrel-floor-statement.png");
  const std::string statement = s.Dump("statement");
  s << "click \"OK\"" << "wait gone \"Statement for ann\"" << "wait enabled id 500" << "quit 0";
  ASSERT_EQ(run_.RunFloor(s.Text(), 100), 0);
  EXPECT_NE(ReadFile(statement).find("Balance: $"), std::string::npos) << ReadFile(statement);

  EXPECT_NE(ReadFile(paid).find("You bought $305.00 of chips"), std::string::npos) << ReadFile(paid);
  EXPECT_NE(ReadFile(natural).find("Blackjack pays 3 to 2"), std::string::npos) << ReadFile(natural);
  // Dealt 5 and 6 against a king: hit, stay, double and no split or insurance.
  const std::string d = ReadFile(dealt);
  EXPECT_EQ(Enabled(d, 1043), "0");
  EXPECT_EQ(Enabled(d, 1044), "0");
  EXPECT_EQ(Enabled(d, 1045), "1");
  EXPECT_EQ(Enabled(d, 1046), "1");
  EXPECT_EQ(Enabled(d, 1047), "1");
  EXPECT_EQ(Enabled(d, 1048), "0");
  EXPECT_EQ(Enabled(d, 1035), "0") << "no purchase during a round";
  EXPECT_EQ(Enabled(d, 1037), "0") << "no leaving during a round";

  ExpectBooksEqual({32750, 33750, 36000});
  // Each stake and each return once: a natural's stake and return are both the deal's.
  EXPECT_EQ(Movements(Ledger(run_, "ann")),
            "buy 30500 card ****1111\n"
            "blackjack -1500 deal\nblackjack 3750 deal\n"
            "blackjack -1000 deal\nblackjack 2000 stay\n"
            "blackjack -1500 deal\nblackjack 3750 deal\n");
  EXPECT_EQ(run_.Balance("ann"), "360.00");
  // The table left with the chips as they lay: 35 x $10, a $5 and 5 x $1.
  EXPECT_EQ(run_.RegistryValues("User_ann"), "Chip10=35\nChip1=5\nChip5=1\n");
}

// $200 from the operator, 20 x $10 chips. Rounds of $10:
//  1 5 and 6 doubled, a 10 to 21; the dealer's 16 draws a king and busts: 40 back;
//  2 a pair of eights split: the first hand 8, 4 hit to 22 (bust), the second 8, 9 stands on
//    17 against the dealer's 17 (push): 10 back;
//  3 10 and 6 hit with a king: bust, lost without the dealer playing.
TEST_F(OmbrelFloor, DoublesSplitsAndBustsWithTheBooksEqualAfterEachRound) {
  Start({Card(0, 6), Card(2, 6), Card(1, 5), Card(1, 10), Card(2, 10), Card(3, 13),              // 1
         Card(0, 8), Card(3, 7), Card(1, 8), Card(2, 13), Card(0, 4), Card(3, 9), Card(0, 12),    // 2
         Card(0, 10), Card(2, 5), Card(0, 6), Card(1, 10), Card(0, 13)},                         // 3
        20000);
  Script& s = script_;
  s.Bet(1);
  s.Press(1043, 1046);
  s.PressToEnd(1046);
  Round();

  s.Bet(1);
  s.Press(1043, 1044);
  s.Press(1044, 1045);
  s.Shot("ombrel-floor-split.png");
  const std::string split = s.Dump("split");
  s.Press(1045, 1047);
  s.PressToEnd(1047);
  Round();

  s.Bet(1);
  s.Press(1043, 1045);
  s.PressToEnd(1045);
  Round();
  BackToTheLobby();
  ASSERT_EQ(run_.RunFloor(s.Text(), 100), 0);

  // The split: two hands of 12 and 17 to play, the first in play; no second split of 8, 4.
  const std::string t = ReadFile(split);
  EXPECT_EQ(Enabled(t, 1044), "0");
  EXPECT_EQ(Enabled(t, 1046), "0");
  EXPECT_EQ(Enabled(t, 1048), "0");
  ExpectBooksEqual({22000, 21000, 20000});
  EXPECT_EQ(Movements(Ledger(run_, "ann")),
            "credit 20000 operator\n"
            "blackjack -1000 deal\nblackjack -1000 double\nblackjack 4000 double\n"
            "blackjack -1000 deal\nblackjack -1000 split\nblackjack 1000 stay\n"
            "blackjack -1000 deal\n");
  EXPECT_EQ(run_.RegistryValues("User_ann"), "Chip10=20\nChip1=0\nChip5=0\n");
}

// $200, rounds of $10 against the dealer's ace:
//  1 insurance taken ($5), 10 and 9 stand; the dealer's natural takes the bet and pays the
//    insurance 2 to 1: 15 back;
//  2 insurance refused, 10 and 7 stand on 17 against the dealer's soft 17: a push.
// Then $50 cashed out through the dialog, and back to the lobby.
TEST_F(OmbrelFloor, TakesAndRefusesInsuranceThenCashesOutAndReturnsToTheLobby) {
  Start({Card(0, 10), Card(1, 1), Card(3, 9), Card(1, 13),   // 1
         Card(1, 10), Card(2, 1), Card(0, 7), Card(1, 6)},   // 2
        20000);
  Script& s = script_;
  s.Bet(1);
  s.Press(1043, 1048);
  const std::string offered = s.Dump("offered");
  s << "click id 1048" << "wait window \"Insurance\"" << "wait idle";
  const std::string asked = s.Dump("asked");
  s << "click \"Yes\"" << "wait gone \"Insurance\"" << "wait idle" << Script::Enabled(1047);
  const std::string insured = s.Dump("insured");
  s.PressToEnd(1047);
  Round();
  // Rules, by Ctrl+R and by its button, open the floor's help viewer at blackjack's topic.
  s << "key ctrl+R" << "wait window \"Blackjack rules\"" << "wait idle";
  s.Shot("ombrel-rules.png");
  s << "click \"OK\"" << "wait gone \"Blackjack rules\"" << "click id 1040" << "wait window \"Blackjack rules\""
    << "click \"OK\"" << "wait gone \"Blackjack rules\"" << Script::Enabled(1035);

  s.Bet(1);
  s.Press(1043, 1048);
  s << "click id 1048" << "wait window \"Insurance\"" << "click \"No\"" << "wait gone \"Insurance\"" << "wait idle"
    << Script::Enabled(1048);
  const std::string refused = s.Dump("refused");
  s.PressToEnd(1047);
  Round();

  s << Script::Enabled(1036) << "click id 1036" << "wait enabled \"Cash Out\"" << "click id 1040"
    << "type \"50\"" << "click \"OK\"" << "wait window \"Information\"" << "wait idle";
  const std::string cashed = s.Dump("cashed");
  s << "click \"OK\"" << "wait gone \"Information\"" << "wait gone \"Cash Out\"" << Script::Enabled(1035);
  const std::string left = s.CheckMoney("left");
  BackToTheLobby();
  ASSERT_EQ(run_.RunFloor(s.Text(), 100), 0);

  EXPECT_EQ(Enabled(ReadFile(offered), 1048), "1");
  EXPECT_NE(ReadFile(asked).find("Insure your hand for $5?"), std::string::npos) << ReadFile(asked);
  // Taken: no second insurance, no double; refused: the buttons as before the question.
  const std::string i = ReadFile(insured), r = ReadFile(refused);
  EXPECT_EQ(Enabled(i, 1048), "0");
  EXPECT_EQ(Enabled(i, 1046), "0");
  EXPECT_EQ(Enabled(i, 1045), "1");
  for (int id : {1045, 1046, 1047, 1048}) EXPECT_EQ(Enabled(r, id), "1") << id;
  ExpectBooksEqual({20000, 20000});
  EXPECT_EQ(WindowText(ReadFile(left), 1040), "150.00");
  EXPECT_NE(ReadFile(cashed).find("$50.00 has been cashed out. Your balance is $150.00."), std::string::npos)
      << ReadFile(cashed);
  const std::string moved = Movements(Ledger(run_, "ann"));
  EXPECT_EQ(moved.substr(0, moved.rfind("cashout ")),
            "credit 20000 operator\n"
            "blackjack -1000 deal\nblackjack -500 insure\nblackjack 1500 stay\n"
            "blackjack -1000 deal\nblackjack 1000 stay\n");
  EXPECT_EQ(moved.substr(moved.rfind("cashout "), 14), "cashout -5000 ") << moved;
  EXPECT_EQ(run_.Balance("ann"), "150.00");
  EXPECT_EQ(run_.RegistryValues("User_ann"), "Chip10=15\nChip1=0\nChip5=0\n");
}

// No server: the table offers the establish dialog, which the player cancels, and plays with
// free chips. The first press on the free stack explains them ("Free Game"); five free chips
// are bet and dealt; the later rounds replay the bet with Space. The shoe is the table's own,
// so each round is played with keys that act only when their button is enabled: H hits, S
// stays; every round must end with the table open again (Buy enabled), whatever was dealt.
TEST(OmbrelFloorFree, PlaysFreeRoundsWithoutAServerAndLeavesNothingInAnyLedger) {
  FloorRun run("ombrel-free");
  run.AddBuiltGame("Ombrel.ocx");
  run.NoServer();
  Script s(run);
  s.OpenBlackjack();
  s << "wait enabled \"Connect\"" << "click \"Cancel\"" << "wait gone \"Connect\"" << "wait idle";
  // The free stack holds ten chips at its place (10, 218) in the rack: a press on the fifth
  // chip from the top picks five.
  const std::string freeFive = Script::Drag(602, 423);
  s << freeFive << "wait window \"Free Game\"" << "wait idle";
  const std::string told = s.Dump("told");
  s << "click \"OK\"" << "wait gone \"Free Game\"" << freeFive << Script::Enabled(1043) << "click id 1043"
    << "wait idle";
  s.Shot("ombrel-floor-free-dealt.png");
  std::vector<std::string> after;
  for (int round = 0; round < 3; ++round) {
    if (round > 0) s << "key SPACE" << Script::Enabled(1043) << "click id 1043" << "wait idle";
    if (round == 1) s << "key H" << "wait idle";
    s << "key S" << "wait idle" << Script::Enabled(1035) << "wait idle";
    after.push_back(s.Dump("free" + std::to_string(round + 1)));
  }
  s.BackToLobby(500);
  s << "quit 0";
  ASSERT_EQ(run.RunFloor(s.Text(), 100), 0);

  EXPECT_NE(ReadFile(told).find("You are playing with free chips."), std::string::npos) << ReadFile(told);
  for (size_t i = 0; i < after.size(); ++i) {
    // Open for the next bet: no game button until chips are placed, no money to cash out.
    const std::string t = ReadFile(after[i]);
    for (int id : {1043, 1044, 1045, 1046, 1047, 1048}) EXPECT_EQ(Enabled(t, id), "0") << "round " << i + 1;
    EXPECT_EQ(Enabled(t, 1036), "0") << "round " << i + 1;
    EXPECT_EQ(Enabled(t, 1037), "1") << "round " << i + 1;
  }
  // Nobody logged in: no ledger was made, no player's chips or name were kept.
  EXPECT_FALSE(std::filesystem::exists(run.dir / "ledger.db"));
  EXPECT_EQ(run.RegistryValues("User_ann"), "");
  EXPECT_EQ(run.RegistryValues("Misc").find("LastUser="), std::string::npos) << run.RegistryValues("Misc");
}

// A deal the server played but whose answer was lost: the table asks the log-in again, the
// server ends the unfinished round as if the player stood (19 against 17: 20 back), the table
// opens empty with the whole balance in chips, and the next round plays on it. `question`:
// no answer came in time, so the table first asks whether to try again, and the player says
// no. `shot`: the screenshot's name after the log-in again, when not the usual one.
void LogInAgainAfterALostDeal(FloorRun& run, Script& s, bool question, const char* shot = nullptr) {
  s.Bet(1);
  s << "click id 1043";
  std::string asked;
  if (question) {
    s << "wait window \"Error\"";
    asked = s.Dump("asked");
    s << "click \"Cancel\"";
  }
  s << "wait window \"The casino server sent an unexpected reply.\"" << "click \"OK\"";
  // The connection is made again (its dialog's own button is id 1: its caption is "Connect"
  // too), then the log-in again with the name kept.
  s << "wait enabled \"Connect\"" << "click id 1" << "wait window \"Information\"" << "click \"OK\""
    << "wait enabled id 205";
  const std::string again = s.Dump("again");
  s << "click id 205" << "type \"secret1\"" << "click id 201" << "wait gone id 205" << "wait idle"
    << Script::Enabled(1035);
  s.Shot(shot ? shot : question ? "ombrel-floor-after-no-answer.png" : "ombrel-floor-after-no-ok.png");
  const std::string reset = s.Dump("reset");
  // The next session deals the same stacked cards: 19 against 17 again, stood.
  s.Bet(1);
  s.Press(1043, 1047);
  s.PressToEnd(1047);
  const std::string money = s.CheckMoney("money");
  s.BackToLobby(500);
  s << "quit 0";
  ASSERT_EQ(run.RunFloor(s.Text(), 100), 0);

  // The system's box with OK (try again) and Cancel, on the desktop while the floor is
  // minimised.
  if (question) {
    const std::string a = ReadFile(asked);
    EXPECT_NE(a.find("#MessageBox \"Error\" id=0 rect=180,238,620,362 visible=1"), std::string::npos) << a;
    EXPECT_NE(a.find("\"Cancel\" id=2"), std::string::npos) << a;
  }
  EXPECT_EQ(WindowText(ReadFile(again), 204), "ann");
  const std::string r = ReadFile(reset);
  for (int id : {1043, 1044, 1045, 1046, 1047, 1048}) EXPECT_EQ(Enabled(r, id), "0") << id;
  EXPECT_EQ(Enabled(r, 1037), "1");
  // 100 - 10 + 20 after the log-in again, then - 10 + 20: the table's chips are the balance.
  EXPECT_EQ(WindowText(ReadFile(money), 1040), "120.00");
  EXPECT_EQ(run.Balance("ann"), "120.00");
  EXPECT_EQ(Movements(Ledger(run, "ann")),
            "credit 10000 operator\n"
            "blackjack -1000 deal\nblackjack 2000 the unfinished round stood\n"
            "blackjack -1000 deal\nblackjack 2000 stay\n");
  const std::string books = run.Admin({"books"});
  EXPECT_NE(books.find("the books balance"), std::string::npos) << books;
  EXPECT_EQ(run.RegistryValues("User_ann"), "Chip10=12\nChip1=0\nChip5=0\n");
}

TEST_F(OmbrelFloor, ADealAnsweredWithoutOkEndsInALogInAgainWithTheBooksEqual) {
  Start({Card(0, 10), Card(0, 7), Card(1, 9), Card(1, 13)}, 10000, {"--fault", "no-ok@black#1"});
  LogInAgainAfterALostDeal(run_, script_, false);
}

TEST_F(OmbrelFloor, ADealWithNoAnswerAsksToTryAgainAndOnNoEndsInALogInAgainWithTheBooksEqual) {
  Start({Card(0, 10), Card(0, 7), Card(1, 9), Card(1, 13)}, 10000, {"--fault", "drop@black#1"});
  LogInAgainAfterALostDeal(run_, script_, true);
}

// The same lost deal, and the player tries again: the table sends the deal again and the
// server answers it with the deal it repeats, so the table plays that round (19 against 17,
// stood: 20 back) with one stake taken, and the table's chips are the balance.
void TryAgainAfterALostDeal(FloorRun& run, Script& s, std::vector<std::string>& money) {
  s.Bet(1);
  s << "click id 1043" << "wait window \"Error\"" << "click \"OK\"" << "wait gone \"Error\"" << "wait idle";
  s << Script::Enabled(1047);
  const std::string dealt = s.Dump("dealt");
  s.PressToEnd(1047);
  money.push_back(s.CheckMoney("money1"));
  s.BackToLobby(500);
  s << "quit 0";
  ASSERT_EQ(run.RunFloor(s.Text(), 100), 0);

  const std::string d = ReadFile(dealt);
  EXPECT_EQ(Enabled(d, 1045), "1") << "the round dealt is open: hit";
  EXPECT_EQ(Enabled(d, 1043), "0") << "no deal during a round";
  EXPECT_EQ(Movements(Ledger(run, "ann")),
            "credit 10000 operator\n"
            "blackjack -1000 deal\nblackjack 2000 stay\n");
}

// 10 and 9 against 7 up, the king in the hole.
const std::vector<int> kLostDealShoe = {Card(0, 10), Card(0, 7), Card(1, 9), Card(1, 13)};

TEST_F(OmbrelFloor, ADealWithNoAnswerTriedAgainKeepsTheBooksEqual) {
  Start(kLostDealShoe, 10000, {"--fault", "drop@black#1"});
  TryAgainAfterALostDeal(run_, script_, money_);
  ExpectBooksEqual({11000});
}

// The deal's answer comes, but only after the table has stopped waiting for it (the server has
// played the deal by then): the table asks to try again. Tried again, the deal sent again is
// answered as the deal it repeats and the late answer books nothing; refused, the table logs
// in again and the round stands.
struct SlowDealCase {
  const char* name;
  bool tryAgain;
};
void PrintTo(const SlowDealCase& c, std::ostream* os) { *os << c.name; }

class OmbrelSlowDeal : public OmbrelFloor, public ::testing::WithParamInterface<SlowDealCase> {};

TEST_P(OmbrelSlowDeal, AnsweredAfterTheTableGaveUpKeepsTheBooksEqual) {
  // The log-in that follows checks a full-strength password hash: its time-out leaves room for
  // that on a busy or sanitized run, and the deal's answer still comes well after it.
  run_.extraEnv.push_back("CASINO_NET_STALL_TIMEOUT_MS=5000");
  Start(kLostDealShoe, 10000, {"--fault", "delay=11000@black#1"});
  if (GetParam().tryAgain) {
    TryAgainAfterALostDeal(run_, script_, money_);
    ExpectBooksEqual({11000});
  } else {
    LogInAgainAfterALostDeal(run_, script_, true, "ombrel-floor-after-slow-answer.png");
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OmbrelSlowDeal,
                         ::testing::Values(SlowDealCase{"TriedAgain", true}, SlowDealCase{"Refused", false}),
                         [](const auto& info) { return std::string(info.param.name); });
