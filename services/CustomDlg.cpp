/*
 * Draws a dialog from skin pictures and handles the mouse, keyboard and palette work that a
 * captionless window has to do itself. OnInitDialog composes the tiles, frame and title once into
 * m_Background; erasing then only copies from that picture, and button drawing takes its colour
 * format from it. Button faces are built on first use and cached by size. The inner rectangle
 * computed with the frame later decides whether a press belongs to the content or to the frame.
 * m_bBackgroundMode links palette messages to the way palettes are selected when drawing.
 */
#include "services/CustomDlg.h"

#include "platform/base/CodePage.h"
#include "platform/res/Resources.h"
#include "platform/ui/Window.h"
#include "services/IdentityStyle.h"
#include "services/WidgetLogic.h"

namespace {

// RGB() leaves the top byte zero, so no pixel colour can equal this value and DirectMaskBlt skips
// nothing.
constexpr DWORD kNoKey = 0xFFFFFFFFu;  // a plain copy

// Copies a picture's area into another through the platform, which maps its colours onto
// the destination's table.
void Blit(CDibBitmap& dst, int x, int y, CDibBitmap& src, int sx, int sy, int w, int h) {
  // DirectMaskBlt refuses a 24-bit source for an 8-bit destination, so skin pictures whose depth
  // may differ from the background's come through here.
  if (!dst.Section() || !src.Section()) return;
  HDC d = ::CreateCompatibleDC(nullptr), s = ::CreateCompatibleDC(nullptr);
  HGDIOBJ od = ::SelectObject(d, dst.Section()), os = ::SelectObject(s, src.Section());
  ::BitBlt(d, x, y, w, h, s, sx, sy, SRCCOPY);
  ::SelectObject(s, os);
  ::SelectObject(d, od);
  ::DeleteDC(s);
  ::DeleteDC(d);
}

}  // namespace

CCustomDlg::CCustomDlg(UINT templateId, CWnd* parent, DWORD defaultButton)
    : CDialog(templateId, parent), m_dwDefaultButton(defaultButton), m_nTemplate(templateId) {}

CCustomDlg::~CCustomDlg() {
  // The cached faces belong to the dialog and live as long as it does.
  for (CDibBitmap* f : m_Faces) delete f;
}

void CCustomDlg::DoDataExchange(CDataExchange*) {}

INT_PTR CCustomDlg::DoModal() {
  // The template without its caption and modal frame, on a copy.
  auto t = platform::res::LoadDialogTemplate(m_nTemplate);
  if (t) {
    // WS_CAPTION includes the border bit, so the thin border goes along with the title bar.
    t->style &= ~DWORD(DS_MODALFRAME | WS_CAPTION);
    InitModalIndirect(*t, m_pParentWnd);
  }
  const INT_PTR result = CDialog::DoModal();
  // The windows below repaint at once.
  MSG m;
  while (::PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&m);
  return result;
}

BOOL CCustomDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SendMessage(DM_SETDEFID, m_dwDefaultButton);
  m_bBackgroundMode = FALSE;
  CString folder = CString("Bitmaps\\Dialog\\") +
                   widgets::SkinFolderName(widgets::IdentityModuleID()) + "\\";
  // CreateDialogBackground sizes the picture from m_rcClient, so the rectangle has to be filled in
  // before that call.
  GetClientRect(&m_rcClient);
  // A stock brush is shared by the system and needs no deletion.
  m_hHollowBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  m_ButtonPicture.LoadBitmapA(folder + "Button.bmp");
  CreateDialogBackground(folder);
  return TRUE;
}

int CCustomDlg::EnableQuit(int on) {
  const int was = m_bQuitEnabled;
  m_bQuitEnabled = on;
  return was;
}

