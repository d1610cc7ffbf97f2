// From the start of the floor to an interactive lobby: the program on the headless screen
// against a local casino-server, through the start-up dialog, until Statement is enabled
// (target: under 500 ms); a game opened and closed from there; and the lobby at rest, the share
// of a core its animation costs on the headless and the SDL screen.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

// A local casino-server with its ledger in `dir`; its address.
pid_t StartServer(const std::string& dir, std::string* url) {
  std::string log = dir + "/server.log";
  pid_t server = Spawn({kInstall + "/casino-server", "--port", "0", "--db", dir + "/ledger.db", "--signing-key",
                        CASINO_SIGNING_KEY},
                       {}, log);
  url->clear();
  for (int i = 0; i < 400 && url->empty(); ++i) {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    auto at = text.find("listening on ");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos)
      *url = "http://" + text.substr(at + 13, text.find('\n', at) - at - 13);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return server;
}

// The floor's settings for a run in `dir`, its installation registered there.
std::vector<std::string> FloorEnvironment(const std::string& dir, const std::string& url, const char* screen) {
  std::vector<std::string> env = {"CASINO_REGISTRY=" + dir + "/registry.db", std::string("CASINO_SCREEN=") + screen,
                                  "CASINO_SOUND=silent",
                                  "CASINO_SERVER_URL=" + url, "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
                                  "CASINO_AUTOMATION=" + dir + "/script.txt"};
  int status = 0;
  waitpid(Spawn({kInstall + "/casino-install"}, env, dir + "/install.log"), &status, 0);
  return env;
}

// The floor run with a script against a local casino-server; each run's processor time
// (user and system, from the floor's rusage) is reported beside the wall time.
void RunFloor(benchmark::State& state, const std::string& script) {
  char pattern[] = "/tmp/floor-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string url;
  pid_t server = StartServer(dir, &url);
  std::ofstream(dir + "/script.txt") << script;
  std::vector<std::string> env = FloorEnvironment(dir, url, "headless");
  int status = 0;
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

// The processor time a running process's threads have used, in seconds, to the
// nanosecond (the scheduler's own count: clock ticks are too coarse for a process at rest);
// in clock ticks where the kernel keeps no such count.
double CpuSeconds(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  double total = 0;
  bool counted = false;
  if (DIR* dir = opendir((proc + "/task").c_str())) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(proc + "/task/" + e->d_name + "/schedstat");
      unsigned long long ran = 0;
      if (in >> ran) {
        total += double(ran) / 1e9;
        counted = true;
      }
    }
    closedir(dir);
  }
  if (counted) return total;
  std::ifstream in(proc + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string f;
  unsigned long long ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i)
    if (i >= 14) ticks += std::stoull(f);
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// A display of its own for the SDL screen when there is none: Xvfb tells its number on a pipe.
pid_t StartDisplay(std::string* display) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t xvfb = fork();
  if (xvfb == 0) {
    close(fds[0]);
    execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(98);
  }
  close(fds[1]);
  char number[16] = {};
  ssize_t n = read(fds[0], number, sizeof number - 1);
  close(fds[0]);
  if (n <= 1) return -1;
  *display = ":" + std::string(number, std::size_t(n - 1));
  return xvfb;
}

// The lobby at rest, only its animation running: the share of one core the floor takes over
// ten seconds (counter core_percent), on the headless screen (0) and the SDL screen (1).
void LobbyAtRest(benchmark::State& state) {
  const bool sdl = state.range(0) == 1;
  char pattern[] = "/tmp/floor-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::string url;
  pid_t server = StartServer(dir, &url);
  const std::string ready = dir + "/lobby.png";
  std::ofstream(dir + "/script.txt") << std::string(kToLobby) + "wait idle\nscreenshot \"" + ready + "\"\n";
  std::vector<std::string> env = FloorEnvironment(dir, url, sdl ? "sdl" : "headless");
  env.push_back("SDL_AUDIODRIVER=dummy");
  pid_t xvfb = -1;
  if (sdl && !std::getenv("DISPLAY")) {
    std::string display;
    xvfb = StartDisplay(&display);
    if (xvfb < 0) state.SkipWithError("no display and no Xvfb");
    env.push_back("DISPLAY=" + display);
  }
  for (auto _ : state) {
    pid_t floor = Spawn({kInstall + "/Halvane"}, env, dir + "/floor.log");
    for (int i = 0; i < 3000 && access(ready.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double before = CpuSeconds(floor);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = CpuSeconds(floor) - before;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(elapsed);
    state.counters["core_percent"] = 100.0 * used / elapsed;
    kill(floor, SIGTERM);
    int status = 0;
    waitpid(floor, &status, 0);
    if (access(ready.c_str(), F_OK) != 0) state.SkipWithError("the floor did not reach the lobby");
  }
  int status = 0;
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, &status, 0);
  }
  kill(server, SIGTERM);
  waitpid(server, &status, 0);
}

}  // namespace

BENCHMARK(FloorToLobby)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(OpenAndCloseGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(LobbyAtRest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
