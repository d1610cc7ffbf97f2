// Baccarat: the house's coup as a table of stacked shoes, and coups through HTTP with the
// client's framing: the ledger after each, refusals, and the books after many random coups.
#include <gtest/gtest.h>

#include <map>

#include "outside/server/src/Baccarat.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

// Card numbers of the first suit. Both count 0 in baccarat.
constexpr int K = 13, Q = 12;

// The position sits behind a shared pointer, so copies of the function go on through one shoe.
// at() throws past the end, so a coup that draws more cards than its row lists fails the test.
std::function<int()> Stacked(std::vector<int> cards) {
  auto at = std::make_shared<size_t>(0);
  return [cards, at] { return cards.at((*at)++); };
}

TEST(BaccaratHouse, EachCoupRepliesItsCardsReturnAndCommission) {
  // Cards come player, player, banker, banker, then the third cards.
  struct Case {
    const char* what;
    std::vector<int> shoe;
    // Stakes on player, banker and tie in whole dollars. The expected return is in dollars too,
    // but the commission is in cents: $20 won on the banker owes 100, $15 owes 75.
    long long p, b, t;
    std::map<std::string, std::string> pairs;  // "" = absent
    long long back, commission;
  } cases[] = {
      {"player natural 9 against 7", {4, 5 + 13, 10, 7}, 10, 0, 0,
       {{"iCp1", "4"}, {"iCp2", "18"}, {"iCd1", "10"}, {"iCd2", "7"}, {"iCp3", ""}, {"iCd3", ""}}, 20, 0},
      {"banker natural 8, banker $20 pays $40 less $1.00", {K, 2, 3, 5}, 0, 20, 0,
       {{"iCd1", "3"}, {"iCd2", "5"}, {"iCp3", ""}, {"iCd3", ""}, {"iDebt", "100"}}, 40, 100},
      {"both draw: player 2+3+4=9, banker 3 draws on 4, 3+K+4=7", {2, 3, 3, K, 4, 4}, 5, 5, 5,
       {{"iCp3", "4"}, {"iCd3", "4"}, {"iDebt", ""}}, 10, 0},
      {"player stands on 6, banker 5 draws a 2: 7 wins with commission", {6, K, 5, Q, 2}, 0, 15, 0,
       {{"iCp3", ""}, {"iCd3", "2"}, {"iDebt", "75"}}, 30, 75},
      {"banker 3 stands against a third 8", {K, Q, 3, K, 8}, 10, 0, 0, {{"iCp3", "8"}, {"iCd3", ""}}, 20, 0},
      {"tie 7-7 pays 8 to 1 and pushes the other bets", {3, 4, 6, 1}, 5, 10, 2, {{"iCp3", ""}, {"iCd3", ""}}, 33, 0},
      {"a loss returns nothing", {K, 1, 9, K}, 7, 0, 3, {}, 0, 0},
  };
  for (const Case& c : cases) {
    baccarat::Settled s = baccarat::PlayCoup(c.p, c.b, c.t, Stacked(c.shoe));
    // A pair missing from the reply reads as an empty string through [], so it fails the
    // comparison instead of throwing.
    auto got = Pairs(s.reply.str());
    EXPECT_EQ(got["iOk"], "1") << c.what;
    for (const auto& [name, value] : c.pairs) {
      if (value.empty()) EXPECT_EQ(got.count(name), 0u) << c.what << ": " << name;
      else EXPECT_EQ(got[name], value) << c.what << ": " << name;
    }
    // The amount the client is told and the amount handed on for settlement are checked
    // separately, so the two cannot drift apart.
    EXPECT_EQ(got["iDbalance"], std::to_string(c.back)) << c.what;
    EXPECT_EQ(s.back, c.back) << c.what;
    EXPECT_EQ(s.commission, c.commission) << c.what;
  }
}

