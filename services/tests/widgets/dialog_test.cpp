// Skinned dialogs and the message box on the headless screen, in the three skins, with the
// installation's pictures; each run leaves screenshots beside the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "Host.h"
#include "Identity.h"
#include "platform/gfx/Gdi.h"
#include "services/Globals.h"
#include "services/IdentityStyle.h"
#include "services/MsgBox.h"
#include "services/WidgetLogic.h"
#include "Driven.h"

using namespace wtest;

namespace {

// The installation folder holds the skins; the system's paths are relative to it.
class Dialogs : public ::testing::Test {
 protected:
  // The identity gets its module and font before it is published through the globals, and the host
  // opens last, to serve as parent of the dialogs.
  void SetUp() override {
    const char* dir = std::getenv("CASINO_DIR");
    ASSERT_TRUE(dir);
    ASSERT_EQ(chdir(dir), 0);
    identity = MakeIdentity();
    SetModule(identity, 9999, "Halvane");
    font = ::CreateFont(18, 8, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SetStyle2Font(identity, font);
    SetGlobalClasses(nullptr, nullptr, nullptr, identity, nullptr);
    ASSERT_TRUE(host.Open(0, 0, 800, 600));
    Drain();
  }
  // Undoes SetUp from the outside in: the window goes first, then the global pointer to the
  // identity, then the identity itself. The font is taken out of the style before it is deleted,
  // so no live object is left holding a dead handle.
  void TearDown() override {
    host.DestroyWindow();
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    SetStyle2Font(identity, nullptr);
    FreeIdentity(identity);
    ::DeleteObject(font);
  }
  CCIDObj* identity = nullptr;
  HFONT font = nullptr;
  Host host;
};

using Skinned = Driven<CCustomDlg>;
using Box = Driven<CMsgBox>;

// Unlike ScreenPixel this does not drain the message queue first, so reading a pixel dispatches
// nothing. The frame keeps red in bits 16 to 23 and a COLORREF keeps it in the low byte, hence the
// repacking.
COLORREF Pixel(int x, int y) {
  ::Sleep(1);
  DWORD v = reinterpret_cast<const DWORD*>(platform::screen::Frame().Row(y))[x];
  return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
}

}  // namespace

TEST_F(Dialogs, SkinnedDialogInEachSkinHasItsFrameTitleAndInnerArea) {
  struct Skin {
    int module;
    const char* name;
  } skins[] = {{4, "GameSet1"}, {9, "GameSet2"}, {9999, "Halvane"}};
  // The module is changed before each dialog is constructed, and each skin gets a fresh dialog, so
  // no face cached for one skin is counted for the next.
  for (const Skin& s : skins) {
    SetModule(identity, s.module, s.name);
    Skinned dlg(500, &host, 201);
    CRect inner, client;
    dlg.act = [&](Skinned& d) {
      d.GetCustomClientRect(&inner);
      d.GetClientRect(&client);
      Shot(std::string("dialog-") + s.name);
      RECT w;
      d.GetWindowRect(&w);
      // The picture under the frame's corner is the skin's, not the host's fill.
      EXPECT_NE(Pixel(w.left + 2, w.top + 2), RGB(0, 60, 0)) << s.name;
      d.EndDialog(5);
    };
    // 5 is what act passes to EndDialog, so this result also shows that act ran and that inner and
    // client were filled.
    EXPECT_EQ(dlg.DoModal(), 5) << s.name;
    EXPECT_GT(inner.left, 0) << s.name;
    EXPECT_GT(inner.top, 0) << s.name;
    EXPECT_LT(inner.right, client.right) << s.name;
    EXPECT_LT(inner.bottom, client.bottom) << s.name;
    EXPECT_EQ(dlg.CachedFaces(), 1u) << s.name;  // three buttons of one size share a face
  }
}

// With quit enabled the click alone ends the dialog with 0. With quit disabled the same click must
// start a drag, seen as mouse capture; the button is then released and EndDialog(9) gets the test
// out of the modal loop.
TEST_F(Dialogs, CloseBoxEndsWithZeroUnlessQuitIsDisabled) {
  for (int quit : {1, 0}) {
    Skinned dlg(500, &host, 201);
    bool dragging = false;
    dlg.act = [&](Skinned& d) {
      d.EnableQuit(quit);
      RECT c;
      d.GetClientRect(&c);
      // Ten pixels from the right edge and five down lies inside the close box, whose limits the
      // CloseBox test checks.
      d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - 10, 5));
      if (!quit) {
        dragging = CWnd::GetCapture() == &d;
        d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.right - 10, 5));
        d.EndDialog(9);
      }
    };
    EXPECT_EQ(dlg.DoModal(), quit ? 0 : 9);
    if (!quit) EXPECT_TRUE(dragging);
  }
}

