/*
 * Drives the internet session against real sockets on the loopback address and checks bodies,
 * statuses, error codes and elapsed times. For the tests built on the fixture, a fresh HTTP server
 * with its routes is running before the test body starts; the settings test needs no server. Most
 * tests build a Session with short or long time-outs, open a Request on it and read it to the end.
 * Time-outs are chosen so that only the cause under test can end a call within the asserted limit.
 * Raw sockets and a hand-written server supply the behaviour an HTTP library would not: refusing,
 * silence, and dropping a kept connection.
 */
#include "platform/net/Net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Thread.h"
#include "platform/net/tests/TestServer.h"

using namespace std::chrono_literals;
using platform::net::Error;
using platform::net::Request;
using platform::net::Session;
using platform::net::Settings;
using Clock = std::chrono::steady_clock;

namespace {

// Deterministic bytes, all 256 values, so a lost, doubled or shifted chunk shows.
std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  // The i / 251 term breaks the period of 256 that i * 31 alone would have. Byte 0 is 0, while
  // byte 256 is (7936 + 1) & 0xFF = 1, so data shifted by exactly 256 bytes still differs.
  for (std::size_t i = 0; i < n; ++i) s[i] = char((i * 31 + i / 251) & 0xFF);
  return s;
}

const std::string kBig = Pattern(1 << 20);
const std::string kTen = Pattern(10000);

// The stall time-out comes first here, the reverse of the field order in Settings. Quick(300,
// 30000) gives up after 300 ms of silence but allows 30 s to connect.
Settings Quick(long stallMs = 400, long connectMs = 400) {
  Settings s;
  s.connectTimeoutMs = connectMs;
  s.stallTimeoutMs = stallMs;
  return s;
}

long Ms(Clock::duration d) { return long(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

// Reads to the end in reads of `chunk`; returns false when a read failed.
bool ReadAll(Request& r, std::size_t chunk, std::string* out, std::vector<long>* counts = nullptr) {
  std::vector<char> buf(chunk);
  for (;;) {
    long n = r.Read(buf.data(), chunk);
    // Recorded before the checks, so the closing 0 or -1 is in the list too. On failure, out keeps
    // what was read up to then.
    if (counts) counts->push_back(n);
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buf.data(), std::size_t(n));
  }
}

// The framework builds a new fixture for each test, so each one has its own server and port and
// starts with hits at 0.
class NetTest : public ::testing::Test {
 protected:
  // All handlers are set before server.Start(), which TestServer requires. The environment is
  // cleaned on each run, so a proxy variable left by an earlier test does not leak into the next.
  void SetUp() override {
    // Loopback servers only: a proxy of the machine running the tests must not step in.
    for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    setenv("no_proxy", "127.0.0.1,localhost", 1);

    // Chunked, so the client learns no length in advance and the end comes from sink.done().
    // Pieces of 1000 bytes make 1048 full ones and a last one of 576, and line up with none of the
    // read sizes used on this route.
    server->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= kBig.size()) {
          sink.done();
          return true;
        }
        return sink.write(kBig.data() + offset, std::min<size_t>(1000, kBig.size() - offset));
      });
    });
    // A known length, sent in small pieces.
    server->Get("/ten", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kTen.size(), "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The provider is called again with the next offset until the
                                 // declared 10000 bytes are out, here 100 calls of 100 bytes. No
                                 // done() is needed because the length is known.
                                 return sink.write(kTen.data() + offset, std::min<size_t>(100, kTen.size() - offset));
                               });
    });
    server->Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("page " + std::string(req.matches[1]), "text/plain");
    });
    server->Get("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
        // Promises 100000 bytes but sends 1000, then blocks at offset 1000. The client therefore
        // cannot take the silence for the end of the data. Hold() returns when the server stops,
        // and false then drops the connection.
        if (offset == 0) return sink.write(kTen.data(), 1000);
        server.Hold();
        return false;
      });
    });
    // Redirects with a page of their own, which is not part of the answer.
    for (auto [path, target] : {std::pair{"/redirect", "/ten"},
                                {"/redirect-file", "file:///etc/passwd"},
                                {"/redirect-ftp", "ftp://127.0.0.1/x"}}) {
      // The target is copied into the handler, which lives on after the loop variables are gone.
      server->Get(path, [target = std::string(target)](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(target);
        res.set_content("moved", "text/plain");
      });
    }
    server->Get("/cache-control", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Cache-Control"), "text/plain");
    });
    // What a proxy sees: the whole URL as the target.
    server->Get(".*via-proxy", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("proxied " + req.target, "text/plain");
    });
    // Runs before a route is chosen, so requests for unknown paths count as well. Unhandled lets
    // normal routing go on.
    server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Start();
  }

  // Atomic because the server's threads increment it while the test reads it. Declared before
  // server so that it is destroyed after those threads have been joined.
  std::atomic<int> hits{0};
  nettest::TestServer server;  // destroyed after the sessions of each test
};