int CCustomDlg::CreateDialogBackground(CString& folder) {
  CDibBitmap tile;
  tile.LoadBitmapA(folder + "DlgBack.bmp");
  const int W = m_rcClient.right - m_rcClient.left, H = m_rcClient.bottom - m_rcClient.top;
  // The background takes over the tile's depth and colour table. If the tile did not load, this
  // fails and m_Background stays empty, but the frame's inner rectangle is still worked out below.
  if (m_Background.CreateCompatibleBitmap(W, H, &tile)) {
    const int tw = int(tile.Width()), th = int(tile.Height());
    // Tiles that overhang the right or bottom edge are clipped by DirectMaskBlt: with W = 300 and
    // tw = 128 the columns start at 0, 128 and 256, and the last one shows 44 pixels.
    for (int y = 0; y < H; y += th)
      for (int x = 0; x < W; x += tw) m_Background.DirectMaskBlt(x, y, tw, th, &tile, 0, 0, kNoKey);
  }
  CRect client(m_rcClient);
  CreateDlgFrame(folder, &client);
  return 1;
}

int CCustomDlg::CreateDlgFrame(CString& folder, CRect* client) {
  CDibBitmap pieces[widgets::kPieceCount];
  SIZE sizes[widgets::kPieceCount];
  for (int i = 0; i < widgets::kPieceCount; ++i) {
    // All pieces have to load before anything is drawn; one missing picture leaves both the
    // background and m_rcInner untouched.
    if (!pieces[i].LoadBitmapA(folder + widgets::SkinPieceFile(i))) return 0;
    sizes[i] = SIZE{LONG(pieces[i].Width()), LONG(pieces[i].Height())};
  }
  const int W = client->Width(), H = client->Height();
  RECT inner;
  for (const widgets::PiecePlace& p : widgets::PlaceFrame(W, H, sizes, &inner))
    Blit(m_Background, p.x, p.y, pieces[p.piece], 0, 0, sizes[p.piece].cx, sizes[p.piece].cy);
  if (m_Background.Section()) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_Background.Section());
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    // The title becomes part of the background picture, so a later change of the window text shows
    // only once the background is built again.
    CString title;
    GetWindowText(title);
    dc.TextOut(12, 1, title);
    if (oldFont) dc.SelectObject(oldFont);
    ::SelectObject(dc.GetSafeHdc(), old);
  }
  m_rcInner = inner;
  return 1;
}

void CCustomDlg::OnPaint(CPaintDC*) {}

// The CPaintDC validates the update region, without which WM_PAINT would keep coming. A derived
// class can open its own and hand it to the overload above, as CClientStatement does.
void CCustomDlg::OnPaint() {
  CPaintDC dc(this);
  OnPaint(&dc);
}

BOOL CCustomDlg::OnEraseBkgnd(CDC* dc) {
  // Returning TRUE reports the erase as done even when there is no picture to copy.
  if (!m_Background.Section()) return TRUE;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Background.Section());
  // The palette has to be realized before the copy, or the pixels would be matched against the
  // previous colours.
  m_Background.UsePalette(dc, m_bBackgroundMode);
  RECT r;
  dc->GetClipBox(&r);
  // With an empty clip box the whole picture is copied.
  if (r.right <= r.left || r.bottom <= r.top) r = RECT{0, 0, LONG(m_Background.Width()), LONG(m_Background.Height())};
  dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &mem, r.left, r.top, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
  return TRUE;
}

void CCustomDlg::OnLButtonDown(UINT flags, CPoint point) {
  const bool inside = point.x >= m_rcInner.left && point.x < m_rcInner.right && point.y >= m_rcInner.top &&
                      point.y < m_rcInner.bottom;
  if (inside) {
    CDialog::OnLButtonDown(flags, point);
    return;
  }
  // While EnableQuit has switched closing off, a press on the close box starts a drag like any
  // other press on the frame.
  if (widgets::InCloseBox(m_rcClient.right, point) && m_bQuitEnabled) {
    EndDialog(0);
    return;
  }
  m_bDragging = TRUE;
  m_ptDragOrigin = point;
  SetCapture();
}

void CCustomDlg::OnMouseMove(UINT flags, CPoint point) {
  if (m_bDragging) {
    POINT p = point;
    ClientToScreen(&p);
    // With caption and border stripped, the client origin is the window's corner, so the pointer's
    // screen position minus the grip point gives the new corner. Gripped at (40, 10) in a window
    // at (200, 100), a move to client (45, 12) is screen (245, 112) and puts the window at (205,
    // 102).
    SetWindowPos(nullptr, p.x - m_ptDragOrigin.x, p.y - m_ptDragOrigin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return;
  }
  CDialog::OnMouseMove(flags, point);
}

void CCustomDlg::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bDragging) {
    // The flag is cleared before the release because ReleaseCapture sends WM_CAPTURECHANGED, which
    // WindowProc would otherwise take for a drag cut short.
    m_bDragging = FALSE;
    ::ReleaseCapture();
    return;
  }
  CDialog::OnLButtonUp(flags, point);
}

