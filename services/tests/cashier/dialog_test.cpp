// The cashier's dialogs on the headless screen with the common pack's templates, the
// network client answering scripted replies; each run leaves a screenshot of every page
// beside the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "Identity.h"
#include "platform/base/Time.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "services/ClientBuy.h"
#include "services/ClientCCard.h"
#include "services/ClientCashout.h"
#include "services/ClientCashoutTo.h"
#include "services/ClientECheck.h"
#include "services/ClientMethod.h"
#include "services/ClientNetwork.h"
#include "services/ClientRelogin.h"
#include "services/Globals.h"
#include "services/tests/Fakes.h"
#include "services/tests/widgets/Driven.h"
#include "platform/res/PackBinding.h"

namespace {

using wtest::Driven;

// The window behind the dialogs, painted in one fixed colour so that screenshots have a known
// background.
class Table : public CWnd {
 public:
  void OnPaint() override {
    // Constructing the paint DC also validates the window; without it WM_PAINT would keep coming
    // and the loop in Drain would not end.
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 70, 0));
  }
};

// Empties the message queue three times over, so that messages arriving after one pass are still
// handled by the next.
void Drain() {
  MSG m;
  for (int round = 0; round < 3; ++round)
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
}

// Handles waiting messages first, so that pending paints are on the screen before it is captured.
// The picture goes to a "screenshots" directory beside CASINO_DIR, or beside the current directory
// when that is unset.
std::string Shot(const std::string& name) {
  Drain();
  ::Sleep(1);
  const char* dir = std::getenv("CASINO_DIR");
  std::string path = std::string(dir ? dir : ".") + "/../screenshots";
  // With -p an existing directory is no error and missing parents are made; the quotes keep a path
  // with spaces in one piece.
  std::system(("mkdir -p '" + path + "'").c_str());
  path += "/cashier-" + name + ".png";
  platform::screen::WriteScreenshot(path);
  return path;
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("CASINO_DIR");
    // Without CASINO_DIR each test of this fixture fails here, before a window or network client
    // is made.
    ASSERT_TRUE(dir);
    ASSERT_EQ(chdir(dir), 0);
    identity = ctest::MakeIdentity();
    ctest::SetModule(identity, 4, "GameSet1");  // opened from a game control
    font = ::CreateFont(18, 8, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ctest::SetFonts(identity, font);
    // The identity is registered before the network client is constructed; the second call below
    // adds the client once it exists.
    SetGlobalClasses(nullptr, nullptr, nullptr, identity, nullptr);
    tavrin::NetworkSeams seams;
    // The client takes its sessions from the fake, so its requests are answered by the scripts.
    seams.makeSession = [this] { return http.NewSession(); };
    network = std::make_unique<CClientNetwork>(seams);
    network->SetQueryPrefix("http://casino.test/casino?");
    SetGlobalClasses(network.get(), nullptr, nullptr, identity, nullptr);
    ASSERT_TRUE(table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    Drain();
  }
  void TearDown() override {
    // Undone in dependency order: the window goes first, then the global pointers are cleared
    // before the client and the identity they name are freed. The font is taken out of the
    // identity before the fixture deletes it.
    table.DestroyWindow();
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    network.reset();
    ctest::SetFonts(identity, nullptr);
    ctest::FreeIdentity(identity);
    ::DeleteObject(font);
  }
  // What the server answers from now on; with `now`, it becomes the current reply at once.
  void Answer(const std::string& body, bool now = true) {
    {
      // Earlier scripts are removed, so that the body added below is the one that answers. The
      // lock is released before Add is called.
      std::lock_guard l(http.m);
      http.scripts.clear();
    }
    tavrin::test::Script s;
    s.body = body;
    http.Add("http://casino.test/", s);
    // This query is a request like any other and counts in Sent. A failed ASSERT returns from this
    // helper only, not from the test that called it.
    if (now) ASSERT_EQ(network->DoQuery("x", 0), 1);
  }
  // The requests sent, as the server reads them back (the framing undone).
  size_t Sent() { return http.Urls().size(); }

  CInitD bind{1};
  CCIDObj* identity = nullptr;
  HFONT font = nullptr;
  // Declared before the network client and therefore destroyed after it, as the client's sessions
  // come from here.
  tavrin::test::FakeHttp http;
  std::unique_ptr<CClientNetwork> network;
  Table table;
};

TEST_F(Dialogs, ChipPurchaseSplitsTheAmountAndEndsWithoutBuyingOnCancel) {
  Driven<CClientBuy> dlg(&table);
  CString tens, fives, ones, amount;
  bool shown = false;
  dlg.act = [&](Driven<CClientBuy>& d) {
    shown = d.Visible(1000) && d.Visible(1001) && d.Visible(1002);
    // Typing a total spreads it over the three counts: 37 becomes 3 tens, 1 five and 2 ones.
    d.GetDlgItem(224)->SetWindowText("37");
    tens = d.Item(215), fives = d.Item(216), ones = d.Item(217);
    // Above the limit of 999 chips of each kind: 999 * (10 + 5 + 1) = 15984, which is written back
    // into the edit.
    d.GetDlgItem(224)->SetWindowText("20000");
    amount = d.Item(224);
    Shot("buy");
    d.OnCancel();
  };
  // Starting at 5 each, the counts show that cancelling sets them to 0 rather than leaving them
  // alone.
  int o = 5, f = 5, t = 5, status = 0;
  CString player = "ann";
  EXPECT_EQ(dlg.DoModal(&o, &f, &t, &status, &player), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(tens, "3");
  EXPECT_EQ(fives, "1");
  EXPECT_EQ(ones, "2");
  EXPECT_EQ(amount, "15984");
  EXPECT_EQ(o + f + t, 0);
  EXPECT_EQ(Sent(), 0u);
}

TEST_F(Dialogs, ChipPurchaseBoughtFromTheFirstReply) {
  // Queued without being fetched, so that the purchase itself is the one request counted below.
  Answer("iOk=1|iAmount=1299", false);
  Driven<CClientBuy> dlg(&table);
  dlg.act = [&](Driven<CClientBuy>& d) {
    d.GetDlgItem(215)->SetWindowText("2");
    d.SendMessage(WM_COMMAND, MAKEWPARAM(201, BN_CLICKED), 0);
  };
  int o = 0, f = 0, t = 0, status = 0;
  CString player = "ann";
  // The reply decides the counts, not the 2 tens typed: 1299 cents are 12 whole dollars, which
  // make 1 ten and 2 ones.
  EXPECT_EQ(dlg.DoModal(&o, &f, &t, &status, &player), 1);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(o, 2);
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(Dialogs, ChooserOffersWhatTheReplyAllows) {
  Answer("iOk=3|sMsgmain=Your account has no card on file. Please choose how to pay.|sCc=0000|iCheck=0|iWire=1"
         "|iWest=0|iWestcc=0|iEcheck=1|sMethodlink=Pay through your bank's web page");
  Driven<CClientMethod> dlg(nullptr);
  // Each flag starts at the opposite of what is expected, so a callback that did not run fails the
  // test. The other dialog tests do the same.
  bool card = true, echeck = false, wire = false, offer = false, second = true;
  CString text;
  dlg.act = [&](Driven<CClientMethod>& d) {
    card = d.Enabled(1006), echeck = d.Enabled(1014), wire = d.Enabled(1004);
    // The reply has a link text but no "sMethodcc", so the link moves up to the first place, 1033
    // with button 1035, and the second button stays hidden.
    offer = d.Visible(1033) && d.Visible(1035), second = d.Visible(1036);
    text = d.Item(1033);
    Shot("method");
    // The amount typed in the chooser must come back through the pointer, replacing the 25 passed
    // in.
    d.GetDlgItem(224)->SetWindowText("40");
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1035, BN_CLICKED), 0);
  };
  int amount = 25;
  // The only offer is the link: its button ends with 1036.
  EXPECT_EQ(dlg.DoModal(&amount, 0), 1036);
  EXPECT_EQ(amount, 40);
  EXPECT_FALSE(card);
  EXPECT_TRUE(echeck);
  EXPECT_TRUE(wire);
  EXPECT_TRUE(offer);
  EXPECT_FALSE(second);
  EXPECT_EQ(text, "Pay through your bank's web page");
}

TEST_F(Dialogs, CardDialogListsTheMasksTypesAndSwitchesPages) {
  Answer("iOk=3|sRefnum=R1|sMsg1=Pay $25 with your card.|sRealname=Ann Lee|iADDRESS=1|iEMAIL=1");
  Driven<CClientCCard> dlg(nullptr);
  int count = 0, first = 0, second = 0;
  bool picture = false, otherKinds = true, page2 = false, quit = true;
  CString name;
  dlg.act = [&](Driven<CClientCCard>& d) {
    // The mask "1010000" has a 1 in the first and third places, so the list has two entries whose
    // item data are the card types 1 and 3.
    count = int(d.SendDlgItemMessage(1052, CB_GETCOUNT));
    first = int(d.SendDlgItemMessage(1052, CB_GETITEMDATA, 0));
    second = int(d.SendDlgItemMessage(1052, CB_GETITEMDATA, 1));
    // Picture 229 belongs to card type 1, the first entry of the list.
    picture = d.Visible(229) && !d.Visible(228);
    otherKinds = d.Visible(1012) || d.Visible(1008);
    name = d.Item(217);
    Shot("card-page1");
    d.ShowFirstDialog(FALSE);
    d.ShowSecondDialog(TRUE);
    // Page 2 shows items according to the reply. Only address and e-mail are named here, and 204
    // stays hidden; the cheque test names all five groups and sees 204 too.
    page2 = d.Visible(220) && d.Visible(202) && !d.Visible(204);
    quit = d.Enabled(203);
    Shot("card-page2");
    d.OnCancel();
  };
  int amount = 25, status = 0;
  CString message;
  EXPECT_EQ(dlg.DoModal("ann", &amount, &message, &status, 1006, "1010000", 0), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
  EXPECT_TRUE(picture);
  EXPECT_FALSE(otherKinds);
  EXPECT_EQ(name, "Ann Lee");
  EXPECT_TRUE(page2);
  EXPECT_FALSE(quit);
  EXPECT_EQ(status, 0);
}

TEST_F(Dialogs, CardPaymentAcceptedSetsTheCardStatus) {
  Answer("iOk=3|sRefnum=R1|sCc=1");
  Driven<CClientCCard> dlg(nullptr);
  dlg.act = [&](Driven<CClientCCard>& d) {
    d.GetDlgItem(217)->SetWindowText("Ann Lee");
    d.GetDlgItem(218)->SetWindowText("4111111111111111");
    d.GetDlgItem(230)->SetWindowText("12");
    d.GetDlgItem(219)->SetWindowText("30");
    // Replaced only now, because the dialog has already opened on the first reply. It is not
    // fetched here; the OK click below sends the request that gets it.
    Answer("iOk=1|iAmount=2500", false);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(201, BN_CLICKED), 0);
  };
  int amount = 25, status = 0;
  CString message;
  EXPECT_EQ(dlg.DoModal("ann", &amount, &message, &status, 1006, "1", 0), 1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(amount, 25);
  // One request was made by the opening Answer, the other by the payment.
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(Dialogs, OtherMethodsShowTheirOwnItems) {
  Answer("iOk=3|sMsg3=Wire the money to the casino's bank.");
  Driven<CClientCCard> dlg(nullptr);
  bool own = false, card = true;
  CString label;
  dlg.act = [&](Driven<CClientCCard>& d) {
    // Button 1004 opens the same dialog class without its card items: the type list 1052 and the
    // number 218 are hidden.
    own = d.Visible(1029) && d.Visible(1012) && !d.Visible(1008);
    card = d.Visible(1052) || d.Visible(218);
    label = d.Item(239);
    Shot("wire");
    d.OnCancel();
  };
  int amount = 25, status = 0;
  CString message;
  EXPECT_EQ(dlg.DoModal("ann", &amount, &message, &status, 1004, "", 0), 0);
  EXPECT_TRUE(own);
  EXPECT_FALSE(card);
  EXPECT_FALSE(label.IsEmpty());
  // A button that names no method opens nothing.
  Driven<CClientCCard> none(nullptr);
  EXPECT_EQ(none.DoModal("ann", &amount, &message, &status, 1, "", 0), 0);
}

TEST_F(Dialogs, ChequeDialog) {
  Answer("iOk=3|sRefnum=R2|sMsg5=Pay $40 from your bank account.|iADDRESS=1|iEMAIL=1|iPHONE=1|iDOB=1|iMOTHER=1");
  Driven<CClientECheck> dlg(nullptr);
  bool page1 = false, page2 = true, every = false;
  // Starts as "?" so that an empty result proves the field was read and found empty.
  CString country = "?";
  dlg.act = [&](Driven<CClientECheck>& d) {
    page1 = d.Visible(1015) && d.Visible(1017) && d.Visible(1018) && d.Visible(218);
    page2 = d.Visible(220);
    Shot("echeck");
    // The test turns the page itself, hiding the first page before showing the second, so no
    // request is needed to reach page 2.
    d.ShowFirstDialog(FALSE);
    d.ShowSecondDialog(TRUE);
    every = d.Visible(220) && d.Visible(202) && d.Visible(204) && d.Visible(208) && d.Visible(209);
    country = d.Item(238);
    Shot("echeck-page2");
    d.OnCancel();
  };
  int amount = 40, status = 0;
  CString message;
  EXPECT_EQ(dlg.DoModal("ann", &amount, &message, &status, 0), 0);
  EXPECT_TRUE(page1);
  EXPECT_FALSE(page2);
  EXPECT_TRUE(every);
  EXPECT_EQ(country, "");  // "ENG" presets none, and none is made up
}

TEST_F(Dialogs, ReloginShowsTheAmountAndKeepsThePlayersName) {
  Driven<CClientRelogin> dlg(nullptr);
  CString amount, user, text;
  bool readOnly = false;
  dlg.act = [&](Driven<CClientRelogin>& d) {
    amount = d.Item(224), user = d.Item(204), text = d.Item(216);
    // The name belongs to the player already logged in, so it is shown but cannot be edited.
    readOnly = (d.GetDlgItem(204)->GetStyle() & ES_READONLY) != 0;
    d.GetDlgItem(205)->SetWindowText("secret1");
    Shot("relogin");
    Answer("iOk=4|sMsg=Please choose how to pay.", false);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(201, BN_CLICKED), 0);
  };
  CString message = "Please give your password again to buy chips.";
  // A reply of 4 ends the dialog with 2, meaning that a payment method must be chosen, and its
  // "sMsg" replaces the message passed in.
  EXPECT_EQ(dlg.DoModal("ann", 25.0, &message, 0), 2);
  EXPECT_EQ(amount, "25.00");
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(text, "Please give your password again to buy chips.");
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(message, "Please choose how to pay.");
}

TEST_F(Dialogs, CashoutFiltersAndRounds) {
  Driven<CClientCashout> dlg(nullptr);
  CString filtered, rounded;
  DWORD caret = 0;
  dlg.act = [&](Driven<CClientCashout>& d) {
    // Typed key by key: each character the filter refuses is taken out behind the caret.
    CWnd* amount = d.GetDlgItem(1040);
    amount->SetFocus();
    for (char c : std::string("12a.3x")) amount->SendMessage(WM_CHAR, WPARAM(c), 1);
    filtered = d.Item(1040);
    // The last argument receives the end of the selection. With nothing selected that is the
    // caret, which must stand behind the 4 characters of "12.3".
    amount->SendMessage(EM_GETSEL, 0, LPARAM(&caret));
    Shot("cashout");
    // OK rounds 12.3 down to the quarter, 12.25, and keeps the dialog open for the player to
    // confirm. Nothing is sent, and the test has to end the dialog itself.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    rounded = d.Item(1040);
    d.EndDialog(2);
  };
  CString player = "ann";
  EXPECT_EQ(dlg.DoModal(0.0, &player), 0);  // nothing to cash out: no dialog
  EXPECT_EQ(dlg.DoModal(40.0, &player), 2);
  EXPECT_EQ(filtered, "12.3");
  EXPECT_EQ(caret, 4u);
  EXPECT_EQ(rounded, "12.25");
  EXPECT_EQ(Sent(), 0u);
}

TEST_F(Dialogs, PayoutDetailsPrefilledFromTheReply) {
  Answer("iOk=1|sX1=Ann Lee|sX2=1 Main St|sX3=Springfield|sX4=****6789|sX5=United States|iCheck=1");
  Driven<CClientCashoutTo> dlg(nullptr);
  CString line1, line4;
  UINT check = 0;
  dlg.act = [&](Driven<CClientCashoutTo>& d) {
    // The lines go to the edits in order, "sX1" to 1045 and "sX4" to 1048, and "iCheck" sets the
    // box 1023.
    line1 = d.Item(1045), line4 = d.Item(1048);
    check = d.IsDlgButtonChecked(1023);
    Shot("payout");
    // Set after the fields are read, since the first reply had to be current while the dialog
    // opened.
    Answer("iOk=1|iAmount=2775", false);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.DoModal("12.25", "ann"), 1);
  EXPECT_EQ(line1, "Ann Lee");
  EXPECT_EQ(line4, "****6789");
  EXPECT_EQ(check, 1u);
}

}  // namespace
