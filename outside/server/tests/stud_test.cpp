// Caribbean stud: the house's rules as tables (every card compared, the dealer's qualification,
// the play bet's odds, the side bet's awards, the fold, the kept round and a round left open),
// and whole rounds through HTTP with the client's framing: stakes and returns in the ledger
// once each, the jackpot account that Let It Ride shares, refusals, a resent step, a round
// ended at the log-in after a lost connection and a restart.
#include <gtest/gtest.h>

#include "outside/server/src/Jackpot.h"
#include "outside/server/src/Stud.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

using namespace stud;
using Hand = std::vector<int>;

// Poker numbers: rank 0 (two) to 12 (ace), suit 0 to 3.
constexpr int C(int rank, int suit) { return 13 * suit + rank + 1; }
constexpr int T = 8, J = 9, Q = 10, K = 11, A = 12;

const Hand dAK = {C(A, 1), C(K, 3), C(5, 0), C(3, 1), C(8, 0)};    // qualifies with ace and king
const Hand dOut = {C(0, 0), C(1, 1), C(3, 2), C(5, 3), C(7, 0)};   // does not qualify
const Hand dAces = {C(A, 1), C(A, 2), C(5, 0), C(3, 1), C(8, 2)};
const Hand dKings = {C(K, 2), C(K, 3), C(4, 0), C(7, 1), C(9, 2)};  // kings, jack kicker
const Hand dKKKQQ = {C(K, 0), C(K, 1), C(K, 2), C(Q, 0), C(Q, 1)};
const Hand pKings = {C(K, 0), C(K, 1), C(4, 2), C(7, 3), C(T, 0)};
const Hand pKingsQ = {C(K, 0), C(K, 1), C(4, 2), C(7, 3), C(Q, 0)};
const Hand pAK = {C(A, 0), C(K, 2), C(5, 1), C(3, 2), C(8, 3)};
const Hand pNothing = {C(0, 3), C(2, 2), C(6, 0), C(9, 1), C(Q, 2)};
const Hand p222AA = {C(0, 0), C(0, 1), C(0, 2), C(A, 0), C(A, 1)};
const Hand pFlush = {C(1, 2), C(4, 2), C(6, 2), C(9, 2), C(K, 2)};
const Hand pSF = {C(4, 1), C(5, 1), C(6, 1), C(7, 1), C(8, 1)};
const Hand pRoyal = {C(T, 3), C(J, 3), C(Q, 3), C(K, 3), C(A, 3)};

Hand Concat(std::initializer_list<Hand> parts) {
  Hand all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Draw Stacked(Hand cards) {
  auto at = std::make_shared<size_t>(0);
  return [cards, at] { return cards.at((*at)++); };
}

TEST(StudServerRules, PlaySettlesByEveryCardAndTheSideBetPaysFromTheJackpot) {
  constexpr long long kJackpot = 1234567;  // cents: a share of $12,345
  struct Case {
    Hand player, dealer;
    bool side;
    long long dbalance, pot;  // whole dollars returned for an ante of $10, and the side bet's part
    bool fromJackpot;
  } cases[] = {
      {pKings, dAK, false, 60, 0, false},         // ante and play bet even money
      {pKings, dAces, false, 0, 0, false},
      {pNothing, dOut, false, 40, 0, false},      // dealer out: ante paid, play bet back
      {pAK, dAK, false, 30, 0, false},            // every card equal: push
      {pKingsQ, dKings, false, 60, 0, false},     // the queen beats the jack beside the kings
      {pKings, dKings, false, 0, 0, false},       // ten against jack
      {p222AA, dKKKQQ, true, 100, 100, false},    // a lost full house still wins the side bet
      {pFlush, dAK, true, 140 + 50, 50, false},   // 5 to 1 and the flush's $50
      {pFlush, dOut, true, 40 + 50, 50, false},
      {pSF, dAK, true, 1040 + 1234, 1234, true},  // a tenth of the share
      {pRoyal, dAces, true, 2040 + 12345, 12345, true},
      {pRoyal, dAces, false, 2040, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.player) + " against " + ::testing::PrintToString(c.dealer));
    Round r;
    Outcome deal = Deal(r, 1000, c.side, Stacked(Concat({c.dealer, c.player})));
    ASSERT_TRUE(deal.refusal.empty());
    EXPECT_EQ(deal.stake, 1000 + (c.side ? 100 : 0));
    std::string cards;
    for (int i = 0; i < 5; ++i) cards += "|iCp" + std::to_string(i + 1) + "=" + std::to_string(c.player[size_t(i)]);
    EXPECT_EQ(deal.reply.str(), "iOk=1|iCd1=" + std::to_string(c.dealer[4]) + cards);
    Outcome play = Decide(r, 1, kJackpot);
    ASSERT_TRUE(play.refusal.empty());
    EXPECT_EQ(play.stake, 2000);
    EXPECT_EQ(play.win, 100 * c.dbalance);
    EXPECT_EQ(play.fromPot, c.fromJackpot ? c.pot : 0);
    std::string hidden;
    for (int i = 0; i < 4; ++i) hidden += "|iCd" + std::to_string(i + 1) + "=" + std::to_string(c.dealer[size_t(i)]);
    EXPECT_EQ(play.reply.str(), "iOk=1" + hidden + "|iDbalance=" + std::to_string(c.dbalance) +
                                    "|iPot=" + std::to_string(c.pot));
    EXPECT_TRUE(r.Over());
    EXPECT_FALSE(Decide(r, 1, kJackpot).refusal.empty()) << "the round is over";
  }
}

