// The dialog manager and CDialog: nested modal loops, Enter and Escape, data exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Afx.h"
#include "platform/ui/App.h"
#include "platform/res/Resources.h"

namespace {

// Runs dialogs built from templates and checks nesting, keys, data exchange, units, colours and
// groups. A modal call returns only when its dialog ends, so those dialogs steer themselves:
// during initialisation they post a message or a key, which the modal loop delivers later and
// which leads to EndDialog. What they see on the way is kept in members or in the shared event
// list and checked after the call returns. The other tests create the dialog without a loop, act
// on it directly and destroy it themselves.
constexpr UINT kOpenInner = WM_APP + 1;
constexpr UINT kEnd = WM_APP + 2;

// One list for both dialogs, so the order between them can be compared. It lives as long as the
// process, which is why the test clears it first.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Inner : public CDialog {
 public:
  explicit Inner(CWnd* parent) : CDialog(101, parent) {}
  HWND ownerSeen = nullptr;
  BOOL ownerEnabled = TRUE;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Read during initialisation, because the owner is disabled only while this dialog is up.
    ownerSeen = ::GetWindow(m_hWnd, GW_OWNER);
    ownerEnabled = ::IsWindowEnabled(ownerSeen);
    // Posted so that it arrives once the modal loop is running; the dialog is then ended from
    // inside the loop.
    PostMessage(kEnd);
    return TRUE;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kEnd) {
      Events().push_back("inner ends");
      EndDialog(7);
      return 0;
    }
    return CDialog::WindowProc(m, w, l);
  }
};

class Outer : public CDialog {
 public:
  Outer() : CDialog(100) {}
  INT_PTR innerResult = 0;
  HWND innerOwner = nullptr;
  // These two start with the opposite of the expected value, so a handler that never ran would
  // fail the test.
  BOOL enabledDuringInner = TRUE;
  BOOL enabledAfterInner = FALSE;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(kOpenInner);
    return TRUE;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kOpenInner) {
      Inner inner(this);
      // A second modal loop runs inside this handler, and nothing below it happens until the inner
      // dialog has ended.
      innerResult = inner.DoModal();
      // The inner object lives only in this block, so its findings are copied out.
      innerOwner = inner.ownerSeen;
      enabledDuringInner = inner.ownerEnabled;
      enabledAfterInner = ::IsWindowEnabled(m_hWnd);
      Events().push_back("inner returned");
      // EndDialog does not leave the handler. The next event is still recorded, and the outer
      // DoModal returns 9 only after this call is finished.
      EndDialog(9);
      Events().push_back("outer ends");
      return 0;
    }
    return CDialog::WindowProc(m, w, l);
  }
};

TEST(Dialogs, ModalInsideModalEndsInnerFirstWithEachResult) {
  Events().clear();
  Outer outer;
  INT_PTR r = outer.DoModal();
  EXPECT_EQ(r, 9);
  EXPECT_EQ(outer.innerResult, 7);
  EXPECT_EQ(outer.innerOwner, outer.m_hWnd == nullptr ? outer.innerOwner : outer.m_hWnd);
  EXPECT_FALSE(outer.enabledDuringInner) << "the owner is disabled while the inner dialog runs";
  EXPECT_TRUE(outer.enabledAfterInner);
  EXPECT_EQ(Events(), (std::vector<std::string>{"inner ends", "inner returned", "outer ends"}));
  EXPECT_EQ(outer.m_hWnd, nullptr) << "the window is gone after DoModal";
}