TEST_F(NetTest, LargeBodyArrivesIntactInSmallReads) {
  Session session(Quick(5000, 5000));
  for (std::size_t chunk : {1u, 7u, 1024u, 4096u, 1u << 20}) {
    SCOPED_TRACE(chunk);
    // Destroyed at the end of each pass, which must free the session: otherwise the next Open
    // would fail with Error::Busy.
    Request r(session);
    ASSERT_TRUE(r.Open(server.Url("/big"))) << r.LastErrorText();
    EXPECT_EQ(r.Status(), 200);
    std::string body;
    ASSERT_TRUE(ReadAll(r, chunk, &body)) << r.LastErrorText();
    EXPECT_EQ(body.size(), kBig.size());
    EXPECT_TRUE(body == kBig);
    // chunk merely serves as a spare byte of storage here; its value is no longer needed in this
    // pass.
    EXPECT_EQ(r.Read(&chunk, 1), 0) << "the end stays the end";
  }
}

TEST_F(NetTest, ReadsFillTheBufferUntilTheEnd) {
  // A download of 10000 bytes read 4096 at a time, however the server cuts it up.
  Session session(Quick(5000, 5000));
  for (const char* path : {"/ten", "/redirect"}) {
    SCOPED_TRACE(path);
    Request r(session);
    ASSERT_TRUE(r.Open(server.Url(path), INTERNET_FLAG_NO_CACHE_WRITE)) << r.LastErrorText();
    EXPECT_EQ(r.Status(), 200);
    std::string body;
    std::vector<long> counts;
    ASSERT_TRUE(ReadAll(r, 4096, &body, &counts));
    // 4096 + 4096 + 1808 = 10000, then 0 for the end. The server's 100-byte pieces do not divide
    // 4096: the first Read ends 96 bytes into piece 41, and the remaining 4 bytes must open the
    // second. For /redirect, the 5 bytes of "moved" would turn 1808 into 1813 if they leaked in.
    EXPECT_EQ(counts, (std::vector<long>{4096, 4096, 1808, 0}));
    EXPECT_TRUE(body == kTen);
  }
}

TEST_F(NetTest, ErrorStatusIsReportedWithItsPage) {
  Session session(Quick());
  for (int code : {404, 500, 503}) {
    Request r(session);
    ASSERT_TRUE(r.Open(server.Url("/status/" + std::to_string(code)))) << r.LastErrorText();
    EXPECT_EQ(r.Status(), code);
    std::string body;
    EXPECT_TRUE(ReadAll(r, 1024, &body));
    EXPECT_EQ(body, "page " + std::to_string(code));
  }
  // No route matches, so the server makes up the 404 itself; Open still succeeds because a
  // response came.
  Request unknown(session);
  ASSERT_TRUE(unknown.Open(server.Url("/nothing-here")));
  EXPECT_EQ(unknown.Status(), 404);
}

