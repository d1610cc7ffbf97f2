// Rounds played step by step: the queries, the replies' cards, the buttons each step leaves,
// bad replies, and free rounds dealt from a stacked draw and from the shoe.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "games/blackjack/OmbrelRules.h"
#include "games/framework/Shoe.h"

using namespace casino::blackjack;

namespace {
constexpr int A = 1, J = 11, Q = 12, K = 13;
int C(int rank, int suit = 0) { return 13 * suit + rank; }

Round Dealt(const std::string& reply, int bet = 10) {
  Round r;
  EXPECT_TRUE(r.StartDeal(bet));
  StepResult s = r.ApplyReply(Reply("iOk=1|" + reply));
  EXPECT_FALSE(s.bad);
  return r;
}

std::string Cards3(int p1, int p2, int d1) {
  return "iCp1=" + std::to_string(p1) + "|iCp2=" + std::to_string(p2) + "|iCd1=" + std::to_string(d1);
}

struct Stack {
  std::deque<int> cards;
  int operator()() {
    int c = cards.front();
    cards.pop_front();
    return c;
  }
};
}  // namespace

TEST(OmbrelRound, QueriesPerStageWithServerHandNumbers) {
  Round r;
  ASSERT_TRUE(r.StartDeal(15));
  EXPECT_EQ(r.Query("abc"), "black&sConn=abc&iStage=deal&iAmount=15");
  r.ApplyReply(Reply(Cards3(C(8), C(8, 1), C(9))));
  ASSERT_TRUE(r.StartPlay(ID_SPLIT));
  EXPECT_EQ(r.Query("abc"), "black&sConn=abc&iStage=split&iHand=1");
  r.ApplyReply(Reply("iCp1=" + std::to_string(C(8, 2)) + "|iCp2=" + std::to_string(C(3))));
  // Hand 0 split again while a second hand exists: the new hand is the server's 2, the old second its 3.
  ASSERT_TRUE(r.StartPlay(ID_SPLIT));
  EXPECT_EQ(r.Query("abc"), "black&sConn=abc&iStage=split&iHand=1");
  r.ApplyReply(Reply("iCp1=" + std::to_string(C(2)) + "|iCp2=" + std::to_string(C(4))));
  ASSERT_EQ(r.player.Count(), 3);
  EXPECT_EQ(r.player.hands[1], (Cards{C(8, 1), C(3)}));
  EXPECT_EQ(r.player.hands[2], (Cards{C(8, 2), C(4)}));
  ASSERT_TRUE(r.StartPlay(ID_STAY));
  EXPECT_EQ(r.Query("abc"), "black&sConn=abc&iStage=stay&iHand=1");
  r.ApplyReply(Reply(""));
  ASSERT_EQ(r.player.current, 1);
  ASSERT_TRUE(r.StartPlay(ID_HIT));
  EXPECT_EQ(r.Query("abc"), "black&sConn=abc&iStage=hit&iHand=3");
  r.ApplyReply(Reply("iCp1=" + std::to_string(C(2, 2))));
  ASSERT_TRUE(r.StartPlay(ID_STAY));
  r.ApplyReply(Reply(""));
  ASSERT_EQ(r.player.current, 2);
  ASSERT_TRUE(r.StartPlay(ID_STAY));
  EXPECT_EQ(r.Query("abc"), "black&sConn=abc&iStage=stay&iHand=2");
}

TEST(OmbrelRound, ButtonsAfterTheDeal) {
  struct {
    int p1, p2, d1;
    unsigned enabled;
    bool insurance;
  } cases[] = {
      {C(10), C(6), C(9), kHit | kStay | kDouble, false},
      {C(8), C(8, 1), C(9), kHit | kStay | kDouble | kSplit, false},
      {C(J), C(Q), C(A), kHit | kStay | kDouble | kSplit | kInsurance, true},
      {C(10), C(6), C(A, 2), kHit | kStay | kDouble | kInsurance, true},
  };
  for (const auto& c : cases) {
    Round r = Dealt(Cards3(c.p1, c.p2, c.d1));
    EXPECT_EQ(r.enabled, c.enabled);
    EXPECT_FALSE(r.Running());
  }
}

