// What the window layer sets up for the facilities built on it: music notices through the
// queue, the standard control classes from the start, the system's control colours, and a
// window object deleted before its window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/controls/Dialog.h"
#include "platform/media/Sound.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "Recorder.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// A format 0 file: one quarter note at 120 beats a minute, 500 ms.
const unsigned char kPiece[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                'M', 'T', 'r', 'k', 0, 0, 0, 19,
                                0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20,  // tempo 500,000 us a quarter
                                0, 0x90, 60, 100, 96, 0x80, 60, 0,  // the note
                                0, 0xFF, 0x2F, 0};

// Plays the piece with MCI_NOTIFY and pumps the queue until the notice comes. It stops at once
// unless the environment sets CASINO_SOUND to silent.
TEST(UiServices, EndOfPieceNoticeReachesTheWindow) {
  ASSERT_STREQ(std::getenv("CASINO_SOUND"), "silent");
  std::string tmpl = (fs::temp_directory_path() / "ui-music-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so tmpl holds the real directory name from here on.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path file = fs::path(tmpl) / "piece.mid";
  // The unnamed stream closes at the end of this statement, so the whole file is written before
  // MCI opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kPiece), sizeof kPiece);

  RegisterRecorder();
  HWND h = TopWindow(0, 0, 50, 50);
  ASSERT_NE(h, nullptr);
  MCI_OPEN_PARMS open{};
  open.lpstrDeviceType = "sequencer";
  // The open parameters only point at these characters, so the string needs a name that outlives
  // the command.
  const std::string path = file.string();
  open.lpstrElementName = path.c_str();
  // MCI_WAIT makes the open finish before the call returns, so wDeviceID can be used by the play
  // command.
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, DWORD_PTR(&open)), 0u);
  MCI_PLAY_PARMS play{};
  play.dwCallback = DWORD_PTR(h);
  play.dwFrom = 0;
  ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_FROM | MCI_NOTIFY, DWORD_PTR(&play)), 0u);

  SetTimer(h, 99, 20000, nullptr);  // gives up rather than hangs
  MSG m;
  bool notice = false;
  while (!notice && GetMessage(&m, nullptr, 0, 0)) {
    // Leaving here keeps notice false, so a missing notice fails the expectation below after 20
    // seconds.
    if (m.message == WM_TIMER && m.wParam == 99) break;
    if (m.message == MM_MCINOTIFY) {
      EXPECT_EQ(m.hwnd, h);
      EXPECT_EQ(m.wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
      EXPECT_EQ(m.lParam, LPARAM(open.wDeviceID));
      notice = true;
    }
    DispatchMessage(&m);
  }
  EXPECT_TRUE(notice);
  mciSendCommand(open.wDeviceID, MCI_CLOSE, MCI_WAIT, 0);
  DestroyWindow(h);
  fs::remove_all(tmpl);
}

TEST(UiServices, StandardControlsExistBeforeAnyDialog) {
  HWND top = CreateWindowEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                            nullptr);
  ASSERT_NE(top, nullptr);
  // Nothing in this test makes a dialog or registers a class first, so creation succeeds only if
  // the window layer has already registered the class.
  HWND rich = CreateWindowEx(0, "RichEdit20A", "text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40, top, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(rich, nullptr);
  char text[16] = {};
  GetWindowText(rich, text, sizeof text);
  EXPECT_STREQ(text, "text");
  // One dialog class: the dialog manager's.
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(nullptr, "#32770", &wc));
  // Comparing the procedure's address shows which registration won, not merely that the name is
  // known.
  EXPECT_EQ(wc.lpfnWndProc, &DefDlgProc);
  // Destroying the parent also destroys the rich edit child.
  DestroyWindow(top);
}

TEST(UiServices, DefaultControlColoursAreTheSystems) {
  HWND top = CreateWindowEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
  HDC dc = GetDC(top);
  struct Case {
    UINT message;
    int colour;
  } cases[] = {{WM_CTLCOLOREDIT, COLOR_WINDOW},   {WM_CTLCOLORLISTBOX, COLOR_WINDOW}, {WM_CTLCOLORSTATIC, COLOR_BTNFACE},
               {WM_CTLCOLORBTN, COLOR_BTNFACE},   {WM_CTLCOLORDLG, COLOR_BTNFACE},    {WM_CTLCOLORSCROLLBAR, COLOR_BTNFACE},
               {WM_CTLCOLORMSGBOX, COLOR_BTNFACE}};
  for (const Case& c : cases) {
    // Odd colours are set again for each message, so a check cannot pass on values left by the
    // round before.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    // The message carries the device context in wParam; the default procedure sets its text and
    // background colours and returns the brush to fill with.
    LRESULT r = DefWindowProc(top, c.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(top));
    // GetSysColorBrush hands out a brush the system owns, so handles can be compared and nothing
    // is deleted.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(r), GetSysColorBrush(c.colour)) << c.message;
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT)) << c.message;
    EXPECT_EQ(GetBkColor(dc), GetSysColor(c.colour)) << c.message;
  }
  ReleaseDC(top, dc);
  DestroyWindow(top);
}

// The log is shared by the whole program because a plain window procedure has no object to keep it
// in; each case clears it first.
std::vector<UINT>& ClassProcLog() {
  static std::vector<UINT> log;
  return log;
}
LRESULT LoggingClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Only the two closing messages are kept, so creation traffic cannot disturb the exact
  // comparison.
  if (m == WM_DESTROY || m == WM_NCDESTROY) ClassProcLog().push_back(m);
  return DefWindowProc(h, m, w, l);
}

// Deletes a CWnd while its window still lives, once for a window it created and once for one it
// subclassed, and expects the class's own procedure to see the end of both.
TEST(UiServices, ObjectDeletedBeforeItsWindowHandsTheLastMessagesToTheClass) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingClassProc;
  wc.lpszClassName = "LoggingClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  struct Cases {
    const char* how;
    bool subclass;
  } cases[] = {{"created by the object", false}, {"subclassed", true}};
  for (const Cases& c : cases) {
    ClassProcLog().clear();
    auto* object = new CWnd;
    if (c.subclass) {
      HWND h = CreateWindowEx(0, "LoggingClass", "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
      ASSERT_TRUE(object->SubclassWindow(h));
    } else {
      ASSERT_TRUE(object->CreateEx(0, "LoggingClass", "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    // The handle is copied out because m_hWnd goes with the object.
    HWND h = object->m_hWnd;
    delete object;
    EXPECT_FALSE(IsWindow(h)) << c.how;
    // Comparing the whole list catches a lost message, a repeated one and a wrong order.
    EXPECT_EQ(ClassProcLog(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY})) << c.how;
  }
}

}  // namespace
