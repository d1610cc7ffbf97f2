#pragma once
// What the end-to-end tests share: their own copy of the installation folder,
// their own casino-server and ledger, the operator's command on it, and the
// floor run with an automation script on the headless screen. Each run lives in
// a folder of its own under /tmp, kept when the test failed.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace casino::testing {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path &p);
void WriteFile(const fs::path &p, const std::string &text);
// The text of the first window with that id in an automation dump, or "?" when
// there is none.
std::string WindowText(const std::string &dump, int id);

// Starts argv[0] (an absolute path) in `dir` with `env` added, its output into
// `out`.
pid_t Spawn(const std::vector<std::string> &argv, const fs::path &dir,
            const std::vector<std::string> &env, const fs::path &out);
// The exit code, 128 + signal, or -1 after `seconds` (the process is killed
// then).
int WaitFor(pid_t pid, int seconds);
// Runs a program without a shell; its standard output (standard input from
// `input`).
std::string Capture(const std::vector<std::string> &argv,
                    const std::string &input = "");

// Checks `done` until it holds or `seconds` have passed (a program the floor started runs on
// after it, as long as a loaded machine makes it); whether it held.
bool WaitUntil(const std::function<bool()> &done, int seconds = 60);

fs::path BuildInstall(); // the build's installation folder
fs::path SigningKey();   // the build's download signing key

class FloorRun {
public:
  explicit FloorRun(const char *tag);
  ~FloorRun();
  FloorRun(const FloorRun &) = delete;
  FloorRun &operator=(const FloorRun &) = delete;

  // A game control installed as game number `index` (10 is the eleventh) under
  // `file`.
  void AddGame(int index, const fs::path &control, const std::string &file,
               const std::string &title, int version = 1);
  // A game control the build installed (Ombrel.ocx ...): its description is
  // already among the copied pictures, only the control itself is copied.
  void AddBuiltGame(const std::string &file);
  // The description file of a game: the picture of the first one with a new
  // record.
  static void WriteDescription(const fs::path &target, const std::string &file,
                               const std::string &title, int version);

  // The server on a free port with the default configuration plus `extraConfig`
  // lines and `extraArgs` (--test-shoe, --fault ...). False when it did not
  // come up (its log in `error`).
  bool StartServer(const std::string &extraConfig = "",
                   const std::vector<std::string> &extraArgs = {},
                   const fs::path &key = SigningKey());
  void StopServer();
  void NoServer() { url = "http://127.0.0.1:9"; } // nothing listens there

  // casino-admin on this run's ledger.
  std::string Admin(const std::vector<std::string> &args,
                    const std::string &input = "") const;
  bool CreatePlayer(const std::string &name, const std::string &password,
                    long cents) const;
  std::string
  Balance(const std::string &name) const; // "12.34", empty when unknown

  std::vector<std::string> Env() const;
  // Installs (casino-install) and runs the floor with the script; the floor's
  // exit code.
  int RunFloor(const std::string &script, int seconds = 120);

  fs::path Shot(const std::string &name)
      const; // where screenshots go (<build>/screenshots)
  // The registry's values under keys named `keyName`, "name=value" lines in
  // name order.
  std::string RegistryValues(const std::string &keyName) const;

  fs::path dir, install, files;
  std::string url, error;
  std::vector<std::string> extraEnv;

private:
  pid_t server_ = 0;
};

} // namespace casino::testing
