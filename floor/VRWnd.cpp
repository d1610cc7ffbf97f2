/*
 * Runs the player's view from window creation to teardown. Create binds the blit library, restores
 * a saved position, builds the 8-bit picture and starts the timer; from then on ticks, keys and
 * mouse drags change one shared motion record, and Step turns it into moves of the engine's
 * player. Painting is also where arrivals are noticed, objects move and the view is built, so a
 * step without a paint changes nothing on screen. WalkToCell bypasses the motion record and sets
 * the player's position itself, frame by frame. The engine structure holds the position
 * throughout, and teardown must take the picture's memory out of it before the bitmap goes.
 */
#include "floor/VRWnd.h"

#include <cstddef>
#include <cstring>

#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"

using namespace halvane::vr;

namespace {
constexpr UINT_PTR kMovementTimer = 333;
// The movement timer's period: one step a frame, at the automatic walk's frame rate.
constexpr UINT kFrameMs = 50;
// Sent as the high word of the parent's WM_COMMAND, where a control's notification code would
// stand; the low word carries the station's object.
constexpr UINT kArrival = 3;

std::string Text(unsigned id) {
  CString s;
  s.LoadString(id);
  return s.str();
}

// Expects exactly 256 entries and gives the caller a handle to delete. LOGPALETTE already contains
// one entry, so the buffer is one entry larger than strictly needed.
HPALETTE MakePalette(const PALETTEENTRY* entries) {
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  std::memcpy(reinterpret_cast<BYTE*>(lp) + offsetof(LOGPALETTE, palPalEntry), entries, sizeof(PALETTEENTRY) * 256);
  return ::CreatePalette(lp);
}

// BITMAPINFO declares a single colour; this layout puts all 256 straight after the header, so its
// address can be cast to BITMAPINFO* for an 8-bit bitmap.
struct Info256 {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};
}  // namespace

// Binds all the entry points or none: one missing name clears every slot again, so a caller need
// only test the result and not each pointer.
bool CWinGBinding::Load() {
  Free();
  platform::base::LoadedModule* m = platform::base::OpenModule(platform::base::InstallDir() + "/wing32.dll");
  if (!m) return false;
  bool all = true;
  auto get = [&](auto& slot, const char* name) {
    void* p = platform::base::ModuleSymbol(m, name);
    all = all && p;
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(p);
  };
  get(CreateDC, "WinGCreateDC");
  get(RecommendDIBFormat, "WinGRecommendDIBFormat");
  get(CreateBitmap, "WinGCreateBitmap");
  get(GetDIBPointer, "WinGGetDIBPointer");
  get(GetDIBColorTable, "WinGGetDIBColorTable");
  get(SetDIBColorTable, "WinGSetDIBColorTable");
  get(CreateHalftonePalette, "WinGCreateHalftonePalette");
  get(CreateHalftoneBrush, "WinGCreateHalftoneBrush");
  get(BitBlt, "WinGBitBlt");
  get(StretchBlt, "WinGStretchBlt");
  if (!all) Free();
  // Set after the possible Free, which resets the whole object including this flag.
  loaded_ = all;
  return all;
}

// The module stays mapped (no code pointer may outlive it); the entry points are dropped.
void CWinGBinding::Free() { *this = CWinGBinding(); }

// Usually the second release, after OnDestroy; the handles are null by then, but the engine is
// still called, so it must outlive this window.
CVRWnd::~CVRWnd() { ReleaseScreen(); }

// Returns 0 once the list is full. Stations belong before Create, and their order matters: the
// first one is the cell that a saved position must be able to reach.
int CVRWnd::AddStationCell(int x, int y, int object) {
  if (int(m_Cells.size()) >= kMaxStationCells) return 0;
  m_Cells.push_back({x, y, object});
  return 1;
}