HBRUSH CCustomDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  if (kind != CTLCOLOR_STATIC || !wnd) return CDialog::OnCtlColor(dc, wnd, kind);
  char cls[32] = {};
  ::GetClassName(wnd->m_hWnd, cls, sizeof cls);
  // Read-only and disabled edit fields also ask with CTLCOLOR_STATIC; they keep their standard
  // colours.
  if (_stricmp(cls, "Edit") == 0) return CDialog::OnCtlColor(dc, wnd, kind);
  // Style type 7 is BS_GROUPBOX. Its caption gets a solid green ground, while other texts are
  // drawn transparently; COLORREF puts red in the low byte, so 0x00FFFF is yellow.
  if (_stricmp(cls, "Button") == 0 && (wnd->GetStyle() & 0xFF) == 7) {
    dc->SetTextColor(0x00FFFF);
    dc->SetBkColor(0x008000);
  } else {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x00FFFF);
  }
  return m_hHollowBrush;
}

void CCustomDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (!item || item->CtlType != ODT_BUTTON) {
    CDialog::OnDrawItem(id, item);
    return;
  }
  const int w = item->rcItem.right - item->rcItem.left, h = item->rcItem.bottom - item->rcItem.top;
  CDibBitmap work;
  // The work picture shares the background's colour table, and the cached faces are made from it
  // in turn, so 8-bit indices can be copied between them unchanged. Without a background no button
  // is drawn.
  if (!work.CreateCompatibleBitmap(w, h, &m_Background)) return;
  char text[256] = {};
  ::GetWindowText(item->hwndItem, text, sizeof text);
  CString caption(text);
  DrawCustomButton(&work, caption, (item->itemState & ODS_SELECTED) != 0, (item->itemState & ODS_FOCUS) != 0,
                   ::IsWindowEnabled(item->hwndItem), UINT(id) == m_dwDefaultButton);
  HDC mem = ::CreateCompatibleDC(item->hDC);
  HGDIOBJ old = ::SelectObject(mem, work.Section());
  HPALETTE previous = work.Palette() ? ::SelectPalette(item->hDC, work.Palette(), m_bBackgroundMode) : nullptr;
  ::RealizePalette(item->hDC);
  ::BitBlt(item->hDC, 0, 0, w, h, mem, 0, 0, SRCCOPY);
  if (previous) ::SelectPalette(item->hDC, previous, TRUE);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

void CCustomDlg::DrawCustomButton(CDibBitmap* work, CString& text, int pressed, int focused, int enabled,
                                  int isDefault) {
  if (!work || !work->Section()) return;
  const int W = int(work->Width()), H = int(work->Height());
  // The face covers the whole work picture and may be turned around when pressed, so it has to
  // come before the text and the focus frame.
  PaintButton(work, pressed, isDefault);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), work->Section());
  CFont* font = GetFont();
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  dc.SetTextColor(enabled ? 0x00FFFF : 0x008080);
  const CSize size = dc.GetTextExtent(text);
  // Centres the measured text: a width of 80 and a text of 30 give 25 to 55. Pressed, the text and
  // the focus frame both move one pixel right and down.
  CRect r((W - size.cx) / 2, (H - size.cy) / 2, (W - size.cx) / 2 + size.cx, (H - size.cy) / 2 + size.cy);
  if (pressed) ::OffsetRect(&r, 1, 1);
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(text, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (focused) {
    CPen pen(PS_DOT, 1, 0x808080);
    CPen* oldPen = dc.SelectObject(&pen);
    HGDIOBJ oldBrush = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    const int o = pressed ? 1 : 0;
    dc.Rectangle(3 + o, 3 + o, W - 3 + o, H - 3 + o);
    ::SelectObject(dc.GetSafeHdc(), oldBrush);
    dc.SelectObject(oldPen);
  }
  if (oldFont) dc.SelectObject(oldFont);
  ::SelectObject(dc.GetSafeHdc(), old);
}

