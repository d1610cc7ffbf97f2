// The account dialogs' decisions without a window: the requests as sent, what each reply
// does, what is stored and shown, and the typed values that are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "Common.h"
#include "outside/identity/CIDObj.h"
#include "platform/registry/Registry.h"
#include "services/AccountLogic.h"
#include "services/ChatInterface.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/Reply.h"
#include "services/tests/Fakes.h"

namespace {

using namespace tavrin;
using namespace tavrin::test;
using accounts::PackText;
namespace reg = platform::registry;

// Records the names the chat program is told.
class Chat final : public IChatTransport {
 public:
  // The vector belongs to the caller and is held by pointer, so the test can read and clear the
  // names after this object has been moved into the chat interface.
  explicit Chat(std::vector<std::string>* names) : names_(names) {}
  DWORD Start() override { return 42; }
  // A post carries just an atom, so the text is kept here until the following Post. Empty text
  // gives atom 0, and the name kept for it is then the empty string.
  WORD AddAtom(const std::string& text) override {
    last_ = text;
    return text.empty() ? 0 : 0xC001;
  }
  void DeleteAtom(WORD) override {}
  // A log-in post records the text of the AddAtom before it. The text is dropped after each post
  // of either kind, so a name cannot be counted again for a later message that brought no atom of
  // its own.
  BOOL Post(DWORD, UINT m, WPARAM, LPARAM) override {
    if (m == WM_CHAT_LOGIN) names_->push_back(last_);
    last_.clear();
    return TRUE;
  }
  void Sleep(DWORD) override {}