// Returns 0 if the library, the engine structure or the window is not to be had. The position is
// settled before the window exists, so the first paint already shows the restored place, and
// m_bInactive holds back Step until the end.
int CVRWnd::Create(int left, int top, int width, int height, CWnd* parent) {
  if (!m_WinG.Load()) {
    ::MessageBox(nullptr, Text(704).c_str(), Text(607).c_str(), MB_OK);
    return 0;
  }
  m_pAE = m_pEngine ? m_pEngine->EngineStructure() : nullptr;
  if (m_pAE) {
    int x, y, a;
    if (RestorePlayerPosition(&x, &y, &a)) {
      m_pAE->xPlayer = std::int16_t(x);
      m_pAE->yPlayer = std::int16_t(y);
      m_pAE->PlayerAngle = std::int16_t(a);
    }
    // Standing on a station at the start reports nothing.
    m_Last = Cell{m_pAE->xPlayer / kUnit, m_pAE->yPlayer / kUnit};
  }
  if (!m_pAE || !CWnd::Create(nullptr, "VR Window", WS_CHILD | WS_VISIBLE, CRect(left, top, left + width, top + height),
                              parent, 1))
    return 0;
  CRect client;
  GetClientRect(&client);
  m_Source = CSize(320, 200);
  m_Window = CSize(client.Width(), client.Height());
  m_nPaletteMode = 0;
  m_bInactive = 0;
  SetUpScreen();
  m_pEngine->SetPalette(m_hPalette);
  m_nTimer = SetTimer(kMovementTimer, kFrameMs, nullptr);
  return 1;
}

// Makes the palette and the bitmap's colour table from the same 256 identity colours, so that a
// pixel's index means the same colour in both.
void CVRWnd::BuildPalette() {
  HDC screen = ::GetDC(nullptr);
  // The system palette cleared first, so that the identity palette maps one to one.
  {
    PALETTEENTRY black[256];
    // PC_NOCOLLAPSE gives each black entry a slot of its own; otherwise all 256 would match one
    // existing black and clear nothing.
    for (PALETTEENTRY& e : black) e = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
    HPALETTE p = MakePalette(black);
    HPALETTE old = ::SelectPalette(screen, p, FALSE);
    ::RealizePalette(screen);
    ::SelectPalette(screen, old, FALSE);
    ::DeleteObject(p);
  }
  PaletteColour table[256], system[256] = {}, identity[256];
  ColourTable(m_pEngine->Api().colordat, table);
  const bool noStatic = ::GetSystemPaletteUse(screen) == SYSPAL_NOSTATIC;
  // The static colours lie half at each end of the system palette: 20 of them give n = 10. A
  // display with more than 256 colours reports -1, which divides to 0, and the system colours then
  // stay zero.
  const int n = ::GetDeviceCaps(screen, NUMCOLORS) / 2;
  if (!noStatic && n > 0) {
    PALETTEENTRY entries[256];
    if (::GetSystemPaletteEntries(screen, 0, 256, entries) == 256)
      for (int i = 0; i < 256; ++i) system[i] = PaletteColour{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 0};
  }
  ::ReleaseDC(nullptr, screen);
  IdentityPalette(table, noStatic, n, system, identity);
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i) {
    entries[i] = PALETTEENTRY{identity[i].r, identity[i].g, identity[i].b, identity[i].flags};
    m_Colours[i] = RGBQUAD{identity[i].b, identity[i].g, identity[i].r, 0};
  }
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hPalette = MakePalette(entries);
}

