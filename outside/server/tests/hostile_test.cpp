// The server against hostile clients: passwords tried at speed, messages sent in floods, slow
// and idle connections, oversized requests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "outside/server/src/Guards.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

TEST(RateLimit, CountsEventsInTheWindowOnly) {
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  RateLimit limit(3, std::chrono::seconds(60), [&] { return now; });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Take("a")) << i;
  EXPECT_FALSE(limit.Take("a"));
  EXPECT_FALSE(limit.Allowed("a"));
  EXPECT_TRUE(limit.Allowed("b")) << "each key counts alone";
  now += std::chrono::seconds(59);
  EXPECT_FALSE(limit.Allowed("a"));
  now += std::chrono::seconds(1);
  EXPECT_TRUE(limit.Take("a")) << "the window has passed";
}

// One request from a given address, through the server's own entry.
std::map<std::string, std::string> From(TestServer& t, const std::string& address, const std::string& request) {
  return Pairs(t.server.Handle("/casino", Frame(request, t.encode()), address).body);
}

TEST(HostileClients, PasswordsCannotBeTriedAtSpeed) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  t.Player("alice", 0);
  t.Player("bob", 0);
  // Five wrong passwords for alice: then her log-ins wait, the right password too, from any
  // address and through every request that takes a password.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(From(t, "127.0.0.2", "open&sUsername=alice&cPwd=guess" + std::to_string(i))["iOk"], "0");
  for (const char* request : {"open&sUsername=ALICE&cPwd=secret1", "statement&sUsername=alice&cPwd=secret1",
                              "buy&sUsername=alice&cPwd=secret1&iAmount=25.00"}) {
    auto p = From(t, "127.0.0.3", request);
    EXPECT_NE(p["iOk"], "1") << request;
    EXPECT_NE(p["sMsg"].find("Too many"), std::string::npos) << request << ": " << p["sMsg"];
  }
  EXPECT_EQ(From(t, "127.0.0.2", "open&sUsername=bob&cPwd=secret1")["iOk"], "1") << "other accounts log in";
  // Twenty failures from one address, over many names: that address waits, others do not.
  for (int i = 0; i < 20; ++i) From(t, "127.0.0.4", "open&sUsername=user" + std::to_string(i) + "&cPwd=secret1");
  auto waits = From(t, "127.0.0.4", "open&sUsername=bob&cPwd=secret1");
  EXPECT_EQ(waits["iOk"], "0");
  EXPECT_NE(waits["sMsg"].find("Too many"), std::string::npos);
  EXPECT_EQ(From(t, "127.0.0.5", "open&sUsername=bob&cPwd=secret1")["iOk"], "1");
}

TEST(HostileClients, MessagesWithoutASessionAreLimited) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("carl", 0);
  const std::string contact = "contact&sMsg=Hello&sUsername=carl";
  const std::string tell = "saf&sName=B&sEmail=b@x&sToemail=a@x&sSubject=Hi&sMsg=m&sUsername=carl";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(From(t, "127.0.0.2", i % 2 ? contact : tell)["iOk"], "1") << i;
  auto flood = From(t, "127.0.0.2", contact);
  EXPECT_EQ(flood["iOk"], "0");
  EXPECT_NE(flood["sMsg"].find("Too many"), std::string::npos);
  EXPECT_EQ(From(t, "127.0.0.2", contact + "&sConn=" + conn)["iOk"], "1") << "a player's own session is not limited";
  // A hundred in all, from however many addresses.
  int kept = 5;
  for (int a = 3; a < 40 && kept < 100; ++a)
    for (int i = 0; i < 5 && kept < 100; ++i) kept += From(t, "127.0.0." + std::to_string(a), contact)["iOk"] == "1";
  EXPECT_EQ(kept, 100);
  EXPECT_EQ(From(t, "127.0.1.1", contact)["iOk"], "0") << "bounded in total";
}

// The longest message the server takes, every byte escaped as the client frames it, reaches
// it through HTTP; a longer one gets the server's own refusal.
TEST(HostileClients, AMessageWithinItsLimitReachesTheServer) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string longest(2000, '!');
  auto p = t.Request("contact&sMsg=" + longest + "&sUsername=dan");
  EXPECT_EQ(p["iOk"], "1") << p["sMsg"];
  auto over = t.Request("contact&sMsg=" + longest + "!&sUsername=dan");
  EXPECT_EQ(over["iOk"], "0");
  EXPECT_NE(over["sMsg"].find("too long"), std::string::npos) << over["sMsg"];
}


