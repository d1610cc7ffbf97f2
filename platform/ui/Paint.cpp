// Invalidation, erasing and painting; window DCs over the top-level surfaces; handing
// the changed areas to the screen.
#include <algorithm>

#include "platform/base/Time.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Gdi.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Core.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace platform::ui::detail {

namespace {

// Filled between presents and emptied by PresentIfDue. It covers changes that draw nothing on a
// surface, such as the desktop laid bare by a window that moved away.
std::vector<RECT> g_dirty;  // screen areas to composite again (window moves, shows, hides)
HCURSOR g_shownCursor = nullptr;
bool g_shownCursorVisible = true;
// False until the first present, so the backend gets a cursor then even if the state matches the
// initial values above.
bool g_cursorKnown = false;

bool Empty(const RECT& r) { return gfx::IsEmpty(r); }
RECT Inter(const RECT& a, const RECT& b) { return gfx::Intersect(a, b); }
RECT Uni(const RECT& a, const RECT& b) { return gfx::Union(a, b); }

using gfx::Subtract;

// A window's rectangle (whole or client) in its top-level surface's coordinates.
RECT SurfaceRect(const Window* w, bool clientOnly) {
  // The offset already includes the ancestors' positions. An offset of (10, 20) and a size of 100
  // by 50 give {10, 20, 110, 70}.
  POINT o = SurfaceOffset(w);
  if (clientOnly) {
    RECT c = ClientRectInWindow(w);
    OffsetRect(&c, o.x, o.y);
    return c;
  }
  return RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
}

// As on the platform, only WS_CLIPSIBLINGS keeps a child off the siblings above it; the
// others paint after it (see InvalidateWindow), so the result is the same.
void SubtractSiblingsAbove(std::vector<RECT>& clip, const Window* w) {
  if (!w->parent || !(w->style & WS_CLIPSIBLINGS)) return;
  auto& sib = w->parent->children;
  // Children are kept from the bottom up, so what comes after w in the list lies above it; nothing
  // is cut away until w itself has been passed.
  bool above = false;
  for (auto& s : sib) {
    if (above && (s->style & WS_VISIBLE) && !s->destroyed) Subtract(clip, SurfaceRect(s.get(), false));
    if (s.get() == w) above = true;
  }
}

COLORREF SysColour(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_CAPTIONTEXT:
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BACKGROUND: return RGB(0, 64, 64);
    case COLOR_SCROLLBAR:
    case COLOR_BTNFACE:
    default: return RGB(192, 192, 192);
  }
}

// A window counts as framed when its client area is inset on at least one side.
bool HasFrame(const Window* w) {
  RECT in = ClientInset(w);
  return in.left || in.top || in.right || in.bottom;
}

// The frame the platform draws around windows with borders and captions.
void DrawFrame(Window* w) {
  // Cleared ahead of the early returns, so a window with no frame, or with its frame covered, is
  // not tried again at every present.
  w->frameDirty = false;
  if (!HasFrame(w)) return;
  Window* top = TopLevelOf(w);
  EnsureSurface(top);
  if (!top->surface) return;
  // The clip starts as the whole window, is cut to each ancestor's client area, and then loses the
  // siblings above at every level.
  std::vector<RECT> clip{SurfaceRect(w, false)};
  for (const Window* p = w->parent; p; p = p->parent) {
    RECT c = SurfaceRect(p, true);
    for (RECT& r : clip) r = Inter(r, c);
  }
  for (const Window* p = w; p; p = p->parent) SubtractSiblingsAbove(clip, p);
  // With the client area taken out, the fills below can use the full window size and still leave
  // the client's pixels alone.
  Subtract(clip, SurfaceRect(w, true));
  clip.erase(std::remove_if(clip.begin(), clip.end(), Empty), clip.end());
  if (clip.empty()) return;
  POINT o = SurfaceOffset(w);
  auto dc = gfx::MakeWindowDc(top->surface, o, clip);
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  RECT in = ClientInset(w);
  bool active = S().active == top->handle;
  dc->FillRect(RECT{0, 0, width, height}, gfx::Brush{BS_SOLID, SysColour(COLOR_BTNFACE)});
  dc->FrameRect(RECT{0, 0, width, height}, gfx::Brush{BS_SOLID, RGB(0, 0, 0)});
  if (in.left > 2) {
    dc->FrameRect(RECT{1, 1, width - 1, height - 1}, gfx::Brush{BS_SOLID, RGB(255, 255, 255)});
  }
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int f = in.left;
    // The bar stops one row above the client area. With a width of 200, a left inset of 4 and a
    // top inset of 23 it is {4, 4, 196, 22}.
    RECT bar{f, f, width - f, in.top - 1};
    dc->FillRect(bar, gfx::Brush{BS_SOLID, SysColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)});
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColour(RGB(255, 255, 255));
    RECT text = bar;
    text.left += 4;
    dc->DrawText(w->text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void DrawFramesIn(Window* w) {
  // A hidden window ends the walk for its children too; their flags stay set for when it is shown.
  if (!(w->style & WS_VISIBLE)) return;
  if (w->frameDirty) DrawFrame(w);
  for (auto& c : w->children) DrawFramesIn(c.get());
}

Window* FindPaintIn(Window* w, Window* filter) {
  // A window is returned before its children, because its own painting may run over them. With no
  // filter, any visible window with a non-empty update area qualifies.
  if (w->destroyed || !(w->style & WS_VISIBLE)) return nullptr;
  if (!Empty(w->update) && (!filter || IsDescendant(filter, w))) return w;
  // Siblings from the bottom up: an upper one paints over what a lower one drew.
  for (auto& c : w->children)
    if (Window* found = FindPaintIn(c.get(), filter)) return found;
  return nullptr;
}

}  // namespace

