// The server against hostile clients: passwords tried at speed, messages sent in floods, slow
// and idle connections, oversized requests.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace casino::server::test