TEST_F(NetTest, RefusedConnectionFailsAtOnce) {
  nettest::RawSocket closed;  // bound, not listening: connections are refused
  // With both time-outs at 30 s, a return within 5 s can only come from the refusal itself.
  Session session(Quick(30000, 30000));
  Request r(session);
  auto start = Clock::now();
  EXPECT_FALSE(r.Open(closed.Url("/x")));
  EXPECT_LT(Ms(Clock::now() - start), 5000);
  EXPECT_EQ(r.LastError(), Error::Connect) << r.LastErrorText();
  EXPECT_EQ(r.Status(), 0);
  char c;
  EXPECT_EQ(r.Read(&c, 1), -1);
}

TEST_F(NetTest, BodyThatStopsHitsTheStallTimeoutAfterItsData) {
  Session session(Quick(300, 5000));
  Request r(session);
  ASSERT_TRUE(r.Open(server.Url("/stall-body")));
  EXPECT_EQ(r.Status(), 200);
  std::vector<char> buf(4096);
  auto start = Clock::now();
  // The buffer has room for 4096, so this Read goes on waiting after the 1000 bytes until the
  // stall time-out of 300 ms. It must then hand over the data first and leave the failure to the
  // next Read.
  EXPECT_EQ(r.Read(buf.data(), buf.size()), 1000) << "what came before the stall is kept";
  EXPECT_EQ(r.Read(buf.data(), buf.size()), -1);
  EXPECT_EQ(r.LastError(), Error::Stalled) << r.LastErrorText();
  EXPECT_LT(Ms(Clock::now() - start), 10000);
}

TEST_F(NetTest, SilentServersHitTheirTimeout) {
  nettest::RawSocket silent;
  silent.Listen(8);  // connections complete, nobody reads or answers
  nettest::RawSocket full;
  full.Listen(0);
  ASSERT_TRUE(full.FillBacklog());  // further connections get no answer at all
  struct Case {
    const char* what;
    // A reference, because RawSocket closes its descriptor when destroyed and a copy would close
    // the same one again.
    nettest::RawSocket& server;
    Settings settings;
    Error expected;
  } cases[] = {
      {"connected, never answered", silent, Quick(300, 30000), Error::Stalled},
      {"never connected", full, Quick(30000, 300), Error::ConnectTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session(c.settings);
    Request r(session);
    auto start = Clock::now();
    EXPECT_FALSE(r.Open(c.server.Url("/x")));
    long took = Ms(Clock::now() - start);
    EXPECT_EQ(r.LastError(), c.expected) << r.LastErrorText();
    // Slightly under the 300 ms time-out, to allow for timer rounding, yet high enough to show
    // that Open waited and did not fail at once.
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 10000) << "the other, long time-out must not be the one that ends it";
  }
}

// Cancels from another thread once the request has had time to block; returns how long
// the blocked call took to return after the cancel.
template <class Cancel, class Call>
long CancelLatencyMs(Cancel cancel, Call call) {
  // Runs on its own thread, since the call has to block while this one cancels. The wait() below
  // also orders the two threads, so callers may read LastError afterwards.
  auto done = std::async(std::launch::async, call);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(done.wait_for(0ms), std::future_status::timeout) << "the call should still be blocked";
  auto at = Clock::now();
  cancel();
  done.wait();
  return Ms(Clock::now() - at);
}

TEST_F(NetTest, CancelEndsAStalledOpenQuickly) {
  nettest::RawSocket silent;
  silent.Listen(8);
  // Time-outs of 60 s, so a return within a second can only be the cancel's doing.
  Session session(Quick(60000, 60000));
  Request r(session);
  long ms = CancelLatencyMs([&] { r.Cancel(); }, [&] { EXPECT_FALSE(r.Open(silent.Url("/x"))); });
  EXPECT_LT(ms, 1000);
  EXPECT_EQ(r.LastError(), Error::Cancelled);
}

TEST_F(NetTest, CancelEndsAStalledReadQuickly) {
  Session session(Quick(60000, 60000));
  Request r(session);
  ASSERT_TRUE(r.Open(server.Url("/stall-body")));
  // Exactly the 1000 bytes the server sends before it stalls: the first Read is filled and returns
  // without waiting, and the second one is sure to block.
  std::vector<char> buf(1000);
  ASSERT_EQ(r.Read(buf.data(), buf.size()), 1000);
  long ms = CancelLatencyMs([&] { r.Cancel(); }, [&] { EXPECT_EQ(r.Read(buf.data(), buf.size()), -1); });
  EXPECT_LT(ms, 1000);
  EXPECT_EQ(r.LastError(), Error::Cancelled);
}