// The first call makes the palette and the device context; later calls, from OnSize, keep both and
// only replace the bitmap. If the new bitmap cannot be made, the earlier one stays in use, or on a
// first call m_pBits stays null and OnPaint fills with black.
void CVRWnd::SetUpScreen() {
  Info256 info{};
  if (!m_hWinGDC) {
    if (!m_WinG.RecommendDIBFormat(reinterpret_cast<BITMAPINFO*>(&info))) {
      info.header = BITMAPINFOHEADER{};
      info.header.biSize = 40;
      info.header.biPlanes = 1;
    }
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    BuildPalette();
  } else {
    info.header.biSize = 40;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
  }
  info.header.biWidth = m_Source.cx;
  // A negative height makes the rows run from the top down, so m_pBits is the top left pixel
  // whichever direction the library recommended.
  info.header.biHeight = -m_Source.cy;
  std::memcpy(info.colours, m_Colours, sizeof m_Colours);
  if (!m_hWinGDC) m_hWinGDC = m_WinG.CreateDC();
  void* bits = nullptr;
  HBITMAP bitmap = m_WinG.CreateBitmap(m_hWinGDC, reinterpret_cast<BITMAPINFO*>(&info), &bits);
  if (!bitmap) return;
  HGDIOBJ previous = ::SelectObject(m_hWinGDC, bitmap);
  // Only the first selection returns the context's own bitmap, which ReleaseScreen puts back.
  // Later ones return our previous bitmap, free to be deleted now that it is no longer selected.
  if (!m_hOldBitmap) m_hOldBitmap = previous;
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = bitmap;
  m_pBits = static_cast<unsigned char*>(bits);
  // Rows of an 8-bit bitmap are padded to four bytes; 320 needs no padding, so 320 * 200 = 64000
  // bytes are the whole picture. Another width would have to be a multiple of four for this size
  // to hold.
  std::memset(m_pBits, 0, std::size_t(m_Source.cx) * std::size_t(m_Source.cy));
  m_pAE->ScreenBuffer = m_pBits;
  // The window's ends are inclusive: 320 columns end at 319 and 200 rows at 199, which are also
  // the upper limits.
  m_pAE->WinEndX = std::int16_t(std::min<long>(m_Source.cx - 1, 319));
  m_pAE->WinEndY = std::int16_t(std::min<long>(m_Source.cy - 1, 199));
  m_pEngine->Api().RegisterStructure(m_pAE);
}

// Nothing of the view is used once it is gone: the engine draws nowhere and the chooser
// finds no palette.
void CVRWnd::ReleaseScreen() {
  // The buffer belongs to the bitmap, so the engine has to let go of it before the bitmap is
  // deleted below. A buffer set by someone else is left alone.
  if (m_pAE && m_pEngine && m_pAE->ScreenBuffer == m_pBits) {
    m_pAE->ScreenBuffer = nullptr;
    m_pEngine->Api().RegisterStructure(m_pAE);
  }
  if (m_pEngine && m_pEngine->Palette() == m_hPalette) m_pEngine->SetPalette(nullptr);
  if (m_hWinGDC) {
    if (m_hOldBitmap) ::SelectObject(m_hWinGDC, m_hOldBitmap);
    ::DeleteDC(m_hWinGDC);
  }
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hWinGDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_hPalette = nullptr;
  // A null m_pBits also keeps OnPaint from calling StretchBlt through the entry point cleared on
  // the next line.
  m_pBits = nullptr;
  m_WinG.Free();
}

void CVRWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_Window = CSize(cx, cy);
  // A size message that comes while the window is being created finds no context yet; it only
  // records the size.
  if (m_hWinGDC && m_pAE) SetUpScreen();
}

void CVRWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_pAE || !m_pBits) {
    dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 0, 0));
    return;
  }
  ACKENG* ae = m_pAE;
  const Cell cell{ae->xPlayer / kUnit, ae->yPlayer / kUnit};
  SetTwoSidedWalls(ae->xGrid, cell.x);
  // Comparing with the cell of the last paint reports a station once on entry and not at every
  // frame spent standing on it.
  if (m_bDetection && !(cell == m_Last)) {
    const int object = StationObjectAt(m_Cells, cell);
    if (object >= 0) {
      // Posted rather than sent, so the parent acts on the arrival after this paint has finished.
      if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, MAKEWPARAM(WORD(object), WORD(kArrival)), 0);
      SavePosition();
      // The position has just been saved; the flag stops OnDestroy from saving again until the
      // player moves on.
      m_bLaunched = 1;
      FlushKeys();
    }
  }
  m_Last = cell;
  m_pEngine->Api().CheckObjectMovement();
  m_pEngine->Api().BuildView();
  // In any other mode the palette is left unrealised, so that the view does not take the system
  // colours from the window that holds them.
  if (m_nPaletteMode == 0 && m_hPalette) {
    HPALETTE old = ::SelectPalette(dc, m_hPalette, FALSE);
    ::RealizePalette(dc);
    ::SelectPalette(dc, old, FALSE);
  }
  m_WinG.StretchBlt(dc, 0, 0, m_Window.cx, m_Window.cy, m_hWinGDC, 0, 0, m_Source.cx, m_Source.cy);
}