// A raw connection to the server from a loopback address of the test's choosing.
struct Raw {
  int fd = -1;
  Raw(int port, const std::string& from) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~Raw() {
    if (fd >= 0) ::close(fd);
  }
  bool Send(const std::string& s) { return fd >= 0 && ::send(fd, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); }
  // One answer: its head and as much body as it announces; what came when the server closes or
  // says nothing for a few seconds.
  std::string Answer() {
    std::string out;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (fd >= 0 && ::poll(&p, 1, 5000) == 1) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
      size_t head = out.find("\r\n\r\n"), length = out.find("Content-Length: ");
      if (head != std::string::npos && length != std::string::npos &&
          out.size() >= head + 4 + std::stoul(out.substr(length + 16)))
        break;
    }
    return out;
  }
};

std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Connections that send their request a byte at a time, or nothing, hold no worker: with more
// of them than there are workers, a player is still answered.
TEST(HostileClients, SlowConnectionsDoNotShutPlayersOut) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("eve", 1000);
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < 33; ++i) {
    slow.push_back(std::make_unique<Raw>(t.server.Port(), "127.0.0." + std::to_string(2 + i)));
    ASSERT_TRUE(slow.back()->Send("G")) << i;
  }
  httplib::Client player("127.0.0.1", t.server.Port());
  player.set_read_timeout(3);
  auto res = player.Get(("/casino?" + Frame("flip&sConn=" + conn + "&iAmount=1", t.encode())).c_str());
  ASSERT_TRUE(res) << "the player was shut out";
  EXPECT_EQ(Pairs(res->body)["iOk"], "1");
  // The slow ones may finish their request and are answered.
  ASSERT_TRUE(slow.front()->Send(Get("/casino?" + Frame("establish", t.encode())).substr(1)));
  EXPECT_NE(slow.front()->Answer().find("iOk=1"), std::string::npos);
}

// One address holds only so many connections; others still get in.
TEST(HostileClients, OneAddressHoldsABoundedNumberOfConnections) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::vector<std::unique_ptr<Raw>> held;
  for (int i = 0; i < HttpLimits{}.perAddress; ++i) held.push_back(std::make_unique<Raw>(t.server.Port(), "127.0.0.2"));
  // A request on each makes sure the server has taken them all.
  for (auto& h : held) ASSERT_TRUE(h->Send(Get("/casino?" + Frame("establish", t.encode()))));
  for (auto& h : held) EXPECT_NE(h->Answer().find("200 OK"), std::string::npos);
  Raw over(t.server.Port(), "127.0.0.2");
  EXPECT_NE(over.Answer().find("503"), std::string::npos);
  Raw other(t.server.Port(), "127.0.0.3");
  ASSERT_TRUE(other.Send(Get("/casino?" + Frame("establish", t.encode()))));
  EXPECT_NE(other.Answer().find("iOk=1"), std::string::npos);
}

// A body, a long URL or long headers are refused before they are read whole.
TEST(HostileClients, OversizedRequestsAreRefusedBeforeTheyAreBuffered) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string good = "/casino?" + Frame("establish", t.encode());
  const struct {
    const char* what;
    std::string request;
    const char* status;
  } cases[] = {
      {"a 400 MB body", Get(good, "Content-Length: 400000000\r\n") + std::string(1000, 'x'), "413"},
      {"a body in chunks", Get(good, "Transfer-Encoding: chunked\r\n") + "10\r\n", "413"},
      {"a 20 KB URL", Get(good + std::string(20000, 'A')), "414"},
      {"40 KB of headers", Get(good, "X-Pad: " + std::string(40000, 'p') + "\r\n"), "431"},
      {"a head that never ends", "GET " + good + " HTTP/1.1\r\nX: " + std::string(40000, 'p'), "431"},
  };
  for (const auto& c : cases) {
    Raw r(t.server.Port(), "127.0.0.1");
    r.Send(c.request);
    std::string answer = r.Answer();
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.what << ": " << answer.substr(0, 60);
  }
  EXPECT_EQ(t.Request("establish")["iOk"], "1");
}

}  // namespace
}  // namespace casino::server::test