 private:
  std::vector<std::string>* names_;
  std::string last_;
};

// Also used to open the user's key directly in the re-login test, which looks at the stored values
// behind the settings object.
const char* const kRoot = "SOFTWARE\\AccountsLogicTest";

// Joins the real network, settings and chat classes to a scripted session, a manual clock and a
// memory registry. A test sets the next reply with Answer, calls one accounts function, then
// compares the outcome, the request from Sent and what was stored.
class Accounts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the pack is bound once, by the first test that runs, and stays bound for the
    // later ones.
    static CInitD bind(1);
    setenv("CASINO_SERVER_URL", "http://p.test", 1);
    // A fresh store for each test: a password or option saved by one test is not found by the
    // next, and the machine's registry is not touched.
    reg::UseStore(reg::NewMemoryStore());
    identity = std::make_unique<CCIDObj>();
    ASSERT_TRUE(identity->IsLoaded()) << identity->GetLoadError();
    // The identity is published alone before the settings, network and chat are built. The second
    // call below puts the full set in its place.
    SetGlobalClasses(nullptr, nullptr, nullptr, identity.get(), nullptr);
    settings = std::make_unique<CClientSettings>(kRoot);
    NetworkSeams s;
    // The session comes from the fixture's scripted server, and the clock and queue are passed by
    // address, so moving the clock in a test changes what the network object sees.
    s.makeSession = [this] { return http.NewSession(); };
    s.clock = &clock;
    s.queue = &queue;
    network = std::make_unique<CClientNetwork>(s);
    // Must begin with the prefix that Answer scripts, or a request finds no script and counts as
    // unanswered. Sent relies on the question mark to find where the query starts.
    network->SetQueryPrefix("http://g.test/casino?");
    // Seconds of the manual clock. The remembered-password test steps 901 past its log-in to get
    // beyond this.
    network->SetConnectionTimeout(900);
    chat = std::make_unique<CChatInterface>(std::make_unique<Chat>(&chatNames));
    chat->Initialize();
    SetGlobalClasses(network.get(), nullptr, settings.get(), identity.get(), chat.get());
    // Without the pack, expected texts read through PackText would be empty and could match an
    // empty result by accident, so the test stops here instead.
    ASSERT_FALSE(PackText(10089).IsEmpty());
  }
  // The globals are plain pointers to what the fixture owns. They are cleared before the members
  // are destroyed.
  void TearDown() override { SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr); }

  // What the next request gets: a body, or no answer at all.
  void Answer(const std::string& body, bool opens = true) {
    // The first matching script wins, so the old ones are removed under the lock before the new
    // one goes in. Appending alone would leave the previous reply in force.
    std::lock_guard l(http.m);
    http.scripts.clear();
    Script sc;
    sc.opens = opens;
    sc.body = body;
    http.scripts.emplace_back("http://g.test/", sc);
  }
  // The last request before framing: "request=" up to the request id.
  std::string Sent() {
    // Undoes the framing in reverse: percent codes first, then the character map, then the cut at
    // both ends. The URL is recorded before the fake decides whether to answer, so this works for
    // unanswered requests too.
    auto urls = http.Urls();
    if (urls.empty()) return "";
    std::string q = urls.back().substr(urls.back().find('?') + 1), out;
    for (std::size_t i = 0; i < q.size(); ++i) {
      if (q[i] == '%') {
        // Takes the two hex digits after the sign and skips them, so "%25" becomes one "%" and is
        // not read again. That lets a typed "w%d" come back as it was typed.
        out += char(std::stoi(q.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += q[i];
      }
    }
    // The map works on the decoded characters, so it has to follow the loop. The search for
    // "request=" below needs its result.
    Substitute(out, identity->GetCryptMap(1));
    const std::size_t from = out.find("request=") == 0 ? 8 : 0;
    // With "request=" in front, 8 characters are skipped and the length is reduced by the same 8.
    // If "&iId=" is missing, the length is huge and substr stops at the end of the text.
    return out.substr(from, out.find("&iId=") - from);
  }
  // The list of URLs is not cleared between replies, so a test that has already sent something
  // compares this with an earlier count.
  std::size_t Requests() { return http.Urls().size(); }
  // A missing setting leaves the value as it was, so "(none)" means nothing was stored, while an
  // empty result means an empty string was.
  CString Setting(const char* section, const char* name) {
    CString v("(none)");
    settings->GetSetting(section, name, v);
    return v;
  }

  std::unique_ptr<CCIDObj> identity;
  std::unique_ptr<CClientSettings> settings;
  std::unique_ptr<CClientNetwork> network;
  std::unique_ptr<CChatInterface> chat;
  std::vector<std::string> chatNames;
  FakeHttp http;
  ManualClock clock;
  FakeQueue queue;
};

accounts::LoginFields Login(const char* user, const char* pwd, const char* letter = "B", int relogin = 0) {
  accounts::LoginFields f;
  f.user = user;
  f.password = pwd;
  f.letter = letter;
  f.relogin = relogin;
  return f;
}

// The password goes out unchanged, blanks and percent sign included. The letter becomes part of a
// parameter name: "B" gives "iBtype" and "Vp" gives "iVptype", each with -1.
TEST_F(Accounts, LogInSendsTheNamePasswordAsTypedAndTheGameTypeLast) {
  struct Case {
    const char* letter;
    const char* sent;
  } cases[] = {
      {"B", "open&sUsername=ann&cPwd=p!ss w%d&iBtype=-1"},
      {"Vp", "open&sUsername=ann&cPwd=p!ss w%d&iVptype=-1"},
  };
  for (const Case& c : cases) {
    // A refusal is enough here, since the request has been recorded by the time the reply is read.
    Answer("iOk=0");
    accounts::LogIn(Login("ann", "p!ss w%d", c.letter));
    EXPECT_EQ(Sent(), c.sent);
  }
}

// A log-in is good when "iOk" is 1, "sConn" is present and the balance fits. Then the session,
// password and chat name are set together. In the other cases none of the three changes.
TEST_F(Accounts, LogInReplies) {
  struct Case {
    const char* reply;  // nullptr: no answer
    bool end;
    // In cents, iAmount times 100 plus iCents: 12 and 50 give 1250, -3 and -25 give -325. 21474836
    // and 47 give 2147483647, the largest int, so 48 cents is refused.
    int balance;
    const char* message;  // the caller's (end) or the box's text; nullptr: pack text 10054
    // Separates a card status of 0 sent by the server from a reply without "iCcstatus", since the
    // number is 0 in the second case too.
    bool haveCard;
    int card;
  } cases[] = {
      {"iOk=1|sMsg=Hi ann|sConn=S1|iAmount=12|iCents=50|iCcstatus=2", true, 1250, "Hi ann", true, 2},
      {"iOk=1|sConn=S1|iAmount=12", true, 1200, "", false, 0},
      {"iOk=1|sConn=S1|iAmount=21474836|iCents=47", true, 2147483647, "", false, 0},
      {"iOk=1|sConn=S1|iAmount=-3|iCents=-25", true, -325, "", false, 0},
      // A balance no int of cents holds, or cents that are no cents: a bad reply.
      {"iOk=1|sMsg=Hi|sConn=S1|iAmount=30000000", false, 0, "T10013", false, 0},
      {"iOk=1|sConn=S1|iAmount=21474836|iCents=48", false, 0, "T10013", false, 0},
      {"iOk=1|sConn=S1|iAmount=99999999999", false, 0, "T10013", false, 0},
      {"iOk=1|sConn=S1|iAmount=-30000000", false, 0, "T10013", false, 0},
      {"iOk=1|sConn=S1|iAmount=1|iCents=100", false, 0, "T10013", false, 0},
      {"iOk=1|sMsg=No session", false, 0, "No session", false, 0},  // no "sConn"
      {"iOk=1", false, 0, "", false, 0},
      {"iOk=0|sMsg=Wrong user name or password.", false, 0, "Wrong user name or password.", false, 0},
      {"iOk=0|sConn=S1", false, 0, nullptr, false, 0},
      {"sMsg=No ok here", false, 0, nullptr, false, 0},
      {nullptr, false, 0, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "no answer");
    { CString id("old"); network->SetConnID(&id); }  // replaced only by a good log-in
    // A null reply makes Open fail, which stands for no connection. An empty body would be an
    // answer without fields, which is a different case.
    Answer(c.reply ? c.reply : "", c.reply != nullptr);
    chatNames.clear();
    // Emptied for each case. Otherwise the password stored by an earlier good log-in would still
    // be there when a refused one is checked.
    settings->SetSetting("User_ann", "Pass", "", 1);
    const accounts::LoginResult r = accounts::LogIn(Login("ann", "secret1"));
    // "T10013" is a marker for the bad-reply text and is compared by content, through string_view.
    // Comparing the pointers would not be reliable.
    const CString expected = !c.message                             ? PackText(10054)
                             : std::string_view(c.message) == "T10013" ? PackText(10013)
                                                                       : CString(c.message);
    EXPECT_EQ(r.outcome.end, c.end);
    if (c.end) {
      EXPECT_EQ(r.outcome.result, 1);
      EXPECT_FALSE(r.outcome.box.show);
      EXPECT_EQ(r.message, expected);
      EXPECT_EQ(r.balance, c.balance);
      EXPECT_EQ(r.haveCardStatus, c.haveCard);
      EXPECT_EQ(r.cardStatus, c.card);
      EXPECT_EQ(*network->GetConnID(), "S1");
      EXPECT_EQ(Setting("User_ann", "Pass"), "secret1");
      EXPECT_EQ(chatNames, std::vector<std::string>{"ann"});
      // The good log-in also starts the session's time, so it counts as live at the same clock
      // reading.
      EXPECT_EQ(network->IsConnectionExpired(), 0);
    } else {
      // After a failure the box carries the reason and the dialog empties its password field. The
      // old session id, the empty stored password and the silent chat show that nothing was half
      // done.
      EXPECT_TRUE(r.outcome.clearPassword);
      EXPECT_TRUE(r.outcome.box.show);
      EXPECT_EQ(r.outcome.box.text, expected);
      EXPECT_EQ(r.outcome.box.caption, 10023u);
      EXPECT_EQ(r.outcome.box.flags, accounts::kWarning);
      EXPECT_EQ(*network->GetConnID(), "old");
      EXPECT_EQ(Setting("User_ann", "Pass"), "");
      EXPECT_TRUE(chatNames.empty());
    }
  }
}

// A rate must be a finite number above zero. Missing, empty, zero, negative, "nan", "inf" and the
// overflowing "1e999" each fall back to 1.0.
TEST_F(Accounts, LogInTakesTheExchangeRateInTheCForm) {
  struct Case {
    const char* exchange;
    double rate;
  } cases[] = {{nullptr, 1.0}, {"0", 1.0}, {"-2", 1.0}, {"", 1.0},    {"1.5", 1.5},
               {"0.25", 0.25}, {"nan", 1.0}, {"inf", 1.0}, {"-inf", 1.0}, {"1e999", 1.0}};
  for (const Case& c : cases) {
    // Not a value that any case expects, so a rate that was left alone would show. The fallback
    // must really write 1.0 over an earlier rate.
    network->m_dExchangeRate = 7;
    // A null exchange leaves the field out, while an empty string sends "sExchange=" with nothing
    // after it. Both are tested because the reply parser may see them differently.
    Answer(std::string("iOk=1|sConn=S") + (c.exchange ? std::string("|sExchange=") + c.exchange : ""));
    accounts::LogIn(Login("ann", "secret1"));
    EXPECT_DOUBLE_EQ(network->m_dExchangeRate, c.rate) << (c.exchange ? c.exchange : "missing");
  }
}

// In re-login mode the welcome text is dropped although the server sent one. The password is kept
// in the settings object for the session but must not be written when that object is saved.
TEST_F(Accounts, ReLogInReturnsNoMessageAndTheStoredPasswordNeverReachesTheRegistry) {
  Answer("iOk=1|sMsg=Welcome back|sConn=S2");
  const accounts::LoginResult r = accounts::LogIn(Login("ann", "secret1", "K", 1));
  EXPECT_TRUE(r.outcome.end);
  EXPECT_EQ(r.message, "");
  // Destroying the object does the saving, so the registry can be inspected only after this.
  settings.reset();  // saves what changed
  HKEY k;
  // The key may be missing altogether, which also means no password was written. If it exists,
  // reading "Pass" from it must fail.
  if (reg::OpenKey(HKEY_LOCAL_MACHINE, std::string(kRoot) + "\\User_ann", k) == ERROR_SUCCESS) {
    std::string pass;
    EXPECT_NE(reg::GetString(k, "Pass", pass), ERROR_SUCCESS);
    reg::CloseKey(k);
  }
  settings = std::make_unique<CClientSettings>(kRoot);
}

// The offer needs a named user with a stored password, a plain log-in and a session that has not
// run out. Each check below takes away one of these.
TEST_F(Accounts, RememberedPasswordIsOfferedOnlyWhileTheSessionLives) {
  Answer("iOk=1|sConn=S1");
  // Fatal, because this log-in stores the password and starts the session that the checks below
  // depend on.
  ASSERT_TRUE(accounts::LogIn(Login("ann", "secret1")).outcome.end);
  EXPECT_EQ(accounts::RememberedPassword("ann", 0), "secret1");
  EXPECT_EQ(accounts::RememberedPassword("ann", 1), "");  // re-login mode
  EXPECT_EQ(accounts::RememberedPassword("", 0), "");
  EXPECT_EQ(accounts::RememberedPassword("bob", 0), "");
  // The log-in was at second 1000 and the clock now reads 1901. That is 901 seconds, one more than
  // the timeout, and the same call that returned "secret1" returns nothing.
  clock.seconds += 901;
  EXPECT_EQ(accounts::RememberedPassword("ann", 0), "");
}

// CancelLogIn takes no name. It finds the user through "LastUser" in the "Misc" section, so bob's
// password stays although it was stored in the same way.
TEST_F(Accounts, CancelForgetsThePasswordOfTheLastUserAndTellsTheChatNobody) {
  settings->SetSetting("Misc", "LastUser", "ann", 1);
  settings->SetSetting("User_ann", "Pass", "secret1", 1);
  settings->SetSetting("User_bob", "Pass", "secret2", 1);
  accounts::CancelLogIn();
  EXPECT_EQ(Setting("User_ann", "Pass"), "");
  EXPECT_EQ(Setting("User_bob", "Pass"), "secret2");  // the name in the dialog is not the one
  // One log-in post with an empty name, which is different from no post at all: the list holds a
  // single empty string.
  EXPECT_EQ(chatNames, std::vector<std::string>{""});
}

// Both filters keep the text up to the first character they refuse and drop the rest. The log-in
// filter stops at bytes above ASCII. The new-user filter also stops at blanks, "!" and "&", and at
// a "-" or "_" in first place.
TEST_F(Accounts, UserNameFilters) {
  struct Case {
    bool newUser;
    // The literal "ab\x80" "c" is in two pieces because c is a hex digit and would otherwise be
    // read as part of the escape.
    const char* typed;
    const char* kept;
    // Where the text was cut, for putting the caret back: "ab!" is cut at 2. It is -1 when nothing
    // was removed.
    int caret;
  } cases[] = {
      {false, "ab\x80" "c", "ab", 2}, {false, "a b&c", "a b&c", -1}, {false, "\xe9t\xe9", "", 0},
      {true, "-ab", "", 0},           {true, "a-b_c", "a-b_c", -1}, {true, "a b", "a", 1},
      {true, "_x", "", 0},            {true, "ab!", "ab", 2},       {true, "a&b=c", "a", 1},
  };
  for (const Case& c : cases) {
    // A value no case expects, so a filter that leaves the caret unwritten for accepted text fails
    // the -1 check.
    int caret = 99;
    const CString kept = c.newUser ? accounts::NewUserFilter(c.typed, &caret) : accounts::LoginUserFilter(c.typed, &caret);
    EXPECT_EQ(kept, c.kept) << c.typed;
    EXPECT_EQ(caret, c.caret) << c.typed;
  }
}

// The first case has both a short name and two different passwords and must report the name. Then
// come the comparison of the passwords, their length (five characters are too few) and last the
// characters that would break the query.
TEST_F(Accounts, NewUserChecksItsFieldsInOrderBeforeSending) {
  struct Case {
    accounts::NewUserFields f;
    UINT text;
  } cases[] = {
      {{"a", "secret1", "other", ""}, 10059},
      {{"ab", "secret1", "secret2", ""}, 10060},
      {{"ab", "12345", "12345", ""}, 10061},
      {{"ab", "secret&1", "secret&1", ""}, accounts::kTextBreaksQuery},
      {{"ab", "secret1", "secret1", "a=b@x"}, accounts::kTextBreaksQuery},
  };
  for (const Case& c : cases) {
    // A refusal reports through the box, so the caller's message must keep this text.
    CString message("unchanged");
    const accounts::Outcome o = accounts::CreateUser(c.f, &message);
    EXPECT_FALSE(o.sent);
    EXPECT_FALSE(o.end);
    EXPECT_EQ(o.box.textId, c.text);
    EXPECT_EQ(o.box.caption, 10016u);
    EXPECT_EQ(o.box.flags, accounts::kWarning);
    EXPECT_EQ(message, "unchanged");
  }
  // Counted once after the loop, since the fixture starts with no requests and none of the refused
  // cases may add one.
  EXPECT_EQ(Requests(), 0u);
}

// Success without a message still ends the dialog, with an empty text. A refusal without one, a
// reply without "iOk" and no answer share pack text 10062.
TEST_F(Accounts, NewUserReplies) {
  struct Case {
    const char* reply;
    bool end;
    const char* text;  // the caller's message (end) or the box's; nullptr: pack text 10062
    bool box;
  } cases[] = {
      {"iOk=1|sMsg=Your account ann has been opened.", true, "Your account ann has been opened.", false},
      {"iOk=1", true, "", false},
      {"iOk=0|sMsg=The user name ann is taken.", false, "The user name ann is taken.", true},
      {"iOk=0", false, nullptr, true},
      {"sMsg=no ok", false, nullptr, true},
      {nullptr, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "no answer");
    Answer(c.reply ? c.reply : "", c.reply != nullptr);
    CString message;
    const accounts::Outcome o = accounts::CreateUser({"ann", "secret1", "secret1", "ann@example.test"}, &message);
    // The repeated password is compared locally and not sent. The request is the same in each
    // case, including the one that gets no answer.
    EXPECT_EQ(Sent(), "newuser&sUsername=ann&cPwd=secret1&sEmail=ann@example.test");
    const CString text = c.text ? CString(c.text) : PackText(10062);
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.box.show, c.box);
    // On success the text goes to the caller and no box is shown. On failure it goes into the box
    // and the dialog stays.
    if (c.end) EXPECT_EQ(message, text);
    else EXPECT_EQ(o.box.text, text);
    if (c.box) EXPECT_EQ(o.box.caption, 10016u);
  }
}

