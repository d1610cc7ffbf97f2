/*
 * Runs the casino's real programs as child processes in a temporary folder and gives tests their
 * output, exit codes and stored data. The free functions start, await and capture processes;
 * FloorRun builds a private installation on top of them. StartServer reads the server's address
 * from its log into url, which Env hands to the installer and the floor, so the server must be up
 * before RunFloor when a script needs it. Players and balances go through the admin tool on the
 * same ledger file. The destructor stops the server, then removes the folder unless the test has
 * failed.
 */
#include "testsupport/FloorRun.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace casino::testing {

// A file that can't be opened gives an empty string. StartServer relies on this while it polls for
// a log that may not exist yet.
std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Finds a window's caption in a text dump by its id. The result "?" means no such window, while an
// empty string is a window without text.
std::string WindowText(const std::string &dump, int id) {
  std::istringstream in(dump);
  // The blanks on both sides keep id 1 from matching id 10.
  const std::string want = " id=" + std::to_string(id) + " ";
  for (std::string line; std::getline(in, line);) {
    if (line.find(want) == std::string::npos)
      continue;
    // The caption ends at the quote right before the id, so quotes inside the caption are kept.
    auto open = line.find('"'), close = line.find("\" id=");
    if (open != std::string::npos && close != std::string::npos)
      return line.substr(open + 1, close - open - 1);
  }
  return "?";
}

void WriteFile(const fs::path &p, const std::string &text) {
  if (p.has_parent_path())
    fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // child process reads it.
  std::ofstream(p, std::ios::binary) << text;
}

namespace {

// The strings as exec takes them, ending in a null pointer; valid while argv lives.
std::vector<char *> ArgumentVector(const std::vector<std::string> &argv) {
  std::vector<char *> args;
  for (const std::string &a : argv)
    args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

} // namespace

// Returns at once with the child's pid, which the caller must pass to WaitFor to have it reaped.
// Exit code 97 means the folder couldn't be entered, 98 that the program couldn't be started. The
// program needs a path, as PATH isn't searched, and env is added to the inherited environment.
pid_t Spawn(const std::vector<std::string> &argv, const fs::path &dir,
            const std::vector<std::string> &env, const fs::path &out) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0)
      _exit(97);
    // putenv keeps the pointer it is given, so each entry gets a copy of its own; exec then
    // replaces the whole process image.
    for (const std::string &e : env)
      putenv(strdup(e.c_str()));
    if (FILE *f = std::fopen(out.c_str(), "w")) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    std::vector<char *> args = ArgumentVector(argv);
    execv(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process, which would
    // otherwise run or be written twice.
    _exit(98);
  }
  return pid;
}

// Polls every 50 ms, twenty times a second. Gives the exit code, or 128 plus the signal number, so
// a crash by signal 11 is 139. After the time limit the child is killed and the result is -1.
int WaitFor(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  // Waits once more after the kill, so no zombie is left.
  waitpid(pid, nullptr, 0);
  return -1;
}

// Runs a program found through PATH, feeds it the input and returns its standard output. The exit
// code is dropped, so callers judge success by the text; error output isn't captured.
std::string Capture(const std::vector<std::string> &argv,
                    const std::string &input) {
  int in[2], out[2];
  if (pipe(in) != 0)
    return "";
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return "";
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The child drops the original pipe ends. If it kept in[1], its own standard input would never
    // reach an end.
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    std::vector<char *> args = ArgumentVector(argv);
    execvp(args[0], args.data());
    _exit(98);
  }
  close(in[0]);
  // While the parent holds a write end, the read loop below can't see the end of the output.
  close(out[1]);
  // Small inputs only: written whole before the output is read.
  if (!input.empty())
    (void)!write(in[1], input.data(), input.size());
  // Tells the child that its input is complete.
  close(in[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, size_t(n));
  close(out[0]);
  // Waited for only after the output is read to its end; a child blocked on a full pipe would
  // never exit.
  waitpid(pid, nullptr, 0);
  return text;
}

bool WaitUntil(const std::function<bool()> &done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    // At the deadline the condition is tried once more, as it may have come true during the last
    // sleep.
    if (std::chrono::steady_clock::now() >= end)
      return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return true;
}

fs::path BuildInstall() { return CASINO_BUILD_INSTALL; }
fs::path SigningKey() { return CASINO_SIGNING_KEY; }

