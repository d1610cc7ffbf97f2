/*
 * Tests ChildChannel against real child processes: one that echoes its input, one that never
 * reads, and a program that does not exist. Process ends are checked through WaitForSingleObject
 * with a 30-second limit, so a stuck child fails the test and does not hang it.
 */
#include "platform/base/Channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/base/Thread.h"

using namespace platform::base;

namespace {

// Reads until end of file, which comes only when every write end of the pipe is closed; the test
// therefore closes its own copy after Start.
std::string ReadAll(int fd) {
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, std::size_t(n));
  return out;
}

// The child reads the channel as its standard input and copies it to a pipe.
TEST(ChildChannel, RecordsReachTheChildInOrderAndClosingEndsItsReads) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ProcessOptions options;
  options.fds = {{out[1], 1}};
  ChildChannel channel;
  std::string error;
  ASSERT_TRUE(channel.Start("/bin/cat", {}, 0, options, &error)) << error;
  ::close(out[1]);
  EXPECT_GT(channel.ChildId(), 0);
  for (const char* record : {"connect", "login ann", "\x01\x02"}) EXPECT_TRUE(channel.Send(record));
  // An empty record is refused, but the channel stays usable.
  EXPECT_FALSE(channel.Send(""));  // the child would read it as the end
  channel.Close();
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_FALSE(channel.Send("late"));
  // cat copies bytes without record boundaries, so the three records arrive joined.
  EXPECT_EQ(ReadAll(out[0]), std::string("connectlogin ann\x01\x02"));
  ::close(out[0]);
  EXPECT_EQ(WaitForSingleObject(channel.Process(), 30000), WAIT_OBJECT_0);
  EXPECT_EQ(ProcessExitCode(channel.Process()), 0);
}

TEST(ChildChannel, AChildThatDoesNotReadFillsTheChannelAndSendsFailWithoutBlocking) {
  ChildChannel channel;
  std::string error;
  ASSERT_TRUE(channel.Start("/bin/sleep", {"60"}, 3, {}, &error)) << error;
  // With 200-byte records the loop stops at 20,000,000 bytes at the latest, so a channel that
  // never refused would fail the check below.
  const std::string record(200, 'r');
  int sent = 0;
  while (sent < 100000 && channel.Send(record)) ++sent;
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, 100000);  // refused once full, never stuck
  EXPECT_TRUE(KillProcess(channel.Process()));
  EXPECT_EQ(WaitForSingleObject(channel.Process(), 30000), WAIT_OBJECT_0);
  EXPECT_FALSE(channel.Send(record));  // the child's end is gone: no signal, a failure
}

TEST(ChildChannel, NothingStartsWithoutTheProgram) {
  ChildChannel channel;
  std::string error;
  EXPECT_FALSE(channel.Start("/no/such/program", {}, 3, {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_EQ(channel.Process(), nullptr);
  EXPECT_EQ(channel.ChildId(), -1);
  EXPECT_FALSE(channel.Send("x"));
  // A relative program path is refused too.
  EXPECT_FALSE(channel.Start("relative/cat", {}, 3, {}, &error));
}

}  // namespace
