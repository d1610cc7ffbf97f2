// The game server on loopback under the same load client as a bare cpp-httplib server that
// answers at once: requests per second ("req_per_s") and the 99th percentile of the latency over
// every client's requests ("p99_ms"), for "establish", a round of the test game and a blackjack
// step (deal, then stay until the round ends) at 8 and 32 clients. The table at the end gives
// each row's time per request against the bare server's at the same number of clients.
// Goal for the blackjack step at 32 clients: 20,000 requests/s, p99 under 5 ms.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/Ratio.h"
#include "outside/server/src/Server.h"

using namespace casino::server;

namespace {

struct Setup {
  std::string dir;
  CasinoServer server;
  bool ok = false;
  explicit Setup(bool fullSync) {
    char t[] = "/tmp/casino-bench-XXXXXX";
    dir = mkdtemp(t) ? t : "/tmp";
    ServerOptions o;
    o.db = dir + "/ledger.db";
    const char* install = std::getenv("CASINO_DIR");
    o.identity = std::string(install ? install : CASINO_DIR_FALLBACK) + "/identity.dat";
    o.testGame = true;
    o.fullSync = fullSync;
    std::string error;
    ok = server.Start(o, error);
    if (!ok) std::fprintf(stderr, "server: %s\n", error.c_str());
    server.ledger().SetPasswordRounds(1000);
  }
  ~Setup() {
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Target(const std::string& request) const {
    std::string q = "request=" + request + "&iId=52_0001&sLang=ENG&sClientID=C1_A_B&sAdvid=&sVer=3.2.1";
    return "/casino?" + EscapeQuery(q, server.identity().encode.data());
  }
  // A player with money enough for any run, logged in: the session.
  std::string Player(const std::string& user) {
    long long id = 0;
    if (server.ledger().CreateAccount(user, "secret1", "", &id) != LedgerResult::Ok) {
      Account a;
      server.ledger().Find(user, &a);
      id = a.id;
    }
    server.ledger().Transfer(Ledger::kBank, id, 1000000000000LL, "buy", "");
    return server.sessions().Open(id, user);
  }
};

Setup& Server(bool fullSync) {
  static Setup normal(false), full(true);
  return fullSync ? full : normal;
}

// A server with no work behind its answer: the anchor.
struct Bare {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  Bare() {
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_tcp_nodelay(true);
    // Connections kept as long as the client keeps them, as the game server does: the library's
    // default closes one after five requests, and the reconnects then overflow its short listen
    // queue, so the anchor would measure the kernel's retry of a lost connection request.
    server.set_keep_alive_max_count(1 << 30);
    server.Get("/casino", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("iOk=1|iCp1=5|iCp2=6|iCd1=10", "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Bare() {
    server.stop();
    thread.join();
  }
};

// What the threads of one run share: their latencies and a meeting point once they are done.
struct Shared {
  std::mutex m;
  std::vector<double> ms;
  std::atomic<int> done{0};
};

// The load client: each thread keeps its own connection and asks what `next` gives, given the
// last reply, as fast as the answers come.
void Load(benchmark::State& state, int port, const std::function<std::string(const std::string&)>& next) {
  static Shared* shared = nullptr;
  if (state.thread_index() == 0) shared = new Shared;
  while (!shared) std::this_thread::yield();
  Shared* s = shared;
  httplib::Client c("127.0.0.1", port);
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  std::vector<double> ms;
  ms.reserve(200000);
  std::string last;
  for (auto _ : state) {
    std::string target = next(last);
    auto start = std::chrono::steady_clock::now();
    auto res = c.Get(target.c_str());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!res || res->body.rfind("iOk=1", 0) != 0) {
      state.SkipWithError("request failed");
      break;
    }
    last = res->body;
  }
  state.SetItemsProcessed(state.iterations());
  {
    std::lock_guard<std::mutex> lock(s->m);
    s->ms.insert(s->ms.end(), ms.begin(), ms.end());
  }
  ++s->done;
  if (state.thread_index() != 0) return;
  while (s->done < state.threads()) std::this_thread::yield();
  std::sort(s->ms.begin(), s->ms.end());
  double p99 = s->ms.empty() ? 0 : s->ms[std::min(s->ms.size() - 1, s->ms.size() * 99 / 100)];
  state.counters["p99_ms"] = p99;
  state.counters["req_per_s"] = benchmark::Counter(double(s->ms.size()), benchmark::Counter::kIsRate);
  shared = nullptr;
  delete s;
}

void BareServer(benchmark::State& state) {
  static Bare bare;
  Load(state, bare.port, [](const std::string&) { return std::string("/casino?request%3Dblack"); });
}

void Establish(benchmark::State& state) {
  Setup& s = Server(false);
  if (!s.ok) return state.SkipWithError("no server");
  std::string target = s.Target("establish&sPatchedVer=3.2.1");
  Load(state, s.server.Port(), [&](const std::string&) { return target; });
}

// A round of the test game: one ledger transaction per request.
void GameStep(benchmark::State& state, bool fullSync) {
  Setup& s = Server(fullSync);
  if (!s.ok) return state.SkipWithError("no server");
  std::string target = s.Target("flip&sConn=" + s.Player("flip" + std::to_string(state.thread_index())) + "&iAmount=1");
  Load(state, s.server.Port(), [&](const std::string&) { return target; });
}

void FlipStep(benchmark::State& state) { GameStep(state, false); }
void FlipStepFullSync(benchmark::State& state) { GameStep(state, true); }

// Blackjack as a player plays it: a deal, then stays until the round has ended; each a step
// read from and saved in the ledger with its money.
void BlackjackStep(benchmark::State& state) {
  Setup& s = Server(false);
  if (!s.ok) return state.SkipWithError("no server");
  std::string conn = s.Player("black" + std::to_string(state.thread_index()));
  std::string deal = s.Target("black&sConn=" + conn + "&iStage=deal&iAmount=5");
  std::string stay = s.Target("black&sConn=" + conn + "&iStage=stay&iHand=1");
  Load(state, s.server.Port(), [&](const std::string& last) {
    return last.empty() || last.find("sDbalance=") != std::string::npos ? deal : stay;
  });
}

// The ledger alone: a round settled by each writer in turn, several writers at once.
void LedgerSettle(benchmark::State& state) {
  Setup& s = Server(false);
  if (!s.ok) return state.SkipWithError("no server");
  std::string user = "settle" + std::to_string(state.thread_index());
  s.Player(user);
  Account a;
  s.server.ledger().Find(user, &a);
  long long before = s.server.ledger().Commits();
  for (auto _ : state) {
    long long balance = 0, round = 0;
    if (s.server.ledger().Settle(a.id, 1, 2, "flip", "", &balance, &round) != LedgerResult::Ok) {
      state.SkipWithError("settle failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0)
    state.counters["commits"] = double(s.server.ledger().Commits() - before);
}

}  // namespace

int main(int argc, char** argv) {
  // One name per number of clients: the table keys its rows by name.
  for (int clients : {8, 32}) {
    std::string n = std::to_string(clients);
    benchmark::RegisterBenchmark(("BareServer" + n).c_str(), BareServer)->Threads(clients)->UseRealTime()->MinTime(1.0);
    benchmark::RegisterBenchmark(("BlackjackStep" + n).c_str(), BlackjackStep)->Threads(clients)->UseRealTime()->MinTime(1.0);
  }
  benchmark::RegisterBenchmark("LedgerSettle8", LedgerSettle)->Threads(8)->UseRealTime()->MinTime(1.0);
  benchmark::RegisterBenchmark("Establish8", Establish)->Threads(8)->UseRealTime()->MinTime(1.0);
  benchmark::RegisterBenchmark("FlipStep8", FlipStep)->Threads(8)->UseRealTime()->MinTime(1.0);
  benchmark::RegisterBenchmark("FlipStepFullSync8", FlipStepFullSync)->Threads(8)->UseRealTime()->MinTime(1.0);
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"establish, 8 clients", "Establish8", "BareServer8", 1.5},
                                  {"blackjack step, 8 clients", "BlackjackStep8", "BareServer8", 3},
                                  {"blackjack step, 32 clients", "BlackjackStep32", "BareServer32", 3},
                              });
}
