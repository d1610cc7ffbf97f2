// The standard controls: combo search, up-down and buddy, rich edit metrics, and a
// screenshot of a dialog holding every control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/controls/Afx.h"
#include "platform/screen/Screen.h"

namespace {

// Drives the controls through real windows and checks what they store, lay out and report. The
// fixture makes a visible popup that logs scroll and command notifications, and its tests create
// their controls as children of it. Input is sent directly to a control, so its effects can be
// read as soon as the call returns. Tests empty a log just before the action they measure, because
// setting up may notify too. The typing test has a parent of its own that rewrites the text, and
// the last test fills a dialog from a template and saves a picture of it.
struct Recorder : CWnd {
  std::vector<std::pair<UINT, UINT>> scrolls;  // code, position
  std::vector<std::pair<int, int>> commands;   // id, code
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // The low word is the code and the high word the position or notification. Messages are logged
    // first and still passed on, so recording does not change how the parent treats them.
    if (m == WM_VSCROLL) scrolls.emplace_back(LOWORD(w), HIWORD(w));
    if (m == WM_COMMAND) commands.emplace_back(LOWORD(w), HIWORD(w));
    return CWnd::WindowProc(m, w, l);
  }
};

struct Host : ::testing::Test {
  Recorder parent;
  void SetUp() override {
    // The classes have to exist before a test creates its first control. A failed assertion in
    // SetUp keeps the test body from running without a parent.
    platform::controls::RegisterControlClasses();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
  }
  void TearDown() override { parent.DestroyWindow(); }
};

TEST_F(Host, ComboPrefixSearchIgnoresCaseAndWrapsRound) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(10, 10, 150, 100), &parent, 238));
  for (const char* s : {"Apple", "Banana", "apricot", "Cherry", "APEX"}) combo.AddString(s);
  // The search begins after start and wraps round, and -1 begins at the top. From 2 (apricot) "AP"
  // finds APEX at 4; from 4 it wraps round to Apple at 0. When nothing matches the result is
  // CB_ERR.
  struct Case {
    int start;
    const char* prefix;
    int found;
  } cases[] = {{-1, "ap", 0}, {0, "ap", 2}, {2, "AP", 4}, {4, "ap", 0}, {1, "b", 1}, {3, "cher", 3}, {0, "zz", CB_ERR}};
  for (const Case& c : cases) {
    // Cleared each time, so that the selection read below comes from this search and a failed one
    // is seen to leave nothing selected.
    combo.SetCurSel(-1);
    EXPECT_EQ(combo.SelectString(c.start, c.prefix), c.found) << c.start << " " << c.prefix;
    EXPECT_EQ(combo.GetCurSel(), c.found == CB_ERR ? -1 : c.found);
  }
  // The exact search also ignores case but compares the whole string, so "ban" does not find
  // Banana.
  EXPECT_EQ(combo.FindStringExact(-1, "banana"), 1);
  EXPECT_EQ(combo.FindStringExact(-1, "ban"), CB_ERR);
  // Item data, and CB_ERR for an index out of range.
  EXPECT_EQ(combo.SetItemData(3, 1004), 0);
  EXPECT_EQ(combo.GetItemData(3), 1004u);
  EXPECT_EQ(LRESULT(combo.SendMessage(CB_GETITEMDATA, WPARAM(-1))), CB_ERR);
  // Typing a letter selects the next item that starts with it and tells the parent.
  combo.SetCurSel(0);
  parent.commands.clear();
  combo.SendMessage(WM_CHAR, 'a');
  // The search starts after the current item, so from Apple at 0 the letter goes to apricot at 2
  // and not back to Apple.
  EXPECT_EQ(combo.GetCurSel(), 2);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], std::make_pair(238, int(CBN_SELCHANGE)));
  // The result is the number of items left. Removing Apple shifts apricot from 2 to 1, and the
  // selection index has to shift with it.
  EXPECT_EQ(combo.DeleteString(0), 4);
  EXPECT_EQ(combo.GetCurSel(), 1) << "the selection follows its item";
}