std::vector<RECT> VisibleClip(const Window* w, bool clientOnly, bool clipChildren) {
  // The result is in top-level surface coordinates, and it is empty when nothing of the window
  // shows.
  if (!ReallyVisible(w)) return {};
  std::vector<RECT> clip{SurfaceRect(w, clientOnly)};
  for (const Window* p = w->parent; p; p = p->parent) {
    RECT c = SurfaceRect(p, true);
    for (RECT& r : clip) r = Inter(r, c);
  }
  // The ancestors are walked as well, since a window above the parent also covers this one.
  for (const Window* p = w; p; p = p->parent) SubtractSiblingsAbove(clip, p);
  if (clipChildren)
    for (auto& c : w->children)
      if ((c->style & WS_VISIBLE) && !c->destroyed) Subtract(clip, SurfaceRect(c.get(), false));
  clip.erase(std::remove_if(clip.begin(), clip.end(), Empty), clip.end());
  return clip;
}

void EnsureSurface(Window* top) {
  // A window of zero size still gets a bitmap of one by one pixel.
  int width = std::max<int>(1, top->rect.right - top->rect.left);
  int height = std::max<int>(1, top->rect.bottom - top->rect.top);
  if (top->surface && top->surface->Width() == width && top->surface->Height() == height) return;
  // Old pixels are not carried over to the new bitmap. The frame is marked here; the client area
  // has to be invalidated by whoever changed the size.
  top->surface = gfx::Bitmap::Create(width, height, 32, nullptr, 0, true);
  top->frameDirty = true;
}

namespace {
// siblings: also the siblings above it that it paints over. The parent's loop and this one
// each cover every window above in the area, so they do not recurse.
void Invalidate(Window* w, const RECT* clientRect, bool erase, bool children, bool siblings) {
  if (!w || w->destroyed) return;
  RECT c = ClientRectInWindow(w);
  RECT all{0, 0, c.right - c.left, c.bottom - c.top};
  RECT r = clientRect ? Inter(*clientRect, all) : all;
  // No rectangle means the whole window, so the frame is redrawn too, even when the client area is
  // empty.
  if (!clientRect) w->frameDirty = true;
  if (Empty(r)) return;
  // One bounding rectangle is kept: {0, 0, 10, 10} and {90, 90, 100, 100} together become {0, 0,
  // 100, 100}.
  w->update = Uni(w->update, r);
  if (erase) w->erase = true;
  // Without WS_CLIPCHILDREN the parent draws across its children, so they have to be marked even
  // when the caller did not ask for it.
  if (children || !(w->style & WS_CLIPCHILDREN)) {
    for (auto& ch : w->children) {
      if (ch->destroyed || !(ch->style & WS_VISIBLE)) continue;
      RECT cr = Inter(r, ch->rect);
      if (Empty(cr)) continue;
      RECT inset = ClientInset(ch.get());
      // From the parent's client coordinates to the child's. For a child at (50, 40) with insets
      // of 2, {60, 50, 80, 70} becomes {8, 8, 28, 28}. A part that touches just the child's frame
      // is cut to nothing in the call below, which is why the frame is marked separately.
      OffsetRect(&cr, -(ch->rect.left + inset.left), -(ch->rect.top + inset.top));
      if (HasFrame(ch.get())) ch->frameDirty = true;
      Invalidate(ch.get(), &cr, erase, children, false);
    }
  }
  if (siblings && w->parent && !(w->style & WS_CLIPSIBLINGS)) {
    // Its painting covers the siblings above it there: they paint again after it.
    RECT inParent = r;
    RECT inset = ClientInset(w);
    OffsetRect(&inParent, w->rect.left + inset.left, w->rect.top + inset.top);
    bool above = false;
    for (auto& sib : w->parent->children) {
      if (above && !sib->destroyed && (sib->style & WS_VISIBLE)) {
        RECT sr = Inter(inParent, sib->rect);
        // Skipping the test at the end of the loop does no harm here, as w has already been
        // passed.
        if (Empty(sr)) continue;
        RECT sibInset = ClientInset(sib.get());
        OffsetRect(&sr, -(sib->rect.left + sibInset.left), -(sib->rect.top + sibInset.top));
        if (HasFrame(sib.get())) sib->frameDirty = true;
        Invalidate(sib.get(), &sr, erase, true, false);
      }
      if (sib.get() == w) above = true;
    }
  }
}
}  // namespace

