// From the start of the floor to an interactive lobby: the program on the headless screen
// against a local casino-server, through the start-up dialog, until Statement is enabled
// (target: under 500 ms).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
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

void FloorToLobby(benchmark::State& state) {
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
  std::ofstream(dir + "/script.txt") << "timeout 20000\nwait enabled id 201\nclick id 201\nwait enabled id 1500\nquit 0\n";
  std::vector<std::string> env = {"CASINO_REGISTRY=" + dir + "/registry.db", "CASINO_SCREEN=headless",
                                  "CASINO_SERVER_URL=" + url, "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
                                  "CASINO_AUTOMATION=" + dir + "/script.txt"};
  int status = 0;
  waitpid(Spawn({kInstall + "/casino-install"}, env, dir + "/install.log"), &status, 0);
  for (auto _ : state) {
    pid_t floor = Spawn({kInstall + "/Halvane"}, env, dir + "/floor.log");
    waitpid(floor, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the floor did not reach the lobby");
  }
  kill(server, SIGTERM);
  waitpid(server, &status, 0);
}

}  // namespace

BENCHMARK(FloorToLobby)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_MAIN();