// UpdateWindow delivers the paint message directly, so the frame is drawn before this returns.
void CVRWnd::PaintNow() {
  Invalidate(FALSE);
  UpdateWindow();
}

// Called at every timer tick and also straight from key and mouse input, so a key press takes
// effect without waiting up to 50 ms. One step can make several moves, each with its own angle but
// the same distance.
void CVRWnd::Step() {
  if (m_bInactive || !m_hWnd || !m_pAE) return;
  StepResult r = MovementStep(m_Motion, m_pAE->PlayerAngle);
  m_pAE->PlayerAngle = std::int16_t(r.angle);
  for (int i = 0; i < r.moves; ++i) m_pEngine->Api().MovePOV(r.moveAngles[i], r.distance);
  PaintNow();
}

void CVRWnd::OnTimer(UINT_PTR id) {
  if (id != kMovementTimer) {
    CWnd::OnTimer(id);
    return;
  }
  if (!m_bInactive) Step();
}

// Auto-repeat sends this again while a key is held, so speed builds up: three messages add 15. Up
// and Down share one speed, as do Left and Right.
void CVRWnd::KeyDown(UINT key) {
  switch (key) {
    case VK_UP: m_Motion.forward = true, m_Motion.forwardSpeed += 5, m_bLaunched = 0; break;
    case VK_DOWN: m_Motion.back = true, m_Motion.forwardSpeed += 5, m_bLaunched = 0; break;
    case VK_LEFT: m_Motion.left = true, m_Motion.turnSpeed += 5, m_bLaunched = 0; break;
    case VK_RIGHT: m_Motion.right = true, m_Motion.turnSpeed += 5, m_bLaunched = 0; break;
    case VK_CONTROL: m_Motion.fast = true; break;
    case VK_SPACE:
      if (m_pAE) m_pEngine->Api().CheckDoorOpen(m_pAE->xPlayer, m_pAE->yPlayer, m_pAE->PlayerAngle);
      break;
    case VK_TAB: m_Motion.tab = true; break;
    case VK_SHIFT: m_Motion.shift = true; break;
    case VK_ESCAPE: m_Motion.escape = true; break;
    default: break;
  }
}

// Releasing one key of a pair clears the shared speed even if the opposite key is still down.
void CVRWnd::KeyUp(UINT key) {
  switch (key) {
    case VK_UP: m_Motion.forward = false, m_Motion.forwardSpeed = 0; break;
    case VK_DOWN: m_Motion.back = false, m_Motion.forwardSpeed = 0; break;
    case VK_LEFT: m_Motion.left = false, m_Motion.turnSpeed = 0; break;
    case VK_RIGHT: m_Motion.right = false, m_Motion.turnSpeed = 0; break;
    case VK_CONTROL: m_Motion.fast = false; break;
    case VK_TAB: m_Motion.tab = false; break;
    case VK_SHIFT: m_Motion.shift = false; break;
    case VK_ESCAPE: m_Motion.escape = false; break;
    default: break;
  }
}