FloorRun::FloorRun(const char *tag) {
  // Under TMPDIR when the test runner names one, so parallel runs keep apart.
  const char *base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + tag + "-XXXXXX";
  // mkdtemp replaces the six X in place, so it needs a writable buffer that ends in a null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    ADD_FAILURE() << "no temporary folder";
    // dir stays empty here, which is how the destructor knows there is nothing to remove.
    return;
  }
  dir = buf.data();
  install = dir / "casino";
  files = dir / "files";
  fs::create_directories(install);
  fs::create_directories(files);
  const fs::path built = BuildInstall();
  // Pictures are copied (a game's description may be added), the rest is shared
  // read-only.
  fs::copy(built / "Bitmaps", install / "Bitmaps", fs::copy_options::recursive);
  fs::create_symlink(built / "Sounds", install / "Sounds");
  fs::create_symlink(built / "chat.exe", install / "chat.exe");
  // The libraries lie beside the controls that find them in their own folder.
  for (const auto &entry : fs::directory_iterator(built)) {
    std::string ext = entry.path().extension().string();
    if (ext == ".so" || ext == ".dll")
      fs::create_symlink(entry.path(), install / entry.path().filename());
  }
  fs::copy_file(built / "Halvane.hlp", install / "Halvane.hlp");
}

FloorRun::~FloorRun() {
  // Stopped first, since the server keeps its ledger and log in the folder about to go. remove_all
  // deletes the links themselves, not the built files they point to.
  StopServer();
  if (dir.empty())
    return;
  if (::testing::Test::HasFailure())
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
}

// Builds a game description from an installed one: its first 14278 bytes, three 32-bit numbers
// with the low byte first, and a block of 1024 bytes of text. Version 258, for example, becomes
// the bytes 2, 1, 0, 0.
void FloorRun::WriteDescription(const fs::path &target, const std::string &file,
                                const std::string &title, int version) {
  std::string data = ReadFile(BuildInstall() / "Bitmaps/Halvane/Games/000.idx");
  data.resize(14278);
  for (int v : {99, version, 0})
    for (int k = 0; k < 4; ++k)
      data += char((unsigned(v) >> (8 * k)) & 0xff);
  // The zero bytes are made as one-character strings, because adding the literal "\0" would append
  // nothing.
  std::string texts =
      file + std::string(1, '\0') + title + std::string(1, '\0');
  // Fills up with zeros to the fixed size; longer texts are cut.
  texts.resize(1024, '\0');
  WriteFile(target, data + texts);
}

// Puts a control and its description into the private installation. Index 7 gives 007.idx, and a
// description already at that index is replaced.
void FloorRun::AddGame(int index, const fs::path &control,
                       const std::string &file, const std::string &title,
                       int version) {
  fs::copy_file(control, install / file, fs::copy_options::overwrite_existing);
  char name[16];
  std::snprintf(name, sizeof name, "%03d.idx", index);
  WriteDescription(install / "Bitmaps/Halvane/Games" / name, file, title,
                   version);
}

// Copies the control alone and writes no description, unlike AddGame.
void FloorRun::AddBuiltGame(const std::string &file) {
  fs::copy_file(BuildInstall() / file, install / file,
                fs::copy_options::overwrite_existing);
}