TEST_F(Dialogs, FrameWithAMissingPieceKeepsADefinedInnerRectangle) {
  Skinned dlg(500, &host, 201);
  // Starts at -1 so that the 0 expected at the end can only have come from CreateDlgFrame.
  int framed = -1;
  // Starts with non-zero sides, so the zeros checked below must have been written by
  // GetCustomClientRect.
  CRect inner(1, 2, 3, 4);
  dlg.act = [&](Skinned& d) {
    CString folder("Bitmaps\\Dialog\\NoSuchSkin\\");
    CRect client;
    d.GetClientRect(&client);
    framed = d.CreateDlgFrame(folder, &client);
    d.EndDialog(1);
  };
  // Before any skin is built the inner rectangle is empty, not left undefined.
  dlg.GetCustomClientRect(&inner);
  // These checks run before DoModal, although act is written above them; act fills framed later,
  // while the dialog is open.
  EXPECT_EQ(inner.left, 0);
  EXPECT_EQ(inner.right, 0);
  dlg.DoModal();
  EXPECT_EQ(framed, 0);
}

// The low four bits of the flags choose the buttons: 0 is OK alone, 1 is OK and Cancel, 4 is Yes
// and No. The results are the usual dialog codes: 1 OK, 2 Cancel, 6 Yes, 7 No. So 0x24 with Escape
// must give 7 and with Enter 6.
TEST_F(Dialogs, MessageBoxResultsForEachButtonSet) {
  struct Case {
    UINT flags;
    UINT key;
    int result;
    const char* shot;
  } cases[] = {
      {0x30, VK_RETURN, 1, "msgbox-ok"},
      {0x24, VK_ESCAPE, 7, "msgbox-yesno"},
      {0x24, VK_RETURN, 6, nullptr},
      {0x41, VK_ESCAPE, 2, "msgbox-okcancel"},
      {0x01, VK_RETURN, 1, nullptr},
  };
  for (const Case& c : cases) {
    Box box(&host);
    bool cancelShown = true;
    widgets::StyleFormat style;
    box.act = [&](Box& b) {
      // Read while the box is open, because the button's window does not outlive the modal loop.
      cancelShown = b.GetDlgItem(IDCANCEL)->IsWindowVisible();
      if (c.shot) Shot(c.shot);
      platform::ui::InjectKey(c.key, true);
      platform::ui::InjectKey(c.key, false);
    };
    EXPECT_EQ(box.DoModal("Your balance has been updated.\nThank you for playing.", "Casino", c.flags), c.result)
        << c.flags;
    // 0x30 & 0x0F is 0, so the second button is hidden there; 0x24 & 0x0F is 4, so it is shown.
    EXPECT_EQ(cancelShown, (c.flags & 0x0F) != 0) << c.flags;
    ASSERT_TRUE(widgets::GetIdentityStyle(2, &style));
    EXPECT_EQ(style.colour, widgets::MsgBoxTextColour(c.flags));  // stays in the shared style
  }
}

