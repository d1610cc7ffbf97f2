// A second process for the sharing tests: registry_writer ME OTHER COUNT.
// Writes COUNT values under SOFTWARE\Sharing\<ME> and into SOFTWARE\Sharing\Shared, marks
// itself done, then waits for OTHER to be done and checks every value OTHER wrote.
// The store is the one CASINO_REGISTRY names. Exit 0 when all is well.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/registry/Registry.h"

namespace reg = platform::registry;

std::string Expected(const std::string& writer, int i) {
  return writer + ":" + std::to_string(i) + "\xE9\xFF";
}

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  std::string me = argv[1], other = argv[2];
  int count = std::atoi(argv[3]);
  auto fail = [](const char* what, LONG rc) {
    std::fprintf(stderr, "registry_writer: %s failed: %ld\n", what, static_cast<long>(rc));
    return 2;
  };

  HKEY mine = nullptr, shared = nullptr;
  if (LONG rc = reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Sharing\\" + me, mine); rc != ERROR_SUCCESS)
    return fail("create own key", rc);
  for (int i = 0; i < count; ++i) {
    std::string name = "v" + std::to_string(i);
    if (LONG rc = reg::SetString(mine, name, Expected(me, i)); rc != ERROR_SUCCESS) return fail("set", rc);
    // A fresh key each time: create, write, close, as the settings store saves.
    if (LONG rc = reg::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Sharing\\Shared", shared); rc != ERROR_SUCCESS)
      return fail("create shared key", rc);
    if (LONG rc = reg::SetString(shared, me + "_" + name, Expected(me, i)); rc != ERROR_SUCCESS)
      return fail("set shared", rc);
    reg::CloseKey(shared);
  }
  if (LONG rc = reg::SetString(mine, "Done", "1"); rc != ERROR_SUCCESS) return fail("set done", rc);
  reg::CloseKey(mine);

  HKEY theirs = nullptr;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (;;) {
    std::string done;
    LONG rc = reg::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Sharing\\" + other, theirs);
    if (rc == ERROR_SUCCESS) {
      rc = reg::GetString(theirs, "Done", done);
      if (rc == ERROR_SUCCESS && done == "1") break;
      reg::CloseKey(theirs);
    }
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return fail("wait for the other", rc);
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "registry_writer: %s never finished\n", other.c_str());
      return 4;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int i = 0; i < count; ++i) {
    std::string value;
    if (LONG rc = reg::GetString(theirs, "v" + std::to_string(i), value); rc != ERROR_SUCCESS)
      return fail("read the other's value", rc);
    if (value != Expected(other, i)) {
      std::fprintf(stderr, "registry_writer: %s v%d is \"%s\"\n", other.c_str(), i, value.c_str());
      return 3;
    }
  }
  reg::CloseKey(theirs);
  return 0;
}
