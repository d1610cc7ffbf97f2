// The server's pure parts: query decoding, replies, amounts, sessions, faults, configuration.
#include <gtest/gtest.h>

#include "outside/server/src/Config.h"
#include "outside/server/src/Faults.h"
#include "outside/server/src/Games.h"
#include "outside/server/src/Query.h"
#include "outside/server/src/Reply.h"
#include "outside/server/src/Sessions.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

// Byte tables for both directions, shared by the decoder tests: a query is framed with encode and
// read back with decode. Multiplying by 7 modulo 255 repeats nothing for 1 to 255, because 7 and
// 255 have no common factor, so the two tables are exact inverses.
struct Tables {
  unsigned char encode[256], decode[256];
  Tables() {
    // A scrambling permutation with 0 fixed, so a decoder that skips the table fails.
    for (int i = 0; i < 256; ++i) encode[i] = static_cast<unsigned char>(i == 0 ? 0 : 1 + (i * 7) % 255);
    // Runs after encode is complete. Since encode is a permutation, this fills each of the 256
    // entries, which start uninitialised.
    for (int i = 0; i < 256; ++i) decode[encode[i]] = static_cast<unsigned char>(i);
  }
};

TEST(QueryDecoder, ReadsWhatTheClientFrames) {
  Tables t;
  Query q;
  std::string error;
  ASSERT_TRUE(DecodeQuery(Frame("open&sUsername=al ice&cPwd=p=w%rd", t.encode, "X_1_2"), t.decode, q, error)) << error;
  EXPECT_FALSE(q.handshake);
  EXPECT_EQ(q.request, "open");
  // Get returns a pointer that is null for an absent name, so the test stops here before the
  // password is dereferenced.
  ASSERT_NE(q.Get("cPwd"), nullptr);
  EXPECT_EQ(*q.Get("sUsername"), "al ice");
  EXPECT_EQ(*q.Get("cPwd"), "p=w%rd") << "a value runs to the next '&'; a lone '%' stays";
  EXPECT_EQ(*q.Get("iId"), "52_0001");
  EXPECT_EQ(*q.Get("sClientID"), "X_1_2");
  EXPECT_EQ(*q.Get("sVer"), "3.2.1");
  EXPECT_EQ(q.Get("sNothing"), nullptr);

  // An empty request is the handshake. The framing's own fields still come with it, iId first.
  ASSERT_TRUE(DecodeQuery(Frame("", t.encode), t.decode, q, error)) << error;
  EXPECT_TRUE(q.handshake);
  EXPECT_EQ(q.params.front().first, "iId");
}

// A second unescape would turn "abc%41def" into "abcAdef" and "100%25" into "100%". The values "%"
// and "50%" end in an incomplete escape, which must survive as typed.
TEST(QueryDecoder, ValuesAreUnescapedOnce) {
  Tables t;
  // What the player typed is what the server reads: the framing's escapes are undone once.
  for (const char* typed : {"abc%41def", "100%25", "a%26b%3Dc%25", "%", "50%"}) {
    Query q;
    std::string error;
    ASSERT_TRUE(DecodeQuery(Frame(std::string("open&sUsername=x&cPwd=") + typed, t.encode), t.decode, q, error)) << error;
    EXPECT_EQ(*q.Get("cPwd"), typed);
  }
}

