/*
 * Shows the lobby picture with one button per entry of GameList and four side buttons, and turns
 * clicks into posted frame messages or dialogs. OnCreate makes the side buttons and starts the
 * timer; the game buttons come separately from CreateGameButtons, once the list is loaded. A game
 * button's command id carries its list index, so list, ids and m_nGames must change together,
 * which ReloadGameList sees to. The timer copies animation frames into the background picture
 * itself, and OnPaint then draws only from that picture.
 */
#include "floor/GameChooserWnd.h"

#include <cstring>

#include "floor/FloorAccounts.h"
#include "floor/FloorLogic.h"
#include "floor/GameList.h"
#include "floor/GameStartBlock.h"
#include "floor/HelpViewer.h"
#include "floor/MainFrm.h"
#include "platform/ui/App.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "services/MsgBox.h"

namespace {
constexpr UINT kStatementId = 1500, kHelpId = 1501, kExitId = 1502, kSettingsId = 1503;
constexpr UINT_PTR kAnimTimer = 123;
// One position in the animation serves every chooser of the program.
unsigned g_animTick = 0;

// The right and bottom edges are outside, as with Windows rectangles.
bool InRect(CPoint p, int l, int t, int r, int b) { return p.x >= l && p.x < r && p.y >= t && p.y < b; }
}  // namespace

BOOL CGameChooserWnd::Create(CMainFrame* frame) {
  m_pFrame = frame;
  return CWnd::Create(nullptr, "Casino Game Chooser Window", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame, 1);
}

int CGameChooserWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_nGames = int(GameList.size());
  m_Back.LoadBitmapA("Bitmaps\\Halvane\\Back.bmp");
  m_hHand = AfxGetApp() ? AfxGetApp()->LoadCursor(267) : nullptr;

  struct Side { CDibBitmapButton* button; const char* path; UINT id; POINT at; int mask; };
  const Side sides[] = {
      {&m_Settings, "Bitmaps\\Halvane\\Buttons\\Settings_Btn.bmp", kSettingsId, {726, 300}, 5},
      {&m_Statement, "Bitmaps\\Halvane\\Buttons\\Statement_Btn.bmp", kStatementId, {726, 225}, 13},
      {&m_Help, "Bitmaps\\Halvane\\Buttons\\Help_Btn.bmp", kHelpId, {726, 374}, 5},
      {&m_Exit, "Bitmaps\\Halvane\\Buttons\\Exit_Btn.bmp", kExitId, {726, 450}, 5},
  };
  for (const Side& s : sides) {
    s.button->LoadButton(s.path, s.mask, 166, FALSE);
    s.button->Create("", WS_CHILD | WS_VISIBLE, CRect(s.at, s.at), this, s.id);
    s.button->SizeToContent();
  }
  // Stays disabled until EnableStatement is called with a connect result of 0.
  m_Statement.EnableWindow(FALSE);
  m_Anim.LoadBitmapA("Bitmaps\\Halvane\\3DAnim.bmp");
  m_nAnimTimer = SetTimer(kAnimTimer, 200, nullptr);
  SetBackgroundMode(m_nPaletteMode);
  return 0;
}

void CGameChooserWnd::CreateGameButtons() {
  int n = int(GameList.size());
  m_nGames = n;
  for (int i = 0; i < n; ++i) {
    POINT at;
    CDibBitmapButton* button = GameList[std::size_t(i)]->pButton;
    // An entry without a button or a position gets no window but keeps its index, so the ids of
    // the games after it do not shift.
    if (!button || !halvane::GameButtonPosition(i, n, &at)) continue;
    button->ResetState();
    // The button objects live in GameList and can outlast a chooser window, so a window left from
    // an earlier call is removed before a new one is made.
    if (button->m_hWnd) button->DestroyWindow();
    // The id is 500 plus the list index; OnCommand subtracts 500 again, so id 503 opens game 3.
    button->Create("", WS_CHILD | WS_VISIBLE, CRect(at, at), this, 500 + i);
  }
  for (int i = 0; i < n; ++i)
    if (CDibBitmapButton* b = GameList[std::size_t(i)]->pButton) b->SizeToContent();
}

// Clearing comes first because LoadGameList appends. The buttons are made even when loading stops
// early, so that m_nGames matches whatever the list now holds.
int CGameChooserWnd::ReloadGameList() {
  ClearGameList();
  int ok = LoadGameList();
  CreateGameButtons();
  return ok;
}

void CGameChooserWnd::EnableStatement(int connectResult) {
  if (m_Statement.m_hWnd) m_Statement.EnableWindow(connectResult == 0);
}

