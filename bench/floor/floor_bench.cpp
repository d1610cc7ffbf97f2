// From the start of the floor to an interactive lobby: the program on the headless screen
// against a local casino-server, through the start-up dialog, until Statement is enabled
// (target: under 500 ms); and a game opened and closed from there.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kInstall = CASINO_BUILD_INSTALL;

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(kInstall.c_str()) != 0) _exit(97);
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    if (FILE* f = std::fopen(out.c_str(), "w")) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(98);
  }
  return pid;
}

// The floor run with a script against a local casino-server; each run's processor time
// (user and system, from the floor's rusage) is reported beside the wall time.
void RunFloor(benchmark::State& state, const std::string& script) {
  char pattern[] = "/tmp/floor-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string log = dir + "/server.log";
  pid_t server = Spawn({kInstall + "/casino-server", "--port", "0", "--db", dir + "/ledger.db", "--signing-key",
                        CASINO_SIGNING_KEY},
                       {}, log);
  std::string url;
  for (int i = 0; i < 400 && url.empty(); ++i) {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    auto at = text.find("listening on ");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos)
      url = "http://" + text.substr(at + 13, text.find('\n', at) - at - 13);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ofstream(dir + "/script.txt") << script;
  std::vector<std::string> env = {"CASINO_REGISTRY=" + dir + "/registry.db", "CASINO_SCREEN=headless",
                                  "CASINO_SOUND=silent",
                                  "CASINO_SERVER_URL=" + url, "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
                                  "CASINO_AUTOMATION=" + dir + "/script.txt"};
  int status = 0;
  waitpid(Spawn({kInstall + "/casino-install"}, env, dir + "/install.log"), &status, 0);
  double cpu = 0;
  for (auto _ : state) {
    pid_t floor = Spawn({kInstall + "/Halvane"}, env, dir + "/floor.log");
    rusage use{};
    wait4(floor, &status, 0, &use);
    cpu += double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the floor's script did not run to its end");
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  kill(server, SIGTERM);
  waitpid(server, &status, 0);
}

const char* const kToLobby = "timeout 20000\nwait enabled id 201\nclick id 201\nwait enabled id 1500\n";

void FloorToLobby(benchmark::State& state) { RunFloor(state, std::string(kToLobby) + "quit 0\n"); }

// Blackjack opened from the lobby (a dissolve), its log-in quit, the table left for the lobby
// again (a dissolve): its processor time beyond FloorToLobby's is what the two cost,
// against the wall time they take (about 1.5 s each, paced by the clock).
void OpenAndCloseGame(benchmark::State& state) {
  RunFloor(state, std::string(kToLobby) +
                      "click id 500\nwait enabled id 205\nclick id 203\nwait gone id 205\nwait enabled id 1037\n"
                      "click id 1037\nwait gone id 1037\nwait enabled id 500\nquit 0\n");
}

}  // namespace

BENCHMARK(FloorToLobby)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(OpenAndCloseGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