void InvalidateWindow(Window* w, const RECT* clientRect, bool erase, bool children) {
  Invalidate(w, clientRect, erase, children, true);
}

void InvalidateExposed(Window* parent, const RECT& screenRect) {
  // With no parent it is the desktop that is exposed. No window has to paint, and compositing the
  // area again is enough.
  if (!parent) {
    g_dirty.push_back(screenRect);
    return;
  }
  POINT o = ClientOrigin(parent);
  RECT r = screenRect;
  OffsetRect(&r, -o.x, -o.y);
  InvalidateWindow(parent, &r, true, true);
}

void NoteWindowChanged(Window* top, const RECT* oldScreenRect) {
  // Both the place it left and the place it now takes need compositing. top may be null when the
  // old area is all that matters.
  if (oldScreenRect) g_dirty.push_back(*oldScreenRect);
  if (top && !top->parent) g_dirty.push_back(top->rect);
}

Window* FindPaintWindow(Window* filter) {
  auto& tops = S().topLevel;
  // Top-level windows have a surface each, so painting one does not overwrite another whatever the
  // order.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!ReallyVisible(it->get())) continue;
    if (Window* w = FindPaintIn(it->get(), filter)) return w;
  }
  return nullptr;
}

void PaintNow(Window* w, bool children) {
  if (!w || w->destroyed) return;
  // The handle is copied because the paint handler may destroy the window; afterwards the handle
  // is looked up again before w is used.
  HWND h = w->handle;
  if (ReallyVisible(w) && !Empty(w->update)) {
    // Holds the object for the check after the call, even if the handler destroys the window.
    WindowPtr keep = SharedOf(w);
    Call(w, WM_PAINT, 0, 0);
    // A handler that never called BeginPaint would leave the area set, and the same window would
    // be found for painting without end.
    if (!w->destroyed && !Empty(w->update)) ValidateRect(h, nullptr);
  }
  if (!children || !Get(h)) return;
  // Handles are collected first, since painting a child can add or remove children and upset a
  // loop over the list itself.
  std::vector<HWND> kids;
  for (auto& c : w->children) kids.push_back(c->handle);
  for (HWND k : kids)
    if (Window* c = Get(k)) PaintNow(c, true);
}

