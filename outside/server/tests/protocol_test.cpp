// The protocol as the client speaks it: every request's reply, and the refusals.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "outside/server/src/Blackjack.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

// Each test starts its own server and drives it as the client would, with a framed and escaped
// query, then splits the reply into name and value pairs. Replies under "/casino" are split as
// they arrive, while a handshake reply must first go through the identity's decode table. Most
// tests go through HTTP, and the game module test calls the server's Handle directly. Inside a
// test the order counts: an account must exist before it can log in, and the log-in gives the
// "sConn" that later steps send. Money is checked in the ledger itself as well as in the replies.
TEST(Protocol, HandshakeRepliesScrambledWithTheGameServerAddress) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  // The body is fetched with a plain GET so that the bytes on the wire can be looked at before any
  // decoding.
  auto res = t.client->Get(("/hand?" + Frame("", t.encode())).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.find("iFlag"), std::string::npos) << "sent in the clear";
  auto p = Pairs(identity::Apply(t.server.identity().decode, res->body));
  EXPECT_EQ(p["iFlag"], "0");
  EXPECT_EQ(p["sUrl"], t.server.Base() + "/casino");
  EXPECT_EQ(p["sDlurl"], t.server.Base() + "/files/");
  // Absence is tested with count, because operator[] on the map would insert an empty value and
  // could not tell a missing variable from an empty one.
  EXPECT_EQ(p.count("sChurl"), 0u);
  EXPECT_EQ(Pairs(t.Handshake("/hand2"))["iFlag"], "0");
}

TEST(Protocol, RedirectModeSendsTheHandshakeOnToTheSecondPrefix) {
  ServerOptions o;
  o.redirect = true;
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  // A flag of 1 comes with the address of another handshake prefix, and a flag of 0 with the
  // address that takes the requests. In the default mode of the test above, both prefixes answer
  // 0.
  auto first = Pairs(t.Handshake("/hand"));
  EXPECT_EQ(first["iFlag"], "1");
  EXPECT_EQ(first["sUrl"], t.server.Base() + "/hand2");
  auto second = Pairs(t.Handshake("/hand2"));
  EXPECT_EQ(second["iFlag"], "0");
  EXPECT_EQ(second["sUrl"], t.server.Base() + "/casino");
}

