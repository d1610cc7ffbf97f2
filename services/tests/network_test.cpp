// The network client against a scripted internet session: framing, both fetch modes, one
// request at a time, downloads and the hand-shake.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "outside/identity/CIDObj.h"
#include "platform/base/Random.h"
#include "platform/base/Thread.h"
#include "platform/base/Time.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resources.h"
#include "services/ChatInterface.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/Reply.h"
#include "services/tests/Fakes.h"

namespace {

using namespace tavrin;
using namespace tavrin::test;
namespace reg = platform::registry;

// These tests run CClientNetwork against scripted replies, a manual clock, a fake message queue
// and a registry held in memory. A test scripts replies by URL prefix, builds a client with Make,
// calls it, and then checks the URLs sent, the reply kept and the messages posted. Encode and
// Plain translate between readable text and the form used on the wire. Establish adds settings and
// a recording chat for the search for a server. The library reaches the identity, settings and
// chat through global pointers, so SetUp must register them before a client is used.
struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/tavrin-test-XXXXXX";
    path = mkdtemp(t) ? t : "";
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// Writes into a vector that the fixture owns, since the transport itself disappears into the chat
// bridge. Every non-empty text gets the same atom, so tests can tell texts apart only by the
// length in lParam.
class RecordingChat final : public IChatTransport {
 public:
  explicit RecordingChat(std::vector<Posted>* log) : log_(log) {}
  DWORD Start() override { return 42; }
  WORD AddAtom(const std::string& text) override { return text.empty() ? 0 : 0xC001; }
  void DeleteAtom(WORD) override {}
  BOOL Post(DWORD, UINT m, WPARAM w, LPARAM l) override {
    log_->push_back({nullptr, m, w, l});
    return TRUE;
  }
  void Sleep(DWORD) override {}