// Success without a message falls back to pack text 207, the same text as a failure without one,
// so the end flag is what tells them apart. A new account leaves the text empty instead.
TEST_F(Accounts, StatementReplies) {
  struct Case {
    const char* reply;
    bool end;
    const char* text;  // nullptr: pack text 207
  } cases[] = {
      {"iOk=1|sMsg=Balance: $12.50", true, "Balance: $12.50"},
      {"iOk=1", true, nullptr},
      {"iOk=0|sMsg=Wrong user name or password.", false, "Wrong user name or password."},
      {"iOk=0", false, nullptr},
      {nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "no answer");
    Answer(c.reply ? c.reply : "", c.reply != nullptr);
    // The names add up over the cases, so the list is emptied for each. The success check wants
    // exactly one.
    chatNames.clear();
    CString message;
    const accounts::Outcome o = accounts::AskStatement("ann", "secret1", &message);
    EXPECT_EQ(Sent(), "statement&sUsername=ann&cPwd=secret1");
    const CString text = c.text ? CString(c.text) : PackText(207);
    EXPECT_EQ(o.end, c.end);
    if (c.end) {
      EXPECT_EQ(message, text);
      EXPECT_EQ(chatNames, std::vector<std::string>{"ann"});
      EXPECT_FALSE(o.box.show);
    } else {
      EXPECT_TRUE(o.clearPassword);
      EXPECT_EQ(o.box.text, text);
      EXPECT_EQ(o.box.caption, 208u);
      EXPECT_EQ(o.box.flags, accounts::kWarning);
      EXPECT_TRUE(chatNames.empty());
    }
  }
  // The empty password is refused before sending. No message target is passed, since a refusal
  // carries its text in the box.
  const accounts::Outcome empty = accounts::AskStatement("ann", "", nullptr);
  EXPECT_EQ(empty.box.textId, 205u);
  EXPECT_FALSE(empty.sent);
}