TEST(Protocol, EstablishCarriesTheConfiguredVariablesAndANewClientId) {
  TempDir d;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the server below reads it. "{base}" stands for the server's own address, which the test
  // compares with Base().
  std::ofstream(d.path + "/server.conf") << "message.welcome = Hello there\n"
                                            "establish.iOmbrelMin = 5\nestablish.iOmbrelMax = 250\n"
                                            "establish.sFriend = 7\nestablish.sDldir = {base}/files/patches/\n"
                                            "handshake.packages = {base}/files/games/\n";
  ServerOptions o;
  o.config = d.path + "/server.conf";
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  // The packages' address is the configured one.
  EXPECT_EQ(Pairs(t.Handshake("/hand"))["sDlurl"], t.server.Base() + "/files/games/");
  auto p = t.Request("establish&sPatchedVer=3.2.1");
  EXPECT_EQ(p["iOk"], "1");
  EXPECT_EQ(p["sMsg"], "Hello there");
  EXPECT_EQ(p["iOmbrelMin"], "5");
  EXPECT_EQ(p["iOmbrelMax"], "250");
  EXPECT_EQ(p["sFriend"], "7");
  EXPECT_EQ(p["sDldir"], t.server.Base() + "/files/patches/");
  EXPECT_FALSE(p["sClientID"].empty()) << "a client without an id gets one";
  // A client that has its id keeps it.
  auto res = t.client->Get(("/casino?" + Frame("establish&sPatchedVer=3.2.1", t.encode(), "C12_A_B")).c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(Pairs(res->body).count("sClientID"), 0u);
}

TEST(Protocol, AccountRequestsGiveTheVariablesTheDialogsRead) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  auto made = t.Request("newuser&sUsername=alice&cPwd=secret1&sEmail=alice@example.org");
  EXPECT_EQ(made["iOk"], "1");
  EXPECT_FALSE(made["sMsg"].empty());

  Account a;
  ASSERT_TRUE(t.server.ledger().Find("alice", &a));
  // The money is put in through the ledger, from the bank's account. The amount is in cents, so
  // 1250 has to come back at the log-in as 12 in "iAmount" and 50 in "iCents".
  ASSERT_EQ(t.server.ledger().Transfer(Ledger::kBank, a.id, 1250, "credit", ""), LedgerResult::Ok);
  auto open = t.Request("open&sUsername=alice&cPwd=secret1&iBtype=-1");
  EXPECT_EQ(open["iOk"], "1");
  EXPECT_EQ(open["sConn"].size(), 32u);
  EXPECT_EQ(open["iAmount"], "12");
  EXPECT_EQ(open["iCents"], "50");
  EXPECT_EQ(open["iCcstatus"], "0");
  // Names are not case-sensitive; every log-in opens its own session.
  auto again = t.Request("open&sUsername=ALICE&cPwd=secret1&iVptype=-1");
  EXPECT_EQ(again["iOk"], "1");
  EXPECT_NE(again["sConn"], open["sConn"]);

  // The whole body is kept beside the parsed pairs, so that the check for carriage returns covers
  // all of it and not just one variable.
  std::string raw;
  auto st = t.Request("statement&sUsername=alice&cPwd=secret1", &raw);
  EXPECT_EQ(st["iOk"], "1");
  EXPECT_NE(st["sMsg"].find("Balance: $12.50\n"), std::string::npos) << st["sMsg"];
  EXPECT_EQ(raw.find('\r'), std::string::npos) << "line ends are bare line feeds";
  // One short line per movement (the credit), after the balance.
  std::string text = st["sMsg"];
  size_t moves = text.find("movements:\n");
  ASSERT_NE(moves, std::string::npos) << text;
  // "movements:\n" is 11 characters long, so the rest starts at the first movement line.
  std::string line = text.substr(moves + 11);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << text;
  // The 32 characters include the line feed, which leaves at most 31 for the text.
  EXPECT_LE(line.size(), 32u) << line;
  EXPECT_NE(line.find("credit  +12.50\n"), std::string::npos) << line;

  // A contact message is taken without a session, and also with the user's own. The refusals
  // further down cover one sent with somebody else's.
  EXPECT_EQ(t.Request("contact&sMsg=Hello+there, casino&sUsername=alice")["iOk"], "1");
  EXPECT_EQ(t.Request("contact&sMsg=Hi&sUsername=alice&sConn=" + open["sConn"])["iOk"], "1");
  EXPECT_EQ(t.Request("saf&sName=Bob&sEmail=bob@example.org&sToemail=alice@example.org&sSubject=Try it"
                      "&sMsg=Fun&sUsername=alice")["iOk"],
            "1");
}

