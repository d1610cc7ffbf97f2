// Let It Ride: the house's rules as tables (bets taken back at each decision, the side bet and
// the jackpot, the kept round and its restore block), and whole rounds through HTTP with the
// client's framing: stakes and returns in the ledger once each, refusals, a resent step, a
// round kept across a lost connection and a restarted server, and the jackpot's account.
#include <gtest/gtest.h>

#include "games/poker/RideRules.h"
#include "outside/server/src/Ride.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

using namespace ride;

// Poker numbers: rank 0 (two) to 12 (ace), suit 0 to 3.
constexpr int C(int rank, int suit) { return 13 * suit + rank + 1; }
// Ranks from ten to ace, to be passed to C. The card numbers run from 1 to 52: C(T, 0) is 9, and
// C(A, 3) is 13 * 3 + 12 + 1 = 52.
constexpr int T = 8, J = 9, Q = 10, K = 11, A = 12;

// Deals the given cards in order. The position is shared, so copies of the returned function go on
// with the same stack instead of starting again. Drawing past the end throws, because at() checks
// the index.
Draw Stacked(std::vector<int> cards) {
  auto at = std::make_shared<size_t>(0);
  return [cards, at] { return cards.at((*at)++); };
}

// The hands are listed in dealing order: the first three cards are shown at the deal, the fourth
// is the reply to decision 1 and the fifth the reply to decision 2.
const std::vector<int> kTensPair = {C(T, 0), C(T, 1), C(3, 2), C(5, 3), C(K, 0)};     // pays 1 to 1
const std::vector<int> kNothing = {C(2, 0), C(4, 1), C(6, 2), C(8, 3), C(J, 0)};      // loses
const std::vector<int> kFlush = {C(1, 2), C(4, 2), C(6, 2), C(9, 2), C(K, 2)};        // 8 to 1, side $50
const std::vector<int> kRoyal = {C(T, 3), C(J, 3), C(Q, 3), C(K, 3), C(A, 3)};        // 1000 to 1, the jackpot

TEST(RideRules, EachDecisionRidesOrTakesItsBetBack) {
  // The second decision's win and "iDbalance" differ by a bet 2 that was taken back. With the
  // flush and everything taken back, 1000 + 9000 + 5000 cents are paid, but the reply says 140,
  // leaving out the $10 handed back. The jackpot pays whole dollars only, so 1234567 cents give
  // 1234500.
  struct Case {
    std::vector<int> cards;
    bool side, back1, back2;
    long long win1, win2;  // cents paid back at each decision
    long long dbalance;    // whole dollars returned at the end
  } cases[] = {
      {kTensPair, false, false, false, 0, 6000, 60},  // three $10 bets ride: 2 x 30
      {kTensPair, false, true, false, 1000, 4000, 40},
      {kTensPair, false, false, true, 0, 1000 + 4000, 40},
      {kTensPair, false, true, true, 1000, 1000 + 2000, 20},  // bet 3 always stays
      {kNothing, true, false, false, 0, 0, 0},                // bets and side bet lost
      {kNothing, false, true, true, 1000, 1000, 0},
      {kFlush, true, false, false, 0, 27000 + 5000, 320},     // 9 x 30 and the $50 bonus
      {kFlush, true, true, true, 1000, 1000 + 9000 + 5000, 140},
      {kRoyal, true, true, true, 1000, 1000 + 1001000 + 1234500, 22355},  // the jackpot's whole dollars
  };
  for (const Case& c : cases) {
    Round r;
    Outcome deal = Deal(r, 1000, c.side, Stacked(c.cards));
    ASSERT_TRUE(deal.refusal.empty());
    // The stake is three equal bets, plus $1 when the side bet is made.
    EXPECT_EQ(deal.stake, 3000 + (c.side ? 100 : 0));
    EXPECT_EQ(deal.reply.str(), "iOk=1|iC1=" + std::to_string(c.cards[0]) + "|iC2=" + std::to_string(c.cards[1]) +
                                    "|iC3=" + std::to_string(c.cards[2]));
    // The amount passed to Decide is what stays on the table, not what comes back: 3000 lets all
    // three bets ride, and 2000 takes bet 1 back.
    Outcome d1 = Decide(r, 1, c.back1 ? 2000 : 3000, 1234567);
    ASSERT_TRUE(d1.refusal.empty()) << d1.refusal;
    EXPECT_EQ(d1.win, c.win1);
    EXPECT_EQ(d1.reply.str(), "iOk=1|iC4=" + std::to_string(c.cards[3]));
    // What is left depends on the first decision, 3000 or 2000, so the second amount is worked out
    // from it.
    long long left = r.OnTable();
    Outcome d2 = Decide(r, 2, c.back2 ? left - 1000 : left, 1234567);
    ASSERT_TRUE(d2.refusal.empty()) << d2.refusal;
    EXPECT_EQ(d2.win, c.win2) << ::testing::PrintToString(c.cards);
    EXPECT_EQ(d2.reply.str(), "iOk=1|iC5=" + std::to_string(c.cards[4]) + "|iDbalance=" + std::to_string(c.dbalance));
    EXPECT_TRUE(r.Over());
  }
}