 private:
  std::vector<Posted>* log_;
};

class Network : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("CASINO_SERVER_URL", "http://p.test", 1);
    reg::UseStore(reg::NewMemoryStore());
    identity = std::make_unique<CCIDObj>();
    ASSERT_TRUE(identity->IsLoaded()) << identity->GetLoadError();
    SetGlobalClasses(nullptr, nullptr, nullptr, identity.get(), nullptr);
  }
  // The globals are plain pointers, so they are cleared while the objects of the fixture still
  // exist.
  void TearDown() override { SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr); }

  // Passing false leaves the queue seam null, and the client then uses the library's own message
  // queue. The session maker captures the fixture, so a client must not outlive it.
  std::unique_ptr<CClientNetwork> Make(bool fakeQueue = true) {
    NetworkSeams s;
    s.makeSession = [this] { return http.NewSession(); };
    s.clock = &clock;
    s.queue = fakeQueue ? &queue : nullptr;
    return std::make_unique<CClientNetwork>(s);
  }
  // Takes its text by value because Substitute changes it in place; table 0 encodes and table 1
  // decodes.
  std::string Table(int which, std::string s) {
    Substitute(s, identity->GetCryptMap(which));
    return s;
  }
  std::string Encode(const std::string& s) { return Table(0, s); }
  std::string Decode(const std::string& s) { return Table(1, s); }
  // The plain query text of a framed URL: escaping undone, then the decode table.
  std::string Plain(const std::string& url) {
    // Escapes are undone before the table is applied, the reverse of the client's order. "%41"
    // becomes the single character with code 0x41, and the index skips the two digits.
    std::string q = url.substr(url.find('?') + 1), out;
    for (std::size_t i = 0; i < q.size(); ++i) {
      if (q[i] == '%') {
        out += char(std::stoi(q.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += q[i];
      }
    }
    return Decode(out);
  }
  // The identity holds its registry paths and value names encoded, so they are decoded before use.
  std::string RegPath(int i) { return Decode(identity->GetRegInfo(i)); }
  // An empty name writes the key's default value. The function returns void because ASSERT_EQ
  // leaves it with a plain return.
  void PutValue(const std::string& path, const std::string& name, const std::string& value) {
    HKEY k;
    ASSERT_EQ(reg::CreateKey(HKEY_LOCAL_MACHINE, path, k), ERROR_SUCCESS);
    reg::SetString(k, name, value);
    reg::CloseKey(k);
  }
  std::string InstallPath() {  // key path 1 with " NT" before its last part
    // For example, "A\B\C" becomes "A\B NT\C".
    std::string p = RegPath(1);
    return p.insert(p.rfind('\\'), " NT");
  }

  std::unique_ptr<CCIDObj> identity;
  FakeHttp http;
  ManualClock clock;
  FakeQueue queue;
};

// The id is always three parts joined by "_", and a missing value leaves its part empty: with only
// the first one present it is "A__", with none "__". The last case is not an NT system, so it
// reads "b" and "c" from the plain path.
TEST_F(Network, ClientIdIsBuiltFromThreeRegistryValues) {
  struct Case {
    bool p0, p1, v2, v3, nt;
    const char* id;
  } cases[] = {
      {true, true, true, true, true, "A_B_C"},  {false, true, true, true, true, "_B_C"},
      {true, false, false, false, true, "A__"}, {true, true, true, false, true, "A_B_"},
      {false, false, false, false, true, "__"}, {true, true, true, true, false, "A_b_c"},
  };
  for (const Case& c : cases) {
    reg::UseStore(reg::NewMemoryStore());
    // The high bit of the version number marks a system that is not NT, as with GetVersion.
    platform::base::SetVersion(c.nt ? 0x0004u : 0x80000004u);
    if (c.p0) PutValue(RegPath(0), "", "A");
    if (c.p1) {
      // An unrelated value creates the key, so that the cases without the second or third value
      // meet a key that exists but lacks them.
      PutValue(InstallPath(), "x", "x");
      if (c.v2) PutValue(InstallPath(), RegPath(2), "B");
      if (c.v3) PutValue(InstallPath(), RegPath(3), "C");
      PutValue(RegPath(1), RegPath(2), "b");  // only read on systems that are not NT
      PutValue(RegPath(1), RegPath(3), "c");
    }
    PutValue(RegPath(4), "", "AD7");
    auto n = Make();
    EXPECT_EQ(*n->GetClientID(), c.id);
    n->SetQueryPrefix("http://g.test/casino?");
    // No reply is scripted and the result does not matter; the URL is recorded all the same and
    // shows the advertiser value and version that were sent.
    n->DoQuery("x", 0);
    EXPECT_NE(Plain(http.Urls().back()).find("&sAdvid=AD7&sVer=" + std::string(identity->GetSoftwareVersion())),
              std::string::npos);
  }
  // The version is global to the process, so it is put back for the tests that follow.
  platform::base::SetVersion(0x0004u);
}

TEST_F(Network, TheIdentitysTablesUndoEachOther) {
  const unsigned char* enc = identity->GetCryptMap(0);
  const unsigned char* dec = identity->GetCryptMap(1);
  // Zero is left out because it ends a string. No other byte may encode to zero, or the encoded
  // text would be cut there, and decoding must give back each byte.
  for (int b = 1; b < 256; ++b) {
    ASSERT_NE(enc[b], 0) << b;
    ASSERT_EQ(dec[enc[b]], b) << b;
  }
  auto n = Make();
  CString hand = "http://casino.example/hand?";
  n->EncodeQuery(&hand);
  EXPECT_NE(hand, "http://casino.example/hand?");
  n->DecodeQuery(&hand);
  EXPECT_EQ(hand, "http://casino.example/hand?");
}

// Only the text before the first "_" is replaced. Empty parts keep their place: "_B_C" becomes
// "Z_B_C" and "A__C" becomes "Z__C".
TEST_F(Network, SetClientIdReplacesTheFirstPart) {
  struct Case {
    const char* p0;
    const char* p2;
    const char* before;
    const char* after;
  } cases[] = {{"A", "B", "A_B_C", "Z_B_C"}, {nullptr, "B", "_B_C", "Z_B_C"}, {"A", nullptr, "A__C", "Z__C"}};
  for (const Case& c : cases) {
    reg::UseStore(reg::NewMemoryStore());
    if (c.p0) PutValue(RegPath(0), "", c.p0);
    if (c.p2) PutValue(InstallPath(), RegPath(2), c.p2);
    PutValue(InstallPath(), RegPath(3), "C");
    auto n = Make();
    ASSERT_EQ(*n->GetClientID(), c.before);
    CString z = "Z";
    n->SetClientID(&z);
    EXPECT_EQ(*n->GetClientID(), c.after) << c.before;
  }
}

TEST_F(Network, QueriesAreFramedScrambledAndEscaped) {
  PutValue(RegPath(0), "", "A");
  auto n = Make();
  clock.seconds = 1000;
  clock.ms = 4321;
  // The test seeds with the same number as the fake clock's milliseconds and draws twice, which
  // predicts the client's request id. This holds only while the client seeds from that clock and
  // sums its first two draws.
  platform::base::srand(4321);
  int sum = platform::base::rand();
  sum += platform::base::rand();
  const std::string id = MakeRequestId(1000, sum);
  http.Add("http://", {.body = "iOk=1"});
  // Only the first registry value exists, so the client id is "A__" and the advertiser value is
  // sent empty. The order of these pairs is part of what is checked.
  const std::string fixed = "iId=" + id + "&sLang=FRE&sClientID=A__&sAdvid=&sVer=" + identity->GetSoftwareVersion();

  n->SetQueryPrefix("http://g.test/casino?");
  ASSERT_EQ(n->DoQuery("open&sUsername=ann", 0), 1);
  // Encoding comes first and escaping second, since encoded bytes may be ones that a URL cannot
  // carry. The prefix itself stays readable.
  std::string expected = Encode("request=open&sUsername=ann&" + fixed);
  Escape(expected);
  EXPECT_EQ(http.Urls().back(), "http://g.test/casino?" + expected);

  // The hand-shake: no request, and the prefix gets its "?" here.
  n->SetQueryPrefix("http://h.test/hand");
  n->DoQuery("", 0);
  EXPECT_EQ(Plain(http.Urls().back()), fixed);
  EXPECT_EQ(http.Urls().back().rfind("http://h.test/hand?", 0), 0u);
}

// The read that fails is counted from zero: failAtRead 2 lets two reads of 1024 bytes through, so
// 2048 of the 3000 bytes are kept although the result is 0. A status of 500 still counts as an
// answer. In the last case the zero byte ends the reply after "iA=1".
TEST_F(Network, SynchronousFetchKeepsWhatCameBeforeAFailure) {
  struct Case {
    Script script;
    int result;
    const char* reply;
  } cases[] = {
      {{.body = "iOk=1|sMsg=Hi"}, 1, "iOk=1|sMsg=Hi"},
      {{.opens = false}, 0, ""},
      {{.body = std::string(3000, 'a'), .chunks = {1024, 1024}, .failAtRead = 2}, 0, nullptr},
      {{.status = 500, .body = "<html>error</html>"}, 1, "<html>error</html>"},
      {{.body = std::string("iA=1\0junk|iB=2", 14), .chunks = {14}}, 1, "iA=1"},
  };
  for (const Case& c : cases) {
    FakeHttp h;
    h.Add("http://g.test/", c.script);
    NetworkSeams s;
    s.makeSession = [&] { return h.NewSession(); };
    s.clock = &clock;
    s.queue = &queue;
    CClientNetwork n(s);
    n.SetQueryPrefix("http://g.test/c?");
    EXPECT_EQ(n.DoQuery("x", 0), c.result);
    // A null reply in the table stands for the 2048 bytes kept by the broken read.
    EXPECT_EQ(n.GetResponse().str(), c.reply ? std::string(c.reply) : std::string(2048, 'a'));
    for (std::size_t size : h.readSizes) EXPECT_LE(size, 1024u);
  }
}

// In this mode the calling thread pumps messages while a worker fetches. The command message must
// be dropped and the other one dispatched, so that a click cannot act in the middle of a request.
TEST_F(Network, AsynchronousFetchPumpsDropsCommandsAndAlwaysSucceeds) {
  http.Add("http://g.test/slow", {.body = "iOk=1", .hold = true});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/slow?");
  queue.Queue(0x0111);  // WM_COMMAND
  queue.Queue(0x0400 + 7);
  // The reply is held until the pump has emptied the queue, and 50 ms longer so that it can fall
  // asleep. Its end must then wake it, which an earlier release would not prove. The lock is
  // needed because the pump uses the queue from another thread.
  std::thread releaser([&] {
    for (;;) {
      {
        std::lock_guard l(queue.m);
        if (queue.pumping && queue.queue.empty()) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    http.Release();
  });
  EXPECT_EQ(n->DoQuery("x", 1), 1);
  releaser.join();
  EXPECT_EQ(queue.dispatched, std::vector<UINT>{0x0400 + 7});
  EXPECT_EQ(queue.wakes, 1);       // woken by the worker's end, not by polling
  EXPECT_LE(queue.sleeps, 2);
  EXPECT_EQ(queue.busy, 0);        // the cursor is back
  int ok = 0;
  EXPECT_TRUE(n->GetVariable("iOk", &ok));
  EXPECT_EQ(ok, 1);

  // No answer at all: still 1, and the callers find no variables.
  n->SetQueryPrefix("http://nobody.test/?");
  EXPECT_EQ(n->DoQuery("x", 1), 1);
  // A null pointer asks only whether the variable is there; the cast picks the overload for int.
  EXPECT_FALSE(n->GetVariable("iOk", (int*)nullptr));
}

TEST_F(Network, AWorkerThatEndsAtOnceNeverHangsThePump) {
  // No script: every open fails at once, often before the caller has the worker's handle.
  auto n = Make(false);  // the library's own queue
  n->SetQueryPrefix("http://fast.test/?");
  // Whether the worker ends before the caller waits for it depends on timing, so many rounds are
  // run to meet both orders.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(n->DoQuery("x", 1), 1);
  EXPECT_EQ(http.openCount, 200);
}

TEST_F(Network, TheLibraryPumpSleepsWhileTheRequestRuns) {
  http.Add("http://g.test/slow", {.body = "iOk=1", .hold = true});
  auto n = Make(false);
  n->SetQueryPrefix("http://g.test/slow?");
  timespec before, after;
  // This clock counts only the calling thread's processor time, so the time used by the worker and
  // the releaser does not blur the measurement of the pump.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    http.Release();
  });
  EXPECT_EQ(n->DoQuery("x", 1), 1);
  releaser.join();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
  double cpu = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
  EXPECT_LT(cpu, 0.25);  // a polling pump would use the whole half second
  EXPECT_EQ(n->GetResponse(), "iOk=1");
}

// The handler runs on the thread that is already inside DoQuery. If the nested call waited for its
// turn, it would wait for itself, so it must return 0 at once.
TEST_F(Network, AHandlerInsideThePumpCannotStartASecondRequest) {
  http.Add("http://g.test/slow", {.body = "iOk=1", .hold = true});
  http.Add("http://g.test/other", {.body = "iOk=2"});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/slow?");
  int nested = -1, read = -1;
  // The reply is released only at the end of the handler, so both nested calls surely run while
  // the outer request is still open.
  queue.onDispatch = [&](UINT) {
    nested = n->DoQuery("again", 0);
    read = n->GetVariable("iOk", (int*)nullptr);
    http.Release();
  };
  queue.Queue(0x0400 + 1);
  EXPECT_EQ(n->DoQuery("x", 1), 1);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(read, 0);  // the reply is not there until the request has ended
  // The refused query never reached the server.
  EXPECT_EQ(http.Urls().size(), 1u);
  EXPECT_EQ(n->GetResponse(), "iOk=1");
}

TEST_F(Network, RequestsOfTwoThreadsRunOneAfterTheOther) {
  http.Add("http://g.test/slow", {.body = "iOk=1|sA=first", .hold = true});
  http.Add("http://g.test/fast", {.body = "iOk=1|sA=second"});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/slow?");
  // The loop after this waits for the first open, so the round surely holds the turn before the
  // reader asks for a variable.
  std::thread round([&] { EXPECT_EQ(n->DoQuery("x", 0), 1); });
  while (http.openCount < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::thread reader([&] {
    CString a;
    EXPECT_TRUE(n->GetVariable("sA", &a));  // waits for the round's reply
    EXPECT_EQ(a, "first");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(http.openCount, 1);
  http.Release();
  round.join();
  reader.join();
}

// The held reply is never released here. Only the cancel can end the request, and without its
// effect the join would wait for ever.
TEST_F(Network, ACancelledRequestEndsAtOnce) {
  http.Add("http://g.test/slow", {.body = "iOk=1", .hold = true});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/slow?");
  int result = -1;
  std::thread round([&] { result = n->DoQuery("x", 0); });
  while (http.openCount < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  n->CancelRequest();
  round.join();
  EXPECT_EQ(result, 0);
}

TEST_F(Network, CancellingOneThreadsRequestsLeavesOthersAlone) {
  http.Add("http://g.test/slow", {.body = "iOk=1", .hold = true});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/slow?");
  // Stored before the query begins, so once the open is counted the main thread can rely on the
  // id. It is atomic because two threads use it.
  std::atomic<DWORD> roundId{0};
  int result = -1;
  HANDLE round = platform::base::StartThread([&]() -> DWORD {
    roundId = GetCurrentThreadId();
    result = n->DoQuery("x", 0);
    return 0;
  });
  while (http.openCount < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Cancelling takes a thread id. With another thread's id the request must go on, which the wait
  // of 50 ms confirms by timing out.
  n->CancelRequest(GetCurrentThreadId());  // not this thread's request
  EXPECT_EQ(WaitForSingleObject(round, 50), WAIT_TIMEOUT);
  n->CancelRequest(roundId);
  EXPECT_EQ(WaitForSingleObject(round, INFINITE), WAIT_OBJECT_0);
  CloseHandle(round);
  EXPECT_EQ(result, 0);
}

// The second thread is ended while it queues behind the first request. It must leave the queue
// without taking its turn, and the first request must still finish normally.
TEST_F(Network, AnAbandonedThreadStopsWaitingForItsTurn) {
  http.Add("http://g.test/slow", {.body = "iOk=1", .hold = true});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/slow?");
  std::thread first([&] { EXPECT_EQ(n->DoQuery("x", 0), 1); });
  while (http.openCount < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int result = -1;
  HANDLE second = platform::base::StartThread([&]() -> DWORD {
    result = n->DoQuery("y", 0);  // waits for the first request
    return 0;
  });
  EXPECT_EQ(WaitForSingleObject(second, 50), WAIT_TIMEOUT);
  TerminateThread(second, 9);
  EXPECT_EQ(WaitForSingleObject(second, INFINITE), WAIT_OBJECT_0);
  CloseHandle(second);
  // The value moved from -1 to 0, so DoQuery returned in the abandoned thread; the thread was not
  // simply stopped inside the call.
  EXPECT_EQ(result, 0);
  // The second query never opened a connection.
  EXPECT_EQ(http.openCount, 1);
  http.Release();
  first.join();
}

// The limit itself still counts as connected: 1000 + 900 = 1900 is not expired, and 1901 is.
TEST_F(Network, ConnectionExpiresAfterItsTimeOut) {
  auto n = Make();
  clock.seconds = 1000;
  EXPECT_EQ(n->IsConnectionExpired(), 1);  // before the first log-in
  n->SetConnectionTimeout(900);
  n->UpdateConnectionTime();
  clock.seconds = 1900;
  EXPECT_EQ(n->IsConnectionExpired(), 0);
  clock.seconds = 1901;
  EXPECT_EQ(n->IsConnectionExpired(), 1);
}

TEST_F(Network, SavedReplyAndPlainRequests) {
  http.Add("http://files.test/size", {.body = "250000 Roulette|iX=4"});
  auto n = Make();
  EXPECT_EQ(n->GetInternetSession(), nullptr);
  EXPECT_EQ(n->DoRequest("http://files.test/size.ENG"), 1);
  EXPECT_NE(n->GetInternetSession(), nullptr);
  EXPECT_EQ(http.Urls().back(), "http://files.test/size.ENG");  // exactly as given
  EXPECT_EQ(n->GetResponse(), "250000 Roulette|iX=4");
  n->SaveResponse();
  // A failed request replaces the current reply, so "iX" is gone from it. The copy made by
  // SaveResponse stays and can still be searched by passing it in.
  EXPECT_EQ(n->DoRequest("http://nobody.test/"), 0);
  int x = 0;
  EXPECT_FALSE(n->GetVariable("iX", &x));
  EXPECT_TRUE(n->GetVariable("iX", &x, n->GetSavedResponse()));
  EXPECT_EQ(x, 4);
  CString out = "keep";
  // A null output pointer is accepted and does nothing visible. Without a hand-shake there is no
  // download address, so the next call overwrites "keep" with an empty text.
  n->GetDLoadURL(nullptr);
  n->GetDLoadURL(&out);
  EXPECT_EQ(out, "");
}

// One download with its script, the messages expected and the size of the file left behind. With
// dieAfterFirst the window counts as dead after its first message.
struct DownloadCase {
  const char* what;
  Script script;
  bool window;
  bool dieAfterFirst;
  int result;
  std::vector<Posted> posts;
  std::size_t fileSize;  // 0: a failed download leaves no file, not even the one that was there
  std::uint64_t maxBytes = CClientNetwork::kMaxDownloadBytes;
};

TEST_F(Network, DownloadsPostProgressAndTheirEnd) {
  const HWND w = reinterpret_cast<HWND>(0x10);
  const std::string body(10000, 'z');
  // Progress carries the total so far and the size of the last piece: 4096, 8192, then 10000 with
  // 1808. A read of nothing adds one more message with 0 before the end message 1159. With a limit
  // of 5000 the first piece fits, the second would make 8192, and the download fails.
  const DownloadCase cases[] = {
      {"whole",
       {.body = body},
       true,
       false,
       1,
       {{w, 1158, 4096, 4096}, {w, 1158, 8192, 4096}, {w, 1158, 10000, 1808}, {w, 1158, 10000, 0}, {w, 1159, 1, 0}},
       10000},
      {"no window", {.body = body}, false, false, 1, {}, 10000},
      {"read fails", {.body = body, .failAtRead = 1}, true, false, 0, {{w, 1158, 4096, 4096}, {w, 1159, 0, 0}}, 0},
      {"not found", {.status = 404, .body = "<html>no</html>"}, true, false, 0, {{w, 1159, 0, 0}}, 0},
      {"no answer", {.opens = false}, true, false, 0, {{w, 1159, 0, 0}}, 0},
      {"window gone", {.body = body}, true, true, 1, {{w, 1158, 4096, 4096}}, 10000},
      {"as long as allowed", {.body = body}, false, false, 1, {}, 10000, 10000},
      {"longer than allowed", {.body = body}, true, false, 0, {{w, 1158, 4096, 4096}, {w, 1159, 0, 0}}, 0, 5000},
  };
  for (const DownloadCase& c : cases) {
    TempDir dir;
    const std::string path = dir.path + "/comp.exe";
    // A program from before, which the new download must never leave half replaced.
    {
      std::ofstream old(path);
      old << "#!/bin/sh\n";
    }
    // The old file is made executable so that the later check means something: the new file must
    // not inherit the right to run.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    FakeHttp h;
    h.Add("http://files.test/", c.script);
    FakeQueue q;
    std::vector<std::uintmax_t> sizeAtDone;
    // Runs after each post. Marking the window dead stops further messages but not the download,
    // which still ends with 1 and a whole file. The size is taken at the moment of the end
    // message, because a receiver may open the file right then.
    q.afterPost = [&](const Posted& p) {
      if (c.dieAfterFirst) q.dead.insert(p.window);
      if (p.message == WM_DOWNLOAD_DONE)
        sizeAtDone.push_back(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0);
    };
    NetworkSeams s;
    s.makeSession = [&] { return h.NewSession(); };
    s.queue = &q;
    CClientNetwork n(s);
    EXPECT_EQ(n.DownloadFile("http://files.test/comp.exe", path.c_str(), c.window ? w : nullptr, c.maxBytes), c.result)
        << c.what;
    EXPECT_EQ(q.posted, c.posts) << c.what;
    EXPECT_EQ(std::filesystem::exists(path), c.fileSize != 0) << c.what;
    if (c.fileSize) {
      EXPECT_EQ(std::filesystem::file_size(path), c.fileSize) << c.what;
      EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_exec,
                std::filesystem::perms::none) << c.what;
    }
    // Closed before the end is told; a failed one is gone by then.
    for (auto size : sizeAtDone) EXPECT_EQ(size, c.fileSize) << c.what;
    for (std::size_t size : h.readSizes) EXPECT_LE(size, 4096u);
  }
}

// The file is created before the server is asked, so a bad path costs no connection. No end
// message is posted either; the caller learns of it only from the result.
TEST_F(Network, ADownloadIntoAFileThatCannotBeMadePostsNothing) {
  http.Add("http://files.test/", {.body = "x"});
  auto n = Make();
  const HWND w = reinterpret_cast<HWND>(0x10);
  EXPECT_EQ(n->DownloadFile("http://files.test/a", "/nonexistent-dir/sub/a.exe", w), 0);
  EXPECT_TRUE(queue.posted.empty());
  EXPECT_EQ(http.openCount, 0);
}

// The hand-shake and "establish" against scripted servers.
class Establish : public Network {
 protected:
  void SetUp() override {
    // The base comes first because the rest needs its memory registry and its identity.
    Network::SetUp();
    settings = std::make_unique<CClientSettings>("SOFTWARE\\T\\T");
    chat = std::make_unique<CChatInterface>(std::make_unique<RecordingChat>(&chatPosts));
    // The bridge posts nothing until it is initialized, so this must come before any test
    // connects.
    chat->Initialize();
    SetGlobalClasses(nullptr, nullptr, settings.get(), identity.get(), chat.get());
    // These three values make "A_B_C" the client id that the tests start from.
    PutValue(RegPath(0), "", "A");
    PutValue(InstallPath(), RegPath(2), "B");
    PutValue(InstallPath(), RegPath(3), "C");
  }
  // Hand-shake replies travel encoded, while Game adds its replies as plain text. The "?" belongs
  // to the script's prefix, because ".../hand" alone would also match ".../hand2".
  void Hand(const std::string& prefix, const std::string& plainReply) {
    http.Add(prefix + "?", {.body = Encode(plainReply)});
  }
  void Game(const std::string& reply) { http.Add("http://g.test/casino?", {.body = reply}); }
  // A hand-shake is known by its decoded query, which starts with "iId=" because it has no
  // request. The addresses are returned without their query, in the order they were tried.
  std::vector<std::string> Handshakes() {
    std::vector<std::string> out;
    for (const std::string& u : http.Urls())
      if (u.find("?request") == std::string::npos && Plain(u).rfind("iId=", 0) == 0) out.push_back(u.substr(0, u.find('?')));
    return out;
  }
  CString Stored(const char* name) {
    CString v;
    settings->GetSetting("Misc", name, v);
    return v;
  }

  std::unique_ptr<CClientSettings> settings;
  std::unique_ptr<CChatInterface> chat;
  std::vector<Posted> chatPosts;
  const std::string p0 = "http://p.test/hand", p1 = "http://p.test/hand2";
};

// The stored HAND and HAND2 come before the identity's two prefixes. When HAND equals the first of
// those, it is asked only once, giving two tries instead of three. Nobody answers, so the result
// is 2.
TEST_F(Establish, CandidatesAreTriedOnceEachInOrder) {
  {
    auto n = Make();
    settings->SetSetting("Misc", "HAND", Encode(p0).c_str(), 1);
    EXPECT_EQ(n->EstablishConnection(), 2);
    EXPECT_EQ(Handshakes(), (std::vector<std::string>{p0, p1}));
  }
  // Both halves share one fake server, so the URLs of the first must go before the second counts
  // its own.
  http.urls.clear();
  {
    auto n = Make();
    settings->SetSetting("Misc", "HAND", Encode("http://a.test/h").c_str(), 1);
    settings->SetSetting("Misc", "HAND2", Encode("http://b.test/h").c_str(), 1);
    EXPECT_EQ(n->EstablishConnection(), 2);
    EXPECT_EQ(Handshakes(), (std::vector<std::string>{"http://a.test/h", "http://b.test/h", p0, p1}));
  }
}

TEST_F(Establish, ADeadPrefixThenARedirectThenTheGameServer) {
  settings->SetSetting("Misc", "HAND", Encode("http://dead.test/h").c_str(), 1);
  settings->SetSetting("Misc", "PatchVersion", "3.2.0", 1);
  Hand(p1, "iFlag=1|sUrl=http://r.test/hand3");  // HAND2 missing: identity prefix 1
  Hand("http://r.test/hand3", "iFlag=0|sUrl=http://g.test/casino|sDlurl=http://d.test/x/|sGurl=http://d.test/g/|"
                              "sChurl=chat.test:7000");
  Game("iOk=1|sMsg=Welcome|sClientID=A");
  auto n = Make();
  EXPECT_EQ(n->EstablishConnection(), 0);
  // HAND2 is missing, so identity prefix 1 comes second; it redirects.
  EXPECT_EQ(Handshakes(), (std::vector<std::string>{"http://dead.test/h", p1, "http://r.test/hand3"}));
  // The address stored for the next start is the one that finally answered, not the one that
  // redirected to it, and it is stored encoded.
  EXPECT_EQ(Stored("HAND").str(), Encode("http://r.test/hand3"));
  CString dl;
  n->GetDLoadURL(&dl);
  // "sGurl" wins over "sDlurl", and the software version and a slash are added to it.
  EXPECT_EQ(dl, CString("http://d.test/g/") + identity->GetSoftwareVersion() + "/");
  const std::string establish = http.Urls().back();
  EXPECT_EQ(establish.rfind("http://g.test/casino?", 0), 0u);
  // The stored patch version is sent ahead of the fixed pairs.
  EXPECT_EQ(Plain(establish).rfind("request=establish&sPatchedVer=3.2.0&iId=", 0), 0u);
  EXPECT_EQ(*n->GetClientID(), "A_B_C");
  // The chat hears of its server and of nobody logged in.
  ASSERT_EQ(chatPosts.size(), 2u);
  EXPECT_EQ(chatPosts[0].message, UINT(WM_CHAT_CONNECT));
  EXPECT_EQ(chatPosts[0].lParam, LPARAM(std::strlen("chat.test:7000")));
  EXPECT_EQ(chatPosts[1], (Posted{nullptr, WM_CHAT_LOGIN, 0, 0}));
}

// The second candidate has no script, so a case with two hand-shakes moved on to it and got no
// answer. The loop asks the first address nine times before it is given up, and the second
// candidate makes ten.
TEST_F(Establish, HandShakeAnswersThatEndTheSearch) {
  struct Case {
    const char* reply;
    int result;
    std::size_t handshakes;
  } cases[] = {
      {"iFlag=2|sUrl=http://g.test/casino", 2, 1},     // any other flag ends the search
      {"iFlag=0|sUrl=", 2, 1},                        // an empty address
      {"iFlag=0|sUrl=file:///etc/x", 2, 2},           // not a web address: the next candidate
      {"iFlag=1|sUrl=http://p.test/hand", 2, 9 + 1},  // a redirect loop is cut off
      {"iFlag=1|sUrl=", 2, 2},
      {"iFlag=0", 2, 2},
  };
  for (const Case& c : cases) {
    FakeHttp fresh;
    http.scripts.clear();
    http.urls.clear();
    Hand(p0, c.reply);
    Game("iOk=1");
    auto n = Make();
    EXPECT_EQ(n->EstablishConnection(), c.result) << c.reply;
    EXPECT_EQ(Handshakes().size(), c.handshakes) << c.reply;
  }
}

// The client was built while the first settings were registered, yet it must use the later ones.
// It therefore looks the globals up when it is called and keeps no pointer from its construction.
TEST_F(Establish, ALaterSetGlobalClassesRedirectsTheLibrary) {
  auto n = Make();
  CClientSettings other("SOFTWARE\\T\\Other");
  other.SetSetting("Misc", "HAND", Encode("http://other.test/h").c_str(), 1);
  settings->SetSetting("Misc", "HAND", Encode("http://first.test/h").c_str(), 1);
  SetGlobalClasses(n.get(), nullptr, &other, identity.get(), chat.get());
  EXPECT_EQ(n->EstablishConnection(), 2);
  EXPECT_EQ(Handshakes().front(), "http://other.test/h");
}

TEST(Library, JoinsTheChainOfTheProgramWithItsVersion) {
  // Other modules in the chain are skipped, so without this flag a missing library would pass
  // unnoticed.
  bool found = false;
  for (platform::res::Module* m : platform::res::Chain(platform::res::ApplicationModule())) {
    if (std::string(platform::res::ModuleName(m)) != "libTavrin.so") continue;
    found = true;
    WORD v[4] = {};
    ASSERT_TRUE(platform::res::ModuleVersion(m, v));
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 2);
  }
  EXPECT_TRUE(found);
}

// Only "iOk=1" succeeds. Zero, a reply without the variable and an empty reply all give 3, and
// another value gives 4.
TEST_F(Establish, EstablishResults) {
  struct Case {
    const char* reply;
    int result;
  } cases[] = {{"iOk=1", 0}, {"iOk=0|sMsg=Closed", 3}, {"sMsg=none", 3}, {"iOk=2", 4}, {"", 3}};
  for (const Case& c : cases) {
    http.scripts.clear();
    Hand(p0, "iFlag=0|sUrl=http://g.test/casino|sDlurl=http://d.test/x/");
    Game(c.reply);
    auto n = Make();
    EXPECT_EQ(n->EstablishConnection(), c.result) << c.reply;
    CString dl;
    n->GetDLoadURL(&dl);
    // Without "sGurl" the address from "sDlurl" is taken as it stands, with no version added. It
    // is known even when the game server then refuses, since it came with the hand-shake.
    EXPECT_EQ(dl, "http://d.test/x/");
  }
}

TEST_F(Establish, RepliesCutShortAreNoAnswer) {
  // The part of the hand-shake that came names a cut address: the next candidate is tried.
  http.Add(p0 + "?", {.body = Encode("iFlag=0|sUrl=http://g.test/casino"), .chunks = {24}, .failAtRead = 1});
  Hand(p1, "iFlag=0|sUrl=http://g.test/casino");
  http.Add("http://g.test/casino?", {.body = "iOk=1|sMsg=Welcome", .chunks = {6}, .failAtRead = 1});
  auto n = Make();
  EXPECT_EQ(n->EstablishConnection(), 3);  // "iOk=1|" came, the rest did not
  EXPECT_EQ(Handshakes(), (std::vector<std::string>{p0, p1}));
  // The hand-shake that worked is remembered even though the game server's answer failed.
  EXPECT_EQ(Stored("HAND").str(), Encode(p1));
}

TEST_F(Establish, ANewClientIdIsWrittenAndTaken) {
  Hand(p0, "iFlag=0|sUrl=http://g.test/casino|sGurl3.2.1=ftp://bad|sChurl=");
  Game("iOk=1|sClientID=Z");
  auto n = Make();
  EXPECT_EQ(n->EstablishConnection(), 0);
  EXPECT_EQ(*n->GetClientID(), "Z_B_C");
  HKEY k;
  // The new first part must also reach the registry, as the default value of key path 0, or the
  // next start would use the old id.
  ASSERT_EQ(reg::OpenKey(HKEY_LOCAL_MACHINE, RegPath(0), k), ERROR_SUCCESS);
  std::string v;
  reg::GetString(k, "", v);
  reg::CloseKey(k);
  EXPECT_EQ(v, "Z");
  CString dl = "unchanged";
  n->GetDLoadURL(&dl);
  EXPECT_EQ(dl, "");  // a download address that is not a web address is not taken
  // An empty chat address sends nothing at all, not even the message that nobody is logged in.
  EXPECT_TRUE(chatPosts.empty());
}

// Values the server hands out for later requests: only a token of letters, digits, '-' and
// '.' is stored or sent; anything else is refused and the stored value kept, so that one reply
// cannot add a pair to every later query or break the next start.
TEST_F(Establish, BadValuesFromTheServerAreRefusedAndTheStoredOnesKept) {
  // Made of permitted letters, so only its length can be the reason for refusing it.
  const std::string tooLong(65, 'Z');
  // Each value would do harm elsewhere: "&" and "=" add a pair to a query, "_" would shift the
  // parts of the client id, "%26" could be unescaped to "&", and a line break could start a new
  // header.
  for (const std::string& bad : {std::string("X&request=open"), std::string("X_Y"), tooLong, std::string("a b"),
                                 std::string("%26"), std::string("Z\r\nHost: x")}) {
    http.scripts.clear();
    Hand(p0, "iFlag=0|sUrl=http://g.test/casino");
    Game("iOk=1|sClientID=" + bad + "|sConn=" + bad);
    auto n = Make();
    EXPECT_EQ(n->EstablishConnection(), 0) << bad;
    EXPECT_EQ(*n->GetClientID(), "A_B_C") << bad;
    HKEY k;
    ASSERT_EQ(reg::OpenKey(HKEY_LOCAL_MACHINE, RegPath(0), k), ERROR_SUCCESS);
    std::string v;
    reg::GetString(k, "", v);
    reg::CloseKey(k);
    EXPECT_EQ(v, "A") << bad;
    CString conn = "c0ffee", hostile = bad.c_str(), empty;
    n->SetConnID(&conn);
    // The refused value must leave the earlier one in place. An empty value is no token either,
    // but it is accepted because it clears the session.
    n->SetConnID(&hostile);
    EXPECT_EQ(*n->GetConnID(), "c0ffee") << bad;
    n->SetConnID(&empty);  // the end of a session
    EXPECT_EQ(*n->GetConnID(), "") << bad;
    n->SetClientID(&hostile);
    EXPECT_EQ(*n->GetClientID(), "A_B_C") << bad;
  }
  // A bad id stored by an older client is sent as none, so the server hands out a new one.
  PutValue(RegPath(0), "", "X&request=open");
  http.scripts.clear();
  Hand(p0, "iFlag=0|sUrl=http://g.test/casino");
  Game("iOk=1|sClientID=C0ffee");
  auto n = Make();
  EXPECT_EQ(n->EstablishConnection(), 0);
  const std::string sent = Plain(http.Urls().back());
  // The first part is sent empty while the other two stay. The "&" on both sides makes sure that
  // this is the whole value.
  EXPECT_NE(sent.find("&sClientID=_B_C&"), std::string::npos) << sent;
  EXPECT_EQ(*n->GetClientID(), "C0ffee_B_C");
}

}  // namespace