TEST_F(Host, UpDownWritesItsBuddyAndReportsEachStep) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_NUMBER, CRect(10, 10, 70, 30), &parent, 217));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, CRect(0, 0, 16, 20), &parent, 213));
  // Attaching the buddy also places the up-down, because of UDS_ALIGNRIGHT. The rectangle given at
  // creation is only a starting one, which is why the client area is read afterwards.
  spin.SetBuddy(&edit);
  spin.SetRange(0, 999);
  edit.SetWindowText("5");
  RECT r;
  spin.GetClientRect(&r);
  // Presses one row below the top for up, or just above the bottom for down. The release must
  // follow, since it ends the press and brings the SB_ENDSCROLL.
  auto click = [&](bool up) {
    LPARAM at = MAKELPARAM(WORD(r.right / 2), WORD(up ? 1 : r.bottom - 2));
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    spin.SendMessage(WM_LBUTTONUP, 0, at);
  };
  parent.scrolls.clear();
  click(true);
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "6");
  // One click gives exactly two notifications: the new position, then the end of scrolling with
  // the same position.
  ASSERT_EQ(parent.scrolls.size(), 2u);
  EXPECT_EQ(parent.scrolls[0], std::make_pair(UINT(SB_THUMBPOSITION), 6u));
  EXPECT_EQ(parent.scrolls[1], std::make_pair(UINT(SB_ENDSCROLL), 6u));
  // The player's typing is read before the next step.
  edit.SetWindowText("998");
  // The first click goes from the typed 998 to 999 and the second has no room left. Starting from
  // the old position 6 would give 8 instead.
  click(true);
  click(true);
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "999") << "stops at the top of the range";
  edit.SetWindowText("0");
  // Already at the lower bound, and without UDS_WRAP it stays there.
  click(false);
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "0");
  // Aligned right: the up-down sits on the buddy's right edge.
  RECT e, s;
  edit.GetWindowRect(&e);
  spin.GetWindowRect(&s);
  EXPECT_EQ(s.top, e.top);
  // An overlap of up to two pixels with the edit's edge is allowed.
  EXPECT_GE(s.left, e.right - 2);
}

// A pane styled with both scroll bars (as a message box's is) keeps its whole width for
// text until the text needs the vertical bar; ES_DISABLENOSCROLL keeps both all the time.
TEST_F(Host, RichEditShowsItsScrollBarsOnlyWhenNeeded) {
  const DWORD bars = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY;
  std::string longText;
  // Forty lines are far more than a pane 100 pixels high can show, which forces the vertical bar.
  // The lines are short, so the horizontal bar has no reason to appear.
  for (int i = 0; i < 40; ++i) longText += "line\r\n";
  struct Case {
    const char* what;
    DWORD style;
    const char* text;
    // A bar is 16 pixels thick. The vertical one takes width and the horizontal one height, so a
    // pane that keeps both loses 16 each way.
    int lessWidth, lessHeight;  // what the bars take from the text area
  } cases[] = {
      {"short text", bars, "A short message.", 0, 0},
      {"long text", bars, longText.c_str(), 16, 0},
      {"kept bars, short text", bars | ES_DISABLENOSCROLL, "A short message.", 16, 16},
      {"no bars asked", WS_VISIBLE | ES_MULTILINE, longText.c_str(), 0, 0},
  };
  for (const Case& c : cases) {
    CRichEditCtrl pane;
    ASSERT_TRUE(pane.Create(c.style, CRect(0, 0, 200, 100), &parent, 249));
    pane.SetWindowText(c.text);
    RECT client, text;
    pane.GetClientRect(&client);
    pane.GetRect(&text);
    // The text keeps the rich edit's inset: 2 pixels left and right, 1 at the top.
    EXPECT_EQ(text.left, 2) << c.what;
    EXPECT_EQ(text.top, 1) << c.what;
    // Worked for the last case, which has no border: the client area is 200 by 100, and the insets
    // of 2 + 2 across and 1 at the top leave 196 by 99 for the text.
    EXPECT_EQ((client.right - client.left) - (text.right - text.left), 4 + c.lessWidth) << c.what;
    EXPECT_EQ((client.bottom - client.top) - (text.bottom - text.top), 1 + c.lessHeight) << c.what;
    pane.DestroyWindow();
  }
}

