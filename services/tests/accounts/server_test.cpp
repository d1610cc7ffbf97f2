// The account dialogs on the headless screen against the stand-in game server on a free port:
// a new player is made, logs in, reads a statement, writes to the casino and recommends it;
// the server's records show each under the player's account. Each dialog leaves a
// screenshot, filled in, beside the tests.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "Common.h"
#include "outside/server/src/Server.h"
#include "platform/registry/Registry.h"
#include "services/AccountLogic.h"
#include "services/ClientContact.h"
#include "services/ClientEstablish.h"
#include "services/ClientFriend.h"
#include "services/ClientLogin.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientNewUser.h"
#include "services/ClientOptions.h"
#include "services/ClientSettings.h"
#include "services/ClientStatement.h"
#include "services/Globals.h"
#include "services/tests/widgets/Host.h"
#include "services/tests/widgets/Identity.h"
#include "services/tests/widgets/Driven.h"

using namespace wtest;

namespace {

namespace reg = platform::registry;
using casino::server::CasinoServer;
using casino::server::ServerOptions;

// The host closes every message box that opens (a dialog with OK and the text pane only),
// keeping its caption and text.
struct Seen {
  std::string caption, text;
};
// A modal dialog keeps the test inside DoModal or Press, so message boxes have to be answered from
// a timer. This window scans for them on timer 1 while those calls are waiting.
class Closer : public Host {
 public:
  std::vector<Seen> boxes;
  // A box stays visible until its posted OK is handled, and another timer may come first.
  // Remembering the handle keeps it from being recorded and pressed twice.
  std::set<HWND> done;
  std::function<void()> tick;  // also run on each timer
  void OnTimer(UINT_PTR id) override {
    if (id != 1) return Host::OnTimer(id);
    // Runs before the scan, so a test's own window handling comes ahead of the box closing on each
    // timer.
    if (tick) tick();
    ::EnumWindows(
        [](HWND w, LPARAM self) -> BOOL {
          // The callback is a plain function pointer and the lambda can capture nothing, so the
          // object arrives through the LPARAM.
          auto* c = reinterpret_cast<Closer*>(self);
          if (!::IsWindowVisible(w) || c->done.count(w)) return TRUE;
          // Leaves the dialogs under test alone: one with any of these controls is not a message
          // box, even if it has an OK button.
          if (!::GetDlgItem(w, IDOK) || ::GetDlgItem(w, 201) || ::GetDlgItem(w, 216) || ::GetDlgItem(w, 245) ||
              ::GetDlgItem(w, 1001))
            return TRUE;
          HWND pane = ::GetDlgItem(w, 0);
          if (!pane) return TRUE;
          char caption[256] = {}, text[4096] = {};
          ::GetWindowText(w, caption, sizeof caption);
          ::GetWindowText(pane, text, sizeof text);
          // The texts are read before OK goes out, while the box still exists. OK is posted, not
          // sent, so the box does not close in the middle of the enumeration.
          c->boxes.push_back({caption, text});
          c->done.insert(w);
          ::PostMessage(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
  }
};

// Uses the real client classes and dialogs against a server started for each test, with its own
// ledger in a temporary directory. No chat object is published, so log-ins here must work without
// one.
class AccountsOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The install directory supplies the identity file and becomes the working directory. Without
    // the variable the test fails at once.
    const char* install = std::getenv("CASINO_DIR");
    ASSERT_TRUE(install);
    ASSERT_EQ(chdir(install), 0);
    static CInitD bind(1);
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char t[] = "/tmp/tavrin-accounts-XXXXXX";
    ASSERT_TRUE(mkdtemp(t));
    dir = t;
    ServerOptions o;
    o.db = dir + "/ledger.db";
    o.identity = std::string(install) + "/identity.dat";
    std::string error;
    // The server must be running before its address is asked for, since it listens on a free port.
    ASSERT_TRUE(server.Start(o, error)) << error;
    server.ledger().SetPasswordRounds(1000);  // test players need no real work factor
    setenv("CASINO_SERVER_URL", server.Base().c_str(), 1);
    reg::UseStore(reg::NewMemoryStore());
    identity = MakeIdentity();
    // The module name set here appears again in the settings as section "App_Ombrel", where the
    // options test looks for the music title.
    SetModule(identity, 1, "Ombrel");
    font = ::CreateFont(18, 8, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SetStyle2Font(identity, font);
    SetGlobalClasses(nullptr, nullptr, nullptr, identity, nullptr);
    settings = std::make_unique<CClientSettings>("SOFTWARE\\AccountsServerTest");
    // Built without seams, unlike in the logic tests, so its requests really go to the server.
    network = std::make_unique<CClientNetwork>();
    network->SetConnectionTimeout(900);
    ASSERT_TRUE(host.Open(0, 0, 800, 600));
    // Starts the scan for message boxes, every 30 milliseconds. Without it the first box would
    // hold its dialog open for good.
    host.SetTimer(1, 30);
    mm = std::make_unique<CClientMultimedia>();
    mm->CreateMultimediaWindow(&host);
    SetGlobalClasses(network.get(), mm.get(), settings.get(), identity, nullptr);
    Drain();
  }
  void TearDown() override {
    // Cleared first, so that windows closing below find no pointer to an object already gone.
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    // TearDown also runs when an ASSERT in SetUp has failed, so what SetUp may not have reached is
    // tested before use.
    if (mm) {
      mm->StopMidi();
      mm->DestroyWindow();
    }
    mm.reset();
    host.DestroyWindow();
    network.reset();
    settings.reset();
    if (identity) {
      // The identity lets go of the font before the font is deleted below.
      SetStyle2Font(identity, nullptr);
      FreeIdentity(identity);
    }
    ::DeleteObject(font);
    // The server has the ledger open in the directory, so it is stopped before the directory is
    // removed.
    server.Stop();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // The rows of the server's message table: kind, user, verified, body.
  std::vector<std::vector<std::string>> Messages() {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // A second, read-only connection to the ledger while the server is still running, so the test
    // sees what was really written to the file.
    if (sqlite3_open_v2((dir + "/ledger.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, user, verified, body FROM messages ORDER BY id", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < 4; ++i) {
        const unsigned char* v = sqlite3_column_text(s, i);
        // SQLite gives a null pointer for NULL and reuses the text at the next step, so the value
        // is copied into the row here, with NULL as an empty string.
        row.push_back(v ? reinterpret_cast<const char*>(v) : "");
      }
      rows.push_back(row);
    }
    // The statement has to be finalized before its connection can close. A null one, left by a
    // failed prepare, is accepted.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
  }
  std::string Text(UINT id) { return accounts::PackText(id).str(); }

  std::string dir;
  CasinoServer server;
  CCIDObj* identity = nullptr;
  HFONT font = nullptr;
  std::unique_ptr<CClientSettings> settings;
  std::unique_ptr<CClientNetwork> network;
  std::unique_ptr<CClientMultimedia> mm;
  Closer host;
};

// The blocks form one session and depend on their order: the account made in the second is used by
// the later ones, and the session from the log-in identifies the sender of both messages.
TEST_F(AccountsOnServer, NewPlayerLogsInReadsAStatementWritesAndRecommends) {
  // Connect.
  {
    Driven<CClientEstablish> dlg(&host);
    dlg.act = [](auto& d) {
      Shot("account-establish");
      d.Press(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), 1);
    // The dialog showed one box, which the host closed while DoModal was still running.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, Text(10014));
    EXPECT_FALSE(network->GetSavedResponse()->IsEmpty());
  }

  // A new player's account.
  CString user("ann_7"), message;
  {
    Driven<CClientNewUser> dlg(&host);
    // The name is not typed, because the dialog starts with the one passed to DoModal.
    dlg.act = [](auto& d) {
      d.Type(205, "secret77");
      d.Type(206, "secret77");
      d.Type(208, "ann@example.test");
      Shot("account-newuser");
      d.Press(201);
    };
    ASSERT_EQ(dlg.DoModal(&user, &message), 1);
    EXPECT_EQ(user, "ann_7");
    EXPECT_NE(message.Find("ann_7"), -1) << message.c_str();
  }
  casino::server::Account account;
  ASSERT_TRUE(server.ledger().Find("ann_7", &account));
  // Puts 1250 cents into the new account directly in the ledger, so that the log-in has a balance
  // and the statement a line to show.
  ASSERT_EQ(server.ledger().Transfer(casino::server::Ledger::kBank, account.id, 1250, "buy", "test"),
            casino::server::LedgerResult::Ok);

  // Log in: a password holding "&" is refused in the dialog first, nothing sent.
  {
    // Boxes from earlier blocks are dropped so that the count below covers this dialog alone.
    host.boxes.clear();
    Driven<CClientLogin> dlg(&host);
    dlg.act = [](auto& d) {
      // If it were sent as typed, the part after "&" would become a second "iBtype" parameter.
      // After the refusal the same open dialog takes the good password.
      d.Type(205, "se&iBtype=5");
      Shot("account-login-refused-before");
      d.Press(201);
      Shot("account-login-refused-after");
      d.Type(205, "secret77");
      Shot("account-login");
      d.Press(201);
    };
    // Neither -1 is a possible result here, so the checks below show that the dialog wrote both
    // values.
    int balance = -1, card = -1;
    CString name = user, msg;
    ASSERT_EQ(dlg.DoModal(&balance, &name, &msg, &card, "B", 0), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, Text(accounts::kTextBreaksQuery));
    EXPECT_EQ(host.boxes[0].caption, Text(10016));
    EXPECT_EQ(balance, 1250);
    EXPECT_EQ(card, 0);
    EXPECT_EQ(msg, "Welcome, ann_7.");
    EXPECT_FALSE(network->GetConnID()->IsEmpty());
    CString pass;
    EXPECT_TRUE(settings->GetSetting("User_ann_7", "Pass", pass));
    EXPECT_EQ(pass, "secret77");
  }

  // The statement names the purchase.
  {
    Driven<CClientStatement> dlg(&host);
    dlg.act = [](auto& d) {
      d.Type(205, "secret77");
      Shot("account-statement");
      d.Press(201);
    };
    CString name = user, statement;
    ASSERT_EQ(dlg.DoModal(&name, &statement), 1);
    // The 1250 cents of the transfer, shown in dollars. The word "buy" is the kind given to the
    // transfer.
    EXPECT_NE(statement.Find("Balance: $12.50"), -1) << statement.c_str();
    EXPECT_NE(statement.Find("buy"), -1) << statement.c_str();
  }

  // A message to the casino.
  {
    Driven<CClientContact> dlg(&host);
    dlg.act = [](auto& d) {
      // Holds the three characters that a contact message replaces. The stored row at the end has
      // "+" for "&", "," for ";" and ":" for "=".
      d.Type(216, "Dear casino,\r\nthe tables & the music are fine; 2+2=4.");
      Shot("account-contact");
      d.Press(IDOK);
    };
    CString name = user, text;
    EXPECT_EQ(dlg.DoModal(&name, &text), 1);
    EXPECT_EQ(text, "Thank you. Your message has been sent to the casino.");
  }

  // A recommendation: the server's answer is shown, then the dialog ends.
  {
    host.boxes.clear();
    Driven<CClientFriend> dlg(&host);
    // The subject is left as the dialog offers it. The last check of this test finds that text,
    // 10086, in the stored message.
    dlg.act = [](auto& d) {
      d.Type(1056, "Bo");
      d.Type(1057, "bo@example.test");
      d.Type(1059, "ann@example.test");
      d.Type(216, "Come and play blackjack with me.");
      Shot("account-friend");
      d.Press(IDOK);
    };
    CString name = user;
    EXPECT_EQ(dlg.DoModal(&name), 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Thank you for recommending us to Bo.");
  }

  // Rows come in order of id, so the contact message is first and the recommendation second. The
  // refused log-in left nothing here.
  const auto rows = Messages();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"contact", "ann_7", "1",
                                                "Dear casino,\r\nthe tables + the music are fine, 2+2:4."}));
  EXPECT_EQ(rows[1][0], "saf");
  EXPECT_EQ(rows[1][1], "ann_7");
  EXPECT_EQ(rows[1][2], "1");  // the session named the sender
  EXPECT_NE(rows[1][3].find("sName: Bo\n"), std::string::npos);
  EXPECT_NE(rows[1][3].find("sEmail: bo@example.test\n"), std::string::npos);
  EXPECT_NE(rows[1][3].find("sSubject: " + Text(10086)), std::string::npos);
}

// A refusal still ends the dialog with 1, so the caller must show the returned text and cannot
// take the result as success.
TEST_F(AccountsOnServer, ARefusedContactMessageEndsTheDialogWithTheCasinosAnswer) {
  // A session the server does not know: the message is refused.
  network->SetQueryPrefix(server.Base() + "/casino?");
  { CString id("nosuchsession"); network->SetConnID(&id); }
  Driven<CClientContact> dlg(&host);
  dlg.act = [&](auto& d) {
    d.Type(216, "Hello");
    d.Press(IDOK);
  };
  // The text starts as "x", but the checks below test that it is not empty and is not the success
  // text.
  CString name("ann_7"), text("x");
  EXPECT_EQ(dlg.DoModal(&name, &text), 1);
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_NE(text, Text(10041));
  EXPECT_TRUE(host.boxes.empty());  // the caller shows the text
  EXPECT_TRUE(Messages().empty());
}

// A refused log-in stays in the dialog with its box: the casino's refusal under the log-in
// caption, a missing field under the error caption.
TEST_F(AccountsOnServer, LogInFailuresShowTheirCaptions) {
  // This test skips the connect dialog, so it sets the address for requests itself.
  network->SetQueryPrefix(server.Base() + "/casino?");
  struct Case {
    const char* password;
    UINT caption;
    UINT text;  // 0: the casino's own
  } cases[] = {{"wrong99", 10023, 0}, {"", 10016, 10053}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    host.boxes.clear();
    // A new box may get the handle of one closed in the previous round. Left in the set, it would
    // be skipped and would stay open.
    host.done.clear();
    Driven<CClientLogin> dlg(&host);
    CString typed("unchanged");
    dlg.act = [&](auto& d) {
      d.Type(205, c.password);
      d.Press(201);
      // Read after the refusal and before the dialog closes. The starting value "unchanged" shows
      // that the field was really read as empty.
      d.GetDlgItemText(205, typed);
      d.Press(203);
    };
    int balance = -1, card = -1;
    CString name("nobody_9"), msg;
    EXPECT_EQ(dlg.DoModal(&balance, &name, &msg, &card, "B", 0), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, Text(c.caption));
    if (c.text) EXPECT_EQ(host.boxes[0].text, Text(c.text));
    else EXPECT_FALSE(host.boxes[0].text.empty());
    EXPECT_EQ(typed, "");  // the password is typed again
    EXPECT_TRUE(network->GetConnID()->IsEmpty());
  }
}

TEST_F(AccountsOnServer, OptionsSwitchMusicOnWithTheModulesTitleAndStoreTheSettings) {
  // With no titles the list could offer nothing, and the checks on the chosen title would fail for
  // the wrong reason.
  ASSERT_GT(mm->GetMusicCount(), 0);
  // The music check in the dialog follows what is playing, so playback is stopped to make it start
  // unchecked.
  mm->StopMidi();
  Driven<CClientOptions> dlg(&host);
  int musicBefore = -1, enabledBefore = -1, musicAfter = -1;
  CString chosen;
  dlg.act = [&](auto& d) {
    musicBefore = d.IsDlgButtonChecked(246);
    enabledBefore = d.GetDlgItem(245)->IsWindowEnabled();
    d.CheckDlgButton(242, 0);  // sound off
    // Setting the mark does not notify the dialog. The Press after it delivers the click that
    // enables the list and selects a title.
    d.CheckDlgButton(246, 1);
    d.Press(246);
    musicAfter = d.GetDlgItem(245)->IsWindowEnabled();
    d.GetDlgItemText(245, chosen);
    Shot("account-options");
    d.Press(IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(musicBefore, 0);  // nothing was playing
  EXPECT_EQ(enabledBefore, 0);
  EXPECT_EQ(musicAfter, 1);
  EXPECT_FALSE(chosen.IsEmpty());
  int sound = -1, music = -1;
  CString title;
  EXPECT_TRUE(settings->GetSetting("MMedia", "Sound", sound));
  EXPECT_TRUE(settings->GetSetting("MMedia", "Music", music));
  EXPECT_TRUE(settings->GetSetting("App_Ombrel", "Music", title));
  EXPECT_EQ(sound, 0);
  EXPECT_EQ(music, 1);
  // The stored title is the one the list chose by itself when music was switched on.
  EXPECT_EQ(title, chosen);
  EXPECT_EQ(mm->SoundEnabled(), 0);
  EXPECT_GE(mm->GetCurrentMidi(), 0);
}

TEST_F(AccountsOnServer, ReLogInShowsItsOwnTextsAndOffersNoPassword) {
  // A stored password and a live session are both in place, so an empty field in the second round
  // comes from re-login mode alone.
  settings->SetSetting("User_ann_7", "Pass", "secret77", 1);
  network->UpdateConnectionTime();  // a live session
  for (int relogin : {0, 1}) {
    Driven<CClientLogin> dlg(&host);
    CString password, quit, caption, note;
    bool newUserShown = true, readOnly = false;
    dlg.act = [&](auto& d) {
      d.GetDlgItemText(205, password);
      d.GetDlgItemText(203, quit);
      d.GetDlgItemText(255, note);
      d.GetWindowText(caption);
      // Control 3 opens the new-player dialog. Re-login hides it and makes the name read-only,
      // since the session belongs to a known player.
      newUserShown = d.GetDlgItem(3)->IsWindowVisible();
      readOnly = (d.GetDlgItem(204)->GetStyle() & ES_READONLY) != 0;
      if (relogin) Shot("account-relogin");
      d.Press(203);
    };
    // The card value starts at 5 so that the 0 found after quitting must have been written by the
    // dialog.
    int balance = 0, card = 5;
    CString name("ann_7"), msg;
    EXPECT_EQ(dlg.DoModal(&balance, &name, &msg, &card, "K", relogin), 0);
    EXPECT_EQ(card, 0);  // set to 0 first
    EXPECT_EQ(newUserShown, !relogin);
    EXPECT_EQ(readOnly, relogin == 1);
    if (relogin) {
      EXPECT_EQ(quit, Text(10056));
      EXPECT_EQ(caption, Text(10057));
      EXPECT_EQ(note, Text(10058));
      EXPECT_EQ(password, "");
    } else {
      EXPECT_EQ(password, "secret77");  // offered while the session lives
    }
  }
}

// The second timer reads the message once the typed keys have been handled, and closes.
class FriendWatch : public Driven<CClientFriend> {
 public:
  using Driven<CClientFriend>::Driven;
  CString seen;
  void OnTimer(UINT_PTR id) override {
    // Other timers are passed on, because the base class uses its own to drive the dialog.
    if (id != 10) return Driven<CClientFriend>::OnTimer(id);
    // Stopped first, so the text is read and the dialog closed once.
    KillTimer(10);
    GetDlgItemText(216, seen);
    EndDialog(IDCANCEL);
  }
};

TEST_F(AccountsOnServer, AnEleventhLineOfTheRecommendationIsTakenBack) {
  FriendWatch dlg(&host);
  dlg.act = [](auto& d) {
    CWnd* edit = d.GetDlgItem(216);
    edit->SetFocus();
    d.Type(216, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    // The position is past the end of the text, so the caret goes to the end with nothing
    // selected, and the keys add to the ninth line.
    edit->SendMessage(EM_SETSEL, 1000, 1000);
    // The first Enter opens line ten and the key A puts "a" there. The second Enter would open
    // line eleven and is taken back.
    for (UINT key : {UINT(VK_RETURN), UINT('A'), UINT(VK_RETURN)}) {
      platform::ui::InjectKey(key, true);
      platform::ui::InjectKey(key, false);
    }
    // Injected keys are handled after this function returns, so the text is read 50 milliseconds
    // later instead of here.
    d.SetTimer(10, 50);
  };
  CString user("ann_7");
  EXPECT_EQ(dlg.DoModal(&user), IDCANCEL);
  EXPECT_EQ(dlg.seen, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\na");
}

TEST_F(AccountsOnServer, NewPlayerFromTheLogInDialogComesBackWithItsName) {
  network->SetQueryPrefix(server.Base() + "/casino?");
  // The new-player dialog, when it is up, is filled in and confirmed once.
  bool filled = false;
  // Pressing the new-player button does not return until that dialog closes, so the dialog has to
  // be filled in from the host's timer.
  host.tick = [&] {
    if (filled) return;
    ::EnumWindows(
        [](HWND w, LPARAM flag) -> BOOL {
          // Control 206, the repeated password, tells the new-player dialog from the log-in dialog
          // behind it.
          if (!::IsWindowVisible(w) || !::GetDlgItem(w, 206)) return TRUE;
          ::SetDlgItemText(w, 204, "bo-9");
          ::SetDlgItemText(w, 205, "secret99");
          ::SetDlgItemText(w, 206, "secret99");
          Shot("account-login-newuser");
          *reinterpret_cast<bool*>(flag) = true;
          ::PostMessage(w, WM_COMMAND, MAKEWPARAM(201, BN_CLICKED), 0);
          // Ends the enumeration once the dialog is found. The flag set above keeps later timers
          // from filling it in again.
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&filled));
  };
  Driven<CClientLogin> dlg(&host);
  CString shownUser, shownPassword;
  dlg.act = [&](auto& d) {
    d.Type(204, "someone");
    d.Type(205, "typed1");
    d.Press(3);
    // Reached after the new-player dialog has closed. The new name has replaced "someone" and the
    // password typed earlier is gone.
    d.GetDlgItemText(204, shownUser);
    d.GetDlgItemText(205, shownPassword);
    d.Press(203);
  };
  int balance = 0, card = 0;
  CString name, msg;
  EXPECT_EQ(dlg.DoModal(&balance, &name, &msg, &card, "S", 0), 0);
  // The function refers to a local variable of this test, while the host and its timer live on
  // into TearDown.
  host.tick = nullptr;
  EXPECT_TRUE(filled);
  EXPECT_EQ(shownUser, "bo-9");
  EXPECT_EQ(shownPassword, "");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, Text(10055));
  EXPECT_EQ(host.boxes[0].text, "Your account bo-9 has been opened.");
  casino::server::Account account;
  // Confirms in the ledger that the account exists, beyond what the box said.
  EXPECT_TRUE(server.ledger().Find("bo-9", &account));
}

}  // namespace
