// CWnd: the class library's window object over the window layer.
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/ui/App.h"
#include "platform/ui/Core.h"
#include "platform/ui/Ui.h"

using namespace platform::ui::detail;

namespace {

// Binds C++ window objects to the window layer's records, so that a message for a window becomes a
// virtual handler call on its object. ObjectProc, installed as the window's procedure, calls
// WindowProc, which unpacks the parameters and picks the handler. The default handlers go through
// Default to the procedure that was replaced, kept in superProc_. The record points at its object
// with a raw pointer, while the object holds the record weakly, so either may go first. t_current
// is this thread's message in progress, which Default reads. Modal loops, placement and message
// boxes work on the same handles.
thread_local MSG t_current{};

// Runs as the procedure of windows that have an object. A window whose object has already been
// unhooked still gets default handling here, since object is null then.
LRESULT ObjectProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  CWnd* object = w->object;
  if (!object) return ::DefWindowProc(hwnd, message, wParam, lParam);
  // Handlers can send messages that come back here before they finish. Saving and restoring
  // t_current around the call lets an outer handler call Default after such a nested message and
  // still forward its own.
  MSG saved = t_current;
  t_current.hwnd = hwnd;
  t_current.message = message;
  t_current.wParam = wParam;
  t_current.lParam = lParam;
  LRESULT r = object->WindowProc(message, wParam, lParam);
  t_current = saved;
  return r;
}

// The raw pointer outlives the temporary lock, so it is good only while something else keeps the
// record alive. It is null once the record is gone or if none was set.
Window* WindowOf(const std::weak_ptr<void>& weak) {
  auto p = weak.lock();
  return static_cast<Window*>(p.get());
}

// The GET_ macros sign-extend the two halves, which matters for points left of or above the client
// area: a low word of 0xFFFB gives x = -5, not 65531.
CPoint PointOf(LPARAM l) { return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)); }

}  // namespace

// These four objects carry special handle values rather than real windows, for use as the
// insertAfter argument of SetWindowPos. Their window_ stays empty.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() = default;
CWnd::CWnd(HWND constant) : m_hWnd(constant) {}

CWnd::~CWnd() {
  // The constants own no window, so there is nothing to unhook or destroy.
  if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost) return;
  Window* w = WindowOf(window_);
  // Objects that were merely wrapped around a window, such as the temporary ones from FromHandle,
  // fail this test and leave the window alone.
  if (w && w->object == this) {
    // The object goes first: the window's last messages go to the procedure it replaced,
    // so a control still frees what it holds.
    w->object = nullptr;
    // The procedure is put back only if ObjectProc is still on top. If other code has since
    // installed its own procedure, that one stays, and a later call into ObjectProc finds no
    // object and uses the default handling.
    if (w->proc == ObjectProc) w->proc = superProc_ ? superProc_ : ::DefWindowProc;
    // Cancels a PostNcDestroy call that was scheduled but has not run, because it would land on a
    // deleted object.
    w->postNcDestroyPending = false;
    // A window already destroyed or in the middle of it must not be destroyed a second time.
    if (!w->destroyed && !w->destroying && m_hWnd) {
      std::fprintf(stderr, "ui: a window object was deleted before its window; destroying the window\n");
      ::DestroyWindow(m_hWnd);
    }
  }
  m_hWnd = nullptr;
}

// Hooks this object to a window just made for it. The procedure found there is saved in superProc_
// before ObjectProc replaces it; in the other order the original would be lost and its default
// behaviour with it.
void CWnd::AttachCreated(HWND hwnd) {
  m_hWnd = hwnd;
  WindowPtr w = Find(hwnd);
  window_ = w;
  if (!w) return;
  w->object = this;
  superProc_ = w->proc;
  w->proc = ObjectProc;
}

// Clears the handle alone; window_ and superProc_ keep their values.
void CWnd::DetachDestroyed() { m_hWnd = nullptr; }

// Gives the object attached to the window, or null; unlike FromHandle it creates nothing, so it
// tells whether a window has an object of its own.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  Window* w = Get(hwnd);
  return w ? w->object : nullptr;
}

