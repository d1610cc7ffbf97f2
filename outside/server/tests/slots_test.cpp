// The slot machines: the pull's type, each machine's pays by its table, the house's weights
// returning under 100 % at every bet, and pulls through HTTP with stacked reels settled in one
// transaction each, with the refusals of bad types, bets, balances and sessions.
#include <gtest/gtest.h>

#include <string>

#include "outside/server/src/Slots.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

using slots::Reels;

TEST(SlotsServer, TheTypeNamesTheMachineAndTheCoin) {
  // The type is four times the machine plus a coin index: 0 is 25 cents, 2 is $1 and 3 is $5,
  // while 1 is refused. So 11 is machine 2 with a $5 coin, and 5 is nothing.
  struct Case {
    long long type;
    int machine, value;  // value 0: refused
  } cases[] = {{0, 0, 25},  {1, 0, 0},  {2, 0, 100}, {3, 0, 500}, {4, 1, 25},  {5, 0, 0},  {6, 1, 100},
               {9, 0, 0},   {10, 2, 100}, {11, 2, 500}, {12, 0, 0}, {-1, 0, 0}, {8, 2, 25}};
  for (const Case& c : cases) {
    auto t = slots::DecodeType(c.type);
    ASSERT_EQ(t.has_value(), c.value != 0) << c.type;
    // A refused type gives an empty optional, which must not be dereferenced below.
    if (!t) continue;
    EXPECT_EQ(t->machine, c.machine) << c.type;
    EXPECT_EQ(t->coinValue, c.value) << c.type;
  }
}

