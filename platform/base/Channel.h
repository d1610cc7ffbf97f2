#pragma once
// A local channel to a child process: one end of a socket pair of packets, the other end
// handed to the child as one of its descriptors. A record is sent whole or not at all and a
// send never blocks, so a child that stops reading cannot stall its parent.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Process.h"
#include "platform/base/Types.h"

namespace platform::base {

class PLATFORM_API ChildChannel {
 public:
  ChildChannel() = default;
  ~ChildChannel();  // Close, and the process handle is let go (the child keeps running)
  ChildChannel(const ChildChannel&) = delete;
  ChildChannel& operator=(const ChildChannel&) = delete;

  // Starts program (absolute path) with args; the child reads the channel as its descriptor
  // childFd (other descriptors as options.fds says). false, with *error, when nothing started.
  bool Start(const std::string& program, const std::vector<std::string>& args, int childFd,
             const ProcessOptions& options = {}, std::string* error = nullptr);
  // One record: false when the channel is not open, the child has closed its end, the
  // channel is full, or the record is empty (a reader would take it for the end). The child reads each record by itself, in the order sent.
  bool Send(std::string_view record);
  // Closes this end: the child's reads end. Idempotent.
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  HANDLE Process() const { return process_; }  // null before a successful Start
  int ChildId() const;                         // the child's process id, -1 before Start

 private:
  int fd_ = -1;
  HANDLE process_ = nullptr;
};

}  // namespace platform::base
