/*
 * Runs the lobby's main window: it covers the screen in black and keeps an 800 x 600 play area in
 * which a chooser or a game lives. Creation loads the game list, shows the flat chooser and runs
 * the startup dialog, whose result decides whether the floor goes on. After that, floor messages
 * drive the changes: a chooser asks for a game, OpenGame replaces the chooser, and the closing
 * game brings back the lobby it was started from. Each change goes through CloseCurrentChild, and
 * children are placed at m_rcPlay, which Layout computes and EdgeScroll shifts.
 */
#include "floor/MainFrm.h"

#include <string>

#include "floor/FloorWidgets.h"
#include "floor/FloorLogic.h"
#include "floor/FloorSystem.h"
#include "floor/GameChooser3DWnd.h"
#include "floor/GameChooserWnd.h"
#include "floor/GameList.h"
#include "floor/HalvaneApp.h"
#include "floor/StartupDlg.h"
#include "floor/VREngine.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "services/ChatInterface.h"
#include "services/ClientMultimedia.h"
#include "services/DibBitmap.h"
#include "services/Globals.h"

namespace {
constexpr UINT_PTR kScrollTimer = 55;
constexpr UINT kMinimiseCommand = 32779;
}  // namespace

namespace {
// The desktop's client area: the screen the frame covers.
CRect DesktopRect() {
  // Metrics of zero or less fall back to 800 x 600, so the frame never gets an empty rectangle.
  int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  return CRect(0, 0, w > 0 ? w : 800, h > 0 ? h : 600);
}
}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // The 3-D chooser holds a pointer to the engine, so it has to go before the engine is deleted.
  CloseCurrentChild();
  delete m_pVREngine;
}

BOOL CMainFrame::CreateFrame() {
  CRect desktop = DesktopRect();
  std::string title = halvane::IdentityFullName();
  return CreateEx(0, nullptr, title.empty() ? "Casino" : title.c_str(), WS_POPUP | WS_VISIBLE, desktop, nullptr, 0);
}

// The startup dialog runs modally in here, so CreateFrame does not return before the connection
// attempt is over and the player has left the dialog.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  SetWindowText(halvane::IdentityFullName().c_str());
  ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  if (g_pMultimedia) {
    g_pMultimedia->CreateMultimediaWindow(this);
    g_pMultimedia->StartAppServices();
  }

  m_pGameChooser = new (std::nothrow) CGameChooserWnd(this);
  if (!m_pGameChooser) return 0;
  LoadGameList();
  m_nScrollTimer = 0;
  // Layout must come before ShowFlatChooser, which places the chooser at the m_rcPlay computed
  // here.
  Layout();
  ShowFlatChooser();

  CStartupDlg startup(this);
  m_nConnectResult = startup.DoModal();
  if (startup.ButtonsChanged() && m_pGameChooser) m_pGameChooser->ReloadGameList();
  // Result 5 ends the floor. The close is posted, not carried out here, because the window is
  // still being created.
  if (m_nConnectResult == 5) PostMessage(WM_CLOSE);
  if (m_pGameChooser) m_pGameChooser->EnableStatement(m_nConnectResult);
  return 0;
}

// Fits the frame to the screen, sets the play area afresh and moves the present child there. It
// runs at creation, on restore and on a display change; an offset reached by edge scrolling is
// lost.
void CMainFrame::Layout() {
  CRect rect;
  GetWindowRect(&rect);
  CRect client = DesktopRect();
  // Both the remembered size and the window's real rectangle are compared, so a frame moved by
  // something else is also put back.
  if (!::EqualRect(&client, &m_rcDesktop) || !::EqualRect(&client, &rect)) {
    m_rcDesktop = client;
    MoveWindow(0, 0, client.Width(), client.Height());
  }
  int w = m_rcDesktop.right - m_rcDesktop.left, h = m_rcDesktop.bottom - m_rcDesktop.top;
  // The timer, with a tick every 50 ms, exists only while the desktop size calls for edge
  // scrolling. A nonzero m_nScrollTimer means it is running, which keeps a second Layout from
  // setting another.
  if (halvane::NeedsScrollTimer(w, h)) {
    if (!m_nScrollTimer) m_nScrollTimer = SetTimer(kScrollTimer, 50, nullptr);
  } else if (m_nScrollTimer) {
    KillTimer(m_nScrollTimer);
    m_nScrollTimer = 0;
  }
  m_rcPlay = halvane::PlayRect(w, h);
  for (CWnd* child : {static_cast<CWnd*>(m_pGameChooser), static_cast<CWnd*>(m_pChooser3D), m_pGameControl}) {
    if (child && child->m_hWnd) {
      child->MoveWindow(m_rcPlay.left, m_rcPlay.top, 800, 600);
      child->Invalidate();
    }
  }
}

