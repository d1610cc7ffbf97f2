/*
 * Starts real programs and watches them through pipes, process handles and /proc. The cases cover
 * what a child receives (arguments, descriptors, environment), how its end is waited for and read
 * as an exit code, and which starts are refused. The last two fork a middle process that starts a
 * child and ends, to see whether that child ends with its parent or runs on.
 */
#include "platform/base/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/base/Thread.h"

using namespace platform::base;

namespace {
// Returns at end of file, which a pipe reports only when every write end is closed. A caller must
// therefore close its own write end first, or this blocks for good.
std::string ReadAll(int fd) {
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, std::size_t(n));
  return out;
}

// 'Z' (ended, waiting to be reaped), 0 when gone, else the state letter.
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The program name stands in parentheses and may itself hold blanks or a ')', so the last one is
  // searched for. In "12 (sleep) S" it is at 9 and the state letter at 11.
  std::size_t close = line.rfind(')');
  return close + 2 < line.size() ? line[close + 2] : 0;
}
}  // namespace

TEST(Process, ArgumentsReachTheProgramVerbatim) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  std::string error;
  // No shell: quotes, ';' and '$' are bytes of the arguments.
  ProcessOptions options;
  // The write end of the pipe becomes the child's descriptor 1, its standard output.
  options.fds = {{out[1], 1}};
  HANDLE p = StartProcess("/bin/echo", {"a b", "$(id);x", "'q'"}, options, &error);
  ::close(out[1]);
  ASSERT_NE(p, nullptr) << error;
  // echo puts one blank between its arguments, so this text shows three arguments arriving unsplit
  // and unexpanded.
  EXPECT_EQ(ReadAll(out[0]), "a b $(id);x 'q'\n");
  ::close(out[0]);
  EXPECT_EQ(WaitForSingleObject(p, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(ProcessExitCode(p), 0);
  CloseHandle(p);
}

TEST(Process, StartedProgramsDoNotInheritTheAutomationScript) {
  ::setenv("CASINO_AUTOMATION", "/tmp/script.txt", 1);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ProcessOptions options;
  options.fds = {{out[1], 1}};
  options.environment = {"CASINO_OTHER=kept"};
  std::string error;
  HANDLE p = StartProcess("/usr/bin/env", {}, options, &error);
  ::close(out[1]);
  ::unsetenv("CASINO_AUTOMATION");
  // The variable is already removed here, so a failed check cannot leave it set in this process.
  ASSERT_NE(p, nullptr) << error;
  std::string env = ReadAll(out[0]);
  ::close(out[0]);
  EXPECT_EQ(WaitForSingleObject(p, 30000), WAIT_OBJECT_0);
  CloseHandle(p);
  EXPECT_EQ(env.find("CASINO_AUTOMATION="), std::string::npos);
  EXPECT_NE(env.find("CASINO_OTHER=kept"), std::string::npos);
}

TEST(Process, WaitTimesOutAndExitCodes) {
  HANDLE sleeper = StartProcess("/bin/sleep", {"30"});
  ASSERT_NE(sleeper, nullptr);
  EXPECT_EQ(WaitForSingleObject(sleeper, 100), WAIT_TIMEOUT);
  // There is no exit code while the program runs, and the failed wait has not changed that.
  EXPECT_FALSE(ProcessExitCode(sleeper).has_value());
  EXPECT_TRUE(KillProcess(sleeper));
  EXPECT_EQ(WaitForSingleObject(sleeper, 30000), WAIT_OBJECT_0);
  // An end by signal is reported as 128 plus the signal number, as shells do: 128 + 9 = 137.
  EXPECT_EQ(ProcessExitCode(sleeper), 128 + SIGKILL);
  EXPECT_FALSE(KillProcess(sleeper));  // reaped: its id may be someone else's now
  CloseHandle(sleeper);

  HANDLE failing = StartProcess("/bin/false", {});
  ASSERT_NE(failing, nullptr);
  EXPECT_EQ(WaitForSingleObject(failing, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(ProcessExitCode(failing), 1);
  CloseHandle(failing);
}

TEST(Process, RefusesWhatItCannotStart) {
  std::string error;
  EXPECT_EQ(StartProcess("echo", {"x"}, {}, &error), nullptr);  // no search path
  EXPECT_NE(error.find("absolute"), std::string::npos);
  EXPECT_EQ(StartProcess(".\\chat.exe", {}, {}, &error), nullptr);
  EXPECT_EQ(StartProcess("/nonexistent/chat.exe", {}, {}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(Process, ChildrenDieWithTheirParent) {
  // Only the middle process learns the id of its child, so it sends the id back through this pipe.
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t middle = ::fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    // A parent that starts a child and then ends.
    HANDLE child = StartProcess("/bin/sleep", {"60"});
    int pid = child ? ProcessId(child) : -1;
    [[maybe_unused]] auto w = ::write(report[1], &pid, sizeof pid);
    ::_exit(0);
  }
  ::close(report[1]);
  int pid = -1;
  ASSERT_EQ(::read(report[0], &pid, sizeof pid), ssize_t(sizeof pid));
  ::close(report[0]);
  ::waitpid(middle, nullptr, 0);
  ASSERT_GT(pid, 0);
  char state = 'S';
  // Polls for up to 30 seconds (3000 times 10 ms), since the child's end follows the parent's with
  // some delay. 'Z' counts as ended: the orphan is no child of this process, which therefore
  // cannot reap it.
  for (int i = 0; i < 3000; ++i) {
    state = ProcessState(pid);
    if (state == 0 || state == 'Z') break;
    ::usleep(10000);
  }
  EXPECT_TRUE(state == 0 || state == 'Z') << "child still running, state " << state;
  // Keeps a failed run from leaving the sleeper behind.
  if (state != 0 && state != 'Z') ::kill(pid, SIGKILL);
}

TEST(Process, ChildrenStartedToRunOnOutliveTheirParent) {
  char dir[] = "/tmp/process-test-XXXXXX";
  ASSERT_TRUE(::mkdtemp(dir));
  const std::string mark = std::string(dir) + "/outlived";
  pid_t middle = ::fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    // A parent that starts a child to run on and then ends; the child writes once it has gone.
    ProcessOptions options;
    options.endsWithParent = false;
    // kill -0 sends no signal and only asks whether the process exists. An ended process exists
    // until it is reaped, so the script leaves its loop only after the waitpid below.
    const std::string script = "while kill -0 " + std::to_string(::getpid()) +
                               " 2>/dev/null; do sleep 0.01; done; echo outlived > " + mark;
    HANDLE child = StartProcess("/bin/sh", {"-c", script}, options);
    ::_exit(child ? 0 : 1);
  }
  int status = -1;
  ::waitpid(middle, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string text;
  // The shell creates the file before echo writes to it, so an empty line means not yet and the
  // loop reads again, for up to 60 seconds.
  for (int i = 0; i < 6000 && text.empty(); ++i) {
    std::ifstream in(mark);
    std::getline(in, text);
    if (text.empty()) ::usleep(10000);
  }
  EXPECT_EQ(text, "outlived");
  ::unlink(mark.c_str());
  ::rmdir(dir);
}