// A font given with WM_SETFONT lends its face, height, weight and character set; its width
// (as a message box's text style has) does not stretch the text.
TEST_F(Host, RichEditTakesAFontWithoutItsWidth) {
  CRichEditCtrl pane;
  ASSERT_TRUE(pane.Create(WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 380, 100), &parent, 248));
  const char* text = "Readable MMMM";
  pane.SetWindowText(text);
  // The two fonts differ only in the width argument. Zero lets the face keep its natural
  // proportions, which is what the pane should show.
  HFONT wide = CreateFont(20, 22, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HFONT plain = CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  pane.SendMessage(WM_SETFONT, WPARAM(wide), TRUE);
  const long n = long(std::strlen(text));
  // Index n is the place after the last character, so the difference is the width of the whole
  // text. This holds only while the text fits on one line, hence the wide pane.
  int shown = pane.GetCharPos(n).x - pane.GetCharPos(0).x;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, plain);
  SIZE want{};
  GetTextExtentPoint32(dc, text, int(n), &want);
  SelectObject(dc, wide);
  SIZE stretched{};
  GetTextExtentPoint32(dc, text, int(n), &stretched);
  // Both fonts must be out of the dc before they can be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  // Checked first because the next comparison would prove nothing if both fonts measured the same.
  ASSERT_GT(stretched.cx, want.cx) << "the width stretches the font where it is kept";
  EXPECT_EQ(shown, want.cx);
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  pane.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  EXPECT_STREQ(cf.szFaceName, "Arial");
  // Heights here are in twips, 1440 to the inch. At 96 pixels to the inch, 20 pixels are 300
  // twips.
  EXPECT_EQ(cf.yHeight, 20 * 1440 / 96);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  // The pane goes before the fonts, so that no window is left using a deleted one.
  pane.DestroyWindow();
  DeleteObject(wide);
  DeleteObject(plain);
}

TEST_F(Host, RichEditReportsLineIndicesAfterWordWrap) {
  CRichEditCtrl pane;
  ASSERT_TRUE(pane.Create(WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 120, 200), &parent, 248));
  const std::string text = "one two three four five six seven eight nine ten eleven\r\ntwelve";
  pane.SetWindowText(text.c_str());
  // The carriage return and the line feed count as two characters, so the pane's indices match
  // those of the string. The checks below depend on that when they index text.
  EXPECT_EQ(pane.GetTextLength(), long(text.size()));
  int lines = pane.GetLineCount();
  ASSERT_GE(lines, 4) << "wrapped at the control's width";
  // The height of a line is measured from the first two and then has to hold for all the others.
  int h = pane.GetCharPos(pane.LineIndex(1)).y - pane.GetCharPos(0).y;
  ASSERT_GT(h, 0);
  // Starts at -1 so that the first line, which begins at 0, also passes the strictly rising check.
  int previous = -1;
  for (int i = 0; i < lines; ++i) {
    int start = pane.LineIndex(i);
    EXPECT_GT(start, previous);
    // Each line starts a word, and its first character is at the left, one line lower.
    if (start > 0) EXPECT_TRUE(text[std::size_t(start) - 1] == ' ' || text[std::size_t(start) - 1] == '\n') << start;
    CPoint p = pane.GetCharPos(start);
    EXPECT_EQ(p.x, pane.GetCharPos(0).x);
    EXPECT_EQ(p.y, pane.GetCharPos(0).y + i * h);
    EXPECT_EQ(pane.LineFromChar(start), i);
    previous = start;
  }
  // Asking for a line past the last one gives -1.
  EXPECT_EQ(pane.LineIndex(lines), -1);
  // The last line comes from the line break in the text and not from wrapping, so it holds exactly
  // the word after the break.
  EXPECT_EQ(text.substr(std::size_t(pane.LineIndex(lines - 1))), "twelve");
  // The end has a position: after the last character of the last line.
  CPoint end = pane.GetCharPos(long(text.size()));
  CPoint last = pane.GetCharPos(long(text.size()) - 1);
  EXPECT_EQ(end.y, last.y);
  EXPECT_GT(end.x, last.x);
  // A wider formatting rectangle holds more on each line.
  RECT wide{0, 0, 600, 200};
  pane.SetRect(&wide);
  // At 600 pixels the first paragraph fits on one line, and only the break in the text still
  // divides it from the second.
  EXPECT_EQ(pane.GetLineCount(), 2);
  RECT got;
  pane.GetRect(&got);
  EXPECT_EQ(got.right, 600);
  // Scrolling moves the first visible line.
  pane.LineScroll(1);
  EXPECT_EQ(pane.GetFirstVisibleLine(), 1);
}

