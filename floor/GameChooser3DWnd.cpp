/*
 * Surrounds the walk-through view with picture buttons and turns their commands into walks, help
 * or messages to the frame. A click on a game button sends the view to a station cell, while an
 * arrival or a right click goes through Arrive, which posts the game's index or opens help.
 * OnCreate builds the buttons and the view, and OnDestroy takes the view down again. The view can
 * be absent after a failed creation, so m_pView is tested before each use. The palette mode is
 * passed on to the view and the buttons and also steers painting.
 */
#include "floor/GameChooser3DWnd.h"

#include <string>
#include <vector>

#include "floor/FloorWidgets.h"
#include "floor/GameList.h"
#include "floor/GameStartBlock.h"
#include "floor/HelpViewer.h"
#include "platform/ui/App.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

using namespace halvane::vr;

namespace {
constexpr UINT kHelpButton = 600, kExitButton = 601;
constexpr UINT kClick = 1, kArrival = 3, kRightClick = 4;

// Built anew from GameList at each call, so a reloaded list is matched with its current order.
std::vector<ListedGame> ListedGames() {
  std::vector<ListedGame> list;
  for (const GameRecord* r : GameList) list.push_back({r->strFileName.str(), r->nVariant});
  return list;
}
}  // namespace

CGameChooser3DWnd::~CGameChooser3DWnd() {
  // OnDestroy has normally deleted the view and cleared the pointer; this covers a window that
  // never got that far.
  delete m_pView;
  m_pView = nullptr;
}

BOOL CGameChooser3DWnd::Create(CWnd* frame) {
  m_pFrame = frame;
  return CWnd::Create(nullptr, "Casino 3D Game Chooser Window", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame, 1);
}

int CGameChooser3DWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_Left.LoadBitmapA("Bitmaps\\Halvane\\3D\\FrmLeft.bmp");
  m_Top.LoadBitmapA("Bitmaps\\Halvane\\3D\\FrmTop.bmp");
  m_Right.LoadBitmapA("Bitmaps\\Halvane\\3D\\FrmRight.bmp");
  m_Bottom.LoadBitmapA("Bitmaps\\Halvane\\3D\\FrmBtm.bmp");
  m_Prompt.LoadBitmapA("Bitmaps\\Halvane\\3D\\Prompt.bmp");
  for (int i = 0; i < 14; ++i) {
    const ChooserButton& b = kChooserButtons[i];
    const std::string path = std::string("Bitmaps\\Halvane\\3D\\Buttons\\") + b.picture;
    m_Buttons[i].LoadButton(path.c_str(), 5, 166, 0);
    // The button starts with an empty rectangle at its corner; SizeToContent then gives it its
    // size.
    m_Buttons[i].Create("", WS_CHILD | WS_VISIBLE, CRect(b.x, b.y, b.x, b.y), this, b.id);
    m_Buttons[i].SizeToContent();
  }
  m_pView = new (std::nothrow) CVRWnd(m_pEngine);
  if (m_pView) {
    for (const Station& s : StationCells())
      if (s.object >= 0) m_pView->AddStationCell(s.x, s.y, s.object);
    // Without a view the chooser stays with its exit button; nothing walks.
    if (!m_pView->Create(m_rcView.left, m_rcView.top, m_rcView.Width(), m_rcView.Height(), this)) {
      if (m_pView->m_hWnd) m_pView->DestroyWindow();
      delete m_pView;
      m_pView = nullptr;
    }
  }
  // This waits until the view has succeeded or failed, because EnginePalette gives null without a
  // view.
  for (CDibBitmapButton& b : m_Buttons) b.SetDominantPalette(EnginePalette());
  return 0;
}

HPALETTE CGameChooser3DWnd::EnginePalette() const { return m_pView && m_pEngine ? m_pEngine->Palette() : nullptr; }

void CGameChooser3DWnd::OnDestroy() {
  if (m_pView) {
    if (m_pView->m_hWnd) m_pView->DestroyWindow();
    delete m_pView;
    m_pView = nullptr;
  }
  // Takes back the engine's palette that OnCreate handed to the buttons.
  for (CDibBitmapButton& b : m_Buttons) b.SetDominantPalette(nullptr);
  CWnd::OnDestroy();
}

void CGameChooser3DWnd::SetBackgroundMode(int mode) {
  m_nPaletteMode = mode;
  if (m_pView && m_pView->m_hWnd) m_pView->SetBackgroundMode(mode);
  for (CDibBitmapButton& b : m_Buttons) b.SetBackgroundMode(mode);
  if (m_hWnd) Invalidate(FALSE);
}