void PresentIfDue(bool force) {
  if (!OnUiThread()) return;
  State& s = S();
  DWORD now = Now();
  // At most one unforced present in 16 ms. The unsigned subtraction survives the clock wrapping:
  // from 0xFFFFFFF8 to 0x0000000C it gives 20, which is due.
  if (!force && now - s.lastPresent < 16) return;
  s.lastPresent = now;
  std::vector<platform::screen::Layer> layers;
  std::vector<RECT> dirty;
  dirty.swap(g_dirty);
  for (auto& t : s.topLevel) {
    if (!ReallyVisible(t.get())) continue;
    // Frames come before the changed area is taken, so that their pixels go out in this same
    // present.
    DrawFramesIn(t.get());
    if (!t->surface) continue;
    if (t->surface->HasChanged()) {
      RECT c = t->surface->TakeChanged();
      OffsetRect(&c, t->rect.left, t->rect.top);
      dirty.push_back(c);
    }
    platform::screen::Layer layer;
    layer.surface = t->surface;
    // The size comes from the surface and not from the window, because the bitmap may not have
    // followed a resize yet.
    layer.rect = RECT{t->rect.left, t->rect.top, t->rect.left + t->surface->Width(), t->rect.top + t->surface->Height()};
    layers.push_back(layer);
  }
  HCURSOR cursor = s.cursor.load();
  bool visible = s.cursorShowCount >= 0;
  if (!g_cursorKnown || cursor != g_shownCursor || visible != g_shownCursorVisible) {
    g_cursorKnown = true;
    g_shownCursor = cursor;
    g_shownCursorVisible = visible;
    platform::screen::CurrentBackend().SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW), visible);
  }
  platform::screen::SetDesktopState(ScreenState());
  platform::screen::Present(layers, std::move(dirty));
}

}  // namespace platform::ui::detail