TEST_F(NetTest, SessionCancelEndsTheRequestUnderWayAndNotTheNext) {
  nettest::RawSocket silent;
  silent.Listen(8);
  Session session(Quick(60000, 60000));
  {
    Request r(session);
    long ms = CancelLatencyMs([&] { session.Cancel(); }, [&] { EXPECT_FALSE(r.Open(silent.Url("/x"))); });
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(r.LastError(), Error::Cancelled);
  }
  // Unlike Request::Cancel, which sticks to its request even before Open, a session's cancel must
  // leave no trace when nothing is running.
  session.Cancel();  // nothing under way: no effect on what follows
  Request next(session);
  ASSERT_TRUE(next.Open(server.Url("/ten"))) << next.LastErrorText();
  std::string body;
  EXPECT_TRUE(ReadAll(next, 4096, &body));
  EXPECT_TRUE(body == kTen);
}

TEST_F(NetTest, AbandonedThreadCancelsItsRequest) {
  nettest::RawSocket silent;
  silent.Listen(8);
  Session session(Quick(60000, 60000));
  Request r(session);
  // Starts as true, so the false checked at the end proves that the worker returned from Open and
  // stored its result, rather than being stopped midway.
  std::atomic<bool> opened{true};
  HANDLE worker = platform::base::StartThread([&]() -> DWORD {
    opened = r.Open(silent.Url("/x"));
    return 0;
  });
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(WaitForSingleObject(worker, 300), WAIT_TIMEOUT) << "the request should still be blocked";
  auto at = Clock::now();
  // The blocked request must end as cancelled and the worker must then finish by itself. The
  // lambda refers to locals of this test, so the thread has to be over before they go.
  TerminateThread(worker, 1);
  EXPECT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
  EXPECT_LT(Ms(Clock::now() - at), 1000);
  CloseHandle(worker);
  EXPECT_FALSE(opened.load());
  EXPECT_EQ(r.LastError(), Error::Cancelled);
}

TEST_F(NetTest, CancelBeforeOpenIsKept) {
  Session session(Quick());
  Request r(session);
  r.Cancel();
  auto start = Clock::now();
  EXPECT_FALSE(r.Open(server.Url("/ten")));
  EXPECT_EQ(r.LastError(), Error::Cancelled);
  EXPECT_FALSE(r.Open(server.Url("/ten")));
  EXPECT_EQ(r.LastError(), Error::Cancelled);
  EXPECT_LT(Ms(Clock::now() - start), 1000);
  // Zero hits shows that neither Open sent anything, not merely that both reported the error.
  EXPECT_EQ(hits.load(), 0);
}

TEST_F(NetTest, OnlyHttpAndHttpsAreFetched) {
  Session session(Quick());
  std::string port = std::to_string(server.Port());
  // Covers foreign schemes in either case, a missing scheme, an empty URL and a missing host. The
  // last entry gives its length, 6, so that the zero byte and the x stay in the string; without it
  // the text would end at /ten and be a valid URL.
  for (std::string url : {std::string("file:///etc/passwd"), std::string("FILE:///etc/hostname"),
                          "ftp://127.0.0.1:" + port + "/x", "gopher://127.0.0.1:" + port + "/",
                          "dict://127.0.0.1:" + port + "/d", "127.0.0.1:" + port + "/ten", std::string(""),
                          std::string("http://"), "http://127.0.0.1:" + port + std::string("/ten\0x", 6)}) {
    SCOPED_TRACE(url);
    Request r(session);
    EXPECT_FALSE(r.Open(url));
    EXPECT_EQ(r.LastError(), Error::BadUrl) << r.LastErrorText();
  }
  // Checked before the redirect cases, whose first hop does reach the server and would be counted.
  EXPECT_EQ(hits.load(), 0) << "a refused URL never reaches a server";

  for (const char* path : {"/redirect-file", "/redirect-ftp"}) {
    SCOPED_TRACE(path);
    Request r(session);
    EXPECT_FALSE(r.Open(server.Url(path)));
    EXPECT_EQ(r.LastError(), Error::BadUrl) << r.LastErrorText();
  }
  // The scheme is matched without regard to case, so upper case alone must not cause a refusal.
  Request upper(session);
  EXPECT_TRUE(upper.Open("HTTP://127.0.0.1:" + port + "/ten")) << upper.LastErrorText();
}