TEST(SlotsServer, EachMachinePaysEveryWinningLineByItsTable) {
  // The cases are the machine, the symbols on its three reels, the coins bet and the coins paid.
  // Most pays grow evenly with the bet, but the top line of machines 1 and 2 does not: 500, 1000
  // and then 2500 coins on machine 1. The lines that pay 0 are near misses, which catch a rule
  // that matches too much.
  struct Case {
    int machine;
    Reels reels;
    int bet;
    long long coins;
  } cases[] = {
      {0, {0, 0, 0}, 1, 800},   {0, {1, 1, 1}, 2, 400},   {0, {2, 2, 2}, 1, 80},    {0, {3, 3, 3}, 3, 120},
      {0, {4, 4, 4}, 1, 20},    {0, {5, 5, 5}, 1, 20},    {0, {2, 3, 4}, 1, 10},    {0, {4, 4, 2}, 2, 20},
      {0, {5, 6, 5}, 1, 5},     {0, {6, 6, 5}, 3, 6},     {0, {0, 0, 1}, 1, 0},     {0, {6, 6, 6}, 1, 0},
      {1, {0, 0, 0}, 1, 500},   {1, {0, 0, 0}, 2, 1000},  {1, {0, 0, 0}, 3, 2500},  {1, {1, 1, 1}, 1, 100},
      {1, {2, 2, 2}, 2, 100},   {1, {3, 3, 3}, 1, 20},    {1, {4, 4, 4}, 1, 10},    {1, {0, 4, 3}, 3, 15},
      {1, {5, 5, 5}, 1, 6},     {1, {5, 2, 5}, 2, 8},     {1, {1, 5, 0}, 1, 2},     {1, {4, 4, 0}, 1, 0},
      {1, {5, 5, 4}, 1, 0},     {1, {5, 6, 0}, 1, 0},     {1, {6, 6, 6}, 3, 0},
      {2, {0, 0, 0}, 1, 2000},  {2, {0, 0, 0}, 2, 5000},  {2, {0, 0, 0}, 3, 15000}, {2, {1, 1, 1}, 1, 50},
      {2, {2, 2, 2}, 1, 40},    {2, {3, 3, 3}, 2, 60},    {2, {0, 4, 0}, 1, 25},    {2, {0, 0, 1}, 3, 75},
      {2, {4, 4, 4}, 1, 20},    {2, {5, 5, 5}, 1, 10},    {2, {4, 5, 5}, 1, 5},     {2, {5, 1, 2}, 1, 2},
      {2, {0, 5, 0}, 1, 0},     {2, {0, 0, 6}, 1, 0},     {2, {0, 0, 5}, 1, 0},     {2, {6, 5, 6}, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(slots::CoinsWon(c.machine, c.reels, c.bet), c.coins)
        << c.machine << ": " << c.reels[0] << c.reels[1] << c.reels[2] << " x" << c.bet;
}

// The exact return of a machine at a bet: every three symbols by the house's weights.
double Return(int machine, int bet) {
  // Walks all 343 combinations of symbols, each weighted by the product of its three reel weights,
  // so the result is exact and needs no random draws.
  double won = 0;
  const int* w = slots::HouseWeights[machine];
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b)
      for (int c = 0; c < 7; ++c)
        won += double(w[a]) * w[b] * w[c] * double(slots::CoinsWon(machine, Reels{a, b, c}, bet));
  // The weights of a reel add up to 64, which the next test checks against kReelWeight. A change
  // of that constant has to be made here too.
  return won / (64.0 * 64.0 * 64.0) / bet;
}

TEST(SlotsServer, TheHouseWeightsReturnUnderTheWholeBetOnEveryMachine) {
  // Rows are machines and columns are bets of 1 to 3 coins. Machine 0 returns the same at every
  // bet because its pays grow evenly, while the other two return more at three coins through their
  // top line.
  const double want[3][3] = {{0.95403, 0.95403, 0.95403}, {0.93617, 0.93617, 0.93744}, {0.91805, 0.91995, 0.92949}};
  for (int m = 0; m < 3; ++m) {
    int sum = 0;
    for (int s = 0; s < 7; ++s) sum += slots::HouseWeights[m][s];
    EXPECT_EQ(sum, slots::kReelWeight) << m;
    for (int bet = 1; bet <= 3; ++bet) {
      EXPECT_NEAR(Return(m, bet), want[m][bet - 1], 0.00001) << m << " x" << bet;
      // This limit is separate from the exact figures, so it still holds the house's edge when new
      // weights bring new expected values.
      EXPECT_LT(Return(m, bet), 0.96) << m << " x" << bet;
    }
  }
  // Every symbol can show, and drawn reels are symbols 0 to 6.
  for (int m = 0; m < 3; ++m) {
    for (int s = 0; s < 7; ++s) EXPECT_GT(slots::HouseWeights[m][s], 0);
    // The draws are random, so only the range of the symbols is checked and not how often each one
    // shows.
    for (int i = 0; i < 200; ++i)
      for (int s : slots::DrawReels(m)) ASSERT_TRUE(s >= 0 && s <= 6);
  }
}

struct SlotsHttp {
  explicit SlotsHttp(std::vector<int> reels) : t(With(std::move(reels))) {}
  // Builds the options before the member t is constructed, because the server starts in its
  // constructor.
  static ServerOptions With(std::vector<int> reels) {
    ServerOptions o;
    o.testReels = std::move(reels);
    return o;
  }
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

TEST(SlotsServer, PullsTakeTheBetAndPayTheCoinsInOneTransactionEach) {
  // A loss, three sevens on machine 0, two cherries; machine 2's jackpot at two $5 coins.
  SlotsHttp s({6, 6, 6, 1, 1, 1, 5, 0, 5, 0, 0, 0});
  ASSERT_TRUE(s.t.started) << s.t.error;
  const std::string conn = s.t.Player("sam", 100000);
  // Wins are reported in coins, not in money, so the coin's value is needed to follow the balance.
  // The third pull bets three $5 coins and wins 15 coins, so 7500 cents come in for 1500 staked.
  struct Pull {
    const char* amount;
    int type;
    const char* reels;
    long long coins, valueCents, betCents;
  } pulls[] = {
      {"0.75", 0, "666", 0, 25, 75},
      {"2.00", 2, "111", 400, 100, 200},
      {"15.00", 3, "505", 15, 500, 1500},
      {"10.00", 11, "000", 5000, 500, 1000},
  };
  long long expected = 100000;
  for (const Pull& p : pulls) {
    auto r = s.t.Request("pull&sConn=" + conn + "&iAmount=" + p.amount + "&iType=" + std::to_string(p.type));
    ASSERT_EQ(r["iOk"], "1") << r["sMsg"];
    // The three values are joined as text, so a missing reel gives a shorter string and fails.
    EXPECT_EQ(r["iReel1"] + r["iReel2"] + r["iReel3"], p.reels);
    EXPECT_EQ(r["iDbalance"], std::to_string(p.coins)) << p.reels;
    expected += p.coins * p.valueCents - p.betCents;
    EXPECT_EQ(s.Balance("sam"), expected) << p.reels;
  }
  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("sam", &a));
  int stakes = 0, paid = 0;
  for (const auto& m : s.t.server.ledger().Movements(a.id, 50)) {
    if (m.kind != "slots") continue;
    (m.from == a.id ? stakes : paid)++;
  }
  EXPECT_EQ(stakes, 4);
  EXPECT_EQ(paid, 3) << "the losing pull pays nothing";
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(SlotsServer, RefusesBadTypesBetsBalancesAndSessions) {
  SlotsHttp s({1, 1, 1});
  ASSERT_TRUE(s.t.started) << s.t.error;
  const std::string conn = s.t.Player("tia", 300);
  // The amount must be one to three whole coins of the type. $4.00 is four $1 coins, $0.50 is half
  // of one, and $0.30 is no multiple of 25 cents. One $5 coin is a valid bet but more than the $3
  // balance.
  struct Case {
    std::string query;
    bool refused;  // "iOk=0"; else no "iOk" at all (log in again)
  } cases[] = {
      {"&iAmount=1.00&iType=1", true},   {"&iAmount=1.00&iType=12", true},  {"&iAmount=1.00&iType=-2", true},
      {"&iAmount=4.00&iType=2", true},   {"&iAmount=0.50&iType=2", true},   {"&iAmount=0.30&iType=0", true},
      {"&iAmount=1.50&iType=2", true},   {"&iAmount=5.00&iType=3", true},   {"&iAmount=&iType=2", true},
      {"&iType=2", true},                {"&iAmount=1.00", true},
  };
  for (const Case& c : cases) {
    auto r = s.t.Request("pull&sConn=" + conn + c.query);
    EXPECT_EQ(r["iOk"], "0") << c.query;
    EXPECT_FALSE(r.count("iReel1")) << c.query;
  }
  EXPECT_EQ(s.Balance("tia"), 300) << "a refused pull takes nothing ($5 is more than the balance)";
  auto gone = s.t.Request("pull&sConn=nosuchsession&iAmount=1.00&iType=2");
  // Both forms of refusal pass here, a reply with "iOk=0" and one without "iOk". Any other value
  // would mean that an unknown session was let in.
  EXPECT_FALSE(gone.count("iOk") && gone["iOk"] != "0");
  EXPECT_FALSE(gone.count("iReel1"));
  EXPECT_EQ(s.Balance("tia"), 300);
}

}  // namespace
}  // namespace casino::server::test