// Gives the attached object if there is one, otherwise a plain CWnd made on first use and kept in
// the window's record, so repeated calls return the same pointer. Callers must not delete that
// temporary object or keep it longer than the window.
CWnd* CWnd::FromHandle(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (w->object) return w->object;
  if (!w->temporaryObject) {
    w->temporaryObject = std::make_unique<CWnd>();
    // window_ is left empty and w->object untouched, so the temporary object receives no messages
    // and its destructor does not destroy the window.
    w->temporaryObject->m_hWnd = hwnd;
    // Captured when the wrapper is made; a procedure installed on the window later is not picked
    // up here.
    w->temporaryObject->superProc_ = w->proc;
  }
  return w->temporaryObject.get();
}

// Ties this object to an existing window without installing ObjectProc, so messages do not start
// flowing to its handlers; SubclassWindow is the call for that. It fails if this object already
// has a window. An object already attached to the window keeps its place.
BOOL CWnd::Attach(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w || w->destroyed || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  window_ = w;
  if (!w->object) w->object = this;
  // ObjectProc must not be stored as its own fallback; with null, DefWindowProc below uses the
  // window layer's default instead.
  superProc_ = w->proc == ObjectProc ? nullptr : w->proc;
  return TRUE;
}

// Undoes Attach or SubclassWindow and returns the handle, leaving the window alive and now the
// caller's to manage. The record is changed only if it still names this object, so detaching a
// second wrapper does not unhook the first.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (Window* w = WindowOf(window_); w && w->object == this) {
    w->object = nullptr;
    if (w->proc == ObjectProc) w->proc = superProc_ ? superProc_ : ::DefWindowProc;
  }
  window_.reset();
  m_hWnd = nullptr;
  return h;
}

// Takes over the messages of an existing window, for example a control made from a dialog
// template. Refused when this object already has a window or the window already belongs to a
// different object, so one window has one handler object.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w || w->destroyed || m_hWnd || (w->object && w->object != this)) return FALSE;
  m_hWnd = hwnd;
  window_ = w;
  w->object = this;
  // If ObjectProc is already in place, superProc_ keeps its earlier value; saving the current
  // procedure here would make the object its own fallback.
  if (w->proc != ObjectProc) {
    superProc_ = w->proc;
    w->proc = ObjectProc;
  }
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  // A missing item yields a null handle and so FALSE, with this object left unattached.
  HWND h = ::GetDlgItem(parent->m_hWnd, int(id));
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Forces WS_CHILD, and drops the last argument: the window gets a null creation parameter.
BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