void CGameChooserWnd::SetBackgroundMode(int mode) {
  m_nPaletteMode = mode;
  // The side buttons are members, while the game buttons are reached through the list; both must
  // follow the same mode as the background.
  for (CDibBitmapButton* b : {&m_Statement, &m_Help, &m_Exit, &m_Settings}) b->SetBackgroundMode(mode);
  for (GameRecord* r : GameList)
    if (r->pButton) r->pButton->SetBackgroundMode(mode);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CGameChooserWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // Code 1 is the buttons' click; other notifications go to the base class.
  if (code != 1) return CWnd::OnCommand(wParam, lParam);
  if (id >= 500 && int(id) < 500 + m_nGames) {
    m_pFrame->PostMessage(WM_FLOOR_OPENGAME, id - 500, 1);
    return TRUE;
  }
  switch (id) {
    case kStatementId: OnStatement(); return TRUE;
    case kHelpId: OnHelp(); return TRUE;
    case kExitId: OnExit(); return TRUE;
    case kSettingsId: OnSettings(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

void CGameChooserWnd::OnStatement() {
  m_Statement.Deactivate();
  RunStatement();
}

void CGameChooserWnd::OnSettings() { RunOptions(); }

void CGameChooserWnd::OnHelp() {
  CWnd* active = CWnd::GetActiveWindow();
  // Ignores the request when some other window, such as an open dialog, is active.
  if (active != m_pFrame && active != this) return;
  CRect frame;
  m_pFrame->GetWindowRect(&frame);
  ::SetCursorPos(frame.Width() / 2, frame.Height() * 2 / 3);
  // Disabled for the length of the OpenHelp call, against a second request.
  m_Help.EnableWindow(FALSE);
  OpenHelp(m_pFrame, AfxGetApp() ? AfxGetApp()->m_pszHelpFilePath : nullptr, kLobbyHelpTopic);
  m_Help.EnableWindow(TRUE);
}

void CGameChooserWnd::OnExit() {
  m_Exit.Deactivate();
  CString text;
  // The built-in English text stands in when the string resource is missing or empty.
  if (!text.LoadString(10084) || text.IsEmpty()) text = "Are you sure you want to exit?";
  if (CMsgBox(m_pFrame).DoModal(text, "", MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
    m_pFrame->Minimise();
    // Posted, so the frame closes only after this button's handler has returned.
    m_pFrame->PostMessage(WM_CLOSE);
  }
}

void CGameChooserWnd::OnTimer(UINT_PTR id) {
  if (id != kAnimTimer) {
    CWnd::OnTimer(id);
    return;
  }
  // The tick moves on even when the pictures fail the checks below. Those checks keep the copy
  // inside both bitmaps: frame 2 starts at column 448 and needs a strip at least 672 wide, and the
  // background needs 445 + 125 = 570 rows.
  int frame = halvane::AnimationFrame(g_animTick++);
  // Both pictures share the master palette, so the strip's indices copy straight across.
  if (m_Anim.Bits() && m_Back.Bits() && m_Anim.BitCount() == 8 && m_Back.BitCount() == 8 &&
      int(m_Anim.Width()) >= 224 * (frame + 1) && m_Anim.Height() >= 125 && m_Back.Height() >= 570) {
    // At 8 bits a pixel is one byte, so 224 bytes make one row of a frame.
    for (int y = 0; y < 125; ++y)
      std::memcpy(m_Back.RowFromTop(445 + y), m_Anim.RowFromTop(y) + 224 * frame, 224);
  }
  CRect area(0, 445, 224, 570);
  InvalidateRect(&area, FALSE);
}

void CGameChooserWnd::OnMouseMove(UINT, CPoint point) {
  if (InRect(point, 0, 445, 225, 600)) {
    // With the capture held, moves beyond the window still arrive here, so the hand cursor and the
    // capture are given up once the mouse leaves the area.
    if (CWnd::GetCapture() != this) SetCapture();
    if (m_hHand) ::SetCursor(m_hHand);
  } else {
    if (CWnd::GetCapture() == this) ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  }
}

void CGameChooserWnd::OnLButtonDown(UINT, CPoint) { m_pFrame->SetActiveWindow(); }

void CGameChooserWnd::OnLButtonUp(UINT, CPoint point) {
  if (InRect(point, 0, 444, 225, 570)) m_pFrame->PostMessage(WM_FLOOR_ENTER3D, 0, 0);
}

void CGameChooserWnd::OnClose() {
  if (m_nAnimTimer != UINT_PTR(-1)) KillTimer(m_nAnimTimer);
  // UINT_PTR(-1) marks a stopped timer, so OnDestroy does not kill it a second time after OnClose.
  m_nAnimTimer = UINT_PTR(-1);
}

void CGameChooserWnd::OnDestroy() {
  if (m_nAnimTimer != UINT_PTR(-1)) KillTimer(m_nAnimTimer);
  m_nAnimTimer = UINT_PTR(-1);
  // Reached with the capture still held if the window goes while the mouse is over the animation.
  if (CWnd::GetCapture() == this) ReleaseCapture();
  // The game buttons belong to the list; their windows go with this one.
  CWnd::OnDestroy();
}

void CGameChooserWnd::OnPaint() {
  CPaintDC dc(this);
  const RECT& r = dc.m_ps.rcPaint;
  if (!m_Back.Bits()) {
    dc.FillSolidRect(&r, RGB(0, 64, 0));
    return;
  }
  m_Back.UsePalette(&dc, m_nPaletteMode);
  // Window and picture share the same origin, so the damaged rectangle serves as both source and
  // target.
  DrawBitmapPart(m_Back, &dc, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, r.top);
}