TEST(RideRules, SideBetAwardsKeepTheHouseAnEdge) {
  // The awards are in whole dollars by hand rank. The last is the royal's, which is the jackpot
  // itself: 1234567 cents become 12345.
  const long long want[10] = {0, 0, 0, 0, 20, 50, 75, 200, 2000, 12345};
  for (int hand = 0; hand < 10; ++hand) EXPECT_EQ(SideBetAward(hand, 1234567), want[hand]) << hand;
  // Over every hand a side bet returns its awards below the royal and the jackpot's share.
  long long awards = 0, count = 0;
  casino::poker::ForEveryHand([&](const int* c) {
    int hand = casino::ride::EvaluatePokerHand(c);
    // The royals are left out because their award is the jackpot, whose cost is added below from
    // the seed and the share of each side bet.
    if (hand < 9) awards += SideBetAward(hand, 0);
    ++count;
  });
  // By rank this is 9,180 straights at 20, 5,112 flushes at 50, 3,744 full houses at 75, 624 fours
  // at 200 and 32 straight flushes at 2000. It comes out so only when A-2-3-4-5 does not count as
  // a straight.
  EXPECT_EQ(awards, 908800);  // the free schedule's 948,800 without the four royals
  // The royal's long-run share: the seed and every contribution.
  double rtp = (double(awards) + 4.0 * double(kJackpotSeed) / 100.0) / double(count) + double(kJackpotShare) / 100.0;
  // The side bet costs $1, so dollars paid per hand are already the share returned. The fixed
  // awards make up about 0.35 of it, 908,800 over 2,598,960 hands.
  EXPECT_LT(rtp, 0.6);
}

TEST(RideRules, StepsOutOfTurnOrAmountsNotOnTheTableAreRefused) {
  // One round goes through the whole test, so a refused step must leave it unchanged, or the
  // accepted step that follows would fail. The amounts are in cents: from 3000 on the table, 1000
  // would take back two bets and 3500 would add money.
  Round r;
  EXPECT_FALSE(Deal(r, 1050, false, Stacked(kNothing)).refusal.empty()) << "bets are whole dollars";
  ASSERT_TRUE(Deal(r, 1000, false, Stacked(kNothing)).refusal.empty());
  EXPECT_FALSE(Decide(r, 2, 3000, 0).refusal.empty()) << "the first decision comes first";
  EXPECT_FALSE(Decide(r, 1, 1000, 0).refusal.empty()) << "only bet 1 may come back now";
  EXPECT_FALSE(Decide(r, 1, 3500, 0).refusal.empty());
  ASSERT_TRUE(Decide(r, 1, 2000, 0).refusal.empty());
  EXPECT_FALSE(Decide(r, 1, 2000, 0).refusal.empty()) << "made already";
  EXPECT_FALSE(Decide(r, 2, 3000, 0).refusal.empty()) << "bet 1 is gone";
  ASSERT_TRUE(Decide(r, 2, 2000, 0).refusal.empty());
  EXPECT_FALSE(Decide(r, 2, 2000, 0).refusal.empty()) << "the round is over";
}