// A parent that keeps only digits and points, writing the text back on each change, as the
// system's amount fields do.
struct Filter : CWnd {
  // Set only once the edit has its starting text. Until then its notifications go to the base
  // class and nothing is filtered.
  HWND edit = nullptr;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE && reinterpret_cast<HWND>(l) == edit) {
      char buffer[64];
      ::GetWindowText(edit, buffer, sizeof buffer);
      std::string kept;
      for (const char* p = buffer; *p; ++p)
        if ((*p >= '0' && *p <= '9') || *p == '.') kept += *p;
      // Writing the text raises EN_CHANGE again, inside this call. The nested call finds nothing
      // to remove and does not write, which ends the recursion: "12a" is rewritten as "12", and
      // "12" is left alone.
      if (kept != buffer) ::SetWindowText(edit, kept.c_str());
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

TEST(Typing, AFilterWritingTheTextBackKeepsTheCaretWhereThePlayerTypes) {
  platform::controls::RegisterControlClasses();
  // In the second case the caret stands between 1 and 2. The letter a is filtered out and the
  // caret must return to 1, so that the 5 lands in the middle and leaves "152" with the caret at
  // 2. In the last, Backspace empties the text, 9 is kept and q is dropped.
  struct Case {
    const char* start;
    int caret;  // before typing
    const char* keys;  // typed one by one; \b is Backspace
    const char* text;
    int caretAfter;
  } cases[] = {
      {"", 0, "12a.3x", "12.3", 4},
      {"12", 1, "a5", "152", 2},  // in the middle
      {"7", 0, "x", "7", 0},
      {"3", 1, "\b9q", "9", 1},
  };
  for (const Case& c : cases) {
    // A new parent and edit for each case, so no caret or text carries over.
    Filter parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "filter", WS_POPUP | WS_VISIBLE, 10, 10, 300, 100, nullptr, nullptr));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &parent, 1040));
    edit.SetWindowText(c.start);
    parent.edit = edit.m_hWnd;
    edit.SetFocus();
    // Equal ends give a bare caret with no selection, so typing inserts and replaces nothing.
    edit.SetSel(c.caret, c.caret);
    for (const char* k = c.keys; *k; ++k) edit.SendMessage(WM_CHAR, WPARAM(*k == '\b' ? 8 : *k), 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, c.text) << c.keys;
    int from = -1, to = -1;
    edit.GetSel(from, to);
    EXPECT_EQ(from, c.caretAfter) << c.keys;
    EXPECT_EQ(to, c.caretAfter) << c.keys;
    // A text written from outside the player's typing puts the caret at the start.
    edit.SetWindowText("45");
    edit.GetSel(from, to);
    EXPECT_EQ(to, 0) << c.keys;
    parent.DestroyWindow();
  }
}

