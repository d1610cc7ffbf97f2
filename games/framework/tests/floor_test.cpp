// The test control opened by the floor itself: the program on the headless screen against its
// own casino-server, the control installed as the eleventh game, opened from the lobby, a
// player logged in through the real log-in dialog, the purchase dialog opened and cancelled,
// and closed again with its Exit button (the control asks, the floor destroys it).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kInstall = CASINO_BUILD_INSTALL;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

pid_t Spawn(const std::vector<std::string>& argv, const fs::path& dir, const std::vector<std::string>& env,
            const fs::path& out) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(97);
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

int WaitFor(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

TEST(FwFloor, TheFloorOpensTheTestControlAndClosesItAgain) {
  char pattern[] = "/tmp/fw-floor-XXXXXX";
  const fs::path dir = mkdtemp(pattern), install = dir / "casino", files = dir / "files";
  fs::create_directories(install);
  fs::create_directories(files);
  fs::copy(kInstall / "Bitmaps", install / "Bitmaps", fs::copy_options::recursive);
  fs::create_symlink(kInstall / "Sounds", install / "Sounds");
  fs::create_symlink(kInstall / "chat.exe", install / "chat.exe");
  fs::copy_file(kInstall / "Halvane.hlp", install / "Halvane.hlp");
  fs::copy_file(FRAMEWORK_TEST_CONTROL, install / "FrameTest.ocx");
  // The eleventh game's description: the picture of the first one with a new record.
  std::string idx = Read(kInstall / "Bitmaps/Halvane/Games/000.idx");
  idx.resize(14278);
  for (int v : {99, 1, 0})
    for (int k = 0; k < 4; ++k) idx += char((unsigned(v) >> (8 * k)) & 0xff);
  std::string texts = std::string("FrameTest.ocx") + '\0' + "Frame Test" + '\0';
  texts.resize(1024, '\0');
  Write(install / "Bitmaps/Halvane/Games/010.idx", idx + texts);

  Write(dir / "server.conf", Read(kInstall / "server/casino-server.conf"));
  pid_t server = Spawn({(kInstall / "casino-server").string(), "--port", "0", "--db", (dir / "ledger.db").string(),
                        "--config", (dir / "server.conf").string(), "--files", files.string(), "--signing-key",
                        CASINO_SIGNING_KEY, "--identity", (kInstall / "identity.dat").string()},
                       dir, {}, dir / "server.log");
  std::string url;
  for (int i = 0; i < 400 && url.empty(); ++i) {
    std::string log = Read(dir / "server.log");
    auto at = log.find("listening on ");
    if (at != std::string::npos && log.find('\n', at) != std::string::npos)
      url = "http://" + log.substr(at + 13, log.find('\n', at) - at - 13);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_FALSE(url.empty()) << Read(dir / "server.log");

  // A player with money, made through the server's administration program.
  const std::string admin = (kInstall / "casino-admin").string() + " --db \"" + (dir / "ledger.db").string() + "\"";
  ASSERT_EQ(std::system(("echo secret1 | " + admin + " create ann ann@example.org >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((admin + " credit ann 2345 >/dev/null").c_str()), 0);

  // The control opens the library's log-in dialog: name and password typed, Log In pressed;
  // Buy opens the purchase dialog, Esc closes it again.
  const fs::path open = dir / "open.txt", login = dir / "login.txt", closed = dir / "closed.txt";
  const fs::path shots = fs::path(CASINO_BUILD_INSTALL).parent_path() / "screenshots";
  fs::create_directories(shots);
  Write(dir / "script.txt", "timeout 30000\n"
                            "wait enabled id 201\n"
                            "click id 201\n"
                            "wait window id 510\n"
                            "click id 510\n"
                            "wait enabled id 205\n"
                            "dump \"" + login.string() + "\"\n"
                            "screenshot \"" + (shots / "framework-login.png").string() + "\"\n"
                            "click id 204\n"
                            "key ctrl+A BACK\n"
                            "type \"ann\"\n"
                            "click id 205\n"
                            "type \"secret1\"\n"
                            "click id 201\n"
                            "wait gone id 205\n"
                            "wait window \"Welcome, ann.\"\n"  // the server's greeting in the skinned box
                            "screenshot \"" + (shots / "framework-welcome.png").string() + "\"\n"
                            "click \"OK\"\n"
                            "wait enabled id 1035\n"
                            "screenshot \"" + (shots / "framework-logged-in.png").string() + "\"\n"
                            "click id 1035\n"
                            "wait enabled id 217\n"
                            "screenshot \"" + (shots / "framework-buy.png").string() + "\"\n"
                            "key ESCAPE\n"
                            "wait gone id 217\n"
                            "wait enabled id 1036\n"  // a balance logged in enables Cash-out
                            "wait enabled id 1037\n"
                            "dump \"" + open.string() + "\"\n"
                            "click id 1037\n"
                            "wait gone id 1037\n"
                            "wait enabled id 510\n"
                            "dump \"" + closed.string() + "\"\n"
                            "quit 0\n");
  std::vector<std::string> env = {"CASINO_DIR=" + install.string(), "CASINO_REGISTRY=" + (dir / "registry.db").string(),
                                  "CASINO_IDENTITY=" + (kInstall / "identity.dat").string(), "CASINO_SCREEN=headless",
                                  "CASINO_SERVER_URL=" + url, "HOME=" + dir.string(),
                                  "XDG_CONFIG_HOME=" + (dir / "config").string()};
  pid_t installer = Spawn({(kInstall / "casino-install").string()}, install, env, dir / "install.log");
  EXPECT_EQ(WaitFor(installer, 30), 0) << Read(dir / "install.log");
  env.push_back("CASINO_AUTOMATION=" + (dir / "script.txt").string());
  pid_t floor = Spawn({(kInstall / "Halvane").string()}, install, env, dir / "floor.log");
  EXPECT_EQ(WaitFor(floor, 120), 0) << Read(dir / "floor.log");
  kill(server, SIGTERM);
  WaitFor(server, 10);

  // Open: the control's own windows, its toolbar among them; closed: none of them is left.
  const std::string opened = Read(open), after = Read(closed);
  EXPECT_NE(opened.find("module=FrameTest.ocx"), std::string::npos) << opened;
  EXPECT_NE(opened.find("id=1037 "), std::string::npos) << opened;
  EXPECT_NE(Read(login).find("id=204 "), std::string::npos) << Read(login);  // the real log-in dialog
  // Opening and cancelling the purchase moved none of the player's money.
  FILE* p = popen((admin + " balance ann").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[128] = {};
  std::fgets(line, sizeof line, p);
  pclose(p);
  EXPECT_EQ(std::string(line), "ann 23.45\n");
  // The control left with the player's split of the 23 dollars logged in: 2 x $10 and 3 x $1.
  const std::string query = "sqlite3 \"" + (dir / "registry.db").string() +
                            "\" \"select cast(v.name as text) || '=' || cast(v.data as text) from vals v join keys k"
                            " on v.key = k.id where cast(k.name as text) = 'User_ann' order by 1\"";
  std::string split;
  if (FILE* q = popen(query.c_str(), "r")) {
    while (std::fgets(line, sizeof line, q)) split += line;
    pclose(q);
  }
  EXPECT_EQ(split, "Chip10=2\nChip1=3\nChip5=0\n");
  EXPECT_FALSE(after.empty());
  EXPECT_EQ(after.find("module=FrameTest.ocx"), std::string::npos) << after;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  else std::printf("kept %s\n", dir.c_str());
}