// No typed value may add or replace a parameter: each is refused with a message, nothing sent.
TEST_F(Accounts, TypedAmpersandsAndEqualsAreRefused) {
  // A success is scripted on purpose: if a value slipped through, the log-in cases would end their
  // dialogs and the checks below would fail.
  Answer("iOk=1|sConn=S1");
  struct Case {
    const char* what;
    // Wraps each call so that functions with different arguments fit one table. They run in the
    // loop, after the fixture is set up.
    std::function<accounts::Outcome()> run;
  } cases[] = {
      {"log-in name", [] { return accounts::LogIn(Login("ann&sUsername=bob", "secret1")).outcome; }},
      {"log-in password", [] { return accounts::LogIn(Login("ann", "pw=1")).outcome; }},
      {"new-user password", [] { return accounts::CreateUser({"ann", "pw&cPwd=1", "pw&cPwd=1", ""}, nullptr); }},
      {"new-user e-mail", [] { return accounts::CreateUser({"ann", "secret1", "secret1", "a&sUsername=x"}, nullptr); }},
      {"statement name", [] { return accounts::AskStatement("ann&", "secret1", nullptr); }},
      {"statement password", [] { return accounts::AskStatement("ann", "a=b", nullptr); }},
      {"friend's name", [] { return accounts::SendFriend({"Bo&sUsername=x", "b@x", "a@x", "Hi", ""}, "ann"); }},
      {"friend's e-mail", [] { return accounts::SendFriend({"Bo", "b@x&sEmail=c@x", "a@x", "Hi", ""}, "ann"); }},
      {"player's e-mail", [] { return accounts::SendFriend({"Bo", "b@x", "a=x", "Hi", ""}, "ann"); }},
      {"subject", [] { return accounts::SendFriend({"Bo", "b@x", "a@x", "Hi & bye", ""}, "ann"); }},
      {"recommendation", [] { return accounts::SendFriend({"Bo", "b@x", "a@x", "Hi", "1+1=2"}, "ann"); }},
  };
  for (const Case& c : cases) {
    const accounts::Outcome o = c.run();
    EXPECT_FALSE(o.sent) << c.what;
    EXPECT_FALSE(o.end) << c.what;
    EXPECT_EQ(o.box.textId, accounts::kTextBreaksQuery) << c.what;
    EXPECT_EQ(o.box.caption, 10016u) << c.what;
  }
  EXPECT_EQ(Requests(), 0u);
}

