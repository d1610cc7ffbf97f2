#include "platform/base/Module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "TempDir.h"
#include "platform/base/Paths.h"

using namespace platform::base;

TEST(Module, FunctionsAndDataByAbsolutePath) {
  std::string error;
  LoadedModule* m = OpenModule(BASE_TEST_MODULE, &error);
  ASSERT_NE(m, nullptr) << error;
  auto answer = ModuleFunction<int (*)()>(m, "ModuleAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  auto* data = static_cast<int*>(ModuleSymbol(m, "ModuleData"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(*data, 7);
  EXPECT_EQ(ModuleSymbol(m, "Missing"), nullptr);
  // The same file in system form: the same module.
  EXPECT_EQ(OpenModule(SystemPath(BASE_TEST_MODULE)), m);
}

TEST(Module, RefusesRelativeAndMissing) {
  std::string error;
  EXPECT_EQ(OpenModule("libbase_test_module.so", &error), nullptr);
  EXPECT_NE(error.find("absolute"), std::string::npos);
  EXPECT_EQ(OpenModule("/nonexistent/Roulette.ocx", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// A module file cut anywhere is refused before it is mapped (mapped, it would end the
// process with SIGBUS at the first touch of a page past its end), and so is a module whose
// library from its own folder is cut: a control and its language pack.
TEST(Module, FilesCutShortAreRefusedBeforeTheyAreMapped) {
  const std::string whole = [] {
    std::ifstream in(BASE_TEST_MODULE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  std::vector<std::string> needed;
  std::string error;
  ASSERT_TRUE(CheckModuleImage(whole, &needed, &error)) << error;
  for (std::size_t cut = 0; cut < whole.size(); ++cut)
    ASSERT_FALSE(CheckModuleImage(std::string_view(whole).substr(0, cut), &needed, &error)) << cut;

  TempDir cutDir;
  std::filesystem::copy_file(BASE_TEST_USER, cutDir.path + "/user.so");
  std::string pack;
  {
    std::ifstream in(BASE_TEST_PACK, std::ios::binary);
    pack.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string packName = std::filesystem::path(BASE_TEST_PACK).filename().string();
  cutDir.Make(packName, pack.substr(0, pack.size() / 2));
  EXPECT_EQ(OpenModule(cutDir.path + "/user.so", &error), nullptr);
  EXPECT_NE(error.find(packName + " is refused: it is cut short"), std::string::npos) << error;
  cutDir.Make("user.so", whole.substr(0, 100));
  EXPECT_EQ(OpenModule(cutDir.path + "/user.so", &error), nullptr);
  EXPECT_NE(error.find("user.so is refused"), std::string::npos) << error;

  // Whole, the pair loads.
  LoadedModule* user = OpenModule(BASE_TEST_USER, &error);
  ASSERT_NE(user, nullptr) << error;
  auto answer = ModuleFunction<int (*)()>(user, "UserAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
}

TEST(Module, SecondCopyOfThePlatformRefusesToRun) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's own check of duplicated globals stops the second copy before ours runs.
  GTEST_SKIP() << "checked in the build without sanitizers";
#endif
  TempDir dir;
  std::string copy = dir.path + "/libplatform.so";
  std::filesystem::copy_file(BASE_PLATFORM_LIBRARY, copy);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 70);
}