// Turns the rectangle's edges into a size: left 10 and right 110 give width 100. The id travels in
// the menu argument, which for a child window holds its id.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  HWND p = parent ? parent->m_hWnd : nullptr;
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, p, reinterpret_cast<HMENU>(std::uintptr_t(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // An object stands for one window at a time; a second creation needs Detach or the window's
  // destruction first.
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = LONG(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.lpCreateParams = param;
  // The override may change the fields of cs or veto the creation. From here on the values come
  // from cs and not from the arguments, so such changes take effect.
  if (!PreCreateWindow(cs)) return FALSE;
  // The object is handed over with the request, and m_hWnd is not set here from the returned
  // handle.
  HWND h = CreateWindowFor(this, cs.dwExStyle, cs.lpszClass, cs.lpszName, DWORD(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                           cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  return h ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Hook for a derived class that wants to act after its window is gone, such as deleting itself. It
// is scheduled from OnNcDestroy, and m_hWnd is already null by then.
void CWnd::PostNcDestroy() {}

// Returning TRUE from an override tells AfxPreTranslateMessage that the message is used up, and
// the modal loop then neither translates nor dispatches it.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Points at the live per-thread slot, whose contents change when another message is handled; copy
// it to keep it. ObjectProc fills in the window, message and parameters only.
const MSG* CWnd::GetCurrentMessage() { return &t_current; }

// Forwards the message as it arrived, not the arguments the handler was given. A handler that
// wants to pass on changed values calls DefWindowProc with them.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The comparison with ObjectProc guards against endless recursion, since that procedure would
  // lead straight back to this object.
  if (superProc_ && superProc_ != ObjectProc) return ::CallWindowProc(superProc_, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// FALSE means not handled: WindowProc then goes on to the default procedure, or for OnChildNotify
// to the parent's own handling.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

namespace {
// Notifications a child control may want to handle itself first.
HWND NotifyingChild(UINT message, WPARAM wParam, LPARAM lParam) {
  // Picks out the control a message to its parent is about. WM_NOTIFY is not in the list, so it
  // goes straight to the parent's OnNotify.
  switch (message) {
    // Commands from menus and accelerators carry 0 here, so no child is asked.
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM: return lParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL: return reinterpret_cast<HWND>(lParam);
    default: return nullptr;
  }
}
}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The child's object gets the first say, so a control class can react to its own clicks or
  // choose its own colours whatever its parent is. If it returns TRUE, its result is the answer
  // and the parent's handler does not run. Children without a permanent object are skipped.
  if (HWND child = NotifyingChild(message, wParam, lParam)) {
    if (CWnd* c = FromHandlePermanent(child); c && c != this) {
      LRESULT result = 0;
      if (c->OnChildNotify(message, wParam, lParam, &result)) return result;
    }
  }
  // Handlers returning void answer 0 here, even where Default produced some other result; a class
  // needing a different answer must override WindowProc.
  switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_NCDESTROY: OnNcDestroy(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(UINT(wParam), PointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(UINT(wParam), PointOf(lParam)); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(UINT(wParam), PointOf(lParam)); return 0;
    case WM_RBUTTONUP: OnRButtonUp(UINT(wParam), PointOf(lParam)); return 0;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(UINT(wParam), PointOf(lParam)); return 0;
    case WM_MBUTTONDOWN: OnMButtonDown(UINT(wParam), PointOf(lParam)); return 0;
    case WM_MBUTTONUP: OnMButtonUp(UINT(wParam), PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(UINT(wParam), PointOf(lParam)); return 0;
    case WM_MOUSEWHEEL:
      // The wheel distance is signed, so the high word is cast to short: 0xFF88 becomes -120, a
      // turn towards the user.
      return OnMouseWheel(LOWORD(wParam), short(HIWORD(wParam)), PointOf(lParam));
    // For the key messages the low word of lParam is the repeat count and the high word holds the
    // scan code and flags.
    case WM_KEYDOWN: OnKeyDown(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))); return 0;
    case WM_KEYUP: OnKeyUp(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))); return 0;
    case WM_CHAR: OnChar(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))); return 0;
    case WM_SYSKEYDOWN:
      OnSysKeyDown(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam)));
      return 0;
    case WM_SYSKEYUP: OnSysKeyUp(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))); return 0;
    case WM_SYSCHAR: OnSysChar(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))); return 0;
    // The other window in focus, activation and capture messages may be absent, so handlers must
    // expect a null pointer.
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_SIZE: OnSize(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam))); return 0;
    // Positions can be negative and are sign-extended, unlike the width and height in WM_SIZE.
    case WM_MOVE: OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SHOWWINDOW: OnShowWindow(BOOL(wParam), UINT(lParam)); return 0;
    case WM_ENABLE: OnEnable(BOOL(wParam)); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return 0;
    case WM_CANCELMODE: OnCancelMode(); return 0;
    case WM_SETCURSOR:
      return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(std::uintptr_t(lParam)),
                         HIWORD(std::uintptr_t(lParam)));
    case WM_MOUSEACTIVATE:
      return OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(std::uintptr_t(lParam)),
                             HIWORD(std::uintptr_t(lParam)));
    case WM_ACTIVATE: OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)); return 0;
    case WM_SYSCOMMAND: OnSysCommand(UINT(wParam), lParam); return 0;
    case WM_QUERYNEWPALETTE: return OnQueryNewPalette();
    case WM_PALETTECHANGED: OnPaletteChanged(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_DISPLAYCHANGE:
      OnDisplayChange(UINT(wParam), LOWORD(std::uintptr_t(lParam)), HIWORD(std::uintptr_t(lParam)));
      return 0;
    case WM_DRAWITEM: OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // The colour messages are numbered in a row, so the difference gives the control kind:
      // WM_CTLCOLORSTATIC, 0x0138, less WM_CTLCOLORMSGBOX, 0x0132, is 6.
      return reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                  FromHandle(reinterpret_cast<HWND>(lParam)),
                                                  message - WM_CTLCOLORMSGBOX));
    case WM_HSCROLL:
      OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return 0;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return 0;
    case WM_PARENTNOTIFY: OnParentNotify(LOWORD(wParam), lParam); return 0;
    case WM_COMMAND:
      // A command nobody handled falls out of the switch to the default procedure, as do unlisted
      // messages.
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(wParam, lParam, &result)) return result;
      break;
    }
    default: break;
  }
  return DefWindowProc(message, wParam, lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
// An override must call this version; otherwise m_hWnd keeps a dead handle and PostNcDestroy is
// not scheduled from here.
void CWnd::OnNcDestroy() {
  Default();
  // The window is gone; PostNcDestroy runs once no procedure of it is on the stack.
  Window* w = WindowOf(window_);
  // Cleared only after Default has run, because the default procedure is called with m_hWnd.
  m_hWnd = nullptr;
  if (w && w->object == this) SchedulePostNcDestroy(w);
}
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return BOOL(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnDisplayChange(UINT, int, int) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  Window* w = Get(m_hWnd);
  if (!w) return;
  // Handles are copied first because a receiver may create or destroy windows, which would upset a
  // walk over the live child list.
  std::vector<HWND> kids;
  for (auto& c : w->children) kids.push_back(c->handle);
  for (HWND k : kids) {
    ::SendMessage(k, message, wParam, lParam);
    // FromHandle returns null for a child that was destroyed by the message just sent, which ends
    // the descent there.
    if (deep)
      if (CWnd* c = FromHandle(k)) c->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

// ---- Modal loops ----

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) && ::IsWindow(m_hWnd); }

// Asks the loop to stop and sets what RunModalLoop will return. Calling it again before the loop
// has left replaces the result but posts no second wake-up. The post is needed because GetMessage
// may be asleep and would not look at the flag until something else arrived.
void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~UINT(WF_CONTINUEMODAL);
    ::PostMessage(nullptr, WM_NULL, 0, 0);  // let the loop see it
  }
}