TEST(RideRules, TheKeptRoundReadsBackAndGivesTheRestoreBlockOfItsStage) {
  Round r;
  Deal(r, 500, true, Stacked(kFlush));
  // "iStage" counts the decisions made, and a bet taken back shows as 0. The fourth card is in the
  // block even before the first decision, while the fifth is not sent. A finished round gives an
  // empty block.
  struct Case {
    const char* block;
  } stages[] = {
      {"iRestore=1|iStage=0|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=1|iAmount1=5|iAmount2=5|iAmount3=5"},
      {"iRestore=1|iStage=1|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=1|iAmount1=0|iAmount2=5|iAmount3=5"},
      {""},
  };
  for (int stage = 0; stage < 3; ++stage) {
    Round back;
    ASSERT_TRUE(Round::Load(r.Save(), back)) << r.Save();
    EXPECT_EQ(back.Save(), r.Save());
    EXPECT_EQ(RestoreBlock(back).str(), stages[stage].block) << stage;
    // The same 1000 means two things: at stage 0 it takes back one of the three $5 bets, and at
    // stage 1 it lets the two remaining ones ride.
    if (stage < 2) Decide(r, stage + 1, stage == 0 ? 1000 : 1000, 0);
  }
  // Apart from the empty string, each text differs in one field from "v1 1 2 3 4 5 500 111 0 1
  // 0:", such as a card 53 when the numbers end at 52, or a bet of 0.
  for (const char* bad : {"", "v2 1 2 3 4 5 500 111 0 1 0:", "v1 1 2 3 4 53 500 111 0 1 0:",
                          "v1 1 2 3 4 5 0 111 0 1 0:", "v1 1 2 3 4 5 500 121 0 1 0:", "v1 1 2 3 4 5 500 111 0 4 0:",
                          "v1 1 2 3 4 5 500 111 0 1 9:ab"}) {
    Round out;
    EXPECT_FALSE(Round::Load(bad, out)) << bad;
  }
}

TEST(RideRules, ALeftRoundEndsWithItsOpenBetsTakenBack) {
  Round r;
  Deal(r, 1000, true, Stacked(kFlush));
  Outcome o = Abandon(r, 0);
  EXPECT_EQ(o.win, 2000 + 9000 + 5000) << "bets 1 and 2 back, bet 3 at 8 to 1, the side bet's $50";
  EXPECT_TRUE(r.Over());
  // Abandoning a round that is already over pays nothing, so a repeated call cannot pay it twice.
  EXPECT_EQ(Abandon(r, 0).win, 0);
}