TEST(OmbrelRound, DealReplyThatEndsTheRoundSettlesWithoutButtons) {
  Round r;
  r.StartDeal(10);
  StepResult s = r.ApplyReply(Reply(Cards3(C(A), C(K), C(9)) + "|iCd2=" + std::to_string(C(8)) + "|sDbalance=25"));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(r.enabled, 0u);
  EXPECT_EQ(r.dealer, (Cards{C(9), C(8)}));
  // The dealer's draws follow as iCd3, iCd4 ...
  Round d;
  d.StartDeal(10);
  s = d.ApplyReply(Reply(Cards3(C(A), C(K), C(5)) + "|iCd2=" + std::to_string(C(6)) + "|iCd3=" +
                             std::to_string(C(3)) + "|iCd4=" + std::to_string(C(4))));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(d.dealer, (Cards{C(5), C(6), C(3), C(4)}));
  ASSERT_EQ(s.cards.size(), 6u);
  EXPECT_TRUE(s.cards[4].added && s.cards[4].dealer);
}

TEST(OmbrelRound, BadRepliesAreRefused) {
  const std::string good = Cards3(C(10), C(6), C(9));
  const char* deals[] = {"iCp1=5|iCp2=6",          "iCp1=0|iCp2=6|iCd1=7",   "iCp1=53|iCp2=6|iCd1=7",
                         "iCp1=-1|iCp2=6|iCd1=7",   "iCp1=x|iCp2=6|iCd1=7",   "iCp1=5|iCp2=6|iCd1=7|iCd2=99",
                         "iCp1=5|iCp2=6|iCd1=7|iCd2=8|iCd3=600"};
  for (const char* reply : deals) {
    Round r;
    r.StartDeal(10);
    StepResult s = r.ApplyReply(Reply(reply));
    EXPECT_TRUE(s.bad) << reply;
    EXPECT_FALSE(s.settle) << reply;
    EXPECT_FALSE(r.Running());
  }
  const struct { int button; const char* reply; } plays[] = {
      {ID_HIT, ""}, {ID_HIT, "iCp1=0"}, {ID_HIT, "iCp1=3|iCd1=77"}, {ID_DOUBLE, "iCp1=53"}, {ID_STAY, "iCd1=0"}};
  for (const auto& p : plays) {
    Round r = Dealt(good);
    ASSERT_TRUE(r.StartPlay(p.button));
    EXPECT_TRUE(r.ApplyReply(Reply(p.reply)).bad) << p.reply;
  }
  // A dealer's hand longer than any real one is refused too.
  std::string many = "iCd1=1";
  for (int i = 2; i <= 14; ++i) many += "|iCd" + std::to_string(i) + "=1";
  Round r = Dealt(good);
  r.StartPlay(ID_STAY);
  EXPECT_TRUE(r.ApplyReply(Reply(many)).bad);
}

// The return that ends a real-money round is range-checked before the money arithmetic: up to
// three times the stakes it is paid, above that the reply is bad (the free rounds pay locally).
TEST(OmbrelRound, AReturnNoRoundCanPayIsABadReply) {
  const std::string natural = Cards3(C(A), C(K), C(9)) + "|iCd2=" + std::to_string(C(8)) + "|sDbalance=";
  struct {
    int bet;
    const char* balance;
    bool bad;
  } cases[] = {{10, "25", false}, {10, "30", false}, {10, "30.01", true}, {10, "999999999", true},
               {10, "abc", false},  // unreadable: pays nothing
               {-10, "999999999", false}};
  for (const auto& c : cases) {
    Round r;
    ASSERT_TRUE(r.StartDeal(c.bet));
    StepResult s = r.ApplyReply(Reply(natural + c.balance));
    EXPECT_EQ(s.bad, c.bad) << c.bet << " " << c.balance;
    EXPECT_EQ(s.settle, !c.bad) << c.balance;
  }
}

