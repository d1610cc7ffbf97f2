// The ledger: movements, refusals, and the books under many concurrent players.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "outside/server/src/Ledger.h"
#include "outside/server/src/LedgerDb.h"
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


// The ledger's own file read with a connection of the test's.
struct Peek {
  sqlite3* db = nullptr;
  explicit Peek(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~Peek() { sqlite3_close(db); }
  long long Int(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }
};

long long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// Four players play without a pause while statements are read: the write-ahead log is emptied
// as it passes its bound, instead of growing with every round.
TEST(LedgerFiles, TheLogStaysUnderItsBoundWhilePlayersPlay) {
  TempDir d;
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(d.path + "/l.db", false, error)) << error;
  l.SetPasswordRounds(1000);
  constexpr int kPlayers = 4, kRounds = 600;
  // The bound and what one commit of every player at once may add beyond it.
  const long long bound = 2LL * Ledger::kLogPages * (4096 + 24);
  std::atomic<long long> largest{0};
  std::vector<std::thread> players;
  for (int p = 0; p < kPlayers; ++p) {
    players.emplace_back([&, p] {
      long long id = 0;
      l.CreateAccount("player" + std::to_string(p), "secret1", "", &id);
      l.Transfer(Ledger::kBank, id, 100000000, "buy", "");
      for (int i = 0; i < kRounds; ++i) {
        long long balance = 0, round = 0;
        l.Settle(id, 100 + i, i % 2 ? 200 + 2 * i : 0, "flip", "a round of the test", &balance, &round);
        if (i % 10 == 0) l.Movements(id, 20);
        if (i % 50 == 0) {
          long long size = FileSize(d.path + "/l.db-wal");
          for (long long seen = largest; size > seen && !largest.compare_exchange_weak(seen, size);) {
          }
        }
      }
    });
  }
  for (auto& th : players) th.join();
  EXPECT_GT(largest.load(), 0) << "the log was in use";
  EXPECT_LT(largest.load(), bound);
  EXPECT_LT(FileSize(d.path + "/l.db-wal"), bound);
  EXPECT_TRUE(l.Totals().balanced);
}

TEST(LedgerFiles, AreForTheServersUserOnly) {
  TempDir d;
  std::string path = d.path + "/l.db";
  {
    // A ledger made before, readable by everyone.
    Ledger l;
    std::string error;
    ASSERT_TRUE(l.Open(path, false, error)) << error;
  }
  ::chmod(path.c_str(), 0644);
  mode_t old = ::umask(022);
  Ledger l;
  std::string error;
  bool opened = l.Open(path, false, error);
  ::umask(old);
  ASSERT_TRUE(opened) << error;
  l.SetPasswordRounds(1000);
  ASSERT_EQ(l.CreateAccount("alice", "secret1", ""), LedgerResult::Ok);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat st {};
    ASSERT_EQ(::stat((path + suffix).c_str(), &st), 0) << suffix;
    EXPECT_EQ(st.st_mode & 077, 0u) << "l.db" << suffix;
  }
}

// Twenty movements of a player with a long history cost what they cost with a short one: the
// statement's query steps as often for both.
TEST(LedgerBooks, AStatementCostsTheSameWhateverTheHistory) {
  TempDir d;
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(d.path + "/l.db", false, error)) << error;
  l.SetPasswordRounds(1000);
  long long fresh = 0, old = 0;
  ASSERT_EQ(l.CreateAccount("fresh", "secret1", "", &fresh), LedgerResult::Ok);
  ASSERT_EQ(l.CreateAccount("old", "secret1", "", &old), LedgerResult::Ok);
  auto play = [&](long long id, int n) {
    for (int i = 0; i < n; ++i) {
      l.Transfer(Ledger::kBank, id, 100, "buy", "");
      l.Transfer(id, Ledger::kHouse, 50, "flip", "");
    }
  };
  play(fresh, 20);
  play(old, 2000);
  Peek peek(d.path + "/l.db");
  auto steps = [&](long long id) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(peek.db, ledgerdb::kRecentMovementsSql, -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int(s, 2, 20);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) ++rows;
    EXPECT_EQ(rows, 20);
    long long vm = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
    sqlite3_finalize(s);
    return vm;
  };
  long long few = steps(fresh), many = steps(old);
  EXPECT_LT(many, few + few / 2) << few << " steps for 40 movements, " << many << " for 4000";
  auto moves = l.Movements(old, 20);
  ASSERT_EQ(moves.size(), 20u);
  EXPECT_EQ(moves.front().kind, "flip") << "newest first";
  EXPECT_GT(moves.front().id, moves.back().id);
}

