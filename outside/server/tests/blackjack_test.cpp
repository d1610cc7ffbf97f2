// Blackjack: the house's rules as tables of hands, the steps of a round, and whole rounds
// through HTTP with the client's framing: refusals, a resent step, a round resumed after the
// connection was lost, and the books after many random rounds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <thread>

#include "outside/server/src/Blackjack.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

using namespace blackjack;

// Cards by rank in the first suit (1 ace ... 10, 11 jack, 12 queen, 13 king); the others are
// 13, 26 or 39 higher.
constexpr int A = 1, J = 11, Q = 12, K = 13;

Draw Stacked(std::vector<int> cards) {
  auto at = std::make_shared<size_t>(0);
  return [cards, at] { return cards.at((*at)++); };
}

TEST(BlackjackRules, TotalsCountAcesHighWhileTheyCan) {
  struct Case {
    std::vector<int> cards;
    int total;
    bool natural;
  } cases[] = {
      {{A, 6}, 17, false},      {{A, A}, 12, false},  {{A, 5, 6}, 12, false}, {{A, K}, 21, true},
      {{10, K, 5}, 25, false},  {{A, A, A, 8}, 21, false}, {{A, 9}, 20, false}, {{J, Q}, 20, false},
      {{A + 13, Q + 26}, 21, true}, {{7, 7, 7}, 21, false}, {{}, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Total(c.cards), c.total) << ::testing::PrintToString(c.cards);
    EXPECT_EQ(IsNatural(c.cards), c.natural) << ::testing::PrintToString(c.cards);
  }
  // Every king (n mod 13 = 0), queen and jack is worth 10; every ace 1.
  for (int card : {13, 26, 39, 52, 11, 12, 24, 25}) EXPECT_EQ(CardValue(card), 10) << card;
  for (int card : {1, 14, 27, 40}) EXPECT_EQ(CardValue(card), 1) << card;
}

TEST(BlackjackRules, DealerDrawsToSixteenAndStandsOnEverySeventeen) {
  struct Case {
    std::vector<int> cards;
    bool draws;
  } cases[] = {{{10, 6}, true}, {{10, 7}, false}, {{A, 6}, false}, {{A, 5}, true},
               {{A, A, 4}, true}, {{A, 5, K}, true}, {{5, 5, A}, false}, {{K, Q}, false}};
  for (const auto& c : cases) EXPECT_EQ(DealerDraws(c.cards), c.draws) << ::testing::PrintToString(c.cards);
}

Round Finished(long long bet, std::vector<std::vector<int>> hands, std::vector<long long> stakes,
               std::vector<int> dealer, long long insurance = 0) {
  Round r;
  r.bet = bet;
  r.insurance = insurance;
  r.dealer = std::move(dealer);
  for (size_t i = 0; i < hands.size(); ++i) {
    Hand h;
    h.cards = hands[i];
    h.stake = stakes[i];
    h.done = true;
    r.hands.push_back(h);
  }
  r.over = true;
  return r;
}