TEST(OmbrelRound, PlaySteps) {
  // Hit, then the server ends the round on the stay.
  Round r = Dealt(Cards3(C(5), C(6), C(10)));
  ASSERT_TRUE(r.StartPlay(ID_HIT));
  StepResult s = r.ApplyReply(Reply("iCp1=" + std::to_string(C(3))));
  EXPECT_EQ(r.enabled, kHit | kStay);
  ASSERT_TRUE(r.StartPlay(ID_STAY));
  s = r.ApplyReply(Reply("iCd1=7|iCd2=2|sDbalance=20"));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(r.dealer, (Cards{C(10), 7, 2}));

  // A single hand bust on a hit settles at once, dealer unseen.
  r = Dealt(Cards3(C(10), C(6), C(10)));
  r.StartPlay(ID_HIT);
  s = r.ApplyReply(Reply("iCp1=" + std::to_string(C(K)) + "|sDbalance=0"));
  EXPECT_TRUE(s.settle);

  // Double always ends the round and stakes the bet again.
  r = Dealt(Cards3(C(5), C(6), C(10)));
  r.StartPlay(ID_DOUBLE);
  EXPECT_EQ(r.Query("c"), "black&sConn=c&iStage=double");
  s = r.ApplyReply(Reply("iCp1=" + std::to_string(C(9)) + "|iCd1=8|sDbalance=40"));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(r.stakes.Total(1), 20);

  // Insurance stakes half the bet and leaves Hit, Stay (and Split) by the rules.
  r = Dealt(Cards3(C(8), C(8, 1), C(A)), 15);
  r.StartPlay(ID_INSURANCE);
  EXPECT_EQ(r.Query("c"), "black&sConn=c&iStage=insure");
  s = r.ApplyReply(Reply(""));
  EXPECT_EQ(r.stakes.insurance, 7);
  EXPECT_EQ(r.enabled, kHit | kStay | kSplit);

  // A hit to exactly 21 without the dealer's cards still leaves a button to press.
  r = Dealt(Cards3(C(5), C(6), C(10)));
  r.StartPlay(ID_HIT);
  r.ApplyReply(Reply("iCp1=" + std::to_string(C(K))));
  EXPECT_EQ(r.enabled, unsigned(kStay));
}

TEST(OmbrelRound, StayOnlyWordSendsEveryPressAsAStay) {
  Round r = Dealt(Cards3(C(8), C(8, 1), C(A)) + "|iOmbrel=1");
  for (int id : {ID_HIT, ID_SPLIT, ID_DOUBLE, ID_INSURANCE}) {
    Round t = r;
    ASSERT_TRUE(t.StartPlay(id));
    EXPECT_EQ(t.Query("c"), "black&sConn=c&iStage=stay&iHand=1") << id;
    EXPECT_EQ(t.player.hands[0].size(), 2u);
  }
  // Free rounds never have it.
  Round f;
  f.StartDeal(-10);
  Stack deck{{C(8), C(8, 1), C(A)}};
  f.ApplyFree(std::ref(deck));
  EXPECT_EQ(f.stayOnly, 0);
}

TEST(OmbrelRound, TheStepUnderWayCannotBeReplaced) {
  Round r = Dealt(Cards3(C(5), C(6), C(10)));
  ASSERT_TRUE(r.StartPlay(ID_HIT));
  for (int id : {ID_STAY, ID_DOUBLE, ID_HIT, 1039, 1040, 1042}) EXPECT_FALSE(r.StartPlay(id));
  EXPECT_FALSE(r.StartDeal(10));
  EXPECT_EQ(r.stage, Stage::Hit);
  StepResult s = r.ApplyReply(Reply("iCp1=" + std::to_string(C(2))));
  EXPECT_FALSE(s.bad);
  EXPECT_EQ(r.player.hands[0], (Cards{C(5), C(6), C(2)}));
}