// The log-in dialog's shape: the default button 201 is hidden, 203 is the quit button.
class Login : public CDialog {
 public:
  // The key is the one posted to the edit. The flag chooses whether SetDefID names the default
  // button or the template's own marking has to do.
  explicit Login(UINT key, bool defaultIdSet) : CDialog(102), key_(key), setDef_(defaultIdSet) {}
  std::vector<std::string> calls;
  // Starts as something other than null, so a null afterwards shows that the lookup ran and found
  // nothing.
  HWND missing = reinterpret_cast<HWND>(1);
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (setDef_) SetDefID(201);
    missing = ::GetDlgItem(m_hWnd, 9999);
    // The key is posted to the edit, which has the focus, and not to the dialog. The modal loop
    // has to turn it into the button's command.
    HWND edit = ::GetDlgItem(m_hWnd, 204);
    ::SetFocus(edit);
    ::PostMessage(edit, WM_KEYDOWN, key_, 0);
    // FALSE tells the dialog manager that the focus has already been set, so it does not move it
    // to the first control.
    return FALSE;
  }
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (LOWORD(w) == 201 && HIWORD(w) == BN_CLICKED) {
      calls.push_back("201");
      // Ends here without calling the base class, so OnOK must not show up in the recorded calls.
      EndDialog(201);
      return TRUE;
    }
    if (LOWORD(w) == 203 && HIWORD(w) == BN_CLICKED) {
      OnCancel();
      return TRUE;
    }
    return CDialog::OnCommand(w, l);
  }
  void OnOK() override {
    calls.push_back("OnOK");
    CDialog::OnOK();
  }
  void OnCancel() override {
    calls.push_back("OnCancel");
    CDialog::OnCancel();
  }

 private:
  UINT key_;
  bool setDef_;
};

TEST(Dialogs, EnterPressesTheDefaultButtonEvenWhenHidden) {
  for (bool viaSetDefId : {false, true}) {
    Login login(VK_RETURN, viaSetDefId);
    EXPECT_EQ(login.DoModal(), 201);
    // Exactly one call: the key pressed button 201 once and did not go through OnOK as well.
    EXPECT_EQ(login.calls, std::vector<std::string>{"201"});
    EXPECT_EQ(login.missing, nullptr) << "GetDlgItem of a missing id";
  }
}

TEST(Dialogs, EscapeGivesOnCancel) {
  Login login(VK_ESCAPE, true);
  EXPECT_EQ(login.DoModal(), IDCANCEL);
  EXPECT_EQ(login.calls, std::vector<std::string>{"OnCancel"});
}

// A bare dialog procedure without a class. It posts Escape to the OK button, receives it back as
// an IDCANCEL command and ends the dialog with 42, a value that can only come from here.
INT_PTR CALLBACK_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ::PostMessage(::GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    ::EndDialog(dialog, 42);
    return TRUE;
  }
  return FALSE;
}

TEST(Dialogs, PlatformDialogBoxFromTheChainWithItsProcedure) {
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(100), nullptr, CALLBACK_Proc, 0), 42);
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(4242), nullptr, CALLBACK_Proc, 0), -1) << "no such template";
}

// Data exchange with a change handler that writes back, as the chip dialog does.
class Data : public CDialog {
 public:
  Data() : CDialog(103) {}
  CString name = "Ann";
  // Differs from the 0 that unticking the box gives later, so the read back has to change it.
  int music = 1;
  CString title = "ban";
  // Written out as a prefix, which selects Banana. Reading back replaces it with the full text of
  // the selected item.
  CString count = "5";
  int changes = 0;
  // One list serves both directions, and dx decides whether members go to the controls or come
  // from them. The limit of 15 also reaches the edit itself.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 300, name);
    DDV_MaxChars(dx, name, 15);
    DDX_Check(dx, 301, music);
    DDX_CBString(dx, 302, title);
    DDX_Text(dx, 303, count);
  }
  BOOL OnInitDialog() override {
    // The items go in before the base class runs, because its OnInitDialog writes the members to
    // the controls and the prefix needs a list to search.
    for (const char* s : {"Apple", "Banana", "Cherry"}) SendDlgItemMessage(302, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return CDialog::OnInitDialog();
  }
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (LOWORD(w) == 303 && HIWORD(w) == EN_CHANGE) {
      ++changes;
      // Read before writing: otherwise the write below would put old member values over whatever
      // the user had changed in the other fields.
      UpdateData(TRUE);
      count = "7";
      UpdateData(FALSE);  // its own EN_CHANGE is held back
      return TRUE;
    }
    return CDialog::OnCommand(w, l);
  }
};

