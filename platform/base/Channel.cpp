/*
 * Starts a child process that holds one end of a packet socket pair, then pushes records to it
 * without waiting. A successful Start sets both the descriptor and the process handle, and Send
 * works only between that and Close. Close leaves the process handle in place, so ChildId still
 * answers but a second Start is refused.
 */
#include "platform/base/Channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Thread.h"

namespace platform::base {

ChildChannel::~ChildChannel() {
  Close();
  if (process_) CloseHandle(process_);
}

bool ChildChannel::Start(const std::string& program, const std::vector<std::string>& args, int childFd,
                         const ProcessOptions& options, std::string* error) {
  if (fd_ >= 0 || process_) {
    if (error) *error = "the channel is already started";
    return false;
  }
  int pair[2];
  // Packets keep each record whole: a send either takes all of it or fails.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
    if (error) *error = std::string("socketpair: ") + std::strerror(errno);
    return false;
  }
  ProcessOptions with = options;
  with.fds.push_back({pair[1], childFd});
  // The parent drops its copy of the child's end whatever the outcome; while it stayed open, sends
  // would not fail after the child had gone.
  HANDLE process = StartProcess(program, args, with, error);
  ::close(pair[1]);
  if (!process) {
    ::close(pair[0]);
    return false;
  }
  fd_ = pair[0];
  process_ = process;
  return true;
}

bool ChildChannel::Send(std::string_view record) {
  if (fd_ < 0 || record.empty()) return false;
  ssize_t sent;
  // A reader that has gone gives an error here instead of SIGPIPE.
  do sent = ::send(fd_, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  return sent >= 0 && std::size_t(sent) == record.size();
}

void ChildChannel::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

int ChildChannel::ChildId() const { return process_ ? ProcessId(process_) : -1; }

}  // namespace platform::base
