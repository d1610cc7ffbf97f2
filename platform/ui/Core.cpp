// Window handles, the window tree, window classes and the one function that calls
// window procedures.
#include "platform/ui/Core.h"
#include "platform/base/String.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Thread.h"
#include "platform/controls/Controls.h"
#include "platform/media/Media.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace platform::ui::detail {

// Built on first use, so static objects such as g_mark can reach it before main, whatever the
// order of initialisation.
State& S() {
  static State* state = new State;  // never destroyed: workers may post during exit
  return *state;
}

namespace {

// The library is loaded by the main thread before main runs; that thread owns the windows.
struct UiThreadMark {
  UiThreadMark() {
    S().uiThread = std::this_thread::get_id();
    S().uiThreadId = GetCurrentThreadId();
    // Music notices come on the media thread; they reach windows through the queue.
    platform::media::SetMessagePoster(
        [](HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l) != FALSE; });
  }
} g_mark;

// Each member may be unset: the module functions below test it before the call, so without hooks
// windows simply run with a null module.
ModuleHooks g_moduleHooks;

// A handle holds the slot's index plus one in its low 16 bits and the slot's generation in the 15
// above: slot 4 at generation 3 is 0x30005. It thus fits 31 bits.
constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = 0x7FFF;

}  // namespace

bool OnUiThread() { return std::this_thread::get_id() == S().uiThread; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

HWND NewHandle(const WindowPtr& window) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  std::uint32_t index;
  // Slots are reused oldest first, so a generation comes round again only after
  // thousands of windows have used the same slot.
  if (s.freeSlots.size() > 64 || (!s.freeSlots.empty() && s.slots.size() >= kIndexMask)) {
    index = s.freeSlots.front();
    s.freeSlots.pop_front();
  } else {
    // The last index given out is 65534, which plus one just fits the low 16 bits. With that many
    // windows open and no slot free, creation fails.
    if (s.slots.size() >= kIndexMask) return nullptr;
    index = std::uint32_t(s.slots.size());
    s.slots.emplace_back();
  }
  State::Slot& slot = s.slots[index];
  slot.window = window;
  // Adding one keeps the low half from being zero, so no window gets the null handle, even at
  // generation 0.
  std::uintptr_t value = (std::uintptr_t(slot.generation & kGenerationMask) << kIndexBits) | (index + 1);
  return reinterpret_cast<HWND>(value);
}

namespace {
bool Decode(HWND hwnd, std::uint32_t* index, std::uint32_t* generation) {
  auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  if (value == 0 || value > 0x7FFFFFFF) return false;
  std::uint32_t low = std::uint32_t(value & kIndexMask);
  if (low == 0) return false;
  *index = low - 1;
  *generation = std::uint32_t(value >> kIndexBits);
  return true;
}
}  // namespace

void FreeHandle(HWND hwnd) {
  State& s = S();
  std::uint32_t index, generation;
  if (!Decode(hwnd, &index, &generation)) return;
  std::lock_guard lock(s.mutex);
  if (index >= s.slots.size()) return;
  State::Slot& slot = s.slots[index];
  // A handle freed twice, or one from an earlier user of the slot, stops here; otherwise it would
  // take the slot from the window now in it.
  if ((slot.generation & kGenerationMask) != generation) return;
  slot.window.reset();
  // The new generation makes old copies of the handle fail in FindLocked. After 0x7FFF the count
  // goes to 1, skipping 0.
  slot.generation = (slot.generation + 1) & kGenerationMask;
  if (slot.generation == 0) slot.generation = 1;
  s.freeSlots.push_back(index);
}

// The caller holds the state's mutex; Find is the form that takes it. The result shares ownership,
// so the window's data stays valid after the lock is released, even if the handle is freed.
WindowPtr FindLocked(HWND hwnd) {
  State& s = S();
  std::uint32_t index, generation;
  if (!Decode(hwnd, &index, &generation)) return nullptr;
  if (index >= s.slots.size()) return nullptr;
  const State::Slot& slot = s.slots[index];
  if ((slot.generation & kGenerationMask) != generation) return nullptr;
  return slot.window;
}