TEST(QueryDecoder, EscapingIsTheClients) {
  unsigned char same[256];
  // With an identity table the output shows the escaping alone, without the scrambling.
  for (int i = 0; i < 256; ++i) same[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(EscapeQuery("a=1&b", same), "a%3D1%26b");
  // Bytes above 127 must give two hex digits even where char is signed; a sign-extended 0x80 would
  // print more.
  EXPECT_EQ(EscapeQuery("\x80\xff%", same), "%80%FF%25");
}

TEST(QueryDecoder, RefusesMalformedText) {
  Tables t;
  // The error is matched as a part of the message. A bare '&' is already a bad escape, so the
  // cases about pairs and names go through EscapeQuery to get past that check. "%00" is put in
  // front by hand and still decodes to NUL, because the tables keep 0 fixed.
  const struct {
    std::string raw;
    const char* error;
  } cases[] = {
      {"%G0", "bad escape"},
      {"abc%4", "bad escape"},
      {"a&b", "bad escape"},
      {"a b", "bad escape"},
      {"", "empty"},
      {EscapeQuery("request=x&a", t.encode), "without '='"},
      {EscapeQuery("request=x&=1", t.encode), "name"},
      {EscapeQuery("request=x&a_b=1", t.encode), "name"},
      {EscapeQuery("request=&a=1", t.encode), "empty request"},
      {EscapeQuery("request=x&a=1&a=2", t.encode), "twice"},
      {EscapeQuery("a=1&request=x", t.encode), "twice"},
      {EscapeQuery("request=x&&a=1", t.encode), "without '='"},
      {"%00" + EscapeQuery("request=x", t.encode), "NUL"},
      {std::string(kMaxQueryLength + 1, 'a'), "too long"},
  };
  for (const auto& c : cases) {
    Query q;
    std::string error;
    EXPECT_FALSE(DecodeQuery(c.raw, t.decode, q, error)) << c.raw;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.raw << ": " << error;
  }
}

TEST(Replies, PairsTextsAndAmounts) {
  Reply r;
  // A '|' inside a text would start a new pair, so it becomes '/'. Both "\r\n" and a lone "\r"
  // become a single "\n".
  r.Int("iOk", 1).Text("sMsg", "a|b\r\nc\rd").Int("iNeg", -5);
  EXPECT_EQ(r.str(), "iOk=1|sMsg=a/b\nc\nd|iNeg=-5");
  EXPECT_TRUE(r.Has("sMsg"));
  // Has compares whole names: neither the start nor the end of sMsg may match.
  EXPECT_FALSE(r.Has("sMs"));
  EXPECT_FALSE(r.Has("Msg"));
  EXPECT_EQ(Refusal("no").str(), "iOk=0|sMsg=no");
  const std::pair<long long, const char*> dollars[] = {{0, "0.00"}, {5, "0.05"}, {1250, "12.50"}, {-1250, "-12.50"}};
  for (auto [cents, text] : dollars) EXPECT_EQ(Dollars(cents), text);
}

TEST(Amounts, NumbersAndCentsAreCheckedOnTheServer) {
  Ledger ledger;
  Sessions sessions(std::chrono::seconds(900));
  Config config;
  const struct {
    const char* value;
    long long cents;  // -1: refused
  } cases[] = {{"12", 1200}, {"12.5", 1250}, {"12.50", 1250}, {"0.01", 1},  {"-1", -1},  {"1.234", -1},
               {"", -1},     {"1.", -1},      {".5", -1},      {"1e3", -1}, {"12.5x", -1}, {"99999999999999999999", -1},
               {"2000.01", -1}};
  for (const auto& c : cases) {
    Query q;
    q.params.emplace_back("iAmount", c.value);
    GameContext ctx(q, ledger, sessions, config);
    Reply r;
    // The range is 1 to 200000 cents, so "2000.01", which is 200001, is refused by a single cent.
    // The twenty nines do not fit in 64 bits and must be refused, not wrapped into range. On
    // refusal the reply r is filled in for the caller to send.
    auto got = ctx.Cents("iAmount", 1, 200000, r);
    if (c.cents < 0) {
      EXPECT_FALSE(got) << c.value;
      EXPECT_EQ(Pairs(r.str())["iOk"], "0") << c.value;
    } else {
      ASSERT_TRUE(got) << c.value;
      EXPECT_EQ(*got, c.cents) << c.value;
    }
  }
}

TEST(SessionStore, ExpiresAfterIdleTimeAndBelongsToItsUser) {
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  // The clock is passed in and reads now by reference, so adding to now ages the session without
  // waiting.
  Sessions s(std::chrono::seconds(900), [&now] { return now; });
  std::string token = s.Open(7, "Alice");
  std::string alice = "alice", bob = "bob";
  EXPECT_TRUE(s.Use(token, nullptr));
  // The session was opened as "Alice", so user names are compared without regard to case. A null
  // user skips that comparison.
  EXPECT_TRUE(s.Use(token, &alice));
  EXPECT_FALSE(s.Use(token, &bob));
  EXPECT_FALSE(s.Use("nope", nullptr));
  now += std::chrono::seconds(900);
  EXPECT_TRUE(s.Use(token, nullptr)) << "900 s idle is still alive";
  now += std::chrono::seconds(901);
  EXPECT_FALSE(s.Use(token, nullptr));
  // The expired session is no longer counted once its use has been refused.
  EXPECT_EQ(s.Count(), 0u);
}

TEST(FaultSpecs, ParseOrRefuse) {
  Fault f;
  std::string error;
  ASSERT_TRUE(ParseFault("delay=250@establish", f, error)) << error;
  EXPECT_EQ(f.kind, Fault::Kind::Delay);
  EXPECT_EQ(f.arg, 250);
  EXPECT_TRUE(f.Applies("establish"));
  EXPECT_FALSE(f.Applies("open"));
  // The same Fault is parsed into again, so the target "establish" from before must be gone:
  // without an '@' part the fault applies to other requests too.
  ASSERT_TRUE(ParseFault("http=503", f, error));
  EXPECT_TRUE(f.Applies("files"));
  // Refused here are a missing, unexpected, negative or non-numeric argument, a status of 42, an
  // unknown kind and an empty target after '@'.
  for (const char* bad : {"delay", "drop=1", "http=42", "http=x", "explode", "no-ok@", "delay=-1"})
    EXPECT_FALSE(ParseFault(bad, f, error)) << bad;
}

TEST(Configuration, ReadsKeysAndRefusesUnknownOnes) {
  Config c;
  std::string error;
  ASSERT_TRUE(ParseConfig("# x\nestablish.iRoulMin = 1\nestablish.iRoulMax=500\nsession.timeout = 60\n", c, error));
  EXPECT_EQ(c.EstablishInt("iRoulMax", 0), 500);
  EXPECT_EQ(c.EstablishInt("iNone", 9), 9);
  EXPECT_EQ(c.sessionTimeout, 60);
  // A '|' in an establish value is refused because it separates the pairs of a reply. A timeout of
  // 0 is refused as well.
  for (const char* bad : {"colour = red\n", "establish.i Min = 1\n", "establish.sX = a|b\n", "session.timeout = 0\n",
                          "novalue\n"})
    EXPECT_FALSE(ParseConfig(bad, c, error)) << bad;
}

}  // namespace
}  // namespace casino::server::test