// Hands the stacked shoe to the server through its options. The tests that leave it empty do not
// depend on particular cards.
struct BaccaratServer {
  explicit BaccaratServer(std::vector<int> shoe = {}) : t(WithShoe(std::move(shoe))) {}
  static ServerOptions WithShoe(std::vector<int> shoe) {
    ServerOptions o;
    o.testShoe = std::move(shoe);
    return o;
  }
  std::map<std::string, std::string> Coup(const std::string& conn, const std::string& bets) {
    return t.Request("sarvel&sConn=" + conn + bets);
  }
  // An unknown user gives -1, which cannot be mistaken for an empty account.
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

TEST(BaccaratServer, EachCoupIsOneTransactionOfStakesReturnAndCommission) {
  // A banker win with commission, then a tie with third cards, from the stacked shoe.
  BaccaratServer s({K, 2, 3, 5, 2, 3, 3, K, 2, 2});
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("ann", 10000);
  auto one = s.Coup(conn, "&x0=0&x1=20&x2=0");
  ASSERT_EQ(one["iOk"], "1") << one["sMsg"];
  EXPECT_EQ(one["iDbalance"], "40");
  EXPECT_EQ(one["iDebt"], "100");
  // In cents: the $20 stake, the $40 return and the $1 commission leave 11900.
  EXPECT_EQ(s.Balance("ann"), 10000 - 2000 + 4000 - 100);
  // Player 2+3=5 draws a 2: 7; banker 3+K=3 draws on a third 2: 3+2=5. Player wins.
  auto two = s.Coup(conn, "&x0=5&x1=5&x2=5");
  ASSERT_EQ(two["iOk"], "1") << two["sMsg"];
  EXPECT_EQ(two["iCp3"], "2");
  EXPECT_EQ(two["iCd3"], "2");
  EXPECT_EQ(two["iDbalance"], "10");
  EXPECT_EQ(two.count("iDebt"), 0u);
  // All three $5 stakes are taken and only the player bet returns $10, leaving 11400. The banker
  // lost, so no commission is due.
  EXPECT_EQ(s.Balance("ann"), 11900 - 1500 + 1000);

  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("ann", &a));
  int stakes = 0, payouts = 0;
  // Other kinds, such as the opening credit, are skipped. Two coups must show exactly two
  // movements out of the account and two others, so the commission may not appear as a further
  // baccarat movement.
  for (const auto& m : s.t.server.ledger().Movements(a.id, 10)) {
    if (m.kind != "baccarat") continue;
    (m.from == a.id ? stakes : payouts)++;
  }
  EXPECT_EQ(stakes, 2);
  EXPECT_EQ(payouts, 2);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(BaccaratServer, RefusesBetsOutsideTheLimitsOrTheBalanceAndOtherSessions) {
  BaccaratServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("carl", 3000);
  // The rows are a total of 4, a total of 101, a negative bet, a fraction, a missing field, an
  // empty field, no bet at all and a huge number. In the third, -5 and 10 add up to 5, so a check
  // of the total alone would not show the negative bet.
  for (const char* bets : {"&x0=4&x1=0&x2=0", "&x0=50&x1=50&x2=1", "&x0=-5&x1=10&x2=0", "&x0=1.5&x1=10&x2=0",
                           "&x0=10&x1=0", "&x0=&x1=10&x2=0", "&x0=0&x1=0&x2=0", "&x0=999999999999&x1=0&x2=0"}) {
    auto r = s.Coup(conn, bets);
    EXPECT_EQ(r["iOk"], "0") << bets;
    EXPECT_FALSE(r["sMsg"].empty()) << bets;
  }
  // $40 in bets against the 3000 cents carl has.
  EXPECT_EQ(s.Coup(conn, "&x0=20&x1=20&x2=0")["iOk"], "0") << "more than the balance";
  EXPECT_EQ(s.Coup("0123456789abcdef0123456789abcdef", "&x0=10&x1=0&x2=0")["iOk"], "0");
  EXPECT_EQ(s.t.Request("sarvel&sConn=" + conn + "&sUsername=dora&x0=10&x1=0&x2=0")["iOk"], "0")
      << "a session names its own user only";
  // Checked after all the refusals, so a stake taken by any of them would show.
  EXPECT_EQ(s.Balance("carl"), 3000);
}

TEST(BaccaratServer, RandomCoupsDealValidCardsAndKeepTheBooks) {
  BaccaratServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("eve", 1000000);
  long long expected = 1000000;
  // Enough coups to pass the cut card of the eight-deck shoe.
  for (int i = 0; i < 500; ++i) {
    // At four cards or more a coup, 500 coups use at least 2000 cards, while eight decks hold 416.
    auto r = s.Coup(conn, "&x0=3&x1=5&x2=2");
    ASSERT_EQ(r["iOk"], "1") << r["sMsg"];
    for (const char* card : {"iCp1", "iCp2", "iCd1", "iCd2", "iCp3", "iCd3"}) {
      // The third cards are left out of a reply when they are not drawn.
      if (!r.count(card)) continue;
      int n = std::stoi(r[card]);
      ASSERT_TRUE(n >= 1 && n <= 52) << card << "=" << n;
    }
    long long back = std::stoll(r["iDbalance"]), debt = r.count("iDebt") ? std::stoll(r["iDebt"]) : 0;
    // A player win returns 2 x 3 = 6, a banker win 2 x 5 = 10, and a tie 9 x 2 with the other two
    // stakes back, 18 + 8 = 26.
    ASSERT_TRUE(back == 0 || back == 6 || back == 10 || back == 26) << back;
    // Only a banker win owes commission: 5% of $5 is 25 cents.
    ASSERT_EQ(debt, back == 10 ? 25 : 0);
    // Follows the account in cents from the replies alone: a banker win adds 1000 - 25 - 1000 =
    // -25. The final comparison then shows whether the ledger moved what each reply said.
    expected += back * 100 - debt - 1000;
  }
  EXPECT_EQ(s.Balance("eve"), expected);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

}  // namespace
}  // namespace casino::server::test