WindowPtr Find(HWND hwnd) {
  std::lock_guard lock(S().mutex);
  return FindLocked(hwnd);
}

// Null off the UI thread, for a stale handle and once WM_NCDESTROY has been handled. A window
// still being destroyed is found, so its WM_DESTROY handler can use it. The functions below that
// start with Get inherit these answers.
Window* Get(HWND hwnd) {
  if (!OnUiThread()) return nullptr;
  WindowPtr w = Find(hwnd);
  if (!w || w->destroyed) return nullptr;
  return w.get();  // the tree keeps it alive on the UI thread
}

bool IsTopLevel(const Window* w) { return w && !w->parent; }

Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
  for (; w; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

bool ReallyVisible(const Window* w) {
  if (!w) return false;
  for (const Window* p = w; p; p = p->parent) {
    if (!(p->style & WS_VISIBLE) || p->destroyed) return false;
    // Owned windows go with their owner's minimising; one shown later stays on the desktop.
    if (!p->parent && (p->minimized || p->hiddenWithOwner)) return false;
  }
  return true;
}

bool ReallyEnabled(const Window* w) {
  if (!w) return false;
  for (const Window* p = w; p; p = p->parent)
    if (p->style & WS_DISABLED) return false;
  return true;
}

RECT ClientInset(const Window* w) {
  int frame = 0;
  int caption = 0;
  DWORD st = w->style;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both are compared; testing for
  // either alone would give a caption to windows that have just a border.
  if ((st & WS_CAPTION) == WS_CAPTION) {
    frame = (st & WS_THICKFRAME) ? 4 : 3;
    caption = 18;
  } else if (st & WS_THICKFRAME) {
    frame = 4;
  } else if ((st & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
    frame = 3;
  } else if (st & WS_BORDER) {
    frame = 1;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) frame += 2;
  if (w->exStyle & WS_EX_STATICEDGE) frame += 1;
  // Four thicknesses, not a rectangle: a caption without a thick frame gives left 3, top 3 + 18 =
  // 21, right 3, bottom 3.
  return RECT{frame, frame + caption, frame, frame};
}

RECT ClientRectInWindow(const Window* w) {
  RECT in = ClientInset(w);
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  // Relative to the window's own corner: a captioned 680 x 420 window gives (3, 21, 677, 417). The
  // max keeps a window smaller than its frame from having a negative client area; 4 wide with
  // frame 3 gives 3 to 3, which is empty.
  RECT r{in.left, in.top, std::max<LONG>(in.left, width - in.right), std::max<LONG>(in.top, height - in.bottom)};
  return r;
}

// A child's rect counts from its parent's client corner, so this and ClientOrigin call each other
// up to the top-level window, whose rect is in desktop coordinates. A button at (40, 260) in a
// captioned frame at (60, 40) lands at (63 + 40, 61 + 260) = (103, 321).
POINT WindowOrigin(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->parent) {
    POINT c = ClientOrigin(w->parent);
    p.x += c.x;
    p.y += c.y;
  }
  return p;
}

POINT ClientOrigin(const Window* w) {
  POINT p = WindowOrigin(w);
  RECT in = ClientInset(w);
  return POINT{p.x + in.left, p.y + in.top};
}

// Where a window lies within its top-level window, frame included: a button at (103, 321) on the
// desktop, in a frame at (60, 40), gives (43, 281).
POINT SurfaceOffset(const Window* w) {
  const Window* top = w;
  while (top->parent) top = top->parent;
  POINT a = WindowOrigin(w);
  POINT b = WindowOrigin(top);
  return POINT{a.x - b.x, a.y - b.y};
}

std::vector<WindowPtr>& SiblingsOf(Window* w) { return w->parent ? w->parent->children : S().topLevel; }

WindowPtr SharedOf(Window* w) {
  if (!w) return nullptr;
  for (auto& p : SiblingsOf(w))
    if (p.get() == w) return p;
  return Find(w->handle);
}

namespace {
Window* HitChild(Window* w, POINT screen, bool skipDisabled) {
  POINT origin = ClientOrigin(w);
  RECT client = ClientRectInWindow(w);
  POINT wo = WindowOrigin(w);
  RECT clientScreen{wo.x + client.left, wo.y + client.top, wo.x + client.right, wo.y + client.bottom};
  // A point on the window's frame or caption belongs to the window itself, so its children are not
  // asked.
  if (!PtInRect(&clientScreen, screen)) return w;
  // The lists run from bottom to top, so the search goes backwards and the first child hit is the
  // topmost.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = it->get();
    if (c->destroyed || !(c->style & WS_VISIBLE)) continue;
    RECT r = c->rect;
    OffsetRect(&r, origin.x, origin.y);
    if (!PtInRect(&r, screen)) continue;
    // Passes the point on to the siblings beneath, unlike the disabled case below, which hands it
    // to the parent.
    if (c->exStyle & WS_EX_TRANSPARENT) continue;
    // A disabled child is transparent to the mouse: its parent gets the input, and its
    // own children none.
    if (skipDisabled && (c->style & WS_DISABLED)) return w;
    return HitChild(c, screen, skipDisabled);
  }
  return w;
}
}  // namespace