// A contact message is free text, so its separators are replaced instead of refused: "&" becomes
// "+", ";" becomes "," and "=" becomes ":". After that it cannot start a new parameter.
TEST_F(Accounts, ContactRewritesItsTextAndNamesTheSession) {
  EXPECT_EQ(accounts::ContactText("A&B;C=D"), "A+B,C:D");
  Answer("iOk=1");
  accounts::SendContact("A&B;C", "ann");
  EXPECT_EQ(Sent(), "contact&sMsg=A+B,C&sUsername=ann");  // no session yet: none sent
  { CString id("S9"); network->SetConnID(&id); }
  accounts::SendContact("x=1", "ann");
  // Once a session id is set it follows the user name as "sConn". The same call before that left
  // the parameter out and did not send it empty.
  EXPECT_EQ(Sent(), "contact&sMsg=x:1&sUsername=ann&sConn=S9");
}

// An answer with "iOk" ends the dialog whatever its value, and the text tells success from
// refusal. A reply without it is treated like no answer: status 0 and a box, with the dialog left
// open.
TEST_F(Accounts, ContactReplies) {
  struct Case {
    const char* reply;
    bool end;
    // Tells whether the server gave a usable answer, not whether it accepted the message: a
    // refusal has 1 as well.
    int status;
    const char* text;  // the caller's text (end) or the box's
    UINT textId;       // for pack texts
    UINT caption;
    UINT flags;
  } cases[] = {
      {"iOk=1|sMsg=Thank you.", true, 1, "Thank you.", 0, 0, 0},
      {"iOk=1", true, 1, nullptr, 10041, 0, 0},
      // A refusal ends the dialog too: the caller shows why.
      {"iOk=0|sMsg=Your session has ended.", true, 1, "Your session has ended.", 0, 0, 0},
      {"iOk=0", true, 1, nullptr, 10042, 0, 0},
      {"iOk=3|sMsg=", true, 1, nullptr, 10042, 0, 0},
      {"sMsg=no ok", false, 0, nullptr, 10043, 10019, accounts::kInfo},
      {nullptr, false, 0, nullptr, 10043, 10019, accounts::kInfo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "no answer");
    Answer(c.reply ? c.reply : "", c.reply != nullptr);
    const accounts::ContactResult r = accounts::SendContact("Hello", "ann");
    // An empty "sMsg" counts as a missing one, so "iOk=3|sMsg=" expects pack text 10042.
    const CString text = c.text ? CString(c.text) : PackText(c.textId);
    EXPECT_EQ(r.outcome.end, c.end);
    EXPECT_EQ(r.status, c.status);
    if (c.end) {
      EXPECT_EQ(r.text, text);
      EXPECT_FALSE(r.outcome.box.show);
    } else {
      EXPECT_EQ(r.text, "");
      EXPECT_EQ(r.outcome.box.text, text);
      EXPECT_EQ(r.outcome.box.caption, c.caption);
      EXPECT_EQ(r.outcome.box.flags, c.flags);
    }
  }
  // The loop has already sent seven requests, so the local refusals are measured from this count.
  const std::size_t before = Requests();
  EXPECT_EQ(accounts::SendContact("", "ann").outcome.box.textId, 10039u);
  // A message of 1001 characters gets its own text, 10040, while an empty one gets 10039. Neither
  // is sent.
  EXPECT_EQ(accounts::SendContact(CString('x', 1001), "ann").outcome.box.textId, 10040u);
  EXPECT_EQ(Requests(), before);
}

