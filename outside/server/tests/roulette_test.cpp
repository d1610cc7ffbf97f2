// Roulette: spins through HTTP with stacked outcomes settling every kind of spot at the
// standard odds in one transaction each, the refusals of bad bets and sessions, and random
// spins over every pocket with the books kept.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "outside/server/src/Roulette.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

struct RouletteServer {
  explicit RouletteServer(std::vector<int> spins = {}) : t(WithSpins(std::move(spins))) {}
  static ServerOptions WithSpins(std::vector<int> spins) {
    ServerOptions o;
    o.testSpins = std::move(spins);
    return o;
  }
  std::map<std::string, std::string> Spin(const std::string& conn, const std::string& bets) {
    return t.Request("bet&sConn=" + conn + bets);
  }
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

TEST(RouletteServer, EachSpinPaysEveryCoveringSpotAtTheStandardOddsInOneTransaction) {
  // Straight up 17 (x56), split 17-20 (x57), street 16-18 (x126), corner 13, 14, 16, 17
  // (x78), five numbers (x115), six line 13-18 (x125), the second dozen (x140), the second
  // column (x151), black (x147), odd (x148).
  const std::string bets = "&x56=2&x57=3&x126=4&x78=5&x115=6&x125=7&x140=8&x151=9&x147=10&x148=11";
  const long long stakes = 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11;  // 65
  struct Case {
    int outcome;
    long long back;  // stakes included
  };
  const Case cases[] = {
      {17, 2 * 36 + 3 * 18 + 4 * 12 + 5 * 9 + 7 * 6 + 8 * 3 + 9 * 3 + 10 * 2 + 11 * 2},
      {37, 6 * 7},
      {0, 6 * 7},
      {2, 6 * 7 + 9 * 3 + 10 * 2},
      {20, 3 * 18 + 8 * 3 + 9 * 3 + 10 * 2},
      {36, 0},
  };
  std::vector<int> spins;
  for (const Case& c : cases) spins.push_back(c.outcome);
  RouletteServer s(spins);
  ASSERT_TRUE(s.t.started) << s.t.error;
  const std::string conn = s.t.Player("ann", 100000);
  long long expected = 100000;
  for (const Case& c : cases) {
    auto r = s.Spin(conn, bets);
    ASSERT_EQ(r["iOk"], "1") << r["sMsg"];
    EXPECT_EQ(r["iOutcome"], std::to_string(c.outcome));
    EXPECT_EQ(r["iDbalance"], std::to_string(c.back - stakes)) << c.outcome;
    expected += (c.back - stakes) * 100;
    EXPECT_EQ(s.Balance("ann"), expected) << c.outcome;
  }
  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("ann", &a));
  int stakesMoved = 0, paid = 0;
  for (const auto& m : s.t.server.ledger().Movements(a.id, 50)) {
    if (m.kind != "roulette") continue;
    (m.from == a.id ? stakesMoved : paid)++;
  }
  EXPECT_EQ(stakesMoved, int(std::size(cases)));
  EXPECT_EQ(paid, int(std::size(cases)) - 1) << "the losing spin pays nothing";
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(RouletteServer, RefusesBadSpotsAmountsTotalsAndSessions) {
  RouletteServer s({5});
  ASSERT_TRUE(s.t.started) << s.t.error;
  const std::string conn = s.t.Player("carl", 3000);
  const char* refused[] = {
      "",                    // no bet
      "&x0=4",               // below the minimum of $5
      "&x0=60&x1=41",        // above the maximum of $100
      "&x154=10",            // no such spot
      "&x-1=10", "&x01=10", "&x=10", "&xa=10",
      "&x3=0", "&x3=-5", "&x3=1.5", "&x3=", "&x3=999999999999", "&x3=1e3",
      "&x3=5&x3=5",          // one spot twice
  };
  for (const char* bets : refused) {
    auto r = s.Spin(conn, bets);
    EXPECT_EQ(r["iOk"], "0") << bets;
    EXPECT_FALSE(r["sMsg"].empty()) << bets;
  }
  EXPECT_EQ(s.Spin(conn, "&x3=20&x4=20")["iOk"], "0") << "more than the balance";
  EXPECT_EQ(s.Balance("carl"), 3000);

  // An ended or foreign session: "iOk=2", which the table answers by logging in again.
  auto ended = s.Spin("0123456789abcdef0123456789abcdef", "&x3=10");
  EXPECT_EQ(ended["iOk"], "2");
  EXPECT_FALSE(ended["sMsg"].empty());
  EXPECT_EQ(s.t.Request("bet&sConn=" + conn + "&sUsername=dora&x3=10")["iOk"], "2");
  EXPECT_EQ(s.Balance("carl"), 3000);
  // Other names beside the bets are the client's framing and change nothing.
  auto ok = s.Spin(conn, "&iRtype=-1&x143=5");
  EXPECT_EQ(ok["iOk"], "1") << ok["sMsg"];
  EXPECT_EQ(ok["iDbalance"], "-5");
  EXPECT_EQ(s.Balance("carl"), 2500);
}

TEST(RouletteServer, RandomSpinsCoverEveryPocketAndKeepTheBooks) {
  RouletteServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  const std::string conn = s.t.Player("eve", 10000000);
  long long expected = 10000000;
  std::set<int> seen;
  // Enough spins that a pocket never drawn would be a fault (a chance of about 1 in 10^7).
  for (int i = 0; i < 800; ++i) {
    auto r = s.Spin(conn, "&x143=5");  // straight up on 0
    ASSERT_EQ(r["iOk"], "1") << r["sMsg"];
    const int outcome = std::stoi(r["iOutcome"]);
    ASSERT_TRUE(outcome >= 0 && outcome <= 37) << outcome;
    seen.insert(outcome);
    const long long net = std::stoll(r["iDbalance"]);
    ASSERT_EQ(net, outcome == 0 ? 175 : -5);
    expected += net * 100;
  }
  EXPECT_EQ(seen.size(), 38u);
  EXPECT_EQ(s.Balance("eve"), expected);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

}  // namespace
}  // namespace casino::server::test
