// Keno: the house's draw, the return of each bet type from the pay tables, and draws through
// HTTP with the client's framing: the ledger after each, refusals, a stacked draw.
#include <gtest/gtest.h>

#include <set>

#include "outside/server/src/Keno.h"
#include "outside/server/src/Random.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int n = from; n <= to; ++n) v.push_back(n);
  return v;
}

TEST(KenoHouse, DrawsTwentyDistinctNumbers) {
  auto below = [](unsigned long long n) { return RandomBelow(n); };
  int seen[81] = {};
  for (int i = 0; i < 400; ++i) {
    std::vector<int> d = keno::Draw(below);
    ASSERT_EQ(d.size(), 20u);
    std::set<int> s(d.begin(), d.end());
    ASSERT_EQ(s.size(), 20u);
    ASSERT_GE(*s.begin(), 1);
    ASSERT_LE(*s.rbegin(), 80);
    for (int n : d) ++seen[n];
  }
  for (int n = 1; n <= 80; ++n) EXPECT_GT(seen[n], 40) << n;  // 100 expected; never near 40 by chance
  // A stack with repeats and foreign numbers still gives 20 distinct, then goes on from there.
  std::vector<int> stack = {5, 5, 0, 81, 7};
  for (int n = 10; n < 40; ++n) stack.push_back(n);
  size_t at = 0;
  std::vector<int> d = keno::StackedDraw(stack, at, below);
  std::vector<int> want = {5, 7};
  for (int n = 10; n < 28; ++n) want.push_back(n);
  EXPECT_EQ(d, want);
  EXPECT_EQ(at, 5u + 18u);
  // A stack of too few numbers is completed at random, still distinct.
  at = 0;
  d = keno::StackedDraw({3, 3, 3}, at, below);
  EXPECT_EQ(d[0], 3);
  EXPECT_EQ(std::set<int>(d.begin(), d.end()).size(), 20u);
}