TEST_F(Host, EditLimitPasswordReadOnlyAndLines) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &parent, 205));
  edit.SetLimitText(3);
  edit.SetFocus();
  parent.commands.clear();
  for (char c : std::string("abcd")) edit.SendMessage(WM_CHAR, WPARAM(c));
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "abc") << "the limit holds typing back";
  int changes = 0;
  for (auto& c : parent.commands) changes += c.second == EN_CHANGE;
  // One for each accepted character; the refused fourth changes nothing and so notifies nobody.
  EXPECT_EQ(changes, 3);
  // The star is the default that comes with ES_PASSWORD. It affects only the display: the text
  // read back above is the real one.
  EXPECT_EQ(edit.GetPasswordChar(), '*');
  // Backspace still works with the text at its limit.
  edit.SendMessage(WM_CHAR, 8);
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "ab");
  edit.SetReadOnly(TRUE);
  edit.SendMessage(WM_CHAR, 'x');
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "ab");

  CEdit multi;
  ASSERT_TRUE(multi.Create(WS_VISIBLE | ES_MULTILINE, CRect(0, 30, 200, 130), &parent, 216));
  multi.SetWindowText("first\r\nsecond\r\nthird");
  EXPECT_EQ(multi.GetLineCount(), 3);
  // "first" and "second" take 5 and 6 characters and each break takes 2, so the third line starts
  // at 7 + 8 = 15.
  EXPECT_EQ(multi.LineIndex(2), 15);
  // The argument is a character index and not a line number: 15 lies in "third", which has 5
  // characters.
  EXPECT_EQ(multi.LineLength(15), 5);
  EXPECT_EQ(multi.LineIndex(3), -1);
}

// Enter in a message edit: the key and its character both stay with the edit, so the
// dialog neither presses its default button nor drops the new line.
TEST_F(Host, EnterReachesAnEditThatWantsIt) {
  CEdit message, single;
  ASSERT_TRUE(message.Create(WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(0, 0, 200, 80), &parent, 216));
  ASSERT_TRUE(single.Create(WS_VISIBLE, CRect(0, 90, 200, 110), &parent, 217));
  // The key press and its character are two separate messages and the dialog handling sees each
  // one, so both have to be let through.
  for (UINT kind : {UINT(WM_KEYDOWN), UINT(WM_CHAR)}) {
    MSG toMessage{message.m_hWnd, kind, kind == WM_CHAR ? WPARAM('\r') : WPARAM(VK_RETURN), 0, 0, {}};
    MSG toSingle{single.m_hWnd, kind, kind == WM_CHAR ? WPARAM('\r') : WPARAM(VK_RETURN), 0, 0, {}};
    // False means the dialog left the message alone and the caller should dispatch it. True means
    // the dialog has dealt with it, as for the single-line edit.
    EXPECT_FALSE(IsDialogMessage(parent.m_hWnd, &toMessage)) << kind;
    EXPECT_TRUE(IsDialogMessage(parent.m_hWnd, &toSingle)) << kind;
  }
  message.SetFocus();
  // Sent straight to the edit: the empty text becomes one break and therefore two lines.
  message.SendMessage(WM_CHAR, '\r');
  EXPECT_EQ(message.GetLineCount(), 2);
}

TEST_F(Host, ProgressClampsAndScrollBarReports) {
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 100, 12), &parent, 1014));
  bar.SetRange(0, 100);
  // SetPos returns the position before the call, so 0 here, while 150 is stored as 100.
  EXPECT_EQ(bar.SetPos(150), 0);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetPos(-5);
  EXPECT_EQ(bar.GetPos(), 0);

  CScrollBar sb;
  ASSERT_TRUE(sb.Create(WS_VISIBLE | SBS_VERT, CRect(200, 0, 216, 100), &parent, 9));
  sb.SetScrollRange(0, 10);
  sb.SetScrollPos(20);
  EXPECT_EQ(sb.GetScrollPos(), 10);
  parent.scrolls.clear();
  // The bar is 100 high, so y = 98 lies in the arrow at its lower end. That gives one line down,
  // and the release gives the end of scrolling.
  sb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 98));
  sb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 98));
  ASSERT_EQ(parent.scrolls.size(), 2u);
  EXPECT_EQ(parent.scrolls[0].first, UINT(SB_LINEDOWN));
  EXPECT_EQ(parent.scrolls[1].first, UINT(SB_ENDSCROLL));
}

