// The chat bridge: its rules over a recording transport, and the real chat program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "services/ChatInterface.h"
#include "services/tests/Fakes.h"

namespace {

using tavrin::test::Posted;

// These tests drive CChatInterface in two ways. Most give it a Transport that keeps messages,
// atoms and pauses in memory, so that each rule can be checked exactly and failures ordered in
// advance. The last lets the bridge start the real chat program and reads back the log which that
// program writes. The bridge owns its transport, and Bridge keeps a second pointer to it for
// setting up failures and reading the records.
class Transport final : public tavrin::IChatTransport {
 public:
  // The comma operator counts the start and then yields 77 as the thread id; a refused start
  // returns 0 and leaves the count alone.
  DWORD Start() override { return startable ? ++starts, 77 : 0; }
  WORD AddAtom(const std::string& text) override {
    if (text.empty() || text.size() > 255) return 0;
    live++;
    // The count is raised first, so the first atom is 0xC001 and the next 0xC002, the values that
    // the expected messages name.
    return WORD(0xC000 + live);
  }
  void DeleteAtom(WORD) override { deleted++; }
  BOOL Post(DWORD thread, UINT m, WPARAM w, LPARAM l) override {
    // Recorded before the result is decided, so posts counts attempts, failed ones included.
    posts.push_back({nullptr, m, w, l});
    // With failures at 4, four posts return FALSE and the fifth TRUE; below zero the counter goes
    // on giving TRUE.
    return failures-- > 0 ? FALSE : TRUE;
  }
  void Sleep(DWORD ms) override { sleeps.push_back(ms); }

  bool startable = true;
  int starts = 0, live = 0, deleted = 0, failures = 0;
  std::vector<Posted> posts;
  std::vector<DWORD> sleeps;
};

struct Bridge {
  Transport* t;
  CChatInterface chat;
  Bridge() : Bridge(new Transport) {}
  explicit Bridge(Transport* raw) : t(raw), chat(std::unique_ptr<tavrin::IChatTransport>(raw)) {}
};

TEST(Chat, NothingIsPostedBeforeTheProgramRuns) {
  Bridge b;
  CString info = "chat.test", user = "ann";
  b.chat.SetConnectionInfo(info);
  EXPECT_EQ(b.chat.IsInited(), 0);
  EXPECT_EQ(b.chat.Connect(), 0);
  EXPECT_EQ(b.chat.Login(user), 0);
  EXPECT_EQ(b.chat.SendChatMessage(user), 0);
  EXPECT_EQ(b.chat.Disconnect(), 0);
  EXPECT_EQ(b.chat.ShowWindow(1), 0);
  EXPECT_EQ(b.chat.Terminate(), 1);
  EXPECT_TRUE(b.t->posts.empty());
  b.t->startable = false;
  EXPECT_EQ(b.chat.Initialize(), 0);
  EXPECT_EQ(b.chat.Connect(), 0);
}

TEST(Chat, MessagesOfARunningProgram) {
  Bridge b;
  ASSERT_EQ(b.chat.Initialize(), 1);
  // The second call reports success but must not start a second program.
  ASSERT_EQ(b.chat.Initialize(), 1);
  EXPECT_EQ(b.t->starts, 1);
  CString info = "chat.test:7000", empty, text = "hello", tooLong(std::string(256, 'x'));
  EXPECT_EQ(b.chat.Connect(), 0);  // no connection information yet
  b.chat.SetConnectionInfo(info);
  EXPECT_NE(b.chat.Connect(), 0);
  EXPECT_NE(b.chat.Login(empty), 0);
  EXPECT_EQ(b.chat.SendChatMessage(empty), 0);
  EXPECT_NE(b.chat.SendChatMessage(text), 0);
  EXPECT_EQ(b.chat.SendChatMessage(tooLong), 0);  // more than an atom holds
  EXPECT_NE(b.chat.ShowWindow(1), 0);
  EXPECT_NE(b.chat.Disconnect(), 0);
  EXPECT_NE(b.chat.Terminate(), 0);
  // A text message carries its atom and its length: "chat.test:7000" gives 14. An empty login is
  // sent as atom 0 and length 0. Refused calls leave no entry and use up no atom, so "hello" gets
  // 0xC002.
  const std::vector<Posted> expected = {
      {nullptr, WM_CHAT_CONNECT, 0xC001, 14}, {nullptr, WM_CHAT_LOGIN, 0, 0},  {nullptr, WM_CHAT_SEND, 0xC002, 5},
      {nullptr, WM_CHAT_SHOW, 1, 0},          {nullptr, WM_CHAT_DISCONNECT, 0, 0}, {nullptr, WM_CHAT_TERMINATE, 0, 0},
  };
  EXPECT_EQ(b.t->posts, expected);
  EXPECT_EQ(b.t->deleted, 0);  // posted atoms belong to the chat program
  EXPECT_TRUE(b.t->sleeps.empty());
}

TEST(Chat, ConnectTriesFiveTimes) {
  // Four failures still succeed on the fifth post. Five use up the tries, and only then does the
  // bridge delete the atom, because no message took it over.
  struct Case {
    int failures;
    int result;
    std::size_t posts;
    int deleted;
  } cases[] = {{0, 1, 1, 0}, {4, 1, 5, 0}, {5, 0, 5, 1}};
  for (const Case& c : cases) {
    Bridge b;
    b.chat.Initialize();
    CString info = "chat.test";
    b.chat.SetConnectionInfo(info);
    b.t->failures = c.failures;
    EXPECT_EQ(b.chat.Connect() != 0, c.result != 0) << c.failures;
    EXPECT_EQ(b.t->posts.size(), c.posts);
    EXPECT_EQ(b.t->deleted, c.deleted);
    // The pauses lie between tries, so five posts make four of 100 ms and a first success makes
    // none.
    EXPECT_EQ(b.t->sleeps, std::vector<DWORD>(c.posts - 1, 100));
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ChatProgram, ShowsWhatTheBridgeSends) {
  char dir[] = "/tmp/tavrin-chat-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string log = std::string(dir) + "/chat.log";
  // Set before Initialize, so that the program finds the variable in its environment when it
  // starts.
  setenv("CASINO_CHAT_LOG", log.c_str(), 1);
  {
    CChatInterface chat;
    ASSERT_EQ(chat.Initialize(), 1);
    CString info = "chat.test:7000", empty, text = "hi there", tooLong(std::string(256, 'x'));
    chat.SetConnectionInfo(info);
    EXPECT_NE(chat.Connect(), 0);
    EXPECT_NE(chat.Login(empty), 0);
    EXPECT_EQ(chat.SendChatMessage(tooLong), 0);
    EXPECT_NE(chat.SendChatMessage(text), 0);
    EXPECT_NE(chat.ShowWindow(1), 0);
    EXPECT_NE(chat.Terminate(), 0);
  }
  std::string seen;
  // The program writes in its own time, so the log is polled for up to 1000 x 10 ms, about ten
  // seconds, until its last line appears.
  for (int i = 0; i < 1000 && seen.find("terminate") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = ReadAll(log);
  }
  // The refused long message leaves no line.
  EXPECT_EQ(seen, "started\nconnect 14 [chat.test:7000]\nlogin 0 []\nsend 8 [hi there]\nshow 1\nterminate\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