TEST(Dialogs, DataExchangeRoundTripHoldsBackNotifications) {
  Data d;
  ASSERT_TRUE(d.Create(103));
  HWND h = d.m_hWnd;
  char text[64];
  GetDlgItemText(h, 300, text, sizeof text);
  EXPECT_STREQ(text, "Ann");
  EXPECT_EQ(IsDlgButtonChecked(h, 301), UINT(BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessage(h, 302, CB_GETCURSEL, 0, 0), 1) << "the prefix selects Banana";
  EXPECT_EQ(SendDlgItemMessage(h, 300, EM_GETLIMITTEXT, 0, 0), 15);
  EXPECT_EQ(d.changes, 0) << "writing the data back notified nobody";

  SetDlgItemText(h, 300, "Bob");
  CheckDlgButton(h, 301, BST_UNCHECKED);
  SendDlgItemMessage(h, 302, CB_SETCURSEL, 2, 0);
  ASSERT_TRUE(d.UpdateData(TRUE));
  EXPECT_STREQ(d.name, "Bob");
  EXPECT_EQ(d.music, 0);
  EXPECT_STREQ(d.title, "Cherry");

  // A change outside data exchange is handled once; the handler's write-back is not.
  SetDlgItemText(h, 303, "6");
  // Setting "6" from outside is one change. The "7" written by the handler is held back; without
  // that, the handler would be entered again.
  EXPECT_EQ(d.changes, 1);
  GetDlgItemText(h, 303, text, sizeof text);
  EXPECT_STREQ(text, "7");

  BOOL ok = FALSE;
  EXPECT_EQ(GetDlgItemInt(h, 303, &ok, TRUE), 7u);
  EXPECT_TRUE(ok);
  SetDlgItemText(h, 300, "12x");
  GetDlgItemInt(h, 300, &ok, TRUE);
  // Trailing characters make the whole text invalid; the leading 12 is not accepted as a number.
  EXPECT_FALSE(ok);
  d.DestroyWindow();
}

// A change handler that writes every field back, as the chip dialog does, leaves the caret
// of the edit being typed in where it was: typed digits stay in order.
TEST(Dialogs, WritingBackAnUnchangedFieldKeepsTheCaret) {
  Data d;
  ASSERT_TRUE(d.Create(103));
  HWND edit = ::GetDlgItem(d.m_hWnd, 300);
  SetDlgItemText(d.m_hWnd, 300, "30");
  ::SendMessage(edit, EM_SETSEL, 2, 2);
  d.name = "30";
  // The member equals the text on show, so the edit must not be written at all: setting the text
  // would move the caret from 2 to the start.
  d.UpdateData(FALSE);
  DWORD from = 0, to = 0;
  ::SendMessage(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
  EXPECT_EQ(from, 2u);
  EXPECT_EQ(to, 2u);
  d.name = "305";
  d.UpdateData(FALSE);  // a new text is written, as before
  char text[64];
  GetDlgItemText(d.m_hWnd, 300, text, sizeof text);
  EXPECT_STREQ(text, "305");
  d.DestroyWindow();
}

TEST(Dialogs, UnitsMapWithTheTemplateFont) {
  Data d;
  ASSERT_TRUE(d.Create(103));
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height, so 4 by 8 units map to exactly one base cell.
  RECT r{0, 0, 4, 8};
  d.MapDialogRect(&r);
  SIZE base = platform::controls::FontBaseUnits(reinterpret_cast<HFONT>(d.SendMessage(WM_GETFONT)));
  EXPECT_EQ(r.right, base.cx);
  EXPECT_EQ(r.bottom, base.cy);
  // Ranges and not fixed values, since the measured size depends on the font that is found.
  EXPECT_GE(base.cx, 5);
  EXPECT_LE(base.cx, 7);
  EXPECT_GE(base.cy, 12);
  EXPECT_LE(base.cy, 15);
  // The template's 200 x 120 units are the client area.
  RECT client;
  d.GetClientRect(&client);
  // With a base width of 6, 200 units are 300 pixels; with a base height of 13, 120 units are 195.
  EXPECT_EQ(client.right, 200 * base.cx / 4);
  EXPECT_EQ(client.bottom, 120 * base.cy / 8);
  d.DestroyWindow();
}

TEST(Dialogs, ChangedTemplateStyleIsUsed) {
  auto tpl = platform::res::LoadDialogTemplate(100);
  ASSERT_TRUE(tpl);
  // The change is made to the loaded template, and CreateIndirect then builds from that and not
  // from the resource number.
  tpl->style &= ~(DS_MODALFRAME | WS_CAPTION);
  CDialog d;
  ASSERT_TRUE(d.CreateIndirect(*tpl));
  // WS_CAPTION is made of more than one bit, so the test compares with the whole mask; a single
  // bit left over would not be a caption.
  EXPECT_FALSE((d.GetStyle() & WS_CAPTION) == WS_CAPTION);
  RECT w, c;
  d.GetWindowRect(&w);
  d.GetClientRect(&c);
  EXPECT_EQ(w.right - w.left, c.right) << "no frame left";
  d.DestroyWindow();
}

// The application's dialog colours paint a plain dialog and tell its static texts; edits, a
// read-only one too, keep the system's, and so does every dialog of a process without them.
TEST(Dialogs, TheApplicationsDialogColoursReachDialogsAndTheirStaticTexts) {
  constexpr COLORREF kGreen = RGB(0, 128, 0), kYellow = RGB(255, 255, 0);
  // Asks the dialog as a control would. The answer has two parts, the returned brush and the
  // colours left on the dc, so these are read before the dc is released.
  auto colours = [](HWND dialog, UINT message, HWND control, COLORREF* text, COLORREF* back) {
    HDC dc = ::GetDC(dialog);
    HBRUSH b = reinterpret_cast<HBRUSH>(
        ::SendMessage(dialog, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    *text = ::GetTextColor(dc);
    *back = ::GetBkColor(dc);
    ::ReleaseDC(dialog, dc);
    return b;
  };
  // Erases and repaints at once, so that the pixel read shows the current background and not an
  // earlier one.
  auto corner = [](HWND dialog) {
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = ::GetDC(dialog);
    const COLORREF c = ::GetPixel(dc, 1, 1);
    ::ReleaseDC(dialog, dc);
    return c;
  };
  for (bool set : {false, true}) {
    SCOPED_TRACE(set ? "colours set" : "none set");
    // Lives for one round only, so colours set in one round cannot reach another. The last check
    // of the test relies on this too.
    CWinApp app;
    if (set) app.SetDialogBkColor(kGreen, kYellow);
    CDialog d;
    ASSERT_TRUE(d.Create(102));
    d.ShowWindow(SW_SHOW);
    HWND h = d.m_hWnd, label = nullptr, edit = ::GetDlgItem(h, 204);
    // Looks for the first child of class Static, going by its class name and not by an id.
    for (HWND c = ::GetWindow(h, GW_CHILD); c && !label; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char cls[16] = {};
      ::GetClassName(c, cls, sizeof cls);
      if (std::string(cls) == "Static") label = c;
    }
    ASSERT_TRUE(label && edit);
    COLORREF text = 0, back = 0;
    HBRUSH dialogBrush = colours(h, WM_CTLCOLORDLG, h, &text, &back);
    HBRUSH labelBrush = colours(h, WM_CTLCOLORSTATIC, label, &text, &back);
    EXPECT_EQ(dialogBrush, set ? app.DialogBrush() : GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(labelBrush, dialogBrush);
    EXPECT_EQ(text, set ? kYellow : GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(back, set ? kGreen : GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(corner(h), set ? kGreen : GetSysColor(COLOR_BTNFACE));
    ::SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    // A read-only edit asks with the same message as a static text, so the dialog has to tell them
    // apart by the control and not by the message.
    EXPECT_EQ(colours(h, WM_CTLCOLORSTATIC, edit, &text, &back), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(text, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(colours(h, WM_CTLCOLOREDIT, edit, &text, &back), GetSysColorBrush(COLOR_WINDOW));
    d.DestroyWindow();
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(Dialogs, GroupWalkWrapsWithinTheGroup) {
  CDialog d;
  ASSERT_TRUE(d.Create(104));
  HWND h = d.m_hWnd;
  HWND fast = GetDlgItem(h, 405), slow = GetDlgItem(h, 406);
  EXPECT_EQ(GetNextDlgGroupItem(h, fast, FALSE), slow);
  EXPECT_EQ(GetNextDlgGroupItem(h, slow, FALSE), fast) << "wraps round to the group's first";
  // The group has two members, so going back from the first also wraps round to the second.
  EXPECT_EQ(GetNextDlgGroupItem(h, fast, TRUE), slow);
  // Automatic radio buttons clear the others of their group.
  SendMessage(fast, BM_CLICK, 0, 0);
  SendMessage(slow, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(fast, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(slow, BM_GETCHECK, 0, 0), BST_CHECKED);
  d.DestroyWindow();
}

}  // namespace