TEST_F(Accounts, FriendRequestAndReplies) {
  // In order: friend's name, friend's address, player's address, subject, message. The friend's
  // address goes out as "sEmail" and the player's as "sToemail", which is easy to swap. Line
  // breaks in the message are sent as they are.
  const accounts::FriendFields f{"Bo", "bo@example.test", "ann@example.test", "Come and play", "See you\r\nAnn"};
  { CString id("S3"); network->SetConnID(&id); }
  struct Case {
    const char* reply;
    bool end;
    const char* box;  // nullptr: no box; "" pack text 10043
  } cases[] = {
      {"iOk=1", true, nullptr},
      {"iOk=1|sMsg=Thank you for recommending us to Bo.", true, "Thank you for recommending us to Bo."},
      {"iOk=0|sMsg=Please fill in the names.", false, "Please fill in the names."},
      {"iOk=0", false, ""},
      {nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "no answer");
    Answer(c.reply ? c.reply : "", c.reply != nullptr);
    const accounts::Outcome o = accounts::SendFriend(f, "ann");
    EXPECT_EQ(Sent(),
              "saf&sName=Bo&sEmail=bo@example.test&sToemail=ann@example.test&sSubject=Come and play"
              "&sMsg=See you\r\nAnn&sUsername=ann&sConn=S3");
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.box.show, c.box != nullptr);
    if (c.box) {
      // The first character decides: an empty string asks for the pack text, since a null pointer
      // already means no box.
      EXPECT_EQ(o.box.text, *c.box ? CString(c.box) : PackText(10043));
      EXPECT_EQ(o.box.caption, 10014u);
      EXPECT_EQ(o.box.flags, accounts::kInfo);
    }
  }
  const std::size_t before = Requests();
  // Blanks one field at a time in a copy of the good request, through member pointers, so a
  // refusal can come from that field alone. The message text is not in the list.
  for (auto missing : {&accounts::FriendFields::name, &accounts::FriendFields::email,
                       &accounts::FriendFields::playerEmail, &accounts::FriendFields::subject}) {
    accounts::FriendFields g = f;
    g.*missing = "";
    const accounts::Outcome o = accounts::SendFriend(g, "ann");
    EXPECT_EQ(o.box.textId, 10088u);
    EXPECT_EQ(o.box.flags, 0x30u);
  }
  EXPECT_EQ(Requests(), before);
}