void CCustomDlg::PaintButton(CDibBitmap* work, int pressed, int isDefault) {
  if (!m_ButtonPicture.Section() || !work || !work->Section()) return;
  const int W = int(work->Width()), H = int(work->Height());
  CDibBitmap* face = nullptr;
  for (CDibBitmap* f : m_Faces)
    if (int(f->Width()) == W && int(f->Height()) == H) face = f;
  // Only the bare face is cached; the edge lines depend on the button's state and are drawn on the
  // copy in work each time.
  if (!face) {
    face = new CDibBitmap;
    if (!face->CreateCompatibleBitmap(W, H, work)) {
      delete face;
      return;
    }
    for (const widgets::FaceCopy& c : widgets::PlaceButtonFace(W, H)) {
      // A fromFace step reads pixels that earlier steps put into the face, so the order given by
      // PlaceButtonFace has to be kept.
      if (c.fromFace) face->DirectMaskBlt(c.x, c.y, c.w, c.h, face, c.sx, c.sy, kNoKey);
      else Blit(*face, c.x, c.y, m_ButtonPicture, c.sx, c.sy, c.w, c.h);
    }
    m_Faces.push_back(face);
  }
  work->DirectMaskBlt(0, 0, W, H, face, 0, 0, kNoKey);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), work->Section());
  CPen black(PS_SOLID, 1, RGB(0, 0, 0)), grey(PS_SOLID, 1, 0x808080);
  int d = 0;
  if (isDefault) {
    CPen* p = dc.SelectObject(&black);
    HGDIOBJ b = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    dc.Rectangle(0, 0, W, H);
    ::SelectObject(dc.GetSafeHdc(), b);
    dc.SelectObject(p);
    // The default button's black outline takes up the outermost pixel, so the grey lines move in
    // by one.
    d = 1;
  }
  CPen* p = dc.SelectObject(&grey);
  dc.MoveTo(d, H - d - 1);
  dc.LineTo(d, d);
  dc.LineTo(W - d - 1, d);
  if (!isDefault) {
    dc.SelectObject(&black);
    dc.LineTo(W - d - 1, H - d - 1);
    // LineTo leaves out its end point, so the line aims one pixel past the corner to have the
    // corner drawn.
    dc.LineTo(d - 1, H - d - 1);
  }
  dc.SelectObject(p);
  ::SelectObject(dc.GetSafeHdc(), old);
  // Flip and Mirror together turn the picture by 180 degrees, which brings the grey edges to the
  // bottom and right.
  if (pressed) {
    work->Flip();
    work->Mirror();
  }
}

// Handled ahead of CDialog, so that Enter clicks the focused button rather than the default one.
// The posted press and release both land on the button's top left corner.
BOOL CCustomDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    HWND focus = ::GetFocus();
    char cls[32] = {};
    if (focus && ::GetClassName(focus, cls, sizeof cls) && _stricmp(cls, "Button") == 0) {
      ::PostMessage(focus, WM_LBUTTONDOWN, 0, 0);
      ::PostMessage(focus, WM_LBUTTONUP, 0, 0);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// A window counts as its own descendant.
int CCustomDlg::IsDescendant(CWnd* ancestor, CWnd* window) {
  if (!ancestor || !window || !::IsWindow(ancestor->m_hWnd) || !::IsWindow(window->m_hWnd)) return 0;
  for (HWND h = window->m_hWnd; h; h = ::GetParent(h))
    if (h == ancestor->m_hWnd) return 1;
  return 0;
}

LRESULT CCustomDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYNEWPALETTE && m_bBackgroundMode) {
    m_bBackgroundMode = FALSE;
    Invalidate(TRUE);
  } else if (message == WM_PALETTECHANGED && !m_bBackgroundMode) {
    CWnd* from = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam));
    // Palette changes made by the dialog or its own children are ignored, since reacting to them
    // would repaint and realize again. A sender without a permanent CWnd counts as foreign.
    if (!from || !IsDescendant(this, from)) {
      m_bBackgroundMode = TRUE;
      Invalidate(TRUE);
    }
  } else if (message == WM_CAPTURECHANGED && m_bDragging) {
    // The capture went elsewhere in mid-drag, so the drag ends where the window stands.
    m_bDragging = FALSE;
    ::ReleaseCapture();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