// Handles messages for the whole thread until EndModalLoop is called, the window is destroyed or
// the program quits, then returns the result. It gives -1 if there is no window or no result was
// set. It does not disable the owner; that is left to the caller.
int CWnd::RunModalLoop(DWORD flags) {
  HWND self = m_hWnd;
  if (!::IsWindow(self)) return -1;
  m_nFlags |= WF_CONTINUEMODAL;
  m_nModalResult = -1;
  // Ends a drag or other mouse capture begun before the loop, so that the capturing window does
  // not go on receiving the mouse.
  CancelModes();
  // Paired with the decrement after the loop; the exits from the loop are breaks, so they reach
  // it.
  ++S().modalDepth;
  HWND owner = ::GetWindow(self, GW_OWNER);
  // A window without an owner reports idleness to its parent instead.
  if (!owner) owner = ::GetParent(self);
  bool idle = true;
  bool shown = false;
  for (;;) {
    MSG msg;
    if (!ContinueModal()) break;
    // Runs when the queue is empty and there has been work since the last idle pass. PM_NOREMOVE
    // leaves a waiting message for GetMessage below.
    if (idle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if ((flags & MLF_SHOWONIDLE) && !shown) {
        ::ShowWindow(self, SW_SHOWNORMAL);
        ::UpdateWindow(self);
        // With MLF_SHOWONIDLE the window appears once, at the first quiet moment, after the
        // messages queued at the start have been handled.
        shown = true;
      }
      if (!(flags & MLF_NOIDLEMSG) && owner && ::IsWindow(owner))
        ::SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(self));
      // One notice per quiet spell; without this the loop would spin instead of sleeping in
      // GetMessage.
      idle = false;
      // The owner's idle handler may have ended the loop or destroyed the window, and waiting now
      // could block for long.
      if (!ContinueModal()) break;
    }
    // GetMessage returns 0 when it takes the quit message off the queue.
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      // The program is ending: keep the request for the loops outside this one.
      ::PostQuitMessage(int(msg.wParam));
      break;
    }
    // This is the wake-up from EndModalLoop, or a similar empty post. It has no target window, so
    // it is not dispatched and does not count as work.
    if (msg.message == WM_NULL && !msg.hwnd) {
      if (!ContinueModal()) break;
      continue;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (!ContinueModal()) break;
    // The idle notice comes again after real work, not after moves and paints.
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_PAINT && msg.message != WM_TIMER) idle = true;
  }
  --S().modalDepth;
  // Leaving because of a quit or a destroyed window does not go through EndModalLoop, so the flag
  // can still be set here.
  m_nFlags &= ~UINT(WF_CONTINUEMODAL);
  return m_nModalResult;
}