// The number in the offer comes from "sFriend" of the saved establish reply, not from the latest
// reply, and is "3" while nothing has been saved.
TEST_F(Accounts, FriendOfferTakesTheSavedEstablishReply) {
  const std::string name = identity->GetFullName();
  CString expected;
  // The name is passed twice, before and after the number, in the order the pack text takes them.
  expected.Format(10087, name.c_str(), "3", name.c_str());
  EXPECT_EQ(accounts::FriendOffer(), expected);  // nothing saved: "3"
  Answer("iOk=1|sFriend=25");
  network->DoQuery("establish", 0);
  // Has to follow the query, whose reply it keeps. Without it the offer would still say "3".
  network->SaveResponse();
  expected.Format(10087, name.c_str(), "25", name.c_str());
  EXPECT_EQ(accounts::FriendOffer(), expected);
  EXPECT_NE(accounts::FriendIntroduction("ann").Find("ann"), -1);
}

// Only result 0 ends the dialog and saves the reply. Results 0 and 3 show the server's message if
// there is one, 2 and 4 a fixed text.
TEST_F(Accounts, EstablishResults) {
  struct Case {
    int result;
    const char* reply;
    UINT textId;  // 0: the reply's "sMsg"
    UINT flags;
  } cases[] = {
      {0, "iOk=1|sMsg=Welcome", 0, accounts::kInfo}, {0, "iOk=1", 203, accounts::kInfo},
      {2, "", 202, accounts::kWarning},              {3, "sMsg=Busy", 0, accounts::kWarning},
      {4, "", 10052, accounts::kWarning},
  };
  for (const Case& c : cases) {
    Answer(c.reply);
    network->DoQuery("establish", 0);
    // A copy, taken before EstablishOutcome can replace the saved reply. For results other than 0
    // the saved text must still equal it afterwards.
    CString saved = *network->GetSavedResponse();
    const accounts::Outcome o = accounts::EstablishOutcome(c.result);
    EXPECT_EQ(o.end, c.result == 0) << c.result;
    EXPECT_EQ(o.box.textId, c.textId) << c.result;
    EXPECT_EQ(o.box.caption, 10014u);
    EXPECT_EQ(o.box.flags, c.flags) << c.result;
    // Two cases use the server's own text: "Welcome" for result 0 and "Busy" for result 3.
    if (c.textId == 0) EXPECT_TRUE(o.box.text.Find("Welcome") >= 0 || o.box.text == "Busy");
    EXPECT_EQ(*network->GetSavedResponse(), c.result == 0 ? CString(c.reply) : saved) << c.result;
  }
}

}  // namespace