TEST_F(Dialogs, MessageBoxOfManyLinesIsCutAtItsLimitAndClosesWithZero) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Line " + std::to_string(i) + "\n";
  Box box(&host);
  // Filled from inside act, since the pane has a window to measure only while the box is open.
  RECT pane{};
  box.act = [&](Box& b) {
    b.Pane().GetWindowRect(&pane);
    Shot("msgbox-long");
    RECT c;
    b.GetClientRect(&c);
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - 10, 5));
  };
  // 0 comes from the close box and differs from the results of the buttons, so it cannot be
  // mistaken for an answer.
  EXPECT_EQ(box.DoModal(text.c_str(), "Statement", 0x40), 0);
  EXPECT_EQ(pane.bottom - pane.top, 440);
}

namespace {
// Looks the pixel's index up in the picture's own table. It suits 8-bit pictures only, as a 24-bit
// one has no table.
COLORREF At(CDibBitmap& b, int x, int y) {
  const RGBQUAD& e = b.ColorTable()[b.RowFromTop(y)[x]];
  return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
}
}  // namespace

// The pictures are 66 by 24, so column 65 and row 23 are the last ones. Three paints of that size
// in different states must add one cached face, and the 100 by 40 picture one more.
TEST_F(Dialogs, ButtonFacesAreCachedPerSizeWithTheirBordersAndTurnedWhenPressed) {
  Skinned dlg(500, &host, 201);
  dlg.act = [&](Skinned& d) {
    // The dialog's own buttons may have filled the cache already, so the counts below are relative
    // to this one.
    const std::size_t before = d.CachedFaces();
    CDibBitmap plain, def, pressed, other;
    // Being compatible with the background gives each picture the background's colour table, which
    // At needs to turn indices into colours.
    ASSERT_TRUE(plain.CreateCompatibleBitmap(66, 24, &d.Background()));
    ASSERT_TRUE(def.CreateCompatibleBitmap(66, 24, &d.Background()));
    ASSERT_TRUE(pressed.CreateCompatibleBitmap(66, 24, &d.Background()));
    ASSERT_TRUE(other.CreateCompatibleBitmap(100, 40, &d.Background()));
    // The two numbers are pressed and default, in that order, as the names of the pictures show.
    d.PaintButton(&plain, 0, 0);
    d.PaintButton(&def, 0, 1);
    d.PaintButton(&pressed, 1, 0);
    EXPECT_EQ(d.CachedFaces(), before + 1);  // one size, one face
    d.PaintButton(&other, 0, 0);
    EXPECT_EQ(d.CachedFaces(), before + 2);
    const COLORREF black = RGB(0, 0, 0), grey = RGB(128, 128, 128);
    EXPECT_EQ(At(plain, 0, 0), grey);
    EXPECT_EQ(At(plain, 0, 12), grey);
    EXPECT_EQ(At(plain, 65, 12), black);
    EXPECT_EQ(At(plain, 30, 23), black);
    EXPECT_EQ(At(def, 0, 0), black);  // the default's outer rectangle
    // The default's black rectangle takes the outermost pixels, so the grey edge is found one
    // pixel further in, at column 1.
    EXPECT_EQ(At(def, 1, 12), grey);
    EXPECT_NE(At(def, 64, 12), black);  // and no black bottom-right line inside it
    EXPECT_EQ(At(pressed, 0, 12), black);  // turned by 180 degrees: the dark edge is left
    EXPECT_EQ(At(pressed, 65, 12), grey);
    d.EndDialog(1);
  };
  dlg.DoModal();
}