Window* HitTest(POINT screen, bool skipDisabled) {
  auto& tops = S().topLevel;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = it->get();
    if (!ReallyVisible(w)) continue;
    if (!PtInRect(&w->rect, screen)) continue;
    return HitChild(w, screen, skipDisabled);
  }
  return nullptr;
}

void* CurrentModule() { return g_moduleHooks.current ? g_moduleHooks.current() : nullptr; }

std::string ModuleName(void* module) {
  if (g_moduleHooks.name) return g_moduleHooks.name(module);
  return module ? "module" : "";
}

void SwitchModule(void* module) {
  if (g_moduleHooks.select) g_moduleHooks.select(module);
}

namespace {
void RunPendingPostNcDestroy(Window* w);
}

LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w || !w->proc) return 0;
  WindowPtr keep = Find(w->handle);  // the window data outlives this call
  if (!keep) keep = SharedOf(w);
  void* previous = CurrentModule();
  bool switchModule = g_moduleHooks.select && w->module != previous;
  if (switchModule) SwitchModule(w->module);
  // A procedure can be entered again through further messages; the count tells when the outermost
  // call has returned, and only then is the C++ object released below.
  ++w->depth;
  LRESULT result = 0;
  WNDPROC proc = w->proc;
  result = proc(w->handle, message, wParam, lParam);
  --w->depth;
  if (switchModule) SwitchModule(previous);
  if (w->depth == 0 && w->postNcDestroyPending) RunPendingPostNcDestroy(w);
  return result;
}

namespace {
void RunPendingPostNcDestroy(Window* w) {
  // Flag and pointer are cleared before the call, so the object is told once and the window no
  // longer refers to it if it deletes itself.
  w->postNcDestroyPending = false;
  CWnd* object = w->object;
  w->object = nullptr;
  if (object) object->PostNcDestroy();  // may delete the object: nothing of it is touched after
}
}  // namespace

void SchedulePostNcDestroy(Window* w) {
  w->postNcDestroyPending = true;
  // Runs when the outermost procedure of this window returns (Call above).
}

}  // namespace platform::ui::detail

using namespace platform::ui::detail;
namespace ui = platform::ui;

namespace platform::ui {

void SetModuleHooks(const ModuleHooks& hooks) { g_moduleHooks = hooks; }
bool IsUiThread() { return OnUiThread(); }

}  // namespace platform::ui

// ---- Classes ----