// What the player typed is what is kept and checked: a "%" in a value is not an escape.
TEST(Protocol, TypedPercentSignsStayAsTyped) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  ASSERT_EQ(t.Request("newuser&sUsername=pat&cPwd=abc%41def&sEmail=")["iOk"], "1");
  // "%41" is the escape for "A". A second round of unescaping would have stored "abcAdef" at
  // sign-up, and this log-in would then succeed.
  EXPECT_EQ(t.Request("open&sUsername=pat&cPwd=abcAdef&iBtype=-1")["iOk"], "0");
  EXPECT_EQ(t.Request("open&sUsername=pat&cPwd=abc%41def&iBtype=-1")["iOk"], "1");
  ASSERT_EQ(t.Request("contact&sMsg=100%25&sUsername=pat")["iOk"], "1");
  sqlite3* db = nullptr;
  // The stored text is read through a second connection to the ledger's file while the server is
  // still running, so this sees what was really written and not what a reply says.
  ASSERT_EQ(sqlite3_open((t.dir.path + "/ledger.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT body FROM messages", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // The text pointer belongs to the statement and is valid only until it is stepped or finalized,
  // so the comparison comes first. The statement must be finalized before the close, which
  // otherwise reports the database as busy.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "100%25");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST(Protocol, RefusalsAreWellFormed) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("alice", 1000);
  std::string bobConn = t.Player("bob", 1000);
  ASSERT_FALSE(conn.empty());
  // The table covers both credentials and money. "Alice" is taken because names ignore case, and
  // 1001 is one cent above the balance. The request with a doubled parameter ends in alice's
  // correct name and password, so a server that let the last value win would log her in.
  const struct {
    const char* what;
    std::string request;
  } cases[] = {
      {"wrong password", "open&sUsername=alice&cPwd=wrong99&iBtype=-1"},
      {"unknown user", "open&sUsername=nobody&cPwd=secret1&iBtype=-1"},
      {"statement, wrong password", "statement&sUsername=alice&cPwd=wrong99"},
      {"name taken", "newuser&sUsername=Alice&cPwd=secret1&sEmail="},
      {"name too short", "newuser&sUsername=a&cPwd=secret1&sEmail="},
      {"name with a space", "newuser&sUsername=a b&cPwd=secret1&sEmail="},
      {"password too short", "newuser&sUsername=carol&cPwd=abc&sEmail="},
      {"wrong session", "flip&sConn=00112233445566778899aabbccddeeff&iAmount=100"},
      {"no session", "flip&iAmount=100"},
      {"another user's session", "flip&sConn=" + bobConn + "&sUsername=alice&iAmount=100"},
      {"amount above the balance", "flip&sConn=" + conn + "&iAmount=1001"},
      {"negative amount", "flip&sConn=" + conn + "&iAmount=-5"},
      {"amount not a number", "flip&sConn=" + conn + "&iAmount=5x"},
      {"unknown request", "roulette&sConn=" + conn},
      {"parameter given twice", "open&sUsername=bob&cPwd=x&sUsername=alice&cPwd=secret1"},
      {"contact from another user's session", "contact&sMsg=hi&sUsername=alice&sConn=" + bobConn},
      {"empty contact message", "contact&sMsg=&sUsername=alice"},
      {"friend without a subject", "saf&sName=B&sEmail=b@x&sToemail=a@x&sSubject=&sMsg=m&sUsername=alice"},
  };
  for (const auto& c : cases) {
    auto p = t.Request(c.request);
    // A reply without "iOk" reads as an empty string here and fails too, so the refusal has to be
    // stated outright.
    EXPECT_EQ(p["iOk"], "0") << c.what;
    EXPECT_FALSE(p["sMsg"].empty()) << c.what;
  }
  // Nothing was taken from alice by the refused rounds.
  Account a;
  ASSERT_TRUE(t.server.ledger().Find("alice", &a));
  EXPECT_EQ(a.balance, 1000);
}

TEST(Protocol, MalformedQueriesGetARefusal) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  // This query is valid by itself, so in the cases that append to it the added piece is the sole
  // reason for the refusal.
  std::string good = Frame("establish", t.encode());
  // Two kinds of damage are mixed: broken escapes and raw separators in the query itself, and
  // queries that unescape properly but hold a bad name or a pair without "=". The second kind goes
  // through EscapeQuery so that it gets past the first step.
  const struct {
    const char* what;
    std::string target;
  } cases[] = {
      {"bad escape digits", "/casino?" + good + "%G1"},
      {"escape cut short", "/casino?" + good + "%4"},
      {"unescaped separator", "/casino?" + good + "&x=1"},
      {"NUL byte", "/casino?" + EscapeQuery("request=open&sUsername=a", t.encode()) + "%00"},
      {"no request", "/casino?" + Frame("", t.encode())},
      {"empty query", "/casino?"},
      {"pair without '='", "/casino?" + EscapeQuery("request=open&sUsername", t.encode())},
      {"bad name", "/casino?" + EscapeQuery("request=open&s User=x", t.encode())},
      {"garbage", "/casino?%FF%FE%FD%00%01"},
  };
  for (const auto& c : cases) {
    auto res = t.client->Get(c.target.c_str());
    ASSERT_TRUE(res) << c.what;
    // A refusal is still an HTTP success, and the body alone carries the failure.
    EXPECT_EQ(res->status, 200) << c.what;
    auto p = Pairs(res->body);
    EXPECT_EQ(p["iOk"], "0") << c.what << ": " << res->body;
    // The word tells this refusal from others. An "open" without a password would be turned down
    // anyway, so "iOk=0" alone would not show that the query was rejected as unreadable.
    EXPECT_NE(p["sMsg"].find("Malformed"), std::string::npos) << c.what << ": " << res->body;
  }
  // Still serving.
  EXPECT_EQ(t.Request("establish")["iOk"], "1");
  // A hand-shake that cannot be read has no "iFlag", so the client tries its next prefix.
  auto res = t.client->Get("/hand?%ZZ");
  ASSERT_TRUE(res);
  // The reply is decoded first, since a scrambled body would not show "iFlag" in any case and the
  // check would prove nothing.
  EXPECT_EQ(Pairs(identity::Apply(t.server.identity().decode, res->body)).count("iFlag"), 0u);
}

TEST(Protocol, SessionsEndAfterTheConfiguredIdleTime) {
  TempDir d;
  std::ofstream(d.path + "/server.conf") << "session.timeout = 1\npassword.rounds = 1000\n";
  ServerOptions o;
  o.config = d.path + "/server.conf";
  TestServer t(o);
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("alice", 1000);
  // This round shows that the session worked before the pause, so the later refusal comes from the
  // idle time.
  EXPECT_EQ(t.Request("flip&sConn=" + conn + "&iAmount=1")["iOk"], "1");
  // The pause has to outlast the configured idle time with a margin, so it must grow if
  // "session.timeout" above is raised.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  auto p = t.Request("flip&sConn=" + conn + "&iAmount=1");
  EXPECT_EQ(p["iOk"], "0");
  EXPECT_NE(p["sMsg"].find("log in"), std::string::npos);
}

// A game module is handed the requests it names; one that forgets "iOk" is not passed on.
TEST(Protocol, GameModulesAnswerTheirOwnRequests) {
  // "mute" is claimed but gets no variables at all, which leaves the server to supply the refusal.
  struct Echo : GameModule {
    std::vector<std::string> Requests() const override { return {"echo", "mute"}; }
    void Handle(GameContext& ctx, Reply& reply) override {
      if (ctx.query.request == "echo") reply.Int("iOk", 1).Text("sSaid", *ctx.query.Get("sText"));
    }
  };
  TempDir d;
  CasinoServer server;
  server.AddGame(std::make_unique<Echo>());
  ServerOptions o;
  o.db = d.path + "/l.db";
  o.identity = InstallDir() + "/identity.dat";
  std::string error;
  ASSERT_TRUE(server.Start(o, error)) << error;
  // The pointer leads into the server's own identity, so it is good only while the server lives.
  const unsigned char* encode = server.identity().encode.data();
  auto echo = Pairs(server.Handle("/casino", Frame("echo&sText=a b|c", encode)).body);
  EXPECT_EQ(echo["iOk"], "1");
  // "|" separates the pairs of a reply, so one inside a value is replaced by "/". Left alone, it
  // would cut the value short.
  EXPECT_EQ(echo["sSaid"], "a b/c");
  auto mute = Pairs(server.Handle("/casino", Frame("mute", encode)).body);
  EXPECT_EQ(mute["iOk"], "0");
  // The one module added here does not name "flip", so this server has nobody to hand it to.
  EXPECT_EQ(Pairs(server.Handle("/casino", Frame("flip", encode)).body)["sMsg"], "Unknown request.");
}


// A game whose control restores an unfinished round: its module keeps the round open at the
// log-in and adds the restore block, and a jackpot, to the "open" reply; blackjack, added by the
// server, still ends its own unfinished round.
TEST(Protocol, AGameCanKeepItsRoundOpenAndAddToTheLogIn) {
  struct Slot : GameModule {
    std::vector<std::string> Requests() const override { return {"pull"}; }
    void Handle(GameContext& ctx, Reply& reply) override {
      auto s = ctx.RequireSession(reply);
      if (!s) return;
      long long balance = 0;
      if (ctx.ledger.RoundStep(s->account, "slot", "", "reels 7 7 3", 100, 0, "pull", &balance) == LedgerResult::Ok)
        reply.Int("iOk", 1);
    }
    // The jackpot goes out at every log-in, but the restore block only when the request has
    // "iSltype" and a round is saved. The saved text is "reels 7 7 3", and dropping the 6
    // characters of "reels " leaves "7 7 3".
    void LoggedIn(GameContext& ctx, long long account, LogInNews& news) override {
      news.pairs.Int("iJackpot", 123456);
      std::string saved;
      if (ctx.query.Get("iSltype") && ctx.ledger.SavedRound(account, "slot", &saved) && !saved.empty())
        news.pairs.Int("iRestore", 1).Text("sReels", saved.substr(6));
    }
  };
  std::vector<std::unique_ptr<GameModule>> games;
  games.push_back(std::make_unique<Slot>());
  // A stacked shoe: a shuffled one deals a natural now and then, which ends the round at once.
  ServerOptions o;
  o.testShoe = {10, 10, 9, 7};
  TestServer t(o, std::move(games));
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("sal", 1000);
  ASSERT_EQ(t.Request("pull&sConn=" + conn)["iOk"], "1");
  // With this deal the account has two unfinished rounds, one for each game, when the next log-in
  // comes.
  ASSERT_EQ(t.Request("black&sConn=" + conn + "&iStage=deal&iAmount=5")["iOk"], "1");
  auto open = t.Request("open&sUsername=sal&cPwd=secret1&iSltype=-1");
  EXPECT_EQ(open["iOk"], "1");
  EXPECT_EQ(open["iJackpot"], "123456");
  EXPECT_EQ(open["iRestore"], "1");
  EXPECT_EQ(open["sReels"], "7 7 3");
  EXPECT_EQ(open["sConn"].size(), 32u) << "the log-in's own variables stay";
  EXPECT_NE(open["sMsg"].find("blackjack round was played out"), std::string::npos) << open["sMsg"];
  Account a;
  ASSERT_TRUE(t.server.ledger().Find("sal", &a));
  std::string slot, black;
  ASSERT_TRUE(t.server.ledger().SavedRound(a.id, "slot", &slot));
  EXPECT_EQ(slot, "reels 7 7 3") << "the slot's round is still open";
  // An ended blackjack round can still be read from the ledger, so the end is checked by its
  // "over" flag and not by a missing record.
  ASSERT_TRUE(t.server.ledger().SavedRound(a.id, "blackjack", &black));
  blackjack::Round round;
  ASSERT_TRUE(blackjack::Round::Load(black, round));
  EXPECT_TRUE(round.over) << "blackjack's round was ended";
  // Another game's control logging in gets no restore block of the slot.
  auto other = t.Request("open&sUsername=sal&cPwd=secret1&iBtype=-1");
  EXPECT_EQ(other.count("iRestore"), 0u);
  EXPECT_EQ(other["iJackpot"], "123456");
}

}  // namespace
}  // namespace casino::server::test