namespace platform::ui::detail {

// The holder of the capture is told first, so it can drop its drag state while it still has the
// mouse; then the capture is released.
void CancelModes() {
  if (HWND c = ::GetCapture()) {
    ::SendMessage(c, WM_CANCELMODE, 0, 0);
    ::ReleaseCapture();
  }
}

}  // namespace platform::ui::detail

// Offers a message to the target window's object and then to its ancestors' objects until one
// takes it, which lets a dialog see keys meant for its controls. The walk follows parents, not
// owners, and passes over windows without a permanent object. Messages without a window are not
// offered.
BOOL AfxPreTranslateMessage(MSG* msg) {
  if (!msg || !msg->hwnd) return FALSE;
  for (HWND h = msg->hwnd; h;) {
    Window* w = Get(h);
    if (!w) break;
    if (CWnd* o = w->object)
      if (o->PreTranslateMessage(msg)) return TRUE;
    // The handler may have destroyed the window, so its record is looked up again by handle before
    // its parent is read; the earlier pointer may be stale.
    if (!IsWindow(h)) break;
    Window* again = Get(h);
    if (!again || !again->parent) break;
    h = again->parent->handle;
  }
  return FALSE;
}

// ---- State and place ----

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
// Centres over the given window, else over the parent of a child or the owner of another window.
// The screen is used when that window is missing, hidden or minimised.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT me{};
  ::GetWindowRect(m_hWnd, &me);
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND center = alternateOwner ? alternateOwner->m_hWnd : nullptr;
  DWORD style = GetStyle();
  if (!center) center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  if (center && ::IsWindowVisible(center) && !::IsIconic(center)) ::GetWindowRect(center, &area);
  int w = me.right - me.left;
  int h = me.bottom - me.top;
  // With an area from 100 to 500 and a window 200 wide, x is 600 / 2 - 100 = 200.
  int x = (area.left + area.right) / 2 - w / 2;
  int y = (area.top + area.bottom) / 2 - h / 2;
  // Kept on the desktop.
  int dw = GetSystemMetrics(SM_CXSCREEN), dh = GetSystemMetrics(SM_CYSCREEN);
  // The outer max wins for a window larger than the screen: dw - w is negative, and the result is
  // 0, so the top left corner stays in view.
  x = std::max(0, std::min(x, dw - w));
  y = std::max(0, std::min(y, dh - h));
  POINT p{x, y};
  // Child windows are placed in their parent's client coordinates, while the sums above are in
  // screen coordinates.
  if (style & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &p);
  ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// Converts the corners as two points, relying on left, top and right, bottom lying in memory like