// Replaces whatever child there is with a new flat chooser. If only the window fails, the object
// stays in m_pGameChooser without one, which is why other methods test m_hWnd as well as the
// pointer.
int CMainFrame::ShowFlatChooser() {
  CloseCurrentChild();
  m_pGameChooser = new (std::nothrow) CGameChooserWnd(this);
  if (!m_pGameChooser) return 0;
  BOOL created = m_pGameChooser->Create(this);
  if (created) {
    m_pGameChooser->MoveWindow(m_rcPlay.left, m_rcPlay.top, 800, 600);
    m_pGameChooser->CreateGameButtons();
    if (m_Block.bEstablished == 1) m_pGameChooser->EnableStatement(0);
  }
  ShowWindow(SW_SHOWNORMAL);
  UpdateWindow();
  return created;
}

int CMainFrame::BackToFlatChooser() {
  CloseCurrentChild();
  if (!ShowFlatChooser()) return 0;
  // The new chooser knows nothing of the connection, so it is told the result again.
  m_pGameChooser->EnableStatement(m_nConnectResult);
  return 1;
}

// Needs a loaded engine in m_pVREngine; EnterWalkThrough sees to that before calling.
int CMainFrame::ShowChooser3D() {
  CloseCurrentChild();
  m_pChooser3D = new (std::nothrow) CGameChooser3DWnd(this, m_pVREngine);
  if (!m_pChooser3D) return 0;
  BOOL created = m_pChooser3D->Create(this);
  if (created) m_pChooser3D->MoveWindow(m_rcPlay.left, m_rcPlay.top, 800, 600);
  ShowWindow(SW_SHOWNORMAL);
  UpdateWindow();
  return created;
}

// A failed load leaves the current child as it is; the next entry loads anew.
int CMainFrame::EnterWalkThrough() {
  // The engine is loaded once and kept for later visits until the frame is destroyed. After a
  // failed load the pointer goes back to null, or the next entry would take the engine for a
  // loaded one.
  if (!m_pVREngine) {
    m_pVREngine = new (std::nothrow) CVREngine;
    if (!m_pVREngine || !m_pVREngine->LoadEngine()) {
      delete m_pVREngine;
      m_pVREngine = nullptr;
      return 0;
    }
  }
  CloseCurrentChild();
  ShowChooser3D();
  return 1;
}

// Leaves all three child pointers null. Each window is destroyed before its object is deleted, and
// calling this with no child does nothing, so callers need not check first.
void CMainFrame::CloseCurrentChild() {
  if (m_pGameChooser) {
    if (m_pGameChooser->m_hWnd) m_pGameChooser->DestroyWindow();
    delete m_pGameChooser;
    m_pGameChooser = nullptr;
  }
  if (m_pChooser3D) {
    if (m_pChooser3D->m_hWnd) m_pChooser3D->DestroyWindow();
    delete m_pChooser3D;
    m_pChooser3D = nullptr;
  }
  if (m_pGameControl) {
    if (m_pGameControl->m_hWnd) m_pGameControl->DestroyWindow();
    delete m_pGameControl;
    m_pGameControl = nullptr;
  }
}

// Hides the chat, minimises the frame and pauses the services; SC_RESTORE in WindowProc undoes
// these steps.
void CMainFrame::Minimise() {
  if (g_pChat) g_pChat->ShowWindow(0);
  ShowWindow(SW_MINIMIZE);
  if (g_pMultimedia) g_pMultimedia->PauseAppServices(1);
}