namespace {

LRESULT DefaultClassProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

void EnsureDefaultClasses() {
  State& s = S();
  if (s.classes.count("afxwnd")) return;
  WindowClass c;
  c.name = "AfxWnd";
  c.proc = DefaultClassProc;
  c.cursor = LoadCursor(nullptr, IDC_ARROW);
  s.classes["afxwnd"] = c;
  c.name = "AfxFrameOrView";
  s.classes["afxframeorview"] = c;
  c.name = "AfxControl";
  s.classes["afxcontrol"] = c;
  // The standard controls and the dialog class (#32770) exist from the start too. Their
  // registration comes back here through RegisterClass, which finds the classes above.
  platform::controls::RegisterControlClasses();
}

std::string ClassKey(LPCSTR name) {
  if (!name) return "afxwnd";
  // Comes before the look at *name: an integer resource is a number in pointer form and cannot be
  // read. 32770 becomes "#32770".
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  if (!*name) return "afxwnd";
  return Lower(name);
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* cls) {
  if (!OnUiThread() || !cls || !cls->lpszClassName || !cls->lpfnWndProc) return 0;
  EnsureDefaultClasses();
  std::string key = ClassKey(cls->lpszClassName);
  State& s = S();
  WindowClass c;
  c.name = IS_INTRESOURCE(cls->lpszClassName) ? key : std::string(cls->lpszClassName);
  c.style = cls->style;
  c.proc = cls->lpfnWndProc;
  c.cursor = cls->hCursor;
  c.background = cls->hbrBackground;
  c.windowExtra = cls->cbWndExtra;
  // Windows copied the class's values when they were created, so replacing an entry changes later
  // windows only.
  s.classes[key] = c;  // registering again replaces: modules register their classes once each
  return ATOM(0xC000 + (s.classes.size() & 0x3FFF));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  if (!OnUiThread() || !className) return FALSE;
  return S().classes.erase(ClassKey(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  if (!OnUiThread() || !out) return FALSE;
  EnsureDefaultClasses();
  auto it = S().classes.find(ClassKey(className));
  if (it == S().classes.end()) return FALSE;
  *out = WNDCLASS{};
  out->style = it->second.style;
  out->lpfnWndProc = it->second.proc;
  out->hCursor = it->second.cursor;
  out->hbrBackground = it->second.background;
  out->cbWndExtra = it->second.windowExtra;
  // Points into the class table, so it holds until the class is registered again or removed.
  out->lpszClassName = it->second.name.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  return platform::base::CopyToBuffer(w->className, buffer, size);
}

// ---- Creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowFor(nullptr, exStyle, className, windowName, style, x, y, width, height, parent, menuOrId,
                         instance, param);
}

namespace platform::ui::detail {

HWND CreateWindowFor(CWnd* object, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  if (!OnUiThread()) return nullptr;
  EnsureDefaultClasses();
  State& s = S();
  auto cls = s.classes.find(ClassKey(className));
  if (cls == s.classes.end()) return nullptr;
  Window* parentWindow = nullptr;
  if (parent && parent != HWND_DESKTOP) {
    parentWindow = Get(parent);
    if (!parentWindow) return nullptr;
  }
  if ((style & WS_CHILD) && !parentWindow) return nullptr;

  auto w = std::make_shared<Window>();
  w->className = cls->second.name;
  w->classStyle = cls->second.style;
  w->proc = cls->second.proc;
  w->classCursor = cls->second.cursor;
  w->background = cls->second.background;
  // One 8-byte cell for each begun 8 bytes: 4 bytes give (4 + 7) / 8 = 1 cell, 9 give 2, none or a
  // negative count 0.
  w->extra.assign(std::size_t(std::max(0, cls->second.windowExtra) + 7) / 8, 0);
  // Visibility is held back until ShowWindow at the end, so the creation messages find the window
  // hidden.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->topmost = (exStyle & WS_EX_TOPMOST) != 0;
  w->text = windowName ? windowName : "";
  w->instance = instance;
  w->module = CurrentModule();
  if (style & WS_CHILD) {
    w->parent = parentWindow;
    w->id = LONG_PTR(reinterpret_cast<std::uintptr_t>(menuOrId));
  } else if (parentWindow) {
    // A child passed as parent stands for its top-level window, which becomes the owner.
    w->owner = TopLevelOf(parentWindow);
  }
  SIZE desk = platform::screen::DesktopSize();
  if (x == CW_USEDEFAULT) x = w->parent ? 0 : 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = w->parent ? 0 : desk.cx;
  if (height == CW_USEDEFAULT) height = w->parent ? 0 : desk.cy;
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};