using namespace platform::ui::detail;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    if (!OnUiThread()) return FALSE;
    for (auto& t : S().topLevel) InvalidateWindow(t.get(), nullptr, erase != FALSE, true);
    return TRUE;
  }
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  // Children are not asked for, yet a window without WS_CLIPCHILDREN still marks those inside the
  // area.
  InvalidateWindow(w, rect, erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->update = RECT{};
    w->erase = false;
    return TRUE;
  }
  // The update area is kept as one rectangle: validating a part that covers it empties it.
  RECT u = w->update;
  // With an update area of {10, 10, 50, 50}, validating {0, 0, 60, 60} empties it, while {10, 10,
  // 50, 30} leaves it whole: painting too much is harmless, losing the rest is not.
  if (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom) {
    w->update = RECT{};
    w->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  return Empty(w->update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  PaintNow(w, true);
  // Forced, so the result is on the screen when the call returns and not held back by the 16 ms
  // limit.
  PresentIfDue(true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
  Window* w = hwnd ? Get(hwnd) : nullptr;
  if (hwnd && !w) return FALSE;
  if (!w) {
    if (!OnUiThread()) return FALSE;
    for (auto& t : S().topLevel) RedrawWindow(t->handle, nullptr, nullptr, flags);
    return TRUE;
  }
  // The order matters: the area is marked before RDW_UPDATENOW paints, so one call can do both.
  if (flags & RDW_INVALIDATE) InvalidateWindow(w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
  if (flags & RDW_FRAME) w->frameDirty = true;
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_UPDATENOW) {
    PaintNow(w, (flags & RDW_NOCHILDREN) == 0);
    PresentIfDue(true);
  }
  return TRUE;
}

COLORREF GetSysColor(int index) { return SysColour(index); }

HBRUSH GetSysColorBrush(int index) {
  static HBRUSH brushes[32] = {};
  if (index < 0 || index >= 32) return nullptr;
  // Made on first use and then shared by later callers, who must not delete it.
  if (!brushes[index]) brushes[index] = CreateSolidBrush(SysColour(index));
  return brushes[index];
}

namespace {

HDC MakeDc(Window* w, bool clientOnly, const RECT* paintArea) {
  Window* top = TopLevelOf(w);
  EnsureSurface(top);
  // The origin is in surface coordinates, moved past the frame for a client DC, so drawing at (0,
  // 0) lands on the client's corner. The clip stays in surface coordinates, hence the shift of the
  // paint area below.
  POINT o = SurfaceOffset(w);
  if (clientOnly) {
    RECT in = ClientInset(w);
    o.x += in.left;
    o.y += in.top;
  }
  std::vector<RECT> clip = VisibleClip(w, clientOnly, (w->style & WS_CLIPCHILDREN) != 0);
  if (paintArea) {
    RECT a = *paintArea;
    OffsetRect(&a, o.x, o.y);
    for (RECT& r : clip) r = Inter(r, a);
    clip.erase(std::remove_if(clip.begin(), clip.end(), Empty), clip.end());
  }
  if (clip.empty()) clip.push_back(RECT{});  // nothing visible: a DC that draws nowhere
  return platform::gfx::NewDcHandle(platform::gfx::MakeWindowDc(top->surface, o, std::move(clip)));
}

HDC ReferenceDc() {
  static platform::gfx::BitmapPtr one = platform::gfx::Bitmap::Create(1, 1, 32);
  auto dc = std::make_unique<platform::gfx::Dc>();
  // The empty clip lets callers without a window measure and query, while nothing is drawn on the
  // shared pixel.
  dc->SetSurface(one, POINT{0, 0}, {RECT{}});
  return platform::gfx::NewDcHandle(std::move(dc));
}

void EraseWithBrush(Window* w, HDC hdc, const RECT& area) {
  HBRUSH b = w->background;
  auto v = reinterpret_cast<std::uintptr_t>(b);
  // A value of 6 therefore means colour index 5. Zero stays null and erases nothing.
  if (v >= 1 && v <= 32) b = GetSysColorBrush(int(v) - 1);  // COLOR_xxx + 1
  if (b) FillRect(hdc, &area, b);
}

}  // namespace

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* w = Get(hwnd);
  if (!w || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  RECT area = w->update;
  bool erase = w->erase;
  // Cleared before any drawing, so an invalidation made during the paint starts a new area and is
  // not wiped out at the end.
  w->update = RECT{};
  w->erase = false;
  if (!(w->style & WS_CLIPCHILDREN)) {
    // This paint covers its children there, also those made since the area was marked:
    // they paint again after it.
    for (auto& ch : w->children) {
      if (ch->destroyed || !(ch->style & WS_VISIBLE)) continue;
      RECT cr = Inter(area, ch->rect);
      if (Empty(cr)) continue;
      RECT inset = ClientInset(ch.get());
      OffsetRect(&cr, -(ch->rect.left + inset.left), -(ch->rect.top + inset.top));
      if (HasFrame(ch.get())) ch->frameDirty = true;
      Invalidate(ch.get(), &cr, true, true, false);
    }
  }
  // The flag is tested after the children are marked and before the DC is made, so the border is
  // up to date before the client is drawn.
  if (w->frameDirty) DrawFrame(w);
  HDC hdc = MakeDc(w, true, &area);
  paint->hdc = hdc;
  paint->rcPaint = area;
  if (erase) {
    LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    paint->fErase = erased ? FALSE : TRUE;
  }
  w->inPaint = true;
  return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  // The window may have been destroyed while painting; the DC is freed either way.
  if (Window* w = Get(hwnd)) w->inPaint = false;
  if (paint && paint->hdc) platform::gfx::FreeDcHandle(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!OnUiThread()) return nullptr;
  if (!hwnd) return ReferenceDc();
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  // Visibility is worked out at this moment, so take a DC for a short piece of drawing and release
  // it before windows move.
  return MakeDc(w, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  if (!OnUiThread()) return nullptr;
  if (!hwnd) return ReferenceDc();
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return MakeDc(w, false, nullptr);
}

int ReleaseDC(HWND, HDC hdc) { return platform::gfx::FreeDcHandle(hdc) ? 1 : 0; }

namespace platform::ui::detail {
// The default WM_ERASEBKGND: the class brush over the update area.
LRESULT DefaultErase(HWND hwnd, HDC hdc) {
  Window* w = Get(hwnd);
  // With no brush the zero reply reaches BeginPaint, which then sets fErase.
  if (!w || !w->background) return 0;
  RECT c{};
  GetClientRect(hwnd, &c);
  // The whole client area is passed; the clip of the DC from BeginPaint limits the fill to the
  // part being painted.
  EraseWithBrush(w, hdc, c);
  return 1;
}
}  // namespace platform::ui::detail

// ---- The class library's window DCs ----

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  HDC hdc = BeginPaint(m_hWnd, &m_ps);
  if (hdc) Attach(hdc);
}
CPaintDC::~CPaintDC() {
  // Detached first, so the base class does not delete a handle that EndPaint frees through m_ps.
  Detach();
  EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  // A null wnd gives the reference DC, good for measuring but not for drawing.
  HDC hdc = GetDC(m_hWnd);
  if (hdc) Attach(hdc);
}
CClientDC::~CClientDC() {
  // The handle leaves the object before release, so it is given back once and not again by the
  // base class.
  HDC hdc = Detach();
  ReleaseDC(m_hWnd, hdc);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr) {
  // Unlike the client DC, this one has its origin at the window's outer corner and can draw on the
  // frame.
  HDC hdc = GetWindowDC(m_hWnd);
  if (hdc) Attach(hdc);
}
CWindowDC::~CWindowDC() {
  HDC hdc = Detach();
  ReleaseDC(m_hWnd, hdc);
}