// Blacks out the play area in 8 x 8 cells in random order, leaving the clock picture in the
// middle. The 7500 cells are 100 columns by 75 rows, which is 800 x 600. Cell 1234 is row 12,
// column 34, so it lies 272 pixels right and 96 down from the play area's corner.
void CMainFrame::DissolveScreen() {
  ::ShowCursor(FALSE);
  std::vector<int> cells = halvane::DissolveOrder([] { return platform::base::rand(); });
  CRect clock;
  int cx = (m_rcDesktop.left + m_rcDesktop.right) / 2, cy = (m_rcDesktop.top + m_rcDesktop.bottom) / 2;
  CDibBitmap picture;
  // Without the picture the rectangle stays empty and every cell is painted black.
  if (picture.LoadBitmapA("Bitmaps\\Halvane\\Clock.bmp")) clock.SetRect(cx - 40, cy - 60, cx + 40, cy + 60);
  CClientDC dc(this);
  if (!clock.IsRectEmpty()) picture.UsePalette(&dc, 0);
  DWORD tick = GetTickCount();
  for (int place = 0; place < 7500; ++place) {
    int cell = cells[place], row = cell / 100, column = cell % 100;
    int x = m_rcPlay.left + column * 8, y = m_rcPlay.top + row * 8;
    if (!clock.IsRectEmpty() && clock.PtInRect(CPoint(x, y))) {
      DrawBitmapPart(picture, &dc, x, y, 8, 8, x - clock.left, y - clock.top);
    } else {
      dc.FillSolidRect(x, y, 8, 8, RGB(0, 0, 0));
      // One wait in 75 cells paces the effect whatever the drawing speed. There are at most 100
      // waits, so a clock tick of 16 ms makes about 1.6 seconds.
      if (place % 75 == 0) {
        // Sleeps to the next tick of the clock (the sleep also shows what was drawn).
        while (GetTickCount() == tick) Sleep(platform::base::MillisecondsToNextTick());
        tick = GetTickCount();
      }
    }
  }
  Sleep(100);
  ::ShowCursor(TRUE);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

// Origin 0 is the walk-through; if that cannot be entered, or for any other origin, the flat
// chooser opens.
void CMainFrame::GoBackToOrigin(int origin) {
  if (origin == 0 && EnterWalkThrough()) return;
  BackToFlatChooser();
}

// Passes the palette mode to the child there is. The choosers take it by a call; a game control
// gets a posted palette message, WM_PALETTECHANGED for mode 1 and WM_QUERYNEWPALETTE for 0.
void CMainFrame::PushPaletteMode() {
  if (m_pGameChooser) m_pGameChooser->SetBackgroundMode(m_nPaletteMode);
  if (m_pChooser3D) m_pChooser3D->SetBackgroundMode(m_nPaletteMode);
  if (m_pGameControl && m_pGameControl->m_hWnd)
    m_pGameControl->PostMessage(m_nPaletteMode ? WM_PALETTECHANGED : WM_QUERYNEWPALETTE, 0, 0);
}

// Moves the child step by step for as long as the cursor stays at an edge and ScrollStep still
// finds room, and returns only then. With notify set, the child is told 1 before the first step
// and 0 after the last.
void CMainFrame::EdgeScroll(bool notify) {
  CWnd* child = m_pGameChooser && m_pGameChooser->m_hWnd ? static_cast<CWnd*>(m_pGameChooser)
                : m_pChooser3D && m_pChooser3D->m_hWnd ? static_cast<CWnd*>(m_pChooser3D)
                : m_pGameControl && m_pGameControl->m_hWnd ? m_pGameControl : nullptr;
  if (!child) return;
  CRect client;
  GetClientRect(&client);
  bool moved = false;
  for (;;) {
    POINT cursor;
    ::GetCursorPos(&cursor);
    int direction = halvane::EdgeDirection(cursor, client);
    if (direction < 0) break;
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    RECT next = r;
    if (!halvane::ScrollStep(&next, client, direction)) break;
    // Sent, not posted, so the child has dealt with it before it is moved.
    if (!moved && notify) child->SendMessage(WM_FLOOR_SCROLLING, 1, 0);
    moved = true;
    child->MoveWindow(next.left, next.top, 800, 600);
    child->UpdateWindow();
    FollowPlayArea(next.left - r.left, next.top - r.top);
    // Keeping the play area in step means that the next child opens where this one was scrolled
    // to.
    m_rcPlay = next;
  }
  if (moved && notify) child->PostMessage(WM_FLOOR_SCROLLING, 0, 0);
}

// Dialogs and pop-ups of the floor (windows above the frame whose parent or owner chain leads
// to it) move with the play area.
void CMainFrame::FollowPlayArea(int dx, int dy) {
  // Goes through the windows above the frame in the stacking order. For each it climbs by parent,
  // or by owner where there is no parent, until it meets the frame or runs out; other programs'
  // windows are passed over.
  for (HWND w = ::GetWindow(m_hWnd, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV)) {
    bool ours = false;
    for (HWND up = w; up && !ours; up = ::GetParent(up) ? ::GetParent(up) : ::GetWindow(up, GW_OWNER))
      ours = up == m_hWnd;
    if (!ours) continue;
    RECT r;
    ::GetWindowRect(w, &r);
    ::MoveWindow(w, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

void CMainFrame::OnTimer(UINT_PTR id) {
  // With no timer running m_nScrollTimer is 0, so an id of 0 must not count as a match.
  if (id == m_nScrollTimer && id) {
    EdgeScroll(true);
    return;
  }
  CWnd::OnTimer(id);
}

void CMainFrame::OnPaint() {
  CPaintDC dc(this);
  // OnEraseBkgnd does nothing, so the black background comes from here alone.
  dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 0, 0));
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  // The frame's accelerator: Escape minimises the lobby; inside a game the control has it.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && !m_pGameControl && IsWindowEnabled()) {
    SendMessage(WM_COMMAND, kMinimiseCommand, 0);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_FLOOR_OPENGAME: {
      int index = int(wParam), origin = int(lParam);
      // Remembered for WM_FLOOR_GAMECLOSED, which has to return the player to the same lobby.
      m_nOrigin = origin;
      if (!OpenGame(index)) {
        // OpenGame can fail before it closes the child, for instance when the game's file is
        // absent. A 3-D chooser still open is then taken down and the frame repainted before the
        // download starts.
        if (m_pChooser3D) {
          CloseCurrentChild();
          RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        if (!(FetchGamePackage(index) && OpenGame(index))) {
          // The launcher has already stopped the lobby's music: it comes back with the lobby.
          if (g_pMultimedia) g_pMultimedia->StartAppServices();
          GoBackToOrigin(origin);
        }
      }
      return 1;
    }
    case WM_FLOOR_ENTER3D:
      EnterWalkThrough();
      return 1;
    case WM_FLOOR_SHOW2D:
      BackToFlatChooser();
      return 1;
    case WM_FLOOR_GAMECLOSED:
      if (wParam != 0) return 1;
      // The game was handed the block's address, so its present value counts: 1 turns the connect
      // result to 0 before the new chooser is told of it.
      if (m_Block.bEstablished == 1) m_nConnectResult = 0;
      DissolveScreen();
      CloseCurrentChild();
      halvane::SetIdentityModule(9999, "Halvane");
      if (g_pMultimedia) g_pMultimedia->StartAppServices();
      GoBackToOrigin(m_nOrigin);
      return 1;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
      // becomes 0xF060, SC_CLOSE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          PostMessage(WM_CLOSE);
          break;
        case SC_MINIMIZE:
          Minimise();
          return 1;
        case SC_RESTORE:
          ShowWindow(SW_SHOWMAXIMIZED);
          // The screen may have changed size while the frame was minimised.
          Layout();
          if (g_pMultimedia) g_pMultimedia->PauseAppServices(0);
          if (g_pChat) g_pChat->ShowWindow(1);
          SetForegroundWindow();
          return 1;
        default:
          break;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kMinimiseCommand) {
        Minimise();
        return 0;
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      // Keys that reach the frame are passed on to the child, the game control first, and are not
      // handled here.
      CWnd* to = m_pGameControl ? m_pGameControl
                 : m_pGameChooser ? static_cast<CWnd*>(m_pGameChooser) : static_cast<CWnd*>(m_pChooser3D);
      if (to && to->m_hWnd) to->PostMessage(message, wParam, lParam);
      return 0;
    }
    case WM_DISPLAYCHANGE:
      Layout();
      break;
    case WM_SETTEXT:
      // An empty title is swallowed, so the window keeps the one it has.
      if (!lParam || !*reinterpret_cast<const char*>(lParam)) return 1;
      break;
    case WM_QUERYNEWPALETTE:
      if (m_nPaletteMode == 1) {
        m_nPaletteMode = 0;
        Invalidate();
        PushPaletteMode();
      }
      break;
    case WM_PALETTECHANGED: {
      // The base class goes first and its result is returned at the end. A palette change by the
      // frame or a child of it means mode 0, one by another window mode 1.
      LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      HWND changed = reinterpret_cast<HWND>(wParam);
      if (changed == m_hWnd || ::IsChild(m_hWnd, changed)) {
        if (m_nPaletteMode == 1) {
          m_nPaletteMode = 0;
          Invalidate();
          PushPaletteMode();
        }
      } else {
        m_nPaletteMode = 1;
        Invalidate();
        PushPaletteMode();
      }
      return r;
    }
    case WM_ENTERIDLE: {
      LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      // Windows sends this message while a modal dialog or menu waits for input, so scrolling goes
      // on then, without notices to the child.
      if (m_nScrollTimer) EdgeScroll(false);
      return r;
    }
    case WM_CLOSE:
      // The children go while the frame's window still exists; DestroyWindow then leads to
      // WM_DESTROY, which stops the timer and ends the message loop.
      CloseCurrentChild();
      DestroyWindow();
      return 0;
    case WM_DESTROY:
      if (m_nScrollTimer) KillTimer(m_nScrollTimer);
      m_nScrollTimer = 0;
      ::PostQuitMessage(0);
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