TEST(StudServerRules, AFoldLosesAnteAndSideBetAndALeftRoundIsPlayedOnlyWithAceKingAndTheMoney) {
  Round r;
  Deal(r, 1000, true, Stacked(Concat({dAK, pFlush})));
  Outcome fold = Decide(r, 2, 0);
  EXPECT_EQ(fold.stake + fold.win, 0);
  EXPECT_EQ(fold.reply.str(), "iOk=1|iCd1=" + std::to_string(dAK[0]) + "|iCd2=" + std::to_string(dAK[1]) +
                                  "|iCd3=" + std::to_string(dAK[2]) + "|iCd4=" + std::to_string(dAK[3]));
  struct Case {
    Hand player;
    bool canPay;
    long long stake, win;
  } left[] = {{pKings, true, 2000, 6000}, {pKings, false, 0, 0}, {pNothing, true, 0, 0}, {pAK, true, 2000, 3000}};
  for (const Case& c : left) {
    Round open;
    Deal(open, 1000, false, Stacked(Concat({dAK, c.player})));
    Outcome o = Abandon(open, c.canPay, 0);
    EXPECT_EQ(o.stake, c.stake);
    EXPECT_EQ(o.win, c.win);
    EXPECT_TRUE(open.Over());
  }
  EXPECT_FALSE(Deal(r, 1050, false, Stacked(Concat({dAK, pKings}))).refusal.empty()) << "whole dollars";
}

TEST(StudServerRules, TheKeptRoundReadsBackAndBadTextsAreRefused) {
  Round r;
  Deal(r, 2500, true, Stacked(Concat({dAK, pKings})));
  r.lastKey = "token 0 2500 1";
  r.lastReply = "iOk=1|iCd1=9";
  Round back;
  ASSERT_TRUE(Round::Load(r.Save(), back)) << r.Save();
  EXPECT_EQ(back.Save(), r.Save());
  for (const char* bad : {"", "v2 1 2 3 4 5 6 7 8 9 10 500 0 1 0:", "v1 1 2 3 4 5 6 7 8 9 53 500 0 1 0:",
                          "v1 1 2 3 4 5 6 7 8 9 10 550 0 1 0:", "v1 1 2 3 4 5 6 7 8 9 10 500 2 1 0:",
                          "v1 1 2 3 4 5 6 7 8 9 10 500 0 2 0:", "v1 1 2 3 4 5 6 7 8 9 10 500 0 1 9:ab"}) {
    Round out;
    EXPECT_FALSE(Round::Load(bad, out)) << bad;
  }
}