TEST(KenoHouse, ReturnOfEachBetTypeFromThePayTables) {
  const std::vector<int> low = Range(1, 20);  // the draw: all on ticket 1
  struct Case {
    const char* what;
    int type;
    std::vector<int> marks;
    std::vector<int> drawn;
    long long stake, back;
  } cases[] = {
      {"Bet 1 of 1 at $1 pays 2.75x", 1, {7}, low, 100, 275},
      {"Bet 1 of 1 at 25c: 68.75c down to two quarters", 1, {7}, low, 25, 50},
      {"Bet 6 of 6 pays 1499x", 1, {1, 2, 3, 4, 5, 6}, low, 100, 149900},
      {"Bet 0 of 6 loses", 1, {41, 42, 43, 44, 45, 46}, low, 100, 0},
      {"High Roller 1 of 1 pays its own 2.80x", 2, {7}, low, 100, 275},  // 280 down to quarters
      {"Bet Against 8 with none drawn pays 6x", 3, Range(41, 48), low, 100, 600},
      {"Bet Against with one drawn loses", 3, Range(20, 27), low, 100, 0},
      {"Catch All 2 of 2 pays 12x", 4, {1, 2}, low, 200, 2400},
      {"Catch All 1 of 2 loses", 4, {1, 41}, low, 200, 0},
      {"Top/Bottom 20-0 pays 10000x, capped at $50,000", 5, {}, low, 1000, 5000000},
      {"Top/Bottom 10-10 pays 0", 5, {}, Range(31, 50), 100, 0},
      {"Top/Bottom 13-7 pays 1x", 5, {}, Range(28, 47), 100, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(keno::Return(c.type, c.marks, c.drawn, c.stake), c.back) << c.what;
  // Every return is whole quarters and never negative.
  for (int type = 1; type <= 5; ++type)
    for (long long stake = 25; stake <= 1000; stake += 25) {
      long long r = keno::Return(type, type == 5 ? std::vector<int>{} : std::vector<int>{1, 2}, low, stake);
      ASSERT_GE(r, 0);
      ASSERT_EQ(r % 25, 0) << type << " " << stake;
    }
}

struct KenoServer {
  explicit KenoServer(std::vector<int> stack = {}) : t(WithStack(std::move(stack))) {}
  static ServerOptions WithStack(std::vector<int> stack) {
    ServerOptions o;
    o.testShoe = std::move(stack);
    return o;
  }
  std::map<std::string, std::string> Draw(const std::string& conn, const std::string& rest) {
    return t.Request("keno&sConn=" + conn + rest);
  }
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

TEST(KenoServer, EachDrawIsOneTransactionOfStakeAndReturn) {
  KenoServer s(Range(1, 20));  // every draw: 1 to 20
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("kim", 10000);
  // Six marks on ticket 1, all caught: 1499 x $1.
  auto win = s.Draw(conn, "&iAmount=1.00&iBtype=1&iX1=1&iX2=1&iX3=1&iX4=1&iX5=1&iX6=1");
  ASSERT_EQ(win["iOk"], "1") << win["sMsg"];
  std::set<int> drawn;
  for (int i = 1; i <= 20; ++i) drawn.insert(std::stoi(win["iX" + std::to_string(i)]));
  const std::vector<int> all = Range(1, 20);
  EXPECT_EQ(drawn, std::set<int>(all.begin(), all.end()));
  EXPECT_EQ(win["iDbalance"], "149900");
  EXPECT_EQ(s.Balance("kim"), 10000 - 100 + 149900);
  // Marks on ticket 2 only, none caught: the stake is lost.
  auto loss = s.Draw(conn, "&iAmount=2.50&iBtype=1&iX41=1&iX80=1");
  ASSERT_EQ(loss["iOk"], "1") << loss["sMsg"];
  EXPECT_EQ(loss["iDbalance"], "0");
  EXPECT_EQ(s.Balance("kim"), 10000 - 100 + 149900 - 250);
  // Top/Bottom without marks: 20 against 0.
  auto tb = s.Draw(conn, "&iAmount=1.00&iBtype=5");
  ASSERT_EQ(tb["iOk"], "1") << tb["sMsg"];
  EXPECT_EQ(tb["iDbalance"], "1000000");
  EXPECT_EQ(s.Balance("kim"), 10000 - 100 + 149900 - 250 - 100 + 1000000);

  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("kim", &a));
  int stakes = 0;
  for (const auto& m : s.t.server.ledger().Movements(a.id, 20))
    if (m.kind == "keno" && m.from == a.id) ++stakes;
  EXPECT_EQ(stakes, 3);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(KenoServer, RefusesBadStakesMarksAndSessions) {
  KenoServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("lou", 500);
  for (const char* rest : {
           "&iAmount=0.00&iBtype=1&iX1=1",            // no stake (missing limits must not let it by)
           "&iAmount=0.75&iBtype=1&iX1=1",            // below the $1 minimum
           "&iAmount=10.25&iBtype=1&iX1=1",           // above the $10 maximum
           "&iAmount=1.10&iBtype=1&iX1=1",            // not whole quarters
           "&iAmount=-1.00&iBtype=1&iX1=1",
           "&iAmount=1.00&iBtype=6&iX1=1",            // no such bet type
           "&iAmount=1.00&iBtype=1",                  // Bet needs a mark
           "&iAmount=1.00&iBtype=1&iX0=1",            // out of range
           "&iAmount=1.00&iBtype=1&iX81=1",
           "&iAmount=1.00&iBtype=1&iX5=2",
           "&iAmount=1.00&iBtype=3&iX1=1&iX2=1",      // Bet Against needs 8 to 15
           "&iAmount=1.00&iBtype=4&iX1=1",            // Catch All needs 2 to 7
           "&iAmount=1.00&iBtype=5&iX1=1",            // Top/Bottom takes no mark
           "&iAmount=6.00&iBtype=1&iX1=1",            // more than the balance
       }) {
    auto r = s.Draw(conn, rest);
    EXPECT_EQ(r["iOk"], "0") << rest;
    EXPECT_FALSE(r["sMsg"].empty()) << rest;
  }
  std::string sixteen;
  for (int n = 1; n <= 16; ++n) sixteen += "&iX" + std::to_string(n) + "=1";
  EXPECT_EQ(s.Draw(conn, "&iAmount=1.00&iBtype=1" + sixteen)["iOk"], "0");
  auto gone = s.Draw("0123456789abcdef0123456789abcdef", "&iAmount=1.00&iBtype=1&iX1=1");
  EXPECT_EQ(gone["iOk"], "0");
  EXPECT_FALSE(gone["sMsg"].empty());
  EXPECT_EQ(s.Balance("lou"), 500);
}

}  // namespace
}  // namespace casino::server::test