// Owner-drawn buttons get WM_DRAWITEM at their parent.
class AllDialog : public CDialog {
 public:
  AllDialog() : CDialog(104) {}
  // Counts the calls of OnDrawItem, which shows that the owner-drawn button really reached its
  // parent.
  int drawn = 0;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(401, "player1");
    SetDlgItemText(402, "secret");
    CheckDlgButton(403, BST_CHECKED);
    CheckRadioButton(405, 406, 405);
    for (const char* s : {"Classic", "Jazz", "Rock"}) SendDlgItemMessage(407, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(407, CB_SETCURSEL, 1);
    // For this message the low word is the upper bound and the high word the lower, so this sets 0
    // to 999.
    SendDlgItemMessage(409, UDM_SETRANGE, 0, MAKELPARAM(999, 0));
    SendDlgItemMessage(409, UDM_SETPOS, 0, MAKELPARAM(25, 0));
    // The range has not been set, so this relies on the progress bar's initial 0 to 100.
    SendDlgItemMessage(410, PBM_SETPOS, 60);
    for (const char* s : {"Blackjack", "Roulette", "Keno", "Video poker", "Slots", "Baccarat"})
      SendDlgItemMessage(411, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(411, LB_SETCURSEL, 1);
    SetDlgItemText(412, "A multi-line edit\r\nwith two lines");
    HWND rich = ::GetDlgItem(m_hWnd, 413);
    ::SendMessage(rich, EM_SETBKGNDCOLOR, 0, RGB(0, 128, 0));
    CHARFORMAT cf;
    // The mask says which fields count, so only the colour changes and the font stays as it is.
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RGB(255, 255, 0);
    ::SendMessage(rich, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_CENTER;
    ::SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    ::SetWindowText(rich, "A read-only rich edit pane whose words wrap at its edge.");
    SendDlgItemMessage(414, SBM_SETRANGE, 0, 100);
    SendDlgItemMessage(414, SBM_SETPOS, 30, TRUE);
    return TRUE;
  }
  // The rectangle and the dc come from the control. The background is filled first, and the text
  // is drawn transparently so that the fill shows between the letters.
  void OnDrawItem(int id, LPDRAWITEMSTRUCT di) override {
    ++drawn;
    CDC* dc = CDC::FromHandle(di->hDC);
    dc->FillSolidRect(&di->rcItem, RGB(0, 0, 128));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 0));
    ::DrawText(di->hDC, "Owner drawn", -1, &di->rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

TEST(Screenshot, DialogWithEveryControl) {
  AllDialog d;
  ASSERT_TRUE(d.Create(104));
  d.CenterWindow();
  d.ShowWindow(SW_SHOW);
  ::SetFocus(::GetDlgItem(d.m_hWnd, 401));
  d.UpdateWindow();
  // Empties the queue without waiting, so the test cannot hang on a quiet one. The update that
  // follows paints whatever those messages made invalid, before the picture is taken.
  MSG m;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
  d.UpdateWindow();
  EXPECT_GT(d.drawn, 0);
  const char* home = std::getenv("HOME");
  // The picture is written under the home directory, so the test needs HOME to be set. Creating a
  // directory that already exists is no error.
  ASSERT_NE(home, nullptr);
  std::filesystem::create_directories(home);
  std::string path = std::string(home) + "/controls-dialog.png";
  EXPECT_TRUE(platform::screen::WriteScreenshot(path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
  d.DestroyWindow();
}

}  // namespace