LRESULT CVRWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      KeyDown(UINT(wParam));
      Step();
      return 0;
    case WM_KEYUP:
      KeyUp(UINT(wParam));
      return 0;
    case WM_QUERYNEWPALETTE:
      m_nPaletteMode = 0;
      break;
    case WM_PALETTECHANGED: {
      HWND changed = reinterpret_cast<HWND>(wParam);
      // A palette change made by this window, a child or the parent does not count; any other
      // window's puts the view in the background until WM_QUERYNEWPALETTE or SetBackgroundMode.
      if (changed != m_hWnd && !::IsChild(m_hWnd, changed) && changed != ::GetParent(m_hWnd)) m_nPaletteMode = 1;
      break;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CVRWnd::OnLButtonDown(UINT, CPoint p) {
  // With the capture held, a drag goes on steering outside the window, and OnMouseMove can tell
  // that it began here.
  SetCapture();
  if (Steer(m_Motion, p.x, p.y, m_Window.cx, m_Window.cy)) m_bLaunched = 0;
  Step();
}

void CVRWnd::OnMouseMove(UINT flags, CPoint p) {
  if (!(flags & MK_LBUTTON) || CWnd::GetCapture() != this) return;
  if (Steer(m_Motion, p.x, p.y, m_Window.cx, m_Window.cy)) m_bLaunched = 0;
  Step();
}

// Letting go of the button stops the player: the steering flags go with the speeds.
void CVRWnd::OnLButtonUp(UINT, CPoint) {
  m_Motion.forwardSpeed = m_Motion.turnSpeed = 0;
  m_Motion.forward = m_Motion.back = m_Motion.left = m_Motion.right = false;
  if (CWnd::GetCapture() == this) ReleaseCapture();
}

void CVRWnd::OnRButtonDown(UINT, CPoint) {
  if (m_pAE) m_pEngine->Api().CheckDoorOpen(m_pAE->xPlayer, m_pAE->yPlayer, m_pAE->PlayerAngle);
}

// Drops the thread's waiting key messages, releases among them, so the held flags must be cleared
// too or a key would seem stuck down. The two speeds are carried over.
void CVRWnd::FlushKeys() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  const int forward = m_Motion.forwardSpeed, turn = m_Motion.turnSpeed;
  m_Motion = Motion{};
  m_Motion.forwardSpeed = forward;
  m_Motion.turnSpeed = turn;
}

void CVRWnd::SetBackgroundMode(int mode) {
  m_nPaletteMode = mode;
  if (m_hWnd) PaintNow();
}

// One flag per grid cell, row by row: cell (3, 2) is at 2 * kGrid + 3. Negative coordinates are
// skipped before dividing, because division rounds towards zero and would block the cells at the
// edge.
std::vector<bool> CVRWnd::BlockedCells() const {
  std::vector<bool> blocked(kGrid * kGrid, false);
  for (int i = 1; i < ack::kMaxObjects; ++i) {
    const NEWOBJECT* o = m_pAE->ObjList[i];
    if (!o || (o->Flags & ack::kPassable) || o->x < 0 || o->y < 0) continue;
    const int cx = o->x / kUnit, cy = o->y / kUnit;
    if (cx < kGrid && cy < kGrid) blocked[std::size_t(cy * kGrid + cx)] = true;
  }
  return blocked;
}