  HWND h = NewHandle(w);
  if (!h) return nullptr;
  w->handle = h;
  // The handle and the place in the tree come before the first message: the procedure gets the
  // handle, and its calls on it must find the window.
  SiblingsOf(w.get()).push_back(w);
  if (!w->parent) PlaceOnTop(w.get());
  if (object) {
    w->object = object;
    // The object is attached before WM_NCCREATE so that it can take part in the creation messages.
    object->AttachCreated(h);
  }

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = LONG(style);
  cs.lpszName = windowName;
  cs.lpszClass = className && !IS_INTRESOURCE(className) ? className : w->className.c_str();
  cs.dwExStyle = exStyle;
  // A zero answer refuses the window. The handler may also have destroyed it itself; w still holds
  // the data then, and DestroyWindow is not called again. The same check follows the later
  // messages.
  if (!Call(w.get(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || w->destroyed) {
    if (!w->destroyed) DestroyWindow(h);
    return nullptr;
  }
  if (Call(w.get(), WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || w->destroyed) {
    if (!w->destroyed) DestroyWindow(h);
    return nullptr;
  }
  w->created = true;
  if (!w->parent) EnsureSurface(w.get());
  RECT client = ClientRectInWindow(w.get());
  // WM_SIZE carries the client size and WM_MOVE the client corner: a captioned 680 x 420 window at
  // (60, 40) reports 674 x 396 and (63, 61).
  Call(w.get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
  if (w->destroyed) return nullptr;
  Call(w.get(), WM_MOVE, 0, MAKELPARAM(WORD(w->rect.left + client.left), WORD(w->rect.top + client.top)));
  if (w->destroyed) return nullptr;
  if (w->parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
    Call(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, WORD(w->id)), reinterpret_cast<LPARAM>(h));
  if (w->destroyed) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(h, w->parent ? SW_SHOWNA : SW_SHOW);
  if (w->destroyed) return nullptr;
  return h;
}

void DestroyTree(Window* w);

}  // namespace platform::ui::detail

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  // Stops a second call made from the window's own WM_DESTROY, which would tear the same tree down
  // twice.
  if (!w || w->destroying) return FALSE;
  WindowPtr keep = Find(hwnd);
  // Owned windows go first.
  std::vector<HWND> owned;
  // The handles are collected first because each DestroyWindow removes entries from topLevel,
  // which would upset this loop.
  for (auto& t : S().topLevel)
    if (t->owner == w && !t->destroying) owned.push_back(t->handle);
  for (HWND o : owned) DestroyWindow(o);

  bool wasVisible = ReallyVisible(w);
  RECT screenRect = w->rect;
  if (w->parent) {
    POINT o = ClientOrigin(w->parent);
    OffsetRect(&screenRect, o.x, o.y);
  }
  Window* parent = w->parent;
  if (wasVisible) {
    w->style &= ~WS_VISIBLE;
    InvalidateExposed(parent, screenRect);
  }
  DestroyTree(w);
  // Unlink from the tree; the shared pointer in `keep` holds it until we return.
  auto& sib = parent ? parent->children : S().topLevel;
  sib.erase(std::remove_if(sib.begin(), sib.end(), [&](const WindowPtr& p) { return p.get() == w; }), sib.end());
  if (!parent) {
    if (S().active == hwnd) {
      S().active = nullptr;
      // Activate the owner, else the topmost remaining window.
      Window* next = nullptr;
      // The owner comes first, so closing a dialog returns to its frame; failing that, the loop
      // takes the topmost visible window.
      if (w->owner && ReallyVisible(w->owner) && !w->owner->destroying) next = w->owner;
      for (auto it = S().topLevel.rbegin(); !next && it != S().topLevel.rend(); ++it)
        if (ReallyVisible(it->get()) && !(*it)->destroying) next = it->get();
      if (next) SetActiveWindow(next->handle);
    }
  }
  return TRUE;
}

namespace platform::ui::detail {

void DestroyTree(Window* w) {
  WindowPtr keep = Find(w->handle);
  w->destroying = true;
  ReleaseCaptureOf(w);
  FocusLost(w);
  KillTimersOf(w->handle);
  if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && !w->parent->destroying)
    Call(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, WORD(w->id)), reinterpret_cast<LPARAM>(w->handle));
  Call(w, WM_DESTROY, 0, 0);
  // Children (created during WM_DESTROY included).
  while (!w->children.empty()) {
    // The child leaves the list before it is destroyed, so each round takes one entry off, and a
    // handler that changes the list disturbs no iterator. A child already being destroyed is left
    // to the call that began it.
    WindowPtr c = w->children.back();
    w->children.pop_back();
    if (!c->destroying) DestroyTree(c.get());
  }
  Call(w, WM_NCDESTROY, 0, 0);
  // From here Get and IsWindow deny the window, though its data lives until the last shared
  // pointer goes.
  w->destroyed = true;
  PurgeWindow(w->handle);
  w->surface.reset();
  // A nonzero depth means the window is being destroyed from inside its own procedure; Call then
  // releases the object when that returns. An object with no PostNcDestroy pending is just
  // detached here.
  if (w->depth == 0 && w->postNcDestroyPending) {
    w->postNcDestroyPending = false;
    CWnd* object = w->object;
    w->object = nullptr;
    if (object) object->PostNcDestroy();
  } else if (!w->postNcDestroyPending && w->object) {
    w->object->DetachDestroyed();
    w->object = nullptr;
  }
  w->temporaryObject.reset();
}

}  // namespace platform::ui::detail

BOOL IsWindow(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && !w->destroyed ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : (w->owner ? w->owner->handle : nullptr));
    default:
      // The index counts bytes: 0 to 7 name the first cell, 8 to 15 the second. Past the last cell
      // the answer is 0.
      if (index >= 0 && std::size_t(index / 8) < w->extra.size()) return w->extra[std::size_t(index / 8)];
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      DWORD visible = w->style & WS_VISIBLE;
      w->style = (DWORD(value) & ~WS_VISIBLE) | visible;  // visibility changes through ShowWindow only
      // The style decides the frame's thickness in ClientInset, so a new style can change the
      // frame.
      w->frameDirty = true;
      break;
    }
    case GWL_EXSTYLE: w->exStyle = DWORD(value); break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_WNDPROC:
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    default:
      if (index >= 0 && std::size_t(index / 8) < w->extra.size()) w->extra[std::size_t(index / 8)] = value;
      break;
  }
  return old;
}