// Through HTTP, as the client frames its steps.
struct RideServer {
  explicit RideServer(std::vector<int> deck, ServerOptions o = {}) : t(WithDeck(std::move(o), std::move(deck))) {}
  // The options must be complete before the member t is constructed, because the server starts in
  // its constructor. That is why this is a static function used in the initializer list.
  static ServerOptions WithDeck(ServerOptions o, std::vector<int> deck) {
    o.testDeck = std::move(deck);
    return o;
  }
  // The rest begins with the value of "iStage" and may carry further parameters after it, as in
  // "0&iJp=1&iAmount=30.00".
  std::map<std::string, std::string> Ride(const std::string& conn, const std::string& rest) {
    return t.Request("ride&sConn=" + conn + "&iStage=" + rest);
  }
  // The house's own accounts, such as the jackpot, are looked up by id and players by name. Both
  // give -1 for an account that is not found.
  long long Balance(long long id) {
    Account a;
    return t.server.ledger().Get(id, &a) ? a.balance : -1;
  }
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

// Joins hands into one deck. A round uses five cards, so each hand becomes one round.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(RideServer, RoundsMoveEachStakeAndReturnOnceAndFeedTheJackpot) {
  RideServer s(Concat({kFlush, kNothing}));
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("rita", 10000);
  // "iAmount" is the total of the three bets in dollars, without the side bet: 30.00 is three bets
  // of $10, and $31 leaves the balance.
  auto deal = s.Ride(conn, "0&iJp=1&iAmount=30.00");
  EXPECT_EQ(deal["iOk"], "1") << deal["sMsg"];
  EXPECT_EQ(deal["iC1"], std::to_string(kFlush[0]));
  EXPECT_EQ(s.Balance("rita"), 10000 - 3100);
  EXPECT_EQ(s.Balance(Ledger::kJackpot), kJackpotSeed + kJackpotShare) << "seeded, and the side bet's share";
  EXPECT_EQ(s.Ride(conn, "1&iAmount=20.00")["iC4"], std::to_string(kFlush[3]));
  EXPECT_EQ(s.Balance("rita"), 10000 - 3100 + 1000) << "bet 1 came back at once";
  auto last = s.Ride(conn, "2&iAmount=20.00");
  EXPECT_EQ(last["iC5"], std::to_string(kFlush[4]));
  EXPECT_EQ(last["iDbalance"], "230");  // 9 x 20 and $50
  EXPECT_EQ(s.Balance("rita"), 10000 - 3100 + 1000 + 23000);
  // The next round: nothing, side bet lost, both bets taken back.
  EXPECT_EQ(s.Ride(conn, "0&iJp=0&iAmount=15.00")["iOk"], "1");
  EXPECT_EQ(s.Ride(conn, "1&iAmount=10.00")["iOk"], "1");
  EXPECT_EQ(s.Ride(conn, "2&iAmount=5.00")["iDbalance"], "0");
  // The second round stakes 1500 and gets bets 1 and 2 back, 500 each, so only bet 3 is lost.
  EXPECT_EQ(s.Balance("rita"), 10000 - 3100 + 1000 + 23000 - 500);
  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("rita", &a));
  // Two stakes for two rounds also show that the side bet moves together with the three bets and
  // not as a movement of its own.
  int stakes = 0, returns = 0;
  for (const auto& m : s.t.server.ledger().Movements(a.id, 20))
    if (m.kind == "ride") (m.from == a.id ? stakes : returns)++;
  EXPECT_EQ(stakes, 2);
  EXPECT_EQ(returns, 4) << "each bet taken back, and the one return that was not 0";
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(RideServer, RefusesStakesOutsideTheLimitsOrTheBalanceAndUnknownSessions) {
  RideServer s(kNothing);
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("sam", 2000);
  // 12.00 makes bets of $4 and 303.00 bets of $101, while 16.00 does not divide by three. Stage 1
  // comes before any deal, and the last case needs $31 from a balance of $20.
  for (const char* bad : {"0&iJp=0&iAmount=12.00", "0&iJp=0&iAmount=16.00", "0&iJp=0&iAmount=303.00",
                          "0&iJp=2&iAmount=15.00", "0&iJp=0&iAmount=15.5", "0&iAmount=15.00", "3&iAmount=15.00",
                          "1&iAmount=15.00", "0&iJp=1&iAmount=30.00"}) {
    auto r = s.Ride(conn, bad);
    EXPECT_EQ(r["iOk"], "0") << bad;
    EXPECT_FALSE(r["sMsg"].empty()) << bad;
  }
  EXPECT_EQ(s.Balance("sam"), 2000) << "nothing was taken";
  EXPECT_EQ(s.Ride("nosuchsession", "0&iJp=0&iAmount=15.00")["iOk"], "0");
  EXPECT_EQ(s.Ride(conn, "0&iJp=1&iAmount=15.00")["iOk"], "1");
  EXPECT_EQ(s.Ride(conn, "1&iAmount=5.00")["iOk"], "0") << "two bets cannot come back at once";
}