// Draws one frame and waits out its 50 ms: if painting took 18, it sleeps 32, and if it took
// longer, not at all. The unsigned difference stays right when the clock wraps round.
void CVRWnd::WalkFrame() {
  PaintNow();
  MSG msg;
  // The walk holds up the message loop, so one waiting paint is passed on per frame. Timer and key
  // messages stay queued, which keeps Step from moving the player meanwhile.
  if (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
  for (DWORD now = timeGetTime(); now - m_dwFrameStart < kFrameMs; now = timeGetTime())
    ::Sleep(kFrameMs - (now - m_dwFrameStart));
  m_dwFrameStart = timeGetTime();
}

// Returns 0 without an engine structure or a path, and 1 otherwise, even for a walk cut short.
// With testOnly it stops once the path is found. Each cell takes four frames besides the turning,
// so five cells in a straight line last about a second.
int CVRWnd::WalkToCell(int x, int y, int testOnly) {
  if (!m_pAE) return 0;
  const Cell from{m_pAE->xPlayer / kUnit, m_pAE->yPlayer / kUnit}, to{x, y};
  if (from == to) {
    // Matches no real cell, so the next paint treats the player's cell as just entered and reports
    // a station there.
    m_Last = Cell{-1, -1};
    return 1;
  }
  std::vector<Cell> path;
  if (!FindPath(m_pAE->xGrid, m_pAE->yGrid, BlockedCells(), from, to, &path)) return 0;
  if (testOnly) return 1;
  // Stations crossed on the way must not report; detection returns at the end, together with a
  // reset m_Last, so only the final cell does.
  m_bDetection = 0;
  m_dwFrameStart = timeGetTime();
  Cell at = from;
  for (const Cell& next : path) {
    const int dx = next.x - at.x, dy = next.y - at.y;
    for (int angle : TurnSteps(m_pAE->PlayerAngle, HeadingOf(dx, dy))) {
      m_pAE->PlayerAngle = std::int16_t(angle);
      WalkFrame();
    }
    for (int frame = 1; frame <= 4; ++frame) {
      int px, py;
      FramePosition(at, dx, dy, frame, &px, &py);
      m_pAE->xPlayer = std::int16_t(px);
      m_pAE->yPlayer = std::int16_t(py);
      WalkFrame();
    }
    at = next;
    MSG msg;
    // Looked at between cells only, so an interrupted walk ends at a whole cell. The click stays
    // in the queue and later reaches OnRButtonDown.
    if ((::GetAsyncKeyState(VK_ESCAPE) & 0x8000) || ::PeekMessage(&msg, nullptr, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_NOREMOVE))
      break;
  }
  m_Last = Cell{-1, -1};
  m_bDetection = 1;
  return 1;
}

// Writes the three results only when it returns 1, and needs m_pAE to be set. Settings that are
// absent leave -1 for ValidSavedPosition to judge.
int CVRWnd::RestorePlayerPosition(int* x, int* y, int* angle) {
  int sx = -1, sy = -1, sa = -1;
  if (g_pSettings) {
    g_pSettings->GetSetting("Misc", "xPlayer", sx);
    g_pSettings->GetSetting("Misc", "yPlayer", sy);
    g_pSettings->GetSetting("Misc", "aPlayer", sa);
  }
  if (!ValidSavedPosition(sx, sy, sa)) return 0;
  if (!m_Cells.empty() && m_Cells.front().object >= 0) {
    // WalkToCell starts from the engine's position, so the saved one is put there for the test and
    // taken out again whatever the outcome.
    const std::int16_t oldX = m_pAE->xPlayer, oldY = m_pAE->yPlayer;
    m_pAE->xPlayer = std::int16_t(sx);
    m_pAE->yPlayer = std::int16_t(sy);
    const bool reachable = WalkToCell(m_Cells.front().x, m_Cells.front().y, 1);
    m_pAE->xPlayer = oldX;
    m_pAE->yPlayer = oldY;
    if (!reachable) return 0;
  }
  *x = sx;
  *y = sy;
  *angle = sa % kTurn;
  return 1;
}

void CVRWnd::SavePosition() {
  if (!g_pSettings || !m_pAE) return;
  g_pSettings->SetSetting("Misc", "xPlayer", m_pAE->xPlayer);
  g_pSettings->SetSetting("Misc", "yPlayer", m_pAE->yPlayer);
  // The remainder of a negative angle is negative, so a turn is added first: -10 is stored as
  // kTurn - 10.
  g_pSettings->SetSetting("Misc", "aPlayer", ((m_pAE->PlayerAngle % kTurn) + kTurn) % kTurn);
}

// Timer and steps stop before the screen is released, so nothing draws into a bitmap that is gone.
void CVRWnd::OnDestroy() {
  if (!m_bLaunched) SavePosition();
  if (m_nTimer) KillTimer(m_nTimer);
  m_nTimer = 0;
  m_bInactive = 1;
  if (CWnd::GetCapture() == this) ReleaseCapture();
  ReleaseScreen();
  CWnd::OnDestroy();
}
