/*
 * Starts child processes, tracks their end and kills them on request. StartProcess prepares all
 * strings and arrays first, then has the Launcher's thread fork while the caller waits. The child
 * runs ChildExec, and a close-on-exec pipe carries the outcome back: end of file means exec
 * succeeded, an errno value means a step failed. A detached reaper thread for each child then
 * stores the exit code in the shared ProcessObject and signals it. ProcessExitCode and KillProcess
 * use that object under the same mutex.
 */
#include "platform/base/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/base/Handles.h"
#include "platform/base/Paths.h"

extern char** environ;

namespace platform::base {
namespace {

struct ProcessObject : detail::Object {
  // Set before the reaper thread starts and not changed afterwards, so it is read without the
  // lock.
  pid_t pid = -1;
  // Empty until the child has been reaped; -1 when no usable status could be obtained.
  std::optional<int> exitCode;  // guarded by mutex
};

// Children are forked from one thread that lives as long as the process: the parent-
// death signal follows the thread that forked, and a worker that starts a program may end.
class Launcher {
 public:
  static Launcher& Get() {
    // Never deleted, because the detached thread goes on using the mutex and queue while static
    // objects are destroyed at exit.
    static Launcher* l = new Launcher;
    return *l;
  }
  // Queues job and blocks until it has run, which is what allows the job to refer to the caller's
  // locals. Calling it from inside a job would deadlock, as the one thread would wait for itself.
  void Run(std::function<void()> job) {
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back([&] {
        job();
        std::lock_guard l(doneMutex);
        done = true;
        // Notified with the mutex held: the waiter destroys doneCv as soon as it can return, and
        // it cannot return before this lock is released.
        doneCv.notify_all();
      });
    }
    cv_.notify_all();
    std::unique_lock l(doneMutex);
    doneCv.wait(l, [&] { return done; });
  }

 private:
  Launcher() {
    std::thread([this] {
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock lock(mutex_);
          cv_.wait(lock, [this] { return !jobs_.empty(); });
          job = std::move(jobs_.front());
          jobs_.pop_front();
        }
        // Runs without the queue lock, so other threads can add jobs meanwhile; the jobs
        // themselves run one at a time.
        job();
      }
    }).detach();
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
};

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    // The automation script drives this process only: a started program must not run it too.
    if (std::strncmp(*e, "CASINO_AUTOMATION=", 18) == 0) continue;
    env.emplace_back(*e);
  }
  for (const std::string& add : extra) {
    std::string name = add.substr(0, add.find('='));
    // The '=' is part of the comparison, so adding "PATH=..." leaves "PATHEXT=..." alone. When
    // extra names a variable twice, the later entry wins.
    auto same = [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; };
    env.erase(std::remove_if(env.begin(), env.end(), same), env.end());
    env.push_back(add);
  }
  return env;
}

// The pointers borrow from strings, which must stay alive and unchanged until exec; the final null
// is the end mark execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ChildExec(pid_t parent, bool endsWithParent, int reportFd, const char* program, char** argv,
                            char** envp, const char* cwd, const std::vector<std::pair<int, int>>& fds,
                            const int* keep, std::size_t keepCount) {
  if (endsWithParent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after prctl; one lost between fork and that
    // call is noticed by the changed parent id.
    if (::getppid() != parent) ::_exit(127);  // the parent is already gone
  }
  sigset_t all;
  // The signal mask survives both fork and exec, so without this the program could start with
  // signals blocked.
  sigemptyset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  if (cwd && *cwd && ::chdir(cwd) != 0) {
    int e = errno;
    [[maybe_unused]] auto r = ::write(reportFd, &e, sizeof e);
    ::_exit(127);
  }
  for (const auto& [from, to] : fds) {
    // dup2 gives the copy a clear close-on-exec flag, but does nothing when both numbers are
    // equal, so the flag is cleared by hand.
    if (from == to) ::fcntl(from, F_SETFD, 0);
    else ::dup2(from, to);
  }
  // Nothing else of ours leaks into the child: every other descriptor closes on exec.
  int low = 3;
  // Walks the gaps between the kept descriptors, which must be sorted and free of duplicates. With
  // keep {4, 7} the ranges are 3-3, 5-6 and 8 to the maximum.
  for (std::size_t i = 0; i <= keepCount; ++i) {
    int high = i < keepCount ? keep[i] - 1 : ~0U >> 1;
    // Marking instead of closing keeps reportFd usable until exec has succeeded.
    if (high >= low) ::close_range(unsigned(low), unsigned(high), CLOSE_RANGE_CLOEXEC);
    if (i < keepCount) low = keep[i] + 1;
  }
  ::fcntl(reportFd, F_SETFD, FD_CLOEXEC);
  ::execve(program, argv, envp);
  // Reached only when execve failed, since on success it does not return.
  int e = errno;
  [[maybe_unused]] auto r = ::write(reportFd, &e, sizeof e);
  ::_exit(127);
}

}  // namespace