namespace {
// Steps run from timers, so the keys go through the dialog's own loop in between.
class Recording : public Skinned {
 public:
  using Skinned::Skinned;
  std::vector<UINT> commands;
  UINT checked = 0;
  // Notes the id before the base class acts on it, then passes the message on so that the dialog
  // still behaves normally.
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    commands.push_back(LOWORD(w));
    return Skinned::OnCommand(w, l);
  }
  void OnTimer(UINT_PTR id) override {
    // Second step: the timer is stopped so that it runs once, and the check state left by the
    // first Enter is read before the focus moves. The second Enter is then injected at 1003, and
    // timer 12 leaves the loop 30 ms to deal with it before the dialog ends.
    if (id == 11) {
      KillTimer(11);
      checked = IsDlgButtonChecked(1004);
      GotoDlgCtrl(GetDlgItem(1003));
      platform::ui::InjectKey(VK_RETURN, true);
      platform::ui::InjectKey(VK_RETURN, false);
      SetTimer(12, 30);
    } else if (id == 12) {
      KillTimer(12);
      EndDialog(3);
    } else {
      // Other timer ids are not this test's and belong to the dialog.
      Skinned::OnTimer(id);
    }
  }
};
}  // namespace

// The first Enter goes to 1004 and must check it. The second goes to 1003 and must produce command
// 201, the id given to the constructor. The final 3 comes from timer 12, so it shows that both
// steps ran.
TEST_F(Dialogs, EnterPressesAFocusedButtonAndGoesToTheDefaultFromAnEdit) {
  Recording dlg(500, &host, 201);
  dlg.act = [&](Skinned& d) {
    d.GotoDlgCtrl(d.GetDlgItem(1004));
    platform::ui::InjectKey(VK_RETURN, true);
    platform::ui::InjectKey(VK_RETURN, false);
    d.SetTimer(11, 30);
  };
  EXPECT_EQ(dlg.DoModal(), 3);
  EXPECT_EQ(dlg.checked, 1u);
  // Searches the whole list instead of comparing it, because other commands may be recorded around
  // the expected one.
  EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), 201u), dlg.commands.end());
}

namespace {
// A top-level window that realises a palette of its own whenever it comes to the front.
LRESULT RealisingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // TRUE is the answer of a window that has realised its palette; no real palette is selected
  // here, the answer alone plays that part.
  if (m == WM_QUERYNEWPALETTE) return TRUE;
  return ::DefWindowProc(h, m, w, l);
}

class Tracking : public Skinned {
 public:
  using Skinned::Skinned;
  // Opens the inherited mode flag to the test, which cannot read it from outside the class.
  BOOL InBackground() const { return m_bBackgroundMode; }
};
}  // namespace

// The platform's palette messages reach the skinned dialog: another window realising its
// palette in front puts the dialog's pictures in the background, and the dialog's own
// activation takes them back to the foreground.
TEST_F(Dialogs, PaletteOfAnotherWindowInFrontPutsTheDialogInTheBackgroundUntilItIsActive) {
  WNDCLASS wc;
  wc.lpfnWndProc = RealisingProc;
  wc.lpszClassName = "RealisingPalette";
  ::RegisterClass(&wc);
  Tracking dlg(500, &host, 201);
  // Each flag starts as the opposite of what is expected at the end, so the test fails if act
  // never runs.
  BOOL atOpening = TRUE, behind = FALSE, inFront = TRUE;
  dlg.act = [&](Skinned& s) {
    auto& d = static_cast<Tracking&>(s);
    atOpening = d.InBackground();
    HWND other = ::CreateWindowEx(0, "RealisingPalette", "other", WS_POPUP | WS_VISIBLE, 600, 400, 40, 40, nullptr,
                                  nullptr, nullptr, nullptr);
    ::SetActiveWindow(other);
    // Read straight after the activation, with no message loop in between, so the palette messages
    // must have been delivered before SetActiveWindow returned.
    behind = d.InBackground();
    ::SetActiveWindow(d.m_hWnd);
    inFront = d.InBackground();
    ::DestroyWindow(other);
    d.EndDialog(3);
  };
  EXPECT_EQ(dlg.DoModal(), 3);
  EXPECT_FALSE(atOpening);
  EXPECT_TRUE(behind);
  EXPECT_FALSE(inFront);
}