TEST_F(NetTest, OneRequestAtATimePerSession) {
  Session session(Quick(5000, 5000));
  Request first(session);
  // Leaves 99000 promised bytes outstanding, so the session stays occupied until first.Close().
  ASSERT_TRUE(first.Open(server.Url("/stall-body")));
  Request second(session);
  EXPECT_FALSE(second.Open(server.Url("/ten")));
  EXPECT_EQ(second.LastError(), Error::Busy);
  first.Close();
  // The same Request object succeeds on a second try: being refused as busy does not stick,
  // whereas a cancel does.
  EXPECT_TRUE(second.Open(server.Url("/ten"))) << second.LastErrorText();

  Request never(session);
  char c;
  EXPECT_EQ(never.Read(&c, 1), -1);
  EXPECT_EQ(never.LastError(), Error::NotOpen);
}

TEST_F(NetTest, SessionsRunInParallelThreads) {
  std::vector<std::future<std::string>> bodies;
  for (int i = 0; i < 4; ++i)
    bodies.push_back(std::async(std::launch::async, [this] {
      // One session per thread, as a session runs a single request at a time. Sharing one would
      // make some Opens fail with Error::Busy.
      Session session(Quick(5000, 5000));
      Request r(session);
      std::string body;
      if (!r.Open(server.Url("/big")) || !ReadAll(r, 4096, &body)) return std::string("failed: ") + r.LastErrorText();
      return body;
    }));
  // get() waits for the thread; a failed transfer returns its error text, which cannot equal kBig.
  for (auto& b : bodies) EXPECT_TRUE(b.get() == kBig);
}

TEST_F(NetTest, ReloadAsksCachesForAFreshCopy) {
  Session session(Quick());
  // INTERNET_FLAG_NO_CACHE_WRITE is set in both cases, so any difference in the header comes from
  // INTERNET_FLAG_RELOAD.
  for (auto [flags, expected] : {std::pair<DWORD, const char*>{INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, "no-cache"},
                                 {INTERNET_FLAG_NO_CACHE_WRITE, ""}}) {
    Request r(session);
    ASSERT_TRUE(r.Open(server.Url("/cache-control"), flags));
    std::string body;
    EXPECT_TRUE(ReadAll(r, 1024, &body));
    EXPECT_EQ(body, expected);
  }
}

TEST_F(NetTest, ProxyComesFromTheEnvironment) {
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
  Session session(Quick());
  Request r(session);
  // Names under .invalid never resolve, so an answer can only have come through the proxy. The
  // host is also outside the no_proxy list from SetUp, which would otherwise bypass it.
  ASSERT_TRUE(r.Open("http://casino.invalid/via-proxy")) << r.LastErrorText();
  std::string body;
  EXPECT_TRUE(ReadAll(r, 1024, &body));
  EXPECT_EQ(body, "proxied http://casino.invalid/via-proxy");
  unsetenv("http_proxy");
}

