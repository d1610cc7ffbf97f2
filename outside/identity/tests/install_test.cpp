// The install step writes the identity's registry values where the client reads them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "outside/identity/IdentityData.h"
#include "outside/identity/tests/TestDirs.h"
#include "platform/registry/Registry.h"

namespace id = casino::identity;
namespace reg = platform::registry;

namespace {

// Runs the installed program in a child, so the registry variable is set there and not in the test
// process. Gives the exit code, or -1 when a signal ended the child.
int RunInstall(const std::string& registry, std::vector<std::string> args) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("CASINO_REGISTRY", registry.c_str(), 1);
    args.insert(args.begin(), InstallDir() + "/casino-install");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here on; the
    // program path was inserted first for that reason.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The two markers keep a missing key or value apart from an empty one, which is what the client id
// must be after the first run.
std::string Read(const std::string& path, const std::string& name) {
  HKEY key = nullptr;
  if (reg::OpenKey(HKEY_LOCAL_MACHINE, path, key) != ERROR_SUCCESS) return "<no key>";
  std::string v;
  LONG r = reg::GetString(key, name, v);
  reg::CloseKey(key);
  return r == ERROR_SUCCESS ? v : "<no value>";
}

}  // namespace

TEST(InstallStep, WritesTheClientIdPartsAndTheAdIdOnce) {
  char dir[] = "/tmp/casino-install-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/registry.db";
  id::Identity ident;
  std::string error;
  ASSERT_TRUE(id::Load(InstallDir() + "/identity.dat", ident, error)) << error;
  std::string path[5];
  for (int i = 0; i < 5; ++i) path[i] = id::Apply(ident.decode, ident.regInfo[i]);
  // The client reads entry 1 with " NT" before its last part on the platform's NT line.
  std::string nt = path[1];
  // Inserts at the last backslash: "A\B\C" becomes "A\B NT\C".
  nt.insert(nt.rfind('\\'), " NT");

  ASSERT_EQ(RunInstall(file, {}), 0);
  {
    // This store also serves the reads after the second run, which must see what the other process
    // wrote.
    reg::UseStore(reg::OpenFileStore(file, &error));
    EXPECT_EQ(Read(path[0], ""), "");
    EXPECT_EQ(Read(nt, path[2]), ident.abbr + "-" + ident.version);
    EXPECT_EQ(Read(nt, path[3]).size(), 8u);
    EXPECT_EQ(Read(path[4], ""), "web");
  }
  std::string serial = Read(nt, path[3]);
  // The client stores the id the server gave it; installing again keeps it and the serial.
  HKEY key = nullptr;
  ASSERT_EQ(reg::OpenKey(HKEY_LOCAL_MACHINE, path[0], key, KEY_ALL_ACCESS), ERROR_SUCCESS);
  ASSERT_EQ(reg::SetString(key, "", "C1234"), ERROR_SUCCESS);
  reg::CloseKey(key);
  ASSERT_EQ(RunInstall(file, {"--ad-id", "partner7"}), 0);
  EXPECT_EQ(Read(path[0], ""), "C1234");
  EXPECT_EQ(Read(nt, path[3]), serial);
  EXPECT_EQ(Read(path[4], ""), "partner7");

  EXPECT_NE(RunInstall(file, {"--identity", std::string(dir) + "/missing.dat"}), 0);
  // Takes the file store out of use before its directory is deleted.
  reg::UseStore(reg::NewMemoryStore());
  std::filesystem::remove_all(dir);
}