// ---- The tree ----

HWND GetParent(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent->handle;
  return w->owner ? w->owner->handle : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Get(child);
  if (!w) return nullptr;
  Window* np = newParent ? Get(newParent) : nullptr;
  if (newParent && !np) return nullptr;
  // Also catches a window made its own parent. A loop in the tree would keep every climb to the
  // top from ending.
  if (np && IsDescendant(w, np)) return nullptr;
  HWND old = w->parent ? w->parent->handle : nullptr;
  WindowPtr keep = SharedOf(w);
  bool visible = ReallyVisible(w);
  RECT before{};
  if (visible) GetWindowRect(child, &before);
  // The old list must be taken while w->parent still names the old parent; after the change below
  // SiblingsOf gives the new list. `keep` holds the window in between.
  auto& sib = SiblingsOf(w);
  sib.erase(std::remove(sib.begin(), sib.end(), keep), sib.end());
  w->parent = np;
  if (np) {
    w->style |= WS_CHILD;
    // Surfaces belong to top-level windows, so a window turned child drops its own, and one turned
    // top-level gets one below.
    w->surface.reset();
  } else {
    w->style &= ~WS_CHILD;
  }
  SiblingsOf(w).push_back(keep);
  if (!np) EnsureSurface(w);
  if (visible) InvalidateExposed(nullptr, before);
  InvalidateWindow(w, nullptr, true, true);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  // The lists run bottom to top, so the first child in the API's sense is the last entry, and
  // "next" below steps towards the front.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back()->handle;
  auto& sib = SiblingsOf(w);
  if (sib.empty()) return nullptr;
  auto it = std::find_if(sib.begin(), sib.end(), [&](const WindowPtr& p) { return p.get() == w; });
  if (it == sib.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return sib.back()->handle;
    case GW_HWNDLAST: return sib.front()->handle;
    case GW_HWNDNEXT: return it == sib.begin() ? nullptr : (*(it - 1))->handle;  // next lower
    case GW_HWNDPREV: return it + 1 == sib.end() ? nullptr : (*(it + 1))->handle;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND parent) {
  if (!parent) {
    if (!OnUiThread() || S().topLevel.empty()) return nullptr;
    return S().topLevel.back()->handle;
  }
  return GetWindow(parent, GW_CHILD);
}

HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = Get(parent);
  Window* w = Get(hwnd);
  if (!p || !w || p == w) return FALSE;
  return IsDescendant(p, w) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = Get(parent);
  if (!p) return nullptr;
  // Looks at direct children only, from the bottom up; with a repeated id the lowest window wins.
  for (auto& c : p->children)
    if (!c->destroyed && c->id == id) return c->handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(hwnd);
  return w ? int(w->id) : 0;
}