TEST(NetSettings, TimeoutsComeFromTheEnvironment) {
  struct Case {
    const char* value;
    // Digits followed by other text, as in 12x, reject the whole value; it is not read as 12.
    long expected;
  } cases[] = {{"250", 250}, {"abc", Settings{}.stallTimeoutMs}, {"-5", Settings{}.stallTimeoutMs},
               {"0", Settings{}.stallTimeoutMs}, {"12x", Settings{}.stallTimeoutMs}, {"", Settings{}.stallTimeoutMs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("CASINO_NET_STALL_TIMEOUT_MS", c.value, 1);
    setenv("CASINO_NET_CONNECT_TIMEOUT_MS", c.value, 1);
    Settings s = platform::net::SettingsFromEnvironment();
    EXPECT_EQ(s.stallTimeoutMs, c.expected);
    // Both variables get the same text but their defaults differ, 15000 against 30000, so expected
    // serves here only to tell whether the value was accepted.
    EXPECT_EQ(s.connectTimeoutMs, c.expected == 250 ? 250 : Settings{}.connectTimeoutMs);
  }
  unsetenv("CASINO_NET_STALL_TIMEOUT_MS");
  unsetenv("CASINO_NET_CONNECT_TIMEOUT_MS");
  EXPECT_GT(platform::net::SettingsFromEnvironment().stallTimeoutMs, 0) << "never an unbounded wait";
}

}  // namespace

// A server that answers the first request and keeps the connection, takes the second on that
// connection and closes it unanswered, and answers anything after that on new connections.
class DroppingServer {
 public:
  DroppingServer() {
    socket_.Listen(8);
    thread_ = std::thread([this] { Serve(); });
  }
  // The flag is set before the shutdown, which wakes a blocked accept. Serve may instead be
  // waiting in ReadHead for an open client connection, and join() returns only once that is
  // closed. Declare the server before the Session, so that the session and its kept connection go
  // first.
  ~DroppingServer() {
    stop_ = true;
    ::shutdown(socket_.Fd(), SHUT_RDWR);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(socket_.Port()) + "/step"; }
  int requests() const { return requests_; }

 private:
  // Reads one request's head; false when the peer closed first.
  static bool ReadHead(int fd) {
    std::string head;
    char c;
    // Reads byte by byte so that nothing after the blank line is consumed; a following request on
    // the same connection stays in the socket for the next call. A GET has no body to skip.
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (::read(fd, &c, 1) != 1) return false;
      head += c;
    }
    return true;
  }
  static void Answer(int fd) {
    // Content-Length tells the client where the answer ends without a close, which is what lets it
    // keep the connection. The size written leaves out the literal's closing zero byte.
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    if (::write(fd, reply, sizeof reply - 1) < 0) {
    }
  }
  void Serve() {
    while (!stop_) {
      int fd = ::accept(socket_.Fd(), nullptr, nullptr);
      if (fd < 0) return;
      while (ReadHead(fd)) {
        // Counts across connections. Request 1 is answered and the loop waits on the same
        // connection; request 2 leaves the loop and the connection is closed; request 3 and later
        // are answered after a new accept.
        int n = ++requests_;
        if (n == 2) break;  // taken, never answered
        Answer(fd);
      }
      ::close(fd);
    }
  }
  nettest::RawSocket socket_;
  std::atomic<bool> stop_{false};
  // Written by the serving thread and read by the test through requests().
  std::atomic<int> requests_{0};
  std::thread thread_;
};

TEST_F(NetTest, ARequestLostOnAReusedConnectionIsNotSentAgain) {
  // The server may have acted on the lost request (a bet, a purchase): it fails, once sent.
  DroppingServer server;
  Session session(Quick(3000, 3000));
  {
    Request first(session);
    ASSERT_TRUE(first.Open(server.Url())) << first.LastErrorText();
    std::string body;
    // Reading to the end leaves the connection clean for reuse by the next request.
    ASSERT_TRUE(ReadAll(first, 16, &body));
    EXPECT_EQ(body, "ok");
  }
  Request second(session);
  EXPECT_FALSE(second.Open(server.Url()));
  // Transfer rather than Stalled also points to reuse: the server handles one connection at a
  // time, so a request on a second connection would wait unanswered while the first stayed open.
  EXPECT_EQ(second.LastError(), Error::Transfer);
  second.Close();
  // A silent retry would have arrived on a new connection as request 3, been answered, and made
  // the second Open succeed.
  EXPECT_EQ(server.requests(), 2);
  // The session goes on: the next request is a new one and is answered.
  Request third(session);
  ASSERT_TRUE(third.Open(server.Url())) << third.LastErrorText();
  EXPECT_EQ(server.requests(), 3);
}