HANDLE StartProcess(const std::string& program, const std::vector<std::string>& args, const ProcessOptions& options,
                    std::string* error) {
  auto fail = [&](std::string why) -> HANDLE {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (program.empty() || (program.front() != '/' && program.front() != '\\'))
    return fail("a program is started by absolute path only: " + program);
  std::string path = NativePath(program);
  if (::access(path.c_str(), X_OK) != 0) return fail(path + ": " + std::strerror(errno));

  // argv[0] is the resolved path. All of this is built before the fork because the child may not
  // allocate memory.
  std::vector<std::string> argStrings{path};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<std::string> envStrings = MergedEnvironment(options.environment);
  std::vector<char*> argv = Pointers(argStrings), envp = Pointers(envStrings);
  std::string cwd = options.workingDirectory.empty() ? std::string() : NativePath(options.workingDirectory);
  std::vector<int> keep;
  for (const auto& fd : options.fds) keep.push_back(fd.second);
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end()), keep.end());

  int report[2];
  // O_CLOEXEC also matters for programs started by other threads: a write end they inherited would
  // hold back the end of file awaited below.
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
  pid_t parent = ::getpid();
  pid_t pid = -1;
  int forkErrno = 0;
  Launcher::Get().Run([&] {
    pid = ::fork();
    if (pid == 0)
      ChildExec(parent, options.endsWithParent, report[1], path.c_str(), argv.data(), envp.data(), cwd.c_str(),
                options.fds, keep.data(), keep.size());
    // errno belongs to each thread, so it must be copied here on the launcher thread for the
    // caller to see it.
    forkErrno = errno;
  });
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    return fail(std::string("fork: ") + std::strerror(forkErrno));
  }
  int childErrno = 0;
  ssize_t n;
  // Blocks until exec closes the child's write end (n is 0) or the child has written its errno (n
  // is positive).
  do n = ::read(report[0], &childErrno, sizeof childErrno);
  while (n < 0 && errno == EINTR);
  ::close(report[0]);

  // The reaper and the handle share ownership, so closing the handle early does not take the
  // object away from the reaper.
  auto object = std::make_shared<ProcessObject>();
  object->pid = pid;
  // The reaper: a plain thread (not a platform worker) that waits for the child's end.
  std::thread([object] {
    // Wait without reaping first, so a kill under the lock can never reach a reused id.
    siginfo_t info{};
    int w;
    do w = ::waitid(P_PID, id_t(object->pid), &info, WEXITED | WNOWAIT);
    while (w < 0 && errno == EINTR);
    {
      // The child has already ended, so the waitpid below returns promptly and the lock is held
      // only briefly.
      std::lock_guard lock(object->mutex);
      int status = 0;
      pid_t r;
      do r = ::waitpid(object->pid, &status, 0);
      while (r < 0 && errno == EINTR);
      if (r < 0) object->exitCode = -1;  // reaped elsewhere
      else if (WIFEXITED(status)) object->exitCode = WEXITSTATUS(status);
      else if (WIFSIGNALED(status)) object->exitCode = 128 + WTERMSIG(status);
      else object->exitCode = -1;
    }
    // Signalled after the exit code is stored, so a thread woken by the handle finds the code in
    // place.
    object->Signal();
  }).detach();
  // Checked only after the reaper has started, so a child whose exec failed is still collected.
  if (n > 0) return fail(path + ": " + std::strerror(childErrno));
  return detail::NewHandle(object);
}

int ProcessId(HANDLE process) {
  auto object = detail::LookupAs<ProcessObject>(process);
  return object ? int(object->pid) : -1;
}

std::optional<int> ProcessExitCode(HANDLE process) {
  auto object = detail::LookupAs<ProcessObject>(process);
  // An empty result can mean an unknown handle as well as a child that is still running.
  if (!object) return std::nullopt;
  std::lock_guard lock(object->mutex);
  return object->exitCode;
}

bool KillProcess(HANDLE process) {
  auto object = detail::LookupAs<ProcessObject>(process);
  if (!object) return false;
  std::lock_guard lock(object->mutex);
  // Not once reaped: the id may belong to another process by then.
  if (object->signalled || object->exitCode) return false;
  // True means the signal was sent, not that the child is gone. A child killed this way later
  // reports 128 + 9 = 137.
  return ::kill(object->pid, SIGKILL) == 0;
}

}  // namespace platform::base