TEST(RideServer, AStepSentAgainAfterALostReplyGetsTheSameReply) {
  RideServer s(Concat({kTensPair, kNothing}));
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("tia", 10000);
  for (const char* step : {"0&iJp=0&iAmount=15.00", "1&iAmount=15.00", "2&iAmount=10.00"}) {
    std::string first, again;
    s.t.Request("ride&sConn=" + conn + "&iStage=" + step, &first);
    // The balance is read between the two sendings, so that a repeat that moved money again would
    // show.
    long long balance = s.Balance("tia");
    s.t.Request("ride&sConn=" + conn + "&iStage=" + step, &again);
    EXPECT_EQ(first, again) << step;
    EXPECT_EQ(s.Balance("tia"), balance) << step << ": no money moved twice";
  }
  // The stake is 1500. The last step takes back bet 2 for 500, and the other two bets pay 1 to 1,
  // which returns 2000.
  EXPECT_EQ(s.Balance("tia"), 10000 - 1500 + 500 + 2000);
}

TEST(RideServer, ARoundLostWithItsConnectionIsKeptAcrossARestart) {
  TempDir keep;
  ServerOptions o;
  o.db = keep.path + "/ledger.db";
  o.testDeck = kFlush;
  std::string conn;
  {
    ServerOptions dropping = o;
    Fault f;
    std::string error;
    // The fault drops the connection at the second "ride" request. The step is still carried out
    // and kept, as the balance after the restart shows.
    ASSERT_TRUE(ParseFault("drop@ride#2", f, error)) << error;
    dropping.faults.push_back(f);
    TestServer t(dropping);
    ASSERT_TRUE(t.started) << t.error;
    conn = t.Player("uma", 5000);
    EXPECT_EQ(t.Request("ride&sConn=" + conn + "&iStage=0&iJp=1&iAmount=15.00")["iOk"], "1");
    EXPECT_TRUE(t.Request("ride&sConn=" + conn + "&iStage=1&iAmount=10.00").empty()) << "the connection was dropped";
  }
  // The first server is gone by now, since its scope has closed, and this one opens the same
  // ledger file.
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  auto open = t.Request("open&sUsername=uma&cPwd=secret1&iLtype=-1");
  EXPECT_EQ(open["iOk"], "1");
  EXPECT_EQ(open["iAmount"], "39") << "the stakes on the table are not in the balance, bet 1 came back";
  EXPECT_EQ(open["iJackpot"], std::to_string(kJackpotSeed + kJackpotShare));
  // The restore block of the round awaiting its second decision, as the control reads it.
  const char* block[][2] = {{"iRestore", "1"}, {"iStage", "1"},  {"iC1", "28"},     {"iC2", "31"},
                            {"iC3", "33"},     {"iC4", "36"},    {"iJpset", "1"},   {"iAmount1", "0"},
                            {"iAmount2", "5"}, {"iAmount3", "5"}};
  for (const auto& [name, value] : block) EXPECT_EQ(open[name], value) << name;
  auto other = t.Request("open&sUsername=uma&cPwd=secret1&iBtype=-1");
  EXPECT_EQ(other.count("iRestore"), 0u) << "another game's control is not handed the round";
  EXPECT_EQ(other.count("iJackpot"), 0u);
  EXPECT_EQ(other["iAmount"], "39") << "and the round stays kept";
  // The round is finished under the session of another game's log-in, so it belongs to the account
  // and not to the session that began it. Bet 3 and bet 2 at $5 each return 9 x 10, and the side
  // bet adds $50.
  auto last = t.Request("ride&sConn=" + other["sConn"] + "&iStage=2&iAmount=10.00");
  EXPECT_EQ(last["iDbalance"], "140");
  auto after = t.Request("open&sUsername=uma&cPwd=secret1&iLtype=-1");
  EXPECT_EQ(after["iAmount"], "179");
  EXPECT_EQ(after.count("iRestore"), 0u) << "nothing left to restore";
  EXPECT_TRUE(t.server.ledger().Totals().balanced);
}

}  // namespace
}  // namespace casino::server::test