// Objects from 0 to kHelpObject - 1 are games and are posted to the frame as an index into
// GameList, with lParam 0 for the walk-through. kHelpObject itself opens help, and other values
// are ignored.
void CGameChooser3DWnd::Arrive(int object) {
  if (object >= 0 && object < kHelpObject) {
    m_pFrame->PostMessage(WM_FLOOR_OPENGAME, WPARAM(GameIndexForObject(object, ListedGames())), 0);
    return;
  }
  if (object != kHelpObject) return;
  CWnd* active = CWnd::GetActiveWindow();
  // Help opens only while the frame or this window is active, so an arrival does not raise it over
  // another active window.
  if (active != m_pFrame && active != this) return;
  CRect frame;
  m_pFrame->GetWindowRect(&frame);
  ::SetCursorPos(frame.Width() / 2, frame.Height() * 2 / 3);
  CDibBitmapButton& help = m_Buttons[12];
  // Disabled while OpenHelp runs, so the button cannot ask for help a second time meanwhile.
  help.EnableWindow(FALSE);
  OpenHelp(m_pFrame, AfxGetApp() ? AfxGetApp()->m_pszHelpFilePath : nullptr, 0x2006E);
  help.EnableWindow(TRUE);
  // Drops keys the view still holds from before the help was opened.
  if (m_pView) m_pView->FlushKeys();
}

// The high word tells the kind of event and the low word its source. For clicks and right clicks
// that is a button id, but for an arrival it is the object number itself.
BOOL CGameChooser3DWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  const ChooserButton* button = ChooserButtonById(id);
  switch (code) {
    case kRightClick:
      if (!button || button->rightObject < 0) break;
      Arrive(button->rightObject);
      return TRUE;
    case kArrival:
      Arrive(int(id));
      return TRUE;
    case kClick:
      if (id == kExitButton) {
        m_pFrame->PostMessage(WM_FLOOR_SHOW2D, 0, 0);
      } else if (button && button->station >= 0 && m_pView && m_pView->m_hWnd) {
        // The table is read one entry further on than the button's station number, so station 0
        // uses entry 1.
        const Station& target = kStationTable[button->station + 1];
        m_pView->WalkToCell(target.x, target.y, 0);
      }
      break;
    default:
      break;
  }
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT CGameChooser3DWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Keys that reach this window are handed to the view, so walking works without the view
      // having the focus.
      if (m_pView && m_pView->m_hWnd) m_pView->SendMessage(message, wParam, lParam);
      break;
    case WM_QUERYNEWPALETTE:
      SetBackgroundMode(0);
      break;
    case WM_PALETTECHANGED: {
      LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      HWND changed = reinterpret_cast<HWND>(wParam);
      // Only a palette change from outside this window and its children switches to background
      // mode; reacting to its own change could set off a further round of repainting.
      if (changed != m_hWnd && !::IsChild(m_hWnd, changed)) SetBackgroundMode(1);
      return r;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CGameChooser3DWnd::OnPaint() {
  CPaintDC dc(this);
  dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 0, 0));
  // The engine's palette is used only in foreground mode; otherwise the prompt picture supplies
  // the palette.
  HPALETTE engine = m_nPaletteMode == 0 ? EnginePalette() : nullptr;
  if (engine) {
    HPALETTE old = ::SelectPalette(dc, engine, FALSE);
    ::RealizePalette(dc);
    ::SelectPalette(dc, old, FALSE);
  } else if (m_Prompt.Bits()) {
    m_Prompt.UsePalette(&dc, m_nPaletteMode);
  }
  if (m_Prompt.Bits()) DrawBitmapPart(m_Prompt, &dc, 2, 520, int(m_Prompt.Width()), int(m_Prompt.Height()), 0, 0);
  const int l = m_rcView.left, t = m_rcView.top, r = m_rcView.right, b = m_rcView.bottom;
  // The border is 3 pixels wide and lies outside the view. With the view at (80, 63) to (720,
  // 463), the left strip starts at (77, 60) and is 406 high, so the side strips also cover the
  // corners.
  if (m_Left.Bits()) DrawBitmapPart(m_Left, &dc, l - 3, t - 3, 3, m_rcView.Height() + 6, 0, 0);
  if (m_Right.Bits()) DrawBitmapPart(m_Right, &dc, r, t - 3, 3, m_rcView.Height() + 6, 0, 0);
  if (m_Top.Bits()) DrawBitmapPart(m_Top, &dc, l, t - 3, m_rcView.Width(), 3, 0, 0);
  if (m_Bottom.Bits()) DrawBitmapPart(m_Bottom, &dc, l, b, m_rcView.Width(), 3, 0, 0);
}