// Through HTTP, as the client frames its steps.
struct StudServer {
  explicit StudServer(Hand deck, ServerOptions o = {}) : t(WithDeck(std::move(o), std::move(deck))) {}
  static ServerOptions WithDeck(ServerOptions o, Hand deck) {
    o.testDeck = std::move(deck);
    return o;
  }
  std::map<std::string, std::string> Stud(const std::string& conn, const std::string& rest) {
    return t.Request("stud&sConn=" + conn + "&iStage=" + rest);
  }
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

TEST(StudServer, RoundsMoveEachStakeOnceAndTheJackpotIsLetItRidesToo) {
  StudServer s(Concat({dAK, pSF, dAK, pFlush, dOut, pNothing}));
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("stu", 50000);
  // A straight flush with the side bet: a tenth of the jackpot's whole dollars, from its account.
  auto deal = s.Stud(conn, "0&iJp=1&iAmount=10.00");
  ASSERT_EQ(deal["iOk"], "1") << deal["sMsg"];
  EXPECT_EQ(deal["iCd1"], std::to_string(dAK[4]));
  EXPECT_EQ(deal["iCp5"], std::to_string(pSF[4]));
  EXPECT_EQ(s.Balance("stu"), 50000 - 1100);
  EXPECT_EQ(s.Balance(Ledger::kJackpot), jackpot::kSeed + jackpot::kShare);
  auto play = s.Stud(conn, "1");
  EXPECT_EQ(play["iDbalance"], std::to_string(1040 + 1000));
  EXPECT_EQ(play["iPot"], "1000");
  EXPECT_EQ(play["iCd4"], std::to_string(dAK[3]));
  EXPECT_EQ(s.Balance("stu"), 50000 - 1100 - 2000 + 204000);
  EXPECT_EQ(s.Balance(Ledger::kJackpot), jackpot::kSeed) << "paid $1,000, then topped up by the house";
  EXPECT_EQ(play["iJp"], std::to_string(jackpot::kSeed));
  // A fold loses ante and side bet; the side bet still feeds the jackpot.
  EXPECT_EQ(s.Stud(conn, "0&iJp=1&iAmount=5.00")["iOk"], "1");
  auto fold = s.Stud(conn, "2");
  EXPECT_EQ(fold.count("iDbalance"), 0u);
  EXPECT_EQ(fold["iJp"], std::to_string(jackpot::kSeed + jackpot::kShare));
  long long before = s.Balance("stu");
  EXPECT_EQ(s.Stud(conn, "0&iJp=0&iAmount=5.00")["iOk"], "1");
  EXPECT_EQ(s.Stud(conn, "1")["iDbalance"], "20") << "the dealer does not qualify";
  EXPECT_EQ(s.Balance("stu"), before - 1500 + 2000);
  // Both poker tables show the one account.
  const std::string shown = std::to_string(s.Balance(Ledger::kJackpot));
  EXPECT_EQ(s.t.Request("open&sUsername=stu&cPwd=secret1&iCtype=-1")["iJackpot"], shown);
  EXPECT_EQ(s.t.Request("open&sUsername=stu&cPwd=secret1&iLtype=-1")["iJackpot"], shown);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(StudServer, RefusesStakesOutsideTheLimitsOrTheBalanceStepsOutOfTurnAndUnknownSessions) {
  StudServer s(Concat({dAK, pKings}));
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("sue", 3000);
  for (const char* bad : {"0&iJp=0&iAmount=4.00", "0&iJp=0&iAmount=101.00", "0&iJp=0&iAmount=5.50",
                          "0&iJp=2&iAmount=5.00", "0&iAmount=5.00", "0&iJp=0", "3", "1", "2",
                          "0&iJp=1&iAmount=10.00" /* 3 x 10 + 1 is more than $30 */}) {
    auto r = s.Stud(conn, bad);
    EXPECT_EQ(r["iOk"], "0") << bad;
    EXPECT_FALSE(r["sMsg"].empty()) << bad;
  }
  EXPECT_EQ(s.Balance("sue"), 3000) << "nothing was taken";
  EXPECT_EQ(s.Stud("nosuchsession", "0&iJp=0&iAmount=5.00")["iOk"], "0");
  EXPECT_EQ(s.Stud(conn, "0&iJp=0&iAmount=10.00")["iOk"], "1");
  EXPECT_EQ(s.Stud(conn, "1")["iDbalance"], "60");
  EXPECT_EQ(s.Stud(conn, "2")["iOk"], "0") << "the round is over";
}

TEST(StudServer, AStepSentAgainAfterALostReplyGetsTheSameReplyAndALeftRoundEndsAtTheLogIn) {
  TempDir keep;
  ServerOptions o;
  o.db = keep.path + "/ledger.db";
  o.testDeck = Concat({dAK, pKings});
  {
    ServerOptions dropping = o;
    Fault f;
    std::string error;
    ASSERT_TRUE(ParseFault("drop@stud#2", f, error)) << error;
    dropping.faults.push_back(f);
    StudServer s(o.testDeck, dropping);
    ASSERT_TRUE(s.t.started) << s.t.error;
    std::string conn = s.t.Player("tom", 10000);
    EXPECT_EQ(s.Stud(conn, "0&iJp=0&iAmount=10.00")["iOk"], "1");
    EXPECT_TRUE(s.Stud(conn, "1").empty()) << "the connection was dropped";
    auto resent = s.Stud(conn, "1");
    EXPECT_EQ(resent["iDbalance"], "60");
    EXPECT_EQ(s.Balance("tom"), 10000 - 1000 - 2000 + 6000) << "played once";
    // The next round's deal sent twice: taken once, and left open.
    std::string first, again;
    s.t.Request("stud&sConn=" + conn + "&iStage=0&iJp=0&iAmount=10.00", &first);
    s.t.Request("stud&sConn=" + conn + "&iStage=0&iJp=0&iAmount=10.00", &again);
    EXPECT_EQ(first, again);
    EXPECT_EQ(s.Balance("tom"), 12000);
  }
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  auto open = t.Request("open&sUsername=tom&cPwd=secret1&iCtype=-1");
  EXPECT_EQ(open["iOk"], "1");
  EXPECT_NE(open["sMsg"].find("Caribbean stud hand was played: $60.00"), std::string::npos) << open["sMsg"];
  EXPECT_EQ(open["iAmount"], "160");
  EXPECT_EQ(open["iJackpot"], std::to_string(jackpot::kSeed));
  EXPECT_EQ(t.Request("open&sUsername=tom&cPwd=secret1&iCtype=-1")["sMsg"].find("stud"), std::string::npos)
      << "ended once";
  EXPECT_TRUE(t.server.ledger().Totals().balanced);
}

}  // namespace
}  // namespace casino::server::test
