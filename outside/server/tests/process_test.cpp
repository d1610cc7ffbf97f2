// The programs as the run script and the operator use them: the server killed in the middle of
// a load run, and the operator command.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

// A program started with its output on a pipe; killed when the object goes.
struct Child {
  // Stays -1 whenever there is no child to reap: before the fork, when a pipe fails, and again
  // after Wait or Kill. That keeps a later Kill from signalling a number the system may have given
  // to another process.
  pid_t pid = -1;
  FILE* out = nullptr;
  // withErrors: the standard error comes on the same pipe.
  Child(const std::vector<std::string>& args, const std::string& input = "", bool withErrors = false) {
    int o[2], i[2];
    if (pipe(o) != 0 || pipe(i) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(o[1], 1);
      if (withErrors) dup2(o[1], 2);
      dup2(i[0], 0);
      // The child must drop its copy of the write end of its own input, or it would never see the
      // end of that input.
      close(o[0]);
      close(i[1]);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
      // the test process, and Wait then reports 127.
      _exit(127);
    }
    // With the parent's copy of the write end closed, reads from out can end once the child has
    // gone; otherwise All would wait forever.
    close(o[1]);
    close(i[0]);
    if (!input.empty() && write(i[1], input.data(), input.size()) < 0) {
    }
    // Closed even when there was no input, so a child that reads its standard input gets
    // end-of-file instead of hanging.
    close(i[1]);
    out = fdopen(o[0], "r");
  }
  // Blocks until a line arrives, which is how the tests wait for a server to come up. The newline
  // is kept, so a blank line is "\n" and an empty string means end of output or no pipe.
  std::string Line() {
    char buf[512];
    return out && std::fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
  }
  std::string All() {
    std::string s, l;
    while (!(l = Line()).empty()) s += l;
    return s;
  }
  // Gives the exit code, or -1 for a child ended by a signal. Read the output with All first: a
  // child blocked on a full pipe would never exit.
  int Wait() {
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Also waits for the process to be gone, so the caller may reuse its database straight after.
  void Kill(int sig) {
    if (pid > 0) {
      kill(pid, sig);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Child() {
    Kill(SIGKILL);
    if (out) std::fclose(out);
  }
};

int PortOf(const std::string& line) {
  const std::string head = "listening on 127.0.0.1:";
  return line.rfind(head, 0) == 0 ? std::atoi(line.c_str() + head.size()) : 0;
}

// The server on a ledger, with password hashes of a few rounds (its configuration beside it).
std::vector<std::string> ServerArgs(const std::string& db) {
  std::string conf = db + ".conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // server is started on it.
  std::ofstream(conf) << "password.rounds = 1000\n";
  return {InstallDir() + "/casino-server", "--db", db, "--identity", InstallDir() + "/identity.dat", "--config", conf,
          "--test-game", "--port", "0"};
}

TEST(CrashRecovery, KilledDuringALoadRunLosesNoCommittedRound) {
  TempDir d;
  std::string db = d.path + "/ledger.db";
  constexpr int kPlayers = 6;
  {
    Ledger l;
    std::string error;
    ASSERT_TRUE(l.Open(db, true, error)) << error;
    l.SetPasswordRounds(1000);
    for (int p = 0; p < kPlayers; ++p) {
      long long id = 0;
      ASSERT_EQ(l.CreateAccount("load" + std::to_string(p), "secret1", "", &id), LedgerResult::Ok);
      ASSERT_EQ(l.Transfer(Ledger::kBank, id, 1000000, "buy", ""), LedgerResult::Ok);
    }
  }
  identity::Identity ident;
  std::string error;
  ASSERT_TRUE(identity::Load(InstallDir() + "/identity.dat", ident, error)) << error;

  auto server = std::make_unique<Child>(ServerArgs(db));
  int port = PortOf(server->Line());
  ASSERT_GT(port, 0);

  std::mutex m;
  std::vector<long long> acknowledged;  // rounds whose reply came back
  std::atomic<bool> stop{false};
  std::vector<std::thread> players;
  for (int p = 0; p < kPlayers; ++p) {
    players.emplace_back([&, p] {
      httplib::Client c("127.0.0.1", port);
      // The timeouts bound how long a thread can hang on a server that has died, so the joins
      // below come to an end.
      c.set_connection_timeout(5);
      c.set_read_timeout(5);
      std::string user = "load" + std::to_string(p);
      auto res = c.Get(("/casino?" + Frame("open&sUsername=" + user + "&cPwd=secret1", ident.encode.data())).c_str());
      std::string conn = res ? Pairs(res->body)["sConn"] : "";
      while (!stop && !conn.empty()) {
        res = c.Get(("/casino?" + Frame("flip&sConn=" + conn + "&iAmount=100", ident.encode.data())).c_str());
        if (!res) break;  // the server is gone
        auto pairs = Pairs(res->body);
        if (pairs["iOk"] == "1") {
          // A round enters the list only after its reply was read. One committed but unanswered at
          // the kill is left out, and the test claims nothing about it.
          std::lock_guard<std::mutex> lock(m);
          acknowledged.push_back(std::atoll(pairs["iRound"].c_str()));
        }
      }
    });
  }
  // Kill it once the load is well under way.
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard<std::mutex> lock(m);
      if (acknowledged.size() >= 1500) break;
    }
    // At most 1000 waits of 10 ms, about ten seconds; a slow machine goes on with fewer rounds,
    // down to the 50 required below.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Killed before stop is set, so the players are still sending requests when the server dies.
  server->Kill(SIGKILL);
  stop = true;
  for (auto& t : players) t.join();
  ASSERT_GE(acknowledged.size(), 50u) << "the load run hardly ran";
  // What the restart reads again is a log within its bound, not every round since the start.
  struct stat log {};
  // Measured before the restart, since opening the database again may empty or remove the log.
  // Each page in it takes 4096 bytes plus a 24-byte frame header.
  ASSERT_EQ(::stat((db + "-wal").c_str(), &log), 0);
  EXPECT_LT(log.st_size, 2LL * Ledger::kLogPages * (4096 + 24));

  // It starts again on the same books, which balance and hold every round it answered.
  server = std::make_unique<Child>(ServerArgs(db));
  port = PortOf(server->Line());
  ASSERT_GT(port, 0) << "the server did not start again";
  httplib::Client c("127.0.0.1", port);
  auto res = c.Get(("/casino?" + Frame("open&sUsername=load0&cPwd=secret1", ident.encode.data())).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(Pairs(res->body)["iOk"], "1");
  Ledger l;
  ASSERT_TRUE(l.Open(db, true, error)) << error;
  Ledger::Books b = l.Totals();
  EXPECT_TRUE(b.balanced);
  // Six players bought 1,000,000 each, so the bank stands at -6,000,000. Flips only move money
  // between players and house, whose sum must stay 6,000,000 however many rounds were played.
  EXPECT_EQ(-b.bank, kPlayers * 1000000LL);
  EXPECT_EQ(b.players + b.house, kPlayers * 1000000LL);
  int lost = 0;
  for (long long round : acknowledged) lost += !l.HasMovement(round);
  EXPECT_EQ(lost, 0) << "answered rounds missing from the books";
}

TEST(TestShoe, TheServerDealsTheStackedCardsAndRefusesOthers) {
  TempDir d;
  std::string db = d.path + "/ledger.db";
  {
    Ledger l;
    std::string error;
    ASSERT_TRUE(l.Open(db, false, error)) << error;
    l.SetPasswordRounds(1000);
    long long id = 0;
    ASSERT_EQ(l.CreateAccount("stack", "secret1", "", &id), LedgerResult::Ok);
    ASSERT_EQ(l.Transfer(Ledger::kBank, id, 5000, "buy", ""), LedgerResult::Ok);
  }
  identity::Identity ident;
  std::string error;
  ASSERT_TRUE(identity::Load(InstallDir() + "/identity.dat", ident, error)) << error;
  auto args = ServerArgs(db);
  args.insert(args.end(), {"--test-shoe", "1,13,10,9", "--fault", "delay=1@establish"});
  // Standard error joins the pipe, so the loop below sees warnings from either stream. It stops at
  // the port line, or at end of output if the server quits, which leaves port 0.
  Child server(args, "", true);
  // The switches that decide outcomes say so at every start, before it serves.
  std::string said, line;
  while (!(line = server.Line()).empty() && !PortOf(line)) said += line;
  int port = PortOf(line);
  ASSERT_GT(port, 0) << said;
  for (const char* sw : {"--test-shoe", "--fault delay=1@establish", "--test-game"})
    EXPECT_NE(said.find(std::string("WARNING: ") + sw), std::string::npos) << sw << " in: " << said;
  httplib::Client c("127.0.0.1", port);
  auto ask = [&](const std::string& q) {
    auto res = c.Get(("/casino?" + Frame(q, ident.encode.data())).c_str());
    return Pairs(res ? res->body : "");
  };
  std::string conn = ask("open&sUsername=stack&cPwd=secret1&iBtype=-1")["sConn"];
  auto deal = ask("black&sConn=" + conn + "&iStage=deal&iAmount=10");
  // The stack 1,13,10,9 goes out alternately: 1 and 10 to one hand, 13 and 9 to the other. Ace and
  // ten make 21, and 25 is the stake of 10 plus 15 at 3 to 2.
  EXPECT_EQ(deal["iCp1"], "1");
  EXPECT_EQ(deal["iCd1"], "13");
  EXPECT_EQ(deal["iCp2"], "10");
  EXPECT_EQ(deal["iCd2"], "9");
  EXPECT_EQ(deal["sDbalance"], "25") << "a natural";
  server.Kill(SIGTERM);

  for (const char* bad : {"1,53", "0", "1,,2", "x"}) {
    auto a = ServerArgs(db);
    a.insert(a.end(), {"--test-shoe", bad});
    Child refused(a);
    // Wait returns only if the server exits by itself, so a list wrongly accepted would hang here
    // rather than fail.
    EXPECT_EQ(refused.Wait(), 2) << bad;
  }
  // Never on an address others can reach.
  auto open = ServerArgs(db);
  // The card list is valid here, so the address alone causes the refusal, with exit code 1 instead
  // of the 2 for a bad list.
  open.insert(open.end(), {"--test-shoe", "1,2,3,4", "--host", "0.0.0.0"});
  Child refused(open);
  EXPECT_EQ(refused.Wait(), 1);
}

TEST(OperatorCommand, CreatesCreditsAndShowsAnAccount) {
  TempDir d;
  std::string admin = InstallDir() + "/casino-admin";
  std::string db = d.path + "/ledger.db";
  auto run = [&](std::vector<std::string> args, const std::string& input, std::string* out) {
    // args is a copy, so the program and database can be put in front without touching the
    // caller's list.
    args.insert(args.begin(), {admin, "--db", db});
    Child c(args, input);
    *out = c.All();
    return c.Wait();
  };
  std::string out;
  EXPECT_EQ(run({"create", "dora", "dora@example.org"}, "hunter22\n", &out), 0) << out;
  EXPECT_NE(run({"create", "dora"}, "hunter22\n", &out), 0) << "exists";
  EXPECT_NE(run({"create", "eve"}, "short\n", &out), 0) << "password too short";
  // The amount is in cents: 2550 is shown as 25.50. The refused credits that follow must leave it
  // so, which the next balance checks.
  EXPECT_EQ(run({"credit", "dora", "2550"}, "", &out), 0);
  EXPECT_EQ(out, "dora 25.50\n");
  EXPECT_NE(run({"credit", "dora", "-5"}, "", &out), 0);
  EXPECT_NE(run({"credit", "nobody", "5"}, "", &out), 0);
  // The name is found whatever its case, but printed as it was created.
  EXPECT_EQ(run({"balance", "DORA"}, "", &out), 0);
  EXPECT_EQ(out, "dora 25.50\n");
  EXPECT_EQ(run({"ledger", "dora"}, "", &out), 0);
  EXPECT_NE(out.find("credit"), std::string::npos) << out;
  EXPECT_NE(out.find("25.50"), std::string::npos) << out;
  EXPECT_EQ(run({"books"}, "", &out), 0);
  EXPECT_NE(out.find("the books balance"), std::string::npos) << out;
  // The account works with the server's log-in check.
  Ledger l;
  std::string error;
  ASSERT_TRUE(l.Open(db, true, error));
  EXPECT_EQ(l.CheckPassword("dora", "hunter22", nullptr), LedgerResult::Ok);
}

}  // namespace
}  // namespace casino::server::test