namespace {
bool EnumTree(Window* w, WNDENUMPROC proc, LPARAM param) {
  // Works on a copy of the handles, since the callback may create or destroy windows; each is
  // looked up again before and after the callback. A FALSE from the callback ends the whole walk,
  // through all levels.
  std::vector<HWND> handles;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) handles.push_back((*it)->handle);
  for (HWND h : handles) {
    Window* c = Get(h);
    if (!c) continue;
    if (!proc(h, param)) return false;
    c = Get(h);
    if (c && !EnumTree(c, proc, param)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  Window* p = Get(parent);
  if (!p || !proc) return FALSE;
  EnumTree(p, proc, param);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!OnUiThread() || !proc) return FALSE;
  std::vector<HWND> handles;
  for (auto it = S().topLevel.rbegin(); it != S().topLevel.rend(); ++it) handles.push_back((*it)->handle);
  for (HWND h : handles)
    if (IsWindow(h) && !proc(h, param)) break;
  return TRUE;
}

HWND WindowFromPoint(POINT screenPoint) {
  if (!OnUiThread()) return nullptr;
  Window* w = HitTest(screenPoint, true);
  return w ? w->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* p = Get(parent);
  if (!p) return nullptr;
  RECT client{0, 0, 0, 0};
  GetClientRect(parent, &client);
  if (!PtInRect(&client, clientPoint)) return nullptr;
  // Children's rects are already in the parent's client coordinates. Hidden and disabled children
  // count here, unlike in WindowFromPoint.
  for (auto it = p->children.rbegin(); it != p->children.rend(); ++it)
    if (!(*it)->destroyed && PtInRect(&(*it)->rect, clientPoint)) return (*it)->handle;
  return parent;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  if (!OnUiThread()) return nullptr;
  for (auto it = S().topLevel.rbegin(); it != S().topLevel.rend(); ++it) {
    Window* w = it->get();
    if (w->destroyed) continue;
    // Class names match in either case, titles exactly; a null argument matches anything.
    if (className && Lower(className) != Lower(w->className)) continue;
    if (windowName && w->text != windowName) continue;
    return w->handle;
  }
  return nullptr;
}

// ---- Text ----

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  // Goes through the window's procedure, so a control that keeps its own text can answer; null
  // clears the text.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Get(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Metrics ----

int GetSystemMetrics(int index) {
  SIZE desk = platform::screen::DesktopSize();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return desk.cx;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED: return desk.cy;
    case SM_CYFULLSCREEN: return desk.cy - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    // These and the sizing frame's 4 below match the thicknesses in ClientInset and have to change
    // with them.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
  }
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  // A bare window that is never given a handle or put in the tree; ClientInset reads just its
  // styles. With a caption, a client area of 674 x 396 at the origin becomes (-3, -21, 677, 399),
  // that is 680 x 420.
  Window probe;
  probe.style = style;
  probe.exStyle = exStyle;
  RECT in = ClientInset(&probe);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}
