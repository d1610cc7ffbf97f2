// The game server on loopback with 8 concurrent clients: requests per second ("items_per_second")
// and the 99th percentile of the latency ("p99_ms", each client's own, averaged), for "establish"
// and for a game step (a round settled in the ledger). Target: 5,000 requests/s, p99 under 10 ms.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
    o.threads = 8;
    std::string error;
    ok = server.Start(o, error);
    if (!ok) std::fprintf(stderr, "server: %s\n", error.c_str());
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
};

Setup& Server(bool fullSync) {
  static Setup normal(false), full(true);
  return fullSync ? full : normal;
}

double P99(std::vector<double>& ms) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void Run(benchmark::State& state, Setup& s, const std::string& target) {
  httplib::Client c("127.0.0.1", s.server.Port());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  std::vector<double> ms;
  ms.reserve(100000);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto res = c.Get(target.c_str());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!res || res->body.rfind("iOk=1", 0) != 0) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["p99_ms"] = benchmark::Counter(P99(ms), benchmark::Counter::kAvgThreads);
}

void BM_Establish(benchmark::State& state) {
  Setup& s = Server(false);
  if (!s.ok) return state.SkipWithError("no server");
  Run(state, s, s.Target("establish&sPatchedVer=3.2.1"));
}

// A round of the test game: one ledger transaction per request.
void GameStep(benchmark::State& state, bool fullSync) {
  Setup& s = Server(fullSync);
  if (!s.ok) return state.SkipWithError("no server");
  std::string user = "bench" + std::to_string(state.thread_index());
  long long id = 0;
  s.server.ledger().CreateAccount(user, "secret1", "", &id);
  Account a;
  s.server.ledger().Find(user, &a);
  s.server.ledger().Transfer(Ledger::kBank, a.id, 1000000000000LL, "buy", "");
  std::string conn = s.server.sessions().Open(a.id, a.name);
  Run(state, s, s.Target("flip&sConn=" + conn + "&iAmount=1"));
}

void BM_GameStep(benchmark::State& state) { GameStep(state, false); }
void BM_GameStepFullSync(benchmark::State& state) { GameStep(state, true); }

}  // namespace

BENCHMARK(BM_Establish)->Threads(8)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GameStep)->Threads(8)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GameStepFullSync)->Threads(8)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