TEST(BlackjackRules, SettlementOfEachOutcome) {
  struct Case {
    const char* what;
    Round round;
    long long back;  // cents
  } cases[] = {
      {"natural pays 3 to 2", Finished(1500, {{A, K}}, {1500}, {9, 8}), 3750},
      {"natural against a natural is a push", Finished(1000, {{A, K}}, {1000}, {A, Q}), 1000},
      {"dealer's natural takes the bet", Finished(1000, {{10, 9}}, {1000}, {K, A}), 0},
      {"21 of three cards against a natural loses", Finished(1000, {{7, 7, 7}}, {1000}, {A, J}), 0},
      {"higher total wins 1 to 1", Finished(1000, {{10, 10}}, {1000}, {10, 9}), 2000},
      {"equal totals push", Finished(1000, {{10, 9}}, {1000}, {10, 9}), 1000},
      {"lower total loses", Finished(1000, {{10, 8}}, {1000}, {10, 10}), 0},
      {"dealer bust pays a standing hand", Finished(1000, {{10, 2}}, {1000}, {10, 6, K}), 2000},
      {"a bust hand loses even when the dealer busts", Finished(1000, {{10, 6, 9}}, {1000}, {10, 6, K}), 0},
      {"a doubled hand wins twice its stake", Finished(1000, {{5, 6, 10}}, {2000}, {10, 8}), 4000},
      {"split hands settle one by one", Finished(1000, {{8, 10}, {8, 3, 9}, {8, 8, 6}}, {1000, 1000, 1000}, {10, 8}),
       1000 + 2000 + 0},
      {"split 21 is no natural", Finished(1000, {{A, K}, {A, 5}}, {1000, 1000}, {10, 10}), 2000 + 0},
      {"insurance pays 2 to 1 on the dealer's natural", Finished(1000, {{10, 10}}, {1000}, {A, K}, 500), 1500},
      {"insurance is lost without the natural", Finished(1000, {{10, 10}}, {1000}, {A, 8}, 500), 2000},
      {"against a natural only the deal's bet is lost", Finished(1000, {{5, 6, 9}}, {2000}, {A, K}), 1000},
      {"split stakes come back against a natural", Finished(1000, {{8, 9}, {8, 10}}, {1000, 1000}, {A, Q}), 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(Payout(c.round), c.back) << c.what;
}

TEST(BlackjackRounds, TheDealEndsTheRoundOnANaturalOrTheDealersPeek) {
  struct Case {
    std::vector<int> cards;  // player, dealer up, player, dealer hole
    long long bet;
    bool over;
    const char* back;
  } cases[] = {
      {{A, 9, K, 7}, 1500, true, "37.50"},  // player natural, odd bet
      {{A, 9, K, 7}, 1000, true, "25"},
      {{A, K, K, A}, 1000, true, "10"},     // both naturals
      {{10, K, 9, A}, 1000, true, "0"},     // ten up: the dealer looks and has it
      {{10, A, 9, K}, 1000, false, ""},     // ace up: insurance first
      {{10, 9, 9, 7}, 1000, false, ""},
  };
  for (const auto& c : cases) {
    Round r;
    Outcome o = Deal(r, c.bet, Stacked(c.cards));
    auto p = Pairs(o.reply.str());
    EXPECT_EQ(o.stake, c.bet);
    EXPECT_EQ(p["iCp1"], std::to_string(c.cards[0]));
    EXPECT_EQ(p["iCd1"], std::to_string(c.cards[1]));
    EXPECT_EQ(p["iCp2"], std::to_string(c.cards[2]));
    EXPECT_EQ(r.over, c.over);
    EXPECT_EQ(p.count("iCd2") == 1, c.over) << "the hole card shows when the round ends";
    if (c.over) EXPECT_EQ(p["sDbalance"], c.back);
    else EXPECT_EQ(p.count("sDbalance"), 0u);
  }
}

// Plays steps on a round dealt from the stacked cards; returns each reply's pairs.
struct Table {
  explicit Table(std::vector<int> cards, long long bet = 1000) : draw(Stacked(std::move(cards))) {
    auto o = Deal(round, bet, draw);
    money -= o.stake;
  }
  std::map<std::string, std::string> Step(const std::string& stage, int hand = 0) {
    Outcome o = Play(round, stage, hand, draw);
    if (!o.refusal.empty()) return {{"refused", o.refusal}};
    money += o.win - o.stake;
    return Pairs(o.reply.str());
  }
  Round round;
  Draw draw;
  long long money = 0;
};

TEST(BlackjackRounds, HittingToTwentyOneEndsTheRoundWithTheDealersCards) {
  // Player 5, 6 against 10 up and 6 in the hole; hit a 10 (21); the dealer draws a 9 and busts.
  Table t({5, 10, 6, 6, 10, 9});
  auto p = t.Step("hit", 1);
  EXPECT_EQ(p["iCp1"], "10");
  EXPECT_EQ(p["iCd1"], "6") << "after the deal, iCd1 is the hole card";
  EXPECT_EQ(p["iCd2"], "9");
  EXPECT_EQ(p["sDbalance"], "20");
  EXPECT_TRUE(t.round.over);
  EXPECT_EQ(t.money, 1000);
  EXPECT_EQ(t.Step("stay", 1).count("refused"), 1u) << "nothing follows the end";
}

TEST(BlackjackRounds, ABustAloneEndsWithoutTheDealerButSeveralHandsShowTheHoleCard) {
  Table one({10, 10, 6, 7, K});
  auto p = one.Step("hit", 1);
  EXPECT_EQ(p["sDbalance"], "0");
  EXPECT_EQ(p.count("iCd1"), 0u);

  // 8, 8 split; both hands bust: the dealer shows the hole card and draws nothing.
  Table two({8, 10, 8, 7, 5, 4, K, K});
  EXPECT_EQ(two.Step("split", 1)["iCp2"], "4");
  EXPECT_EQ(two.Step("hit", 1).count("iCd1"), 0u);
  auto last = two.Step("hit", 2);
  EXPECT_EQ(last["iCd1"], "7");
  EXPECT_EQ(last.count("iCd2"), 0u);
  EXPECT_EQ(last["sDbalance"], "0");
  EXPECT_EQ(two.money, -2000);
}

TEST(BlackjackRounds, DoubleTakesOneCardAndSettles) {
  Table t({5, 10, 6, 7, 10});  // 11, doubled, draws 10: 21 against 17
  auto p = t.Step("double");
  EXPECT_EQ(p["iCp1"], "10");
  EXPECT_EQ(p["iCd1"], "7");
  EXPECT_EQ(p["sDbalance"], "40");
  EXPECT_EQ(t.money, 2000);

  Table bust({10, 10, 6, 7, 10});
  auto b = bust.Step("double");
  EXPECT_EQ(b["sDbalance"], "0");
  EXPECT_EQ(b.count("iCd1"), 0u);
  EXPECT_EQ(bust.money, -2000);

  // Busted against a natural hidden under an ace: only the deal's bet is lost, the double's
  // stake comes back, still without the dealer's cards.
  Table ace({10, 1, 6, 13, 10});
  auto a = ace.Step("double");
  EXPECT_EQ(a["sDbalance"], "10");
  EXPECT_EQ(a.count("iCd1"), 0u);
  EXPECT_EQ(ace.money, -1000);

  Table late({5, 10, 3, 7, 2, 10});
  late.Step("hit", 1);
  EXPECT_EQ(late.Step("double").count("refused"), 1u) << "only the first two cards double";
}

TEST(BlackjackRounds, SplitsNumberTheHandsAsTheClientDoes) {
  // 8, 8 against 10 (hole 7). Split: hand 1 gets 8 (8, 8 again), hand 2 gets 3. Split hand 1
  // again: it gets 10, the new hand 2. The client's positions are 8+10, 8+3, 8+2, and their
  // numbers 1, 3, 2 (the new hand is second on the server's side).
  Table t({8, 10, 8, 7, 8, 3, 10, 2, 9, 10});
  auto s1 = t.Step("split", 1);
  EXPECT_EQ(s1["iCp1"], "8");
  EXPECT_EQ(s1["iCp2"], "3");
  auto s2 = t.Step("split", 1);
  EXPECT_EQ(s2["iCp1"], "10");
  EXPECT_EQ(s2["iCp2"], "2");
  EXPECT_EQ(t.Step("split", 1).count("refused"), 1u) << "three hands at most";
  EXPECT_EQ(t.Step("stay", 1)["iOk"], "1");
  EXPECT_EQ(t.Step("hit", 2).count("refused"), 1u) << "the second position is hand 3";
  EXPECT_EQ(t.Step("hit", 3)["iCp1"], "9");  // 8, 3, 9: 20
  t.Step("stay", 3);
  auto end = t.Step("stay", 2);  // 8, 2 stands on 10 against 17
  EXPECT_EQ(end["iCd1"], "7");
  EXPECT_EQ(end["sDbalance"], "40");  // 18 and 20 win, 10 loses
  EXPECT_EQ(t.money, 4000 - 3000);
}

TEST(BlackjackRounds, SplitHandsAtTwentyOneAreSkippedAndCanEndTheRound) {
  // A, A split: each gets a king: both 21, nothing is left to play.
  Table t({A, 9, A, 8, K, Q});
  auto p = t.Step("split", 1);
  EXPECT_EQ(p["iCd1"], "8");
  EXPECT_EQ(p["sDbalance"], "40");
  EXPECT_TRUE(t.round.over);
}

TEST(BlackjackRounds, InsuranceAgainstAnAce) {
  // Ace up, king in the hole: insured, then stay: the bet is lost, insurance pays 2 to 1.
  Table t({10, A, 10, K}, 1500);
  auto ins = t.Step("insure");
  EXPECT_EQ(ins["iOk"], "1");
  EXPECT_EQ(t.round.insurance, 700) << "half of $15, in whole dollars";
  EXPECT_EQ(t.Step("insure").count("refused"), 1u);
  auto end = t.Step("stay", 1);
  EXPECT_EQ(end["iCd1"], "13");
  EXPECT_EQ(end["sDbalance"], "21");
  EXPECT_EQ(t.money, -1500 - 700 + 2100);

  Table noAce({10, 9, 10, 8});
  EXPECT_EQ(noAce.Step("insure").count("refused"), 1u);
  Table afterHit({2, A, 3, 8, 4});
  afterHit.Step("hit", 1);
  EXPECT_EQ(afterHit.Step("insure").count("refused"), 1u);
}

TEST(BlackjackRounds, StepsOutOfTurnAreRefused) {
  Table t({10, 9, 7, 8});
  EXPECT_EQ(t.Step("hit", 2).count("refused"), 1u);
  EXPECT_EQ(t.Step("split", 1).count("refused"), 1u) << "10 and 7 are not a pair";
  EXPECT_EQ(t.Step("fold", 1).count("refused"), 1u);
  EXPECT_EQ(t.money, -1000);
}

TEST(BlackjackRounds, TheSavedStateReadsBackAndBadStateIsRefused) {
  Table t({8, 10, 8, 7, 8, 3});
  t.Step("split", 1);
  t.round.lastKey = "abc stay 1 0";
  t.round.lastReply = "iOk=1|sMsg=two\nlines";
  Round back;
  ASSERT_TRUE(Round::Load(t.round.Save(), back));
  EXPECT_EQ(back.Save(), t.round.Save());
  EXPECT_EQ(back.hands.size(), 2u);
  EXPECT_EQ(back.lastReply, "iOk=1|sMsg=two\nlines");
  for (const char* bad : {"", "1 1000", "2 1000 0 0 0 0 0 1 2 2 10 9 1 1000 0 2 10 9\n\n",
                          "1 1000 0 0 0 0 0 1 2 2 10 53 1 1000 0 2 10 9\n\n",
                          "1 1000 0 0 0 0 0 1 2 2 10 9 4 1000 0 2 10 9\n\n"})
    EXPECT_FALSE(Round::Load(bad, back)) << bad;
}

TEST(BlackjackLedger, AStepAppliesOnlyToTheStateItWasComputedFrom) {
  TempDir d;
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(d.path + "/l.db", false, error)) << error;
  long long id = 0;
  ASSERT_EQ(l.CreateAccount("gil", "secret1", "", &id), LedgerResult::Ok);
  ASSERT_EQ(l.Transfer(Ledger::kBank, id, 1000, "buy", ""), LedgerResult::Ok);
  long long balance = 0;
  ASSERT_EQ(l.RoundStep(id, "blackjack", "", "dealt", 500, 0, "deal", &balance), LedgerResult::Ok);
  EXPECT_EQ(balance, 500);
  // A second request computed from the state before the deal changes nothing.
  EXPECT_EQ(l.RoundStep(id, "blackjack", "", "dealt again", 500, 0, "deal", &balance), LedgerResult::Conflict);
  // Neither does a step the balance cannot pay: the state stays as it was.
  EXPECT_EQ(l.RoundStep(id, "blackjack", "dealt", "doubled", 600, 0, "double", &balance), LedgerResult::Insufficient);
  std::string saved;
  ASSERT_TRUE(l.SavedRound(id, "blackjack", &saved));
  EXPECT_EQ(saved, "dealt");
  // A stake is covered before the step's winnings come in: a natural dealt on a bet the
  // balance cannot pay does not pay for it.
  EXPECT_EQ(l.RoundStep(id, "blackjack", "dealt", "", 1200, 3000, "deal", &balance), LedgerResult::Insufficient);
  ASSERT_EQ(l.RoundStep(id, "blackjack", "dealt", "", 500, 1000, "double and end", &balance), LedgerResult::Ok);
  EXPECT_EQ(balance, 1000);
  ASSERT_TRUE(l.SavedRound(id, "blackjack", &saved));
  EXPECT_EQ(saved, "") << "an empty state forgets the round";
  EXPECT_TRUE(l.Totals().balanced);
  EXPECT_EQ(l.Movements(id, 10).size(), 4u);
}

// Through HTTP, as the client frames its steps.
struct BlackjackServer {
  explicit BlackjackServer(std::vector<int> shoe = {}, ServerOptions o = {}) : t(WithShoe(std::move(o), shoe)) {}
  static ServerOptions WithShoe(ServerOptions o, std::vector<int> shoe) {
    o.testShoe = std::move(shoe);
    return o;
  }
  std::map<std::string, std::string> Black(const std::string& conn, const std::string& rest) {
    return t.Request("black&sConn=" + conn + "&iStage=" + rest);
  }
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

TEST(BlackjackServer, AWholeRoundMovesEachStakeAndThePayoutOnce) {
  BlackjackServer s({5, 10, 6, 7, 3, 10, 10});
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("bob", 10000);
  auto deal = s.Black(conn, "deal&iAmount=10");
  EXPECT_EQ(deal["iOk"], "1");
  EXPECT_EQ(deal["iCp1"], "5");
  EXPECT_EQ(deal["iCd1"], "10");
  EXPECT_EQ(deal["iCp2"], "6");
  EXPECT_EQ(s.Balance("bob"), 9000);
  auto hit = s.Black(conn, "hit&iHand=1");
  EXPECT_EQ(hit["iCp1"], "3");
  EXPECT_EQ(hit.count("iCd1"), 0u);
  auto stay = s.Black(conn, "stay&iHand=1");  // 14 against 17
  EXPECT_EQ(stay["iCd1"], "7");
  EXPECT_EQ(stay["sDbalance"], "0");
  auto next = s.Black(conn, "deal&iAmount=10");  // the shoe goes on: 10, 5 against 10
  EXPECT_EQ(next["iOk"], "1");
  auto dbl = s.Black(conn, "double");
  EXPECT_EQ(dbl["iOk"], "1");
  ASSERT_EQ(dbl.count("sDbalance"), 1u) << "a double always ends the round";
  long long back = std::stoll(dbl["sDbalance"]) * 100;
  EXPECT_EQ(s.Balance("bob"), 10000 - 1000 - 2000 + back);

  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("bob", &a));
  auto moves = s.t.server.ledger().Movements(a.id, 10);
  int stakes = 0, payouts = 0;
  for (const auto& m : moves) {
    if (m.kind != "blackjack") continue;
    (m.from == a.id ? stakes : payouts)++;
  }
  EXPECT_EQ(stakes, 3) << "two deals and a double";
  EXPECT_EQ(payouts, back > 0 ? 1 : 0);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(BlackjackServer, RefusesBetsOutsideTheLimitsOrTheBalanceAndOtherSessions) {
  BlackjackServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("carol", 2000);
  for (const char* bet : {"4", "101", "-10", "1.5", ""}) {
    auto r = s.Black(conn, std::string("deal&iAmount=") + bet);
    EXPECT_EQ(r["iOk"], "0") << bet;
    EXPECT_FALSE(r["sMsg"].empty());
  }
  EXPECT_EQ(s.Black(conn, "deal&iAmount=25")["iOk"], "0") << "more than the balance";
  EXPECT_EQ(s.Black("0123456789abcdef0123456789abcdef", "deal&iAmount=10")["iOk"], "0");
  EXPECT_EQ(s.t.Request("black&sConn=" + conn + "&sUsername=dave&iStage=deal&iAmount=10")["iOk"], "0")
      << "a session names its own user only";
  EXPECT_EQ(s.Black(conn, "hit&iHand=1")["iOk"], "0") << "no round";
  EXPECT_EQ(s.Black(conn, "shuffle")["iOk"], "0");
  EXPECT_EQ(s.Balance("carol"), 2000);
}

TEST(BlackjackServer, AStepSentAgainAfterALostReplyGetsTheSameReply) {
  BlackjackServer s({10, 9, 8, 7, 5, 4, 3, 2});
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("erin", 5000);
  s.Black(conn, "deal&iAmount=10");
  // The stay is answered but its reply never reaches the client, which sends it again.
  std::string query = "black&sConn=" + conn + "&iStage=stay&iHand=1";
  Answer lost = s.t.server.Handle("/casino", Frame(query, s.t.encode()));
  auto first = Pairs(lost.body);
  ASSERT_EQ(first["iOk"], "1");
  long long after = s.Balance("erin");
  auto again = s.t.Request(query);
  EXPECT_EQ(again, first);
  EXPECT_EQ(s.Balance("erin"), after) << "paid once";
}

// A hit or split identical to the step before is a step of its own: the round refuses it when
// it cannot be played (the hand went on, no fourth hand), never answering with the earlier cards.
TEST(BlackjackServer, AHitOrSplitTheRoundNowRefusesIsRefused) {
  const struct {
    const char* what;
    std::vector<int> shoe;
    std::vector<const char*> played;  // answered steps, the last one then sent again
    long long balance;                // cents after the refusal
  } cases[] = {
      // 8, 8 against 10 (hole 7): split to 8, 10 and 8, 3; the hit busts the first hand.
      {"hit of a hand that went on", {8, 10, 8, 7, 10, 3, 9}, {"split&iHand=1", "hit&iHand=1"}, 3000},
      // Eights again and again: a third split would make a fourth hand.
      {"split to a fourth hand", {8, 10, 21, 7, 34, 3, 47, 4}, {"split&iHand=1", "split&iHand=1"}, 2000},
  };
  for (const auto& c : cases) {
    BlackjackServer s(c.shoe);
    ASSERT_TRUE(s.t.started) << s.t.error;
    std::string conn = s.t.Player("ivy", 5000);
    ASSERT_EQ(s.Black(conn, "deal&iAmount=10")["iOk"], "1") << c.what;
    std::map<std::string, std::string> last;
    for (const char* step : c.played) ASSERT_EQ((last = s.Black(conn, step))["iOk"], "1") << c.what << ": " << step;
    auto again = s.Black(conn, c.played.back());
    EXPECT_EQ(again["iOk"], "0") << c.what;
    EXPECT_EQ(again.count("iCp1"), 0u) << c.what;
    EXPECT_EQ(s.Balance("ivy"), c.balance) << c.what;
    EXPECT_TRUE(s.t.server.ledger().Totals().balanced) << c.what;
  }
}

// Shuffled before every round: in the whole rounds of one session's first 300 cards or so, some
// card comes up more often than the six a six-deck shoe holds. A shoe dealt out before it is
// shuffled gives each card at most six times in its 312; a reshuffled one fails to show a
// seventh about once in ten thousand million runs.
TEST(BlackjackServer, TheShoeIsShuffledBeforeEveryRound) {
  BlackjackServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("uma", 10000000);
  std::map<std::string, int> seen;
  int cards = 0;
  auto count = [&](const std::map<std::string, std::string>& r) {
    for (const auto& [name, value] : r)
      if (name.rfind("iCp", 0) == 0 || name.rfind("iCd", 0) == 0) {
        ++seen[value];
        ++cards;
      }
  };
  // A round of deal and stay draws at most 12 cards, so all counted ones are of the first 312.
  for (int round = 0; round < 200 && cards <= 300; ++round) {
    auto deal = s.Black(conn, "deal&iAmount=5");
    ASSERT_EQ(deal["iOk"], "1");
    count(deal);
    if (!deal.count("sDbalance")) {
      auto stay = s.Black(conn, "stay&iHand=1");
      ASSERT_EQ(stay["iOk"], "1");
      count(stay);  // the hole card (iCd1 here) and the dealer's draws
    }
  }
  int most = 0;
  for (const auto& [card, n] : seen) most = std::max(most, n);
  EXPECT_GT(most, 6);
}

// One player's step that waits for the ledger (another process holds it) does not hold up
// another player's step.
TEST(BlackjackServer, PlayersDoNotWaitForEachOther) {
  BlackjackServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string slow = s.t.Player("sid", 5000), quick = s.t.Player("quin", 5000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((s.t.dir.path + "/ledger.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread dealing([&] { s.Black(slow, "deal&iAmount=10"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the deal is waiting now
  httplib::Client c("127.0.0.1", s.t.server.Port());
  c.set_read_timeout(3);
  auto res = c.Get(("/casino?" + Frame("black&sConn=" + quick + "&iStage=hit&iHand=1", s.t.encode())).c_str());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  dealing.join();
  ASSERT_TRUE(res) << "the other player's step waited";
  EXPECT_NE(Pairs(res->body)["sMsg"].find("No round"), std::string::npos) << res->body;
}

// The player's blackjack movements, oldest first: "CENTS NOTE" lines.
std::string RoundMoves(BlackjackServer& s, const std::string& user) {
  Account a;
  if (!s.t.server.ledger().Find(user, &a)) return "?";
  auto moves = s.t.server.ledger().Movements(a.id, 50);
  std::string out;
  for (auto m = moves.rbegin(); m != moves.rend(); ++m)
    if (m->kind == "blackjack") out += std::to_string(m->For(a.id)) + " " + m->note + "\n";
  return out;
}

// A deal whose reply was lost is sent again as it was. While its round is open and untouched it
// gets the same reply and moves no money; after a step, or with another bet, it is a new deal
// that ends the open round as if stood.
TEST(BlackjackServer, ADealSentAgainIsAnsweredAsTheDealItRepeats) {
  struct Case {
    const char* what;
    const char* between;  // a step played before the second deal, or none
    const char* second;   // the second deal
    bool same;
    long long balance;  // cents after the second deal
    const char* moves;
  } cases[] = {
      {"sent again", "", "deal&iAmount=10", true, 4000, "-1000 deal\n"},
      // 5, 6 hit to 19 against 17: stood, 20 back; then 9, 10 against 4.
      {"after a hit", "hit&iHand=1", "deal&iAmount=10", false, 5000,
       "-1000 deal\n-1000 deal; the unfinished round before it stood\n"
       "2000 deal; the unfinished round before it stood\n"},
      // 11 against 17: stood, lost; then 8, 4 against 9.
      {"with another bet", "", "deal&iAmount=20", false, 2000, "-1000 deal\n-2000 deal\n"},
  };
  for (const auto& c : cases) {
    BlackjackServer s({5, 10, 6, 7, 8, 9, 4, 10, 3});
    ASSERT_TRUE(s.t.started) << s.t.error;
    std::string conn = s.t.Player("hal", 5000);
    Answer lost = s.t.server.Handle("/casino", Frame("black&sConn=" + conn + "&iStage=deal&iAmount=10", s.t.encode()));
    auto first = Pairs(lost.body);
    ASSERT_EQ(first["iCp1"], "5") << c.what;
    if (*c.between) ASSERT_EQ(s.Black(conn, c.between)["iOk"], "1") << c.what;
    auto second = s.Black(conn, c.second);
    EXPECT_EQ(second["iOk"], "1") << c.what;
    EXPECT_EQ(second == first, c.same) << c.what;
    EXPECT_EQ(s.Balance("hal"), c.balance) << c.what;
    EXPECT_EQ(RoundMoves(s, "hal"), c.moves) << c.what;
    if (c.same) {
      // The round plays on with the cards first dealt: 11 stands against 17 and loses.
      auto stay = s.Black(conn, "stay&iHand=1");
      EXPECT_EQ(stay["iCd1"], "7");
      EXPECT_EQ(stay["sDbalance"], "0");
      EXPECT_EQ(s.Balance("hal"), 4000);
    }
    EXPECT_TRUE(s.t.server.ledger().Totals().balanced) << c.what;
  }
}

TEST(BlackjackServer, TheSameSessionPlaysOnAfterALostReply) {
  BlackjackServer s({5, 10, 6, 7, 6});
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("fay", 5000);
  s.Black(conn, "deal&iAmount=20");  // 5, 6 against 10 (hole 7)
  Answer lost = s.t.server.Handle("/casino", Frame("black&sConn=" + conn + "&iStage=hit&iHand=1", s.t.encode()));
  ASSERT_EQ(Pairs(lost.body)["iCp1"], "6");
  // The client never saw the hit; the round goes on with it: 17 against 17 is a push.
  auto stay = s.Black(conn, "stay&iHand=1");
  EXPECT_EQ(stay["iCd1"], "7");
  EXPECT_EQ(stay["sDbalance"], "20");
  EXPECT_EQ(s.Balance("fay"), 5000);
}

TEST(BlackjackServer, ARoundLeftByALostConnectionEndsAtTheNextLogIn) {
  TempDir keep;
  ServerOptions o;
  o.db = keep.path + "/ledger.db";
  o.testShoe = {10, 10, 9, 7};
  std::string conn;
  {
    ServerOptions dropping = o;
    Fault f;
    std::string error;
    ASSERT_TRUE(ParseFault("drop@black", f, error)) << error;
    dropping.faults.push_back(f);
    TestServer t(dropping);
    ASSERT_TRUE(t.started) << t.error;
    conn = t.Player("gwen", 5000);
    auto lost = t.Request("black&sConn=" + conn + "&iStage=deal&iAmount=20");
    EXPECT_TRUE(lost.empty()) << "the connection was dropped";
    Account a;
    ASSERT_TRUE(t.server.ledger().Find("gwen", &a));
    EXPECT_EQ(a.balance, 3000) << "the deal was taken";
    std::string saved;
    ASSERT_TRUE(t.server.ledger().SavedRound(a.id, "blackjack", &saved));
    EXPECT_FALSE(saved.empty()) << "the round is kept";
  }
  // The server is started again on the same ledger. The client has lost its table and logs in
  // again: the round stands as it was (19 against 17) and its return is in the balance that the
  // log-in reports, so the chips shown are all the player has.
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  EXPECT_EQ(t.Request("black&sConn=" + conn + "&iStage=stay&iHand=1")["iOk"], "0") << "the old session is gone";
  auto open = t.Request("open&sUsername=gwen&cPwd=secret1&iBtype=-1");
  EXPECT_EQ(open["iOk"], "1");
  EXPECT_EQ(open["iAmount"], "70");
  EXPECT_EQ(open["iCents"], "0");
  EXPECT_NE(open["sMsg"].find("$40.00"), std::string::npos) << open["sMsg"];
  EXPECT_EQ(t.Request("black&sConn=" + open["sConn"] + "&iStage=stay&iHand=1")["iOk"], "0") << "nothing to play on";
  auto again = t.Request("open&sUsername=gwen&cPwd=secret1&iBtype=-1");
  EXPECT_EQ(again["iAmount"], "70") << "paid once";
  EXPECT_EQ(again["sMsg"].find("blackjack"), std::string::npos);
  EXPECT_EQ(t.Request("black&sConn=" + again["sConn"] + "&iStage=deal&iAmount=10")["iOk"], "1");
  EXPECT_TRUE(t.server.ledger().Totals().balanced);
}

TEST(BlackjackServer, TheBooksBalanceAfterManyRandomRounds) {
  BlackjackServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  constexpr int kPlayers = 4, kRounds = 60;
  constexpr long long kBought = 100000;
  std::vector<std::string> conns;
  for (int i = 0; i < kPlayers; ++i) conns.push_back(s.t.Player("rand" + std::to_string(i), kBought));
  std::vector<std::thread> players;
  std::vector<std::string> failures(kPlayers);
  for (int i = 0; i < kPlayers; ++i) {
    players.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", s.t.server.Port());
      auto ask = [&](const std::string& rest) {
        auto res = client.Get(("/casino?" + Frame("black&sConn=" + conns[i] + "&iStage=" + rest, s.t.encode())).c_str());
        return Pairs(res ? res->body : "");
      };
      std::mt19937 rng(1234 + i);
      std::string user = "rand" + std::to_string(i);
      Account a;
      s.t.server.ledger().Find(user, &a);
      long long mine = kBought;  // the client's count: stakes out, returns in
      for (int round = 0; round < kRounds && failures[i].empty(); ++round) {
        long long bet = 5 + static_cast<long long>(rng() % 46);
        auto r = ask("deal&iAmount=" + std::to_string(bet));
        if (r["iOk"] != "1") break;  // out of money
        mine -= bet * 100;
        std::string last;  // the last step the server took, with its hand
        for (int step = 0; !r.count("sDbalance") && step < 20; ++step) {
          std::string saved;
          s.t.server.ledger().SavedRound(a.id, "blackjack", &saved);
          Round now;
          if (!Round::Load(saved, now)) {
            failures[i] = "no saved round";
            break;
          }
          std::string hand = std::to_string(now.server[now.current] + 1);
          const char* stages[] = {"hit", "stay", "double", "split", "insure"};
          std::string stage = stages[rng() % 5];
          // A second insurance is taken for the first one sent again (the client never does it),
          // and so is a split of the hand just split that is no longer a pair.
          if (stage == "insure" && now.insurance > 0) stage = "hit";
          if (stage == "split" && last == "split" + hand) stage = "hit";
          auto next = ask(stage + (stage == "double" || stage == "insure" ? "" : "&iHand=" + hand));
          last = next["iOk"] == "1" ? stage + hand : "stay" + hand;
          if (next["iOk"] == "1") {
            if (stage == "double" || stage == "split") mine -= now.bet;
            if (stage == "insure") mine -= now.bet / 200 * 100;
          } else {
            next = ask("stay&iHand=" + hand);
          }
          if (next["iOk"] != "1") {
            failures[i] = "stay refused: " + next["sMsg"];
            break;
          }
          r = next;
        }
        if (!r.count("sDbalance")) {
          failures[i] = "a round that does not end";
          break;
        }
        const std::string& back = r["sDbalance"];
        size_t dot = back.find('.');
        mine += std::stoll(back.substr(0, dot)) * 100 + (dot == std::string::npos ? 0 : std::stoll(back.substr(dot + 1)));
        Account now;
        s.t.server.ledger().Get(a.id, &now);
        if (now.balance != mine) failures[i] = "the client's balance differs from the server's";
      }
    });
  }
  for (auto& p : players) p.join();
  for (const auto& f : failures) EXPECT_EQ(f, "");
  auto books = s.t.server.ledger().Totals();
  EXPECT_TRUE(books.balanced);
  EXPECT_EQ(books.players + books.house, kPlayers * kBought);
}

}  // namespace
}  // namespace casino::server::test
