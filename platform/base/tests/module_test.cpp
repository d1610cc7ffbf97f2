#include "platform/base/Module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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