namespace {

// Switching music off moves the selection, here 2, into the remembered value and leaves -1 in its
// place. Switching it on brings 2 back, or takes the first title when nothing is remembered.
TEST_F(Accounts, OptionsMusicCheckRemembersAndRestoresTheSelection) {
  accounts::OptionsState s;
  s.titles = {"Lobby", "Blackjack Swing", "Second Table"};
  s.selection = 2;
  accounts::OptionsMusicClicked(s, 0);
  EXPECT_EQ(s.selection, -1);
  EXPECT_FALSE(s.listEnabled);
  EXPECT_EQ(s.remembered, 2);
  accounts::OptionsMusicClicked(s, 1);
  EXPECT_EQ(s.selection, 2);
  EXPECT_TRUE(s.listEnabled);
  s.remembered = -1;  // nothing matched the module
  accounts::OptionsMusicClicked(s, 1);
  EXPECT_EQ(s.selection, 0);
}

TEST_F(Accounts, OptionsOkStoresTheChecksAndTheTitleOnlyWhenOneIsChosen) {
  struct Case {
    int music;
    int selection;
    const char* stored;  // "Music" of the module's section
  } cases[] = {{1, 1, "Blackjack Swing"}, {1, -1, "(none)"}, {0, -1, "(none)"}};
  for (const Case& c : cases) {
    // Each case gets its own root, ending in 0, 1 or 2 from its place in the table. With a shared
    // root the title stored by the first case would be found by the two that expect none.
    settings = std::make_unique<CClientSettings>(("SOFTWARE\\AccountsLogicTest" + std::to_string(&c - cases)).c_str());
    // The globals still point to the settings object that was just replaced, so the new one must
    // be published before OptionsApply runs.
    SetGlobalClasses(network.get(), nullptr, settings.get(), identity.get(), chat.get());
    accounts::OptionsState s;
    s.titles = {"Lobby", "Blackjack Swing"};
    s.sound = 0;
    s.music = c.music;
    s.selection = c.selection;
    accounts::OptionsApply(s, 1, "App_Ombrel");
    EXPECT_EQ(Setting("MMedia", "Sound"), "0");
    EXPECT_EQ(Setting("MMedia", "Music"), c.music ? "1" : "0");  // also with no title chosen
    // Selection 1 stores the second title, "Blackjack Swing". With -1 the value is not written at
    // all, so an earlier choice would survive.
    EXPECT_EQ(Setting("App_Ombrel", "Music"), c.stored);
  }
}

}  // namespace