// two POINTs.
void CWnd::ClientToScreen(LPRECT rect) const {
  if (!rect) return;
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect) return;
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
DWORD CWnd::GetStyle() const { return DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
namespace {
// Bits in both remove and add end up set, because adding comes last: 0x5 with remove 0x1 and add
// 0x2 gives 0x6. FALSE means either no such window or nothing to change, so it is not by itself an
// error.
BOOL ChangeStyle(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  if (!Get(hwnd)) return FALSE;
  DWORD old = DWORD(::GetWindowLongPtr(hwnd, index));
  DWORD next = (old & ~remove) | add;
  if (next == old) return FALSE;
  ::SetWindowLongPtr(hwnd, index, LONG_PTR(next));
  // The window keeps its size, place and order; the call serves to apply the caller's flags, such
  // as SWP_FRAMECHANGED to have the frame worked out again.
  if (flags) ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ChangeStyle(m_hWnd, GWL_STYLE, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ChangeStyle(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

// ---- Text ----

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLength(m_hWnd);
  // One byte more than the text, for the terminator GetWindowText writes. The string is then cut
  // to the count actually copied, so the terminator does not become part of the text.
  std::string buffer(std::size_t(n) + 1, '\0');
  int got = ::GetWindowText(m_hWnd, buffer.data(), n + 1);
  buffer.resize(std::size_t(std::max(0, got)));
  text = CString(buffer);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  return f ? CFont::FromHandle(f) : nullptr;
}

// ---- The tree ----

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
// A real owner comes first, then the parent; null for a top-level window without an owner.
CWnd* CWnd::GetOwner() const {
  Window* w = Get(m_hWnd);
  if (!w) return nullptr;
  if (w->owner) return FromHandle(w->owner->handle);
  return w->parent ? FromHandle(w->parent->handle) : nullptr;
}
// Climbs parents only, so it stops at the top-level window holding this one, or at this window
// itself; GetTopLevelParent goes on through the owners.
CWnd* CWnd::GetParentOwner() const {
  Window* w = Get(m_hWnd);
  if (!w) return nullptr;
  while (w->parent) w = w->parent;
  return FromHandle(w->handle);
}
CWnd* CWnd::GetTopLevelParent() const {
  Window* w = Get(m_hWnd);
  if (!w) return nullptr;
  while (w->parent) w = w->parent;
  while (w->owner) w = w->owner;
  return FromHandle(w->handle);
}
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE; }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* out) const {
  if (out) *out = ::GetDlgItem(m_hWnd, id);
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return int(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }
// Checks the direct children before going deeper, so a near match beats one nested in an earlier
// sibling. With onlyPermanent, a match without an object of its own is passed over and the search
// continues.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  Window* w = Get(m_hWnd);
  if (!w) return nullptr;
  for (auto& c : w->children)
    if (!c->destroyed && c->id == id) {
      CWnd* found = onlyPermanent ? c->object : FromHandle(c->handle);
      if (found) return found;
    }
  for (auto& c : w->children) {
    if (c->destroyed) continue;
    // The wrapper is needed to recurse even when onlyPermanent is set, because a plain container
    // may hold a child that has an object.
    CWnd* cw = FromHandle(c->handle);
    if (CWnd* found = cw ? cw->GetDescendantWindow(id, onlyPermanent) : nullptr) return found;
  }
  return nullptr;
}
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }

// ---- Painting ----

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, void* region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }
BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase) { return ::GetUpdateRect(m_hWnd, rect, erase); }
CDC* CWnd::GetDC() {
  HDC h = ::GetDC(m_hWnd);
  return h ? CDC::FromHandle(h) : nullptr;
}
CDC* CWnd::GetWindowDC() {
  HDC h = ::GetWindowDC(m_hWnd);
  return h ? CDC::FromHandle(h) : nullptr;
}
// Must be called on the same window that gave the context; a null context is accepted and returns
// 0.
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint) {
  HDC h = ::BeginPaint(m_hWnd, paint);
  return h ? CDC::FromHandle(h) : nullptr;
}
void CWnd::EndPaint(LPPAINTSTRUCT paint) { ::EndPaint(m_hWnd, paint); }
void CWnd::SetRedraw(BOOL) {}

// ---- Timers, mouse, focus ----

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, milliseconds, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

// A null caption becomes the application's name, or an empty string if there is no application
// object or name.
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) {
    CWinApp* app = AfxGetApp();
    caption = app && app->m_pszAppName ? app->m_pszAppName : "";
  }
  return ::MessageBox(m_hWnd, text, caption, type);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  LPCSTR caption = app && app->m_pszAppName ? app->m_pszAppName : "";
  HWND owner = nullptr;
  // The active window can be asked for only on the UI thread. A worker passes no owner, and the
  // box is then shown by the UI thread while the worker waits.
  if (platform::ui::IsUiThread()) {
    owner = ::GetActiveWindow();
    if (!owner && app && app->m_pMainWnd) owner = app->m_pMainWnd->m_hWnd;
  }
  return ::MessageBox(owner, text, caption, type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  CString text;
  // If the text resource cannot be loaded no box appears, and 0 is returned, which matches no
  // button.
  if (!text.LoadString(textId)) return 0;
  return AfxMessageBox(text.c_str(), type, helpId);
}

// Makes a class name from the style, cursor and background, so equal arguments share one
// registered class. The icon is ignored and does not affect the name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON) {
  // Kept for the life of the program and not freed, because callers hold the returned pointer. A
  // std::set does not move its elements, so earlier names stay valid as more are added.
  static std::set<std::string>* names = new std::set<std::string>;
  char name[96];
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background));
  auto it = names->insert(name).first;
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, it->c_str(), &wc)) {
    wc = WNDCLASS{};
    wc.style = classStyle;
    // The class itself has only default behaviour; a CWnd created with it puts ObjectProc in
    // front.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = it->c_str();
    RegisterClass(&wc);
  }
  return it->c_str();
}