TEST(OmbrelRound, FreeRounds) {
  // A natural ends the round: the dealer takes the hole card and draws to 17.
  Round r;
  r.StartDeal(-15);
  Stack deck{{C(A), C(K), C(5), C(6), C(3), C(4)}};
  StepResult s = r.ApplyFree(std::ref(deck));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(r.dealer, (Cards{C(5), C(6), C(3), C(4)}));
  int cents = 0;
  EXPECT_EQ(SettleFree(r.player, r.dealer, r.stakes, &cents).payout, 37);

  // Split, each hand played out; the dealer plays after the last.
  r = Round{};
  r.StartDeal(-10);
  deck = Stack{{C(8), C(8, 1), C(9), /*split*/ C(3), C(10), /*hit hand 0*/ C(10, 1), /*dealer*/ C(8, 2)}};
  s = r.ApplyFree(std::ref(deck));
  EXPECT_EQ(r.enabled, kHit | kStay | kDouble | kSplit);
  ASSERT_TRUE(r.StartPlay(ID_SPLIT));
  r.ApplyFree(std::ref(deck));
  EXPECT_EQ(r.player.hands[0], (Cards{C(8), C(3)}));
  EXPECT_EQ(r.player.hands[1], (Cards{C(8, 1), C(10)}));
  EXPECT_EQ(r.enabled, kHit | kStay);
  ASSERT_TRUE(r.StartPlay(ID_HIT));
  s = r.ApplyFree(std::ref(deck));  // 21: play moves to the second hand
  EXPECT_FALSE(s.settle);
  EXPECT_EQ(r.player.current, 1);
  ASSERT_TRUE(r.StartPlay(ID_STAY));
  s = r.ApplyFree(std::ref(deck));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(r.dealer, (Cards{C(9), C(8, 2)}));
  r.player.current = 0;
  Settlement st = SettleFree(r.player, r.dealer, r.stakes, &cents);
  EXPECT_EQ(st.payout, 40);  // 21 and 18 against 17

  // Every hand bust: no dealer play.
  r = Round{};
  r.StartDeal(-10);
  deck = Stack{{C(10), C(6), C(9), C(K)}};
  r.ApplyFree(std::ref(deck));
  r.StartPlay(ID_HIT);
  s = r.ApplyFree(std::ref(deck));
  EXPECT_TRUE(s.settle);
  EXPECT_EQ(r.dealer, (Cards{C(9), 0}));

  // Split aces both making 21: the round ends, it is never left without a button.
  r = Round{};
  r.StartDeal(-10);
  deck = Stack{{C(A), C(A, 1), C(9), C(K), C(Q), C(8)}};
  r.ApplyFree(std::ref(deck));
  r.StartPlay(ID_SPLIT);
  s = r.ApplyFree(std::ref(deck));
  EXPECT_TRUE(s.settle);
}

TEST(OmbrelRound, FreeRoundsFromTheShoeAlwaysEnd) {
  CShoe shoe;
  for (int round = 0; round < 300; ++round) {
    Round r;
    ASSERT_TRUE(r.StartDeal(-(1 + round % 25)));
    auto draw = [&] { return shoe.DrawCard(); };
    StepResult s = r.ApplyFree(draw);
    int steps = 0;
    while (!s.settle) {
      ASSERT_FALSE(s.bad);
      ASSERT_NE(r.enabled, 0u) << "round " << round;
      for (const Cards& h : r.player.hands)
        for (int c : h) ASSERT_TRUE(c >= 1 && c <= 52);
      // Press the first enabled button, cycling through them.
      const int ids[] = {ID_SPLIT, ID_DOUBLE, ID_HIT, ID_INSURANCE, ID_STAY};
      int id = 0;
      for (int k = 0; k < 5 && !id; ++k) {
        int cand = ids[(round + steps + k) % 5];
        if (r.enabled & ButtonOf(cand)) id = cand;
      }
      ASSERT_TRUE(r.StartPlay(id));
      s = r.ApplyFree(draw);
      ASSERT_LT(++steps, 40);
    }
    int cents = 0;
    Settlement st = SettleFree(r.player, r.dealer, r.stakes, &cents);
    EXPECT_GE(st.payout, 0);
    EXPECT_LE(st.payout, 3 * r.stakes.Total(r.player.Count()));
  }
}