// Starts the server and waits until it listens. On success url is set; on failure error holds the
// log, and the process is still stopped by StopServer.
bool FloorRun::StartServer(const std::string &extraConfig,
                           const std::vector<std::string> &extraArgs,
                           const fs::path &key) {
  const fs::path built = BuildInstall();
  WriteFile(dir / "server.conf",
            ReadFile(built / "server/casino-server.conf") +
                "\n# Test players need no real work factor.\npassword.rounds = 1000\n" +
                extraConfig);
  // Port 0 lets the system choose a free port, so parallel runs don't collide; the real one is
  // read from the log.
  std::vector<std::string> argv = {(built / "casino-server").string(),
                                   "--port",
                                   "0",
                                   "--db",
                                   (dir / "ledger.db").string(),
                                   "--config",
                                   (dir / "server.conf").string(),
                                   "--files",
                                   files.string(),
                                   "--signing-key",
                                   key.string(),
                                   "--identity",
                                   (built / "identity.dat").string()};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  server_ = Spawn(argv, dir, {}, dir / "server.log");
  url.clear();
  // 400 tries of 25 ms, about ten seconds.
  for (int i = 0; i < 400 && url.empty(); ++i) {
    std::string log = ReadFile(dir / "server.log");
    auto at = log.find("listening on ");
    // The line must have its newline, or a half-written port number could be taken. The 13 is the
    // length of "listening on ".
    if (at != std::string::npos && log.find('\n', at) != std::string::npos)
      url = "http://" + log.substr(at + 13, log.find('\n', at) - at - 13);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (url.empty())
    error = ReadFile(dir / "server.log");
  return !url.empty();
}

void FloorRun::StopServer() {
  // Makes a second call harmless. Without the check, kill with pid 0 would signal the test's whole
  // process group.
  if (!server_)
    return;
  kill(server_, SIGTERM);
  // Ten seconds to end in good order, after which WaitFor kills it.
  WaitFor(server_, 10);
  server_ = 0;
}

std::string FloorRun::Admin(const std::vector<std::string> &args,
                            const std::string &input) const {
  std::vector<std::string> argv = {(BuildInstall() / "casino-admin").string(),
                                   "--db", (dir / "ledger.db").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Capture(argv, input);
}

bool FloorRun::CreatePlayer(const std::string &name,
                            const std::string &password, long cents) const {
  // The password goes in through standard input, not on the command line.
  Admin({"create", name, name + "@example.org"}, password + "\n");
  if (cents > 0)
    Admin({"credit", name, std::to_string(cents)});
  // Admin gives no exit code, so a readable balance is the proof that the player exists.
  return !Balance(name).empty();
}

std::string FloorRun::Balance(const std::string &name) const {
  std::string line = Admin({"balance", name});
  // "NAME 12.34\n"
  auto space = line.rfind(' ');
  // All before the last blank must be exactly the name; an error message or other output gives an
  // empty string.
  if (space == std::string::npos || line.compare(0, space, name) != 0)
    return "";
  line = line.substr(space + 1);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  return line;
}

std::vector<std::string> FloorRun::Env() const {
  std::vector<std::string> env = {
      "CASINO_DIR=" + install.string(),
      "CASINO_REGISTRY=" + (dir / "registry.db").string(),
      "CASINO_IDENTITY=" + (BuildInstall() / "identity.dat").string(),
      "CASINO_SCREEN=headless",
      "CASINO_SOUND=silent",
      "CASINO_SERVER_URL=" + url,
      "HOME=" + dir.string(),
      "XDG_CONFIG_HOME=" + (dir / "config").string()};
  // Added last, so a test's own entries win: Spawn sets them in order and a later value replaces
  // an earlier one.
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  return env;
}

// Runs the installer to its end and then the floor under the script, both in the private
// installation. Returns the floor's exit code, -1 if it ran out of time; any code but 0 also fails
// the test.
int FloorRun::RunFloor(const std::string &script, int seconds) {
  WriteFile(dir / "script.txt", script);
  std::vector<std::string> env = Env();
  pid_t installer = Spawn({(BuildInstall() / "casino-install").string()},
                          install, env, dir / "install.log");
  EXPECT_EQ(WaitFor(installer, 30), 0) << ReadFile(dir / "install.log");
  // Added only after the installer has started, so the script reaches the floor alone.
  env.push_back("CASINO_AUTOMATION=" + (dir / "script.txt").string());
  pid_t floor = Spawn({(BuildInstall() / "Halvane").string()}, install, env,
                      dir / "floor.log");
  int code = WaitFor(floor, seconds);
  if (code != 0)
    ADD_FAILURE() << "floor exit " << code << ", log:\n"
                  << ReadFile(dir / "floor.log");
  return code;
}

fs::path FloorRun::Shot(const std::string &name) const {
  // Beside the built installation rather than in the temporary folder, so pictures outlive the
  // run.
  fs::path shots = BuildInstall().parent_path() / "screenshots";
  fs::create_directories(shots);
  return shots / name;
}

std::string FloorRun::RegistryValues(const std::string &keyName) const {
  // Names and data are stored as bytes; the key is bound by the shell-free
  // argument vector, and quotes in it are doubled for the SQL text.
  std::string quoted;
  for (char c : keyName)
    quoted += c == '\'' ? std::string("''") : std::string(1, c);
  // Prints one name=data line per value, sorted by that text. A key that isn't there gives an
  // empty string.
  return Capture({"sqlite3", (dir / "registry.db").string(),
                  "select cast(v.name as text) || '=' || cast(v.data as text) "
                  "from vals v join keys k"
                  " on v.key = k.id where cast(k.name as text) = '" +
                      quoted + "' order by 1"});
}

} // namespace casino::testing