// A round step applies only while the saved state is the one it names, whichever way it
// changes the state (saved first, changed, forgotten, or none before and none after), and a
// refused step moves no money.
TEST(LedgerBooks, ARoundStepAppliesOnlyFromItsSavedState) {
  TempDir d;
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(d.path + "/l.db", false, error)) << error;
  l.SetPasswordRounds(1000);
  struct Case {
    const char* saved;  // the round saved before the step; "" none
    const char* before;
    const char* after;
    LedgerResult want;
    const char* left;  // the round saved after it
  };
  const Case cases[] = {
      {"dealt", "dealt", "hit", LedgerResult::Ok, "hit"},
      {"dealt", "dealt", "", LedgerResult::Ok, ""},
      {"dealt", "stale", "hit", LedgerResult::Conflict, "dealt"},
      {"dealt", "stale", "", LedgerResult::Conflict, "dealt"},
      {"dealt", "", "new", LedgerResult::Conflict, "dealt"},
      {"dealt", "", "", LedgerResult::Conflict, "dealt"},
      {"", "", "new", LedgerResult::Ok, "new"},
      {"", "", "", LedgerResult::Ok, ""},
      {"", "stale", "hit", LedgerResult::Conflict, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    long long id = 0;
    ASSERT_EQ(l.CreateAccount("round" + std::to_string(n++), "secret1", "", &id), LedgerResult::Ok);
    ASSERT_EQ(l.Transfer(Ledger::kBank, id, 1000, "buy", ""), LedgerResult::Ok);
    long long balance = 0;
    if (*c.saved) ASSERT_EQ(l.RoundStep(id, "blackjack", "", c.saved, 0, 0, "", &balance), LedgerResult::Ok);
    // Another game's round of the same player is no part of it.
    ASSERT_EQ(l.RoundStep(id, "ride", "", "other", 0, 0, "", &balance), LedgerResult::Ok);
    EXPECT_EQ(l.RoundStep(id, "blackjack", c.before, c.after, 100, 30, "step", &balance), c.want)
        << c.saved << " / " << c.before << " -> " << c.after;
    std::string saved;
    ASSERT_TRUE(l.SavedRound(id, "blackjack", &saved));
    EXPECT_EQ(saved, c.left) << c.saved << " / " << c.before << " -> " << c.after;
    Account a;
    ASSERT_TRUE(l.Get(id, &a));
    EXPECT_EQ(a.balance, c.want == LedgerResult::Ok ? 930 : 1000) << c.saved << " / " << c.before;
  }
  EXPECT_TRUE(l.Totals().balanced);
}

// Writers that wait together share a commit; each returns only once its work is committed, and
// one that fails (an overdraft) takes back only its own.
TEST(LedgerBooks, WritersWaitingTogetherShareOneCommit) {
  TempDir d;
  std::string path = d.path + "/l.db";
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(path, false, error)) << error;
  l.SetPasswordRounds(1000);
  constexpr int kPlayers = 8;
  long long ids[kPlayers];
  for (int p = 0; p < kPlayers; ++p) ASSERT_EQ(l.CreateAccount("p" + std::to_string(p), "secret1", "", &ids[p]), LedgerResult::Ok);
  for (int p = 0; p < kPlayers; ++p) ASSERT_EQ(l.Transfer(Ledger::kBank, ids[p], 1000, "buy", ""), LedgerResult::Ok);
  // Another process holds the database while they all come.
  Peek other(path);
  ASSERT_EQ(sqlite3_exec(other.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  long long before = l.Commits();
  LedgerResult results[kPlayers];
  bool seen[kPlayers] = {};
  std::vector<std::thread> players;
  for (int p = 0; p < kPlayers; ++p)
    players.emplace_back([&, p] {
      long long id = 0;
      results[p] = l.Transfer(ids[p], Ledger::kHouse, p % 2 ? 5000 : 400, "flip", "", &id);
      if (results[p] == LedgerResult::Ok) {
        Peek fresh(path);
        seen[p] = fresh.Int("SELECT COUNT(*) FROM movements WHERE id = " + std::to_string(id)) == 1;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  sqlite3_exec(other.db, "ROLLBACK", nullptr, nullptr, nullptr);
  for (auto& th : players) th.join();
  EXPECT_LE(l.Commits() - before, 2) << "the first writer's commit, then one for all who waited";
  for (int p = 0; p < kPlayers; ++p) {
    EXPECT_EQ(results[p], p % 2 ? LedgerResult::Insufficient : LedgerResult::Ok) << p;
    EXPECT_EQ(seen[p], p % 2 == 0) << p << ": committed before it returned";
    Account a;
    ASSERT_TRUE(l.Get(ids[p], &a));
    EXPECT_EQ(a.balance, p % 2 ? 1000 : 600) << p;
  }
  EXPECT_TRUE(l.Totals().balanced);
}

// New hashes take the standard work factor; a hash of fewer rounds is made again at the next
// good log-in, and a wrong password changes nothing.
TEST(LedgerBooks, PasswordHashesAreStrongAndOldOnesUpgradedAtLogIn) {
  TempDir d;
  std::string path = d.path + "/l.db";
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(path, false, error)) << error;
  ASSERT_EQ(l.CreateAccount("strong", "secret1", ""), LedgerResult::Ok);
  Peek peek(path);
  EXPECT_GE(peek.Int("SELECT iterations FROM accounts WHERE name = 'strong'"), 600000);

  l.SetPasswordRounds(1000);
  ASSERT_EQ(l.CreateAccount("weak", "secret1", ""), LedgerResult::Ok);
  l.SetPasswordRounds(3000);
  EXPECT_EQ(l.CheckPassword("weak", "wrong11", nullptr), LedgerResult::WrongPassword);
  EXPECT_EQ(peek.Int("SELECT iterations FROM accounts WHERE name = 'weak'"), 1000);
  ASSERT_EQ(l.CheckPassword("weak", "secret1", nullptr), LedgerResult::Ok);
  EXPECT_EQ(peek.Int("SELECT iterations FROM accounts WHERE name = 'weak'"), 3000);
  EXPECT_EQ(l.CheckPassword("weak", "secret1", nullptr), LedgerResult::Ok);
  EXPECT_EQ(l.CheckPassword("weak", "wrong11", nullptr), LedgerResult::WrongPassword);
}

}  // namespace
}  // namespace casino::server::test
