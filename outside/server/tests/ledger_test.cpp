// The ledger: movements, refusals, and the books under many concurrent players.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "outside/server/src/Ledger.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

TEST(LedgerBooks, MovementsKeepEveryBalanceAndRefuseOverdrafts) {
  TempDir d;
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(d.path + "/l.db", false, error)) << error;
  long long alice = 0;
  ASSERT_EQ(l.CreateAccount("alice", "secret1", "a@x", &alice), LedgerResult::Ok);
  EXPECT_EQ(l.CreateAccount("ALICE", "other11", ""), LedgerResult::Exists);
  EXPECT_EQ(l.CreateAccount("~house", "other11", ""), LedgerResult::Invalid);

  EXPECT_EQ(l.CheckPassword("alice", "secret1", nullptr), LedgerResult::Ok);
  EXPECT_EQ(l.CheckPassword("alice", "secret2", nullptr), LedgerResult::WrongPassword);
  EXPECT_EQ(l.CheckPassword("nobody", "secret1", nullptr), LedgerResult::NoAccount);
  EXPECT_EQ(l.CheckPassword("~house", "", nullptr), LedgerResult::NoAccount);
  // A name is data, never SQL.
  EXPECT_EQ(l.CheckPassword("x' OR '1'='1", "secret1", nullptr), LedgerResult::NoAccount);

  ASSERT_EQ(l.Transfer(Ledger::kBank, alice, 1000, "credit", ""), LedgerResult::Ok);
  long long balance = 0, round = 0;
  EXPECT_EQ(l.Settle(alice, 1001, 0, "flip", "", &balance, &round), LedgerResult::Insufficient);
  ASSERT_EQ(l.Settle(alice, 300, 600, "flip", "", &balance, &round), LedgerResult::Ok);
  EXPECT_EQ(balance, 1300);
  EXPECT_TRUE(l.HasMovement(round));
  EXPECT_EQ(l.Transfer(alice, Ledger::kBank, 1301, "cashout", ""), LedgerResult::Insufficient);
  EXPECT_EQ(l.Transfer(alice, Ledger::kBank, 0, "cashout", ""), LedgerResult::Invalid);
  EXPECT_EQ(l.Transfer(alice, Ledger::kBank, -5, "cashout", ""), LedgerResult::Invalid);
  EXPECT_EQ(l.Transfer(alice, 999, 5, "cashout", ""), LedgerResult::NoAccount);
  ASSERT_EQ(l.Transfer(alice, Ledger::kBank, 1300, "cashout", ""), LedgerResult::Ok);

  auto moves = l.Movements(alice, 10);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves.front().kind, "cashout");
  Ledger::Books b = l.Totals();
  EXPECT_TRUE(b.balanced);
  EXPECT_EQ(b.players, 0);
  EXPECT_EQ(b.house, -300);
  EXPECT_EQ(b.bank, 300);
  EXPECT_EQ(b.movements, 4);
}

// Many players at once over HTTP, buying, playing and cashing out at random: afterwards the
// players' balances and the house's add up to what was bought less what was cashed out.
TEST(LedgerBooks, BalanceUnderConcurrentPlayers) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  constexpr int kPlayers = 8, kSteps = 60;
  std::atomic<long long> bought{0}, cashed{0};
  std::atomic<int> rounds{0}, failures{0};
  std::vector<std::thread> players;
  for (int p = 0; p < kPlayers; ++p) {
    players.emplace_back([&, p] {
      std::mt19937 rng(static_cast<unsigned>(p) + 1);
      httplib::Client client("127.0.0.1", t.server.Port());
      std::string user = "player" + std::to_string(p);
      auto request = [&](const std::string& r) {
        auto res = client.Get(("/casino?" + Frame(r, t.encode())).c_str());
        return Pairs(res ? res->body : "");
      };
      request("newuser&sUsername=" + user + "&cPwd=secret1&sEmail=");
      std::string conn = request("open&sUsername=" + user + "&cPwd=secret1&iBtype=-1")["sConn"];
      Account a;
      if (conn.empty() || !t.server.ledger().Find(user, &a)) {
        ++failures;
        return;
      }
      for (int i = 0; i < kSteps; ++i) {
        int what = static_cast<int>(rng() % 10);
        long long amount = 1 + rng() % 2000;
        if (what < 2) {
          if (t.server.ledger().Transfer(Ledger::kBank, a.id, amount, "buy", "") == LedgerResult::Ok) bought += amount;
        } else if (what < 3) {
          if (t.server.ledger().Transfer(a.id, Ledger::kBank, amount, "cashout", "") == LedgerResult::Ok)
            cashed += amount;
        } else {
          auto r = request("flip&sConn=" + conn + "&sUsername=" + user + "&iAmount=" + std::to_string(amount));
          if (r["iOk"] == "1") ++rounds;
          else if (r["sMsg"].find("Not enough") == std::string::npos) ++failures;
        }
      }
    });
  }
  for (auto& th : players) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(rounds.load(), 0);
  Ledger::Books b = t.server.ledger().Totals();
  EXPECT_TRUE(b.balanced);
  EXPECT_EQ(b.players + b.house, bought.load() - cashed.load());
  EXPECT_EQ(-b.bank, bought.load() - cashed.load());
  for (int p = 0; p < kPlayers; ++p) {
    Account a;
    ASSERT_TRUE(t.server.ledger().Find("player" + std::to_string(p), &a));
    EXPECT_GE(a.balance, 0);
  }
}

}  // namespace
}  // namespace casino::server::test
