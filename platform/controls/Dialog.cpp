// The dialog manager: dialogs from templates, their default procedure, the modal loop,
// the keyboard interface and the item helpers.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/CodePage.h"
#include "platform/controls/Internal.h"
#include "platform/res/Resources.h"
#include "platform/ui/App.h"
#include "platform/ui/Wnd.h"

using namespace platform::controls::detail;

namespace platform::controls {
namespace {

// Turns parsed or stored templates into dialog windows and then runs them.
// CreateDialogFromTemplate makes the window and its items and sends WM_INITDIALOG; RunBox puts the
// modal frame around it: owner disabled, loop run, owner enabled, window destroyed. The functions
// share one DialogState per dialog, whose pointer sits in the window bytes at offset 24, after
// DWLP_USER and within DLGWINDOWEXTRA. DefDlgProc stores it at WM_NCCREATE and frees it at
// WM_NCDESTROY, so after a call that can destroy the dialog it has to be looked up again.
// IsDialogMessage turns keys into focus moves and WM_COMMAND through the same item order that
// creation recorded.
constexpr int kStateSlot = 24;

// Allocated by CreateDialogFromTemplate and freed by DefDlgProc with the window. Code outside
// those two reaches it through StateOf.
struct DialogState {
  HFONT font = nullptr;
  // Set when CreateFont made the font from the template; it tells DefDlgProc to delete the font at
  // WM_NCDESTROY. The font from DefaultGuiFont leaves it false.
  bool ownFont = false;
  // Measured once at creation. A later WM_SETFONT does not change it, so MapDialogRect keeps the
  // scale the items were laid out with.
  SIZE base{6, 13};
  int defId = 0;
  bool hasDefId = false;
  // Set by EndDialog. If that happens as early as WM_INITDIALOG, RunModalDialog sees it and skips
  // the loop.
  bool ended = false;
  bool inLoop = false;
  bool modal = false;
  // Counts only once `ended` is set; until then RunModalDialog reports -1.
  INT_PTR result = 0;
  HWND focus = nullptr;  // the item that had the focus when the dialog was deactivated
  // Handles stay here after their windows are destroyed, so read the list through Items, which
  // filters it.
  std::vector<HWND> order;  // the template's items in their order: the tab order
};

// The IsDialog test comes first because the slot has this meaning only in a dialog's window bytes.
// The answer is also null once WM_NCDESTROY has cleared the slot.
DialogState* StateOf(HWND dialog) {
  if (!dialog || !IsDialog(dialog)) return nullptr;
  return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateSlot));
}

// Carries the state through lpCreateParams. It lives on the creator's stack, so it may be read
// only while CreateEx runs; DefDlgProc copies the pointer out at WM_NCCREATE.
struct Creation {
  DialogState* state;
};

// The window object of a dialog made without one: it runs the keyboard interface for
// the messages the modal loop (or the program's pump) takes.
class DialogHost : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override { return ::IsDialogMessage(m_hWnd, msg); }
  // The host is made with new and has no other owner, so it goes when its window does.
  void PostNcDestroy() override { delete this; }
};

// An item the keyboard can reach: shown and enabled itself (the dialog may not be shown yet).
bool Usable(HWND h) {
  if (!h) return false;
  DWORD st = DWORD(GetWindowLongPtr(h, GWL_STYLE));
  return (st & WS_VISIBLE) && !(st & WS_DISABLED);
}

DWORD StyleOf(HWND h) { return DWORD(GetWindowLongPtr(h, GWL_STYLE)); }

DialogState* StateOf(HWND dialog);

// The dialog's items in tab order: the template's order, then windows added later.
std::vector<HWND> Items(HWND dialog) {
  std::vector<HWND> out;
  // The z-order alone would not do: creation moves group boxes to the bottom of it. Items
  // destroyed or moved to another parent since then are dropped here.
  if (DialogState* s = StateOf(dialog))
    for (HWND h : s->order)
      if (IsWindow(h) && GetParent(h) == dialog) out.push_back(h);
  // Adds the children the template did not list. With a recorded order A, B and a later child C
  // the result is A, B, C, wherever C stands in the z-order.
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  return out;
}

HWND FirstTabStop(HWND dialog) {
  for (HWND h : Items(dialog))
    if (Usable(h) && (StyleOf(h) & WS_TABSTOP)) return h;
  return nullptr;
}

// The item of the dialog that holds `h` (h itself or its ancestor that is a child of
// the dialog).
HWND ItemOf(HWND dialog, HWND h) {
  // For focus in the edit field inside a combo box this climbs to the combo box, which is what the
  // tab order knows.
  while (h && GetParent(h) != dialog) {
    // For a window without WS_CHILD, GetParent gives the owner, so climbing on would leave the
    // window tree. This also gives null for a top-level dialog itself.
    if (!(StyleOf(h) & WS_CHILD)) return nullptr;
    h = GetParent(h);
  }
  return h;
}

// Focus by keyboard selects the whole text of an item that reports DLGC_HASSETSEL (0 to -1 means
// everything), so typing replaces it. A null item leaves the focus alone.
void SetFocusTo(HWND dialog, HWND item, bool selectAll) {
  if (!item) return;
  if (selectAll && (SendMessage(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendMessage(item, EM_SETSEL, 0, -1);
  SetFocus(item);
}

// Enter and Escape: the command of the default button (or IDOK) and IDCANCEL.
void PressDefault(HWND dialog) {
  HWND focus = ItemOf(dialog, GetFocus());
  if (focus) {
    LRESULT code = SendMessage(focus, WM_GETDLGCODE, 0, 0);
    // A focused push button takes Enter ahead of the default button. If it is disabled nothing
    // happens, and the default button is not tried instead.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      if (IsWindowEnabled(focus)) SendMessage(focus, BM_CLICK, 0, 0);
      return;
    }
  }
  // Asked by message rather than read from the state, so a dialog procedure can give its own
  // answer. The high word must be DC_HASDEFID for the low word to count; otherwise the id is IDOK.
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  // A hidden default button still answers Enter; a disabled one does not.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  // Sent even when no item has this id, with a null handle, so a dialog without an OK button still
  // gets IDOK on Enter.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Switches a button between the plain and the default look. Other button types are left alone,
// since BM_SETSTYLE would turn an owner-drawn or check button into a push button.
void MarkDefault(HWND dialog, int id, bool on) {
  HWND b = GetDlgItem(dialog, id);
  if (!b || !(SendMessage(b, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return;
  DWORD st = StyleOf(b);
  DWORD type = ButtonType(st);
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return;
  SendMessage(b, BM_SETSTYLE, (st & ~BS_TYPEMASK) | (on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

// For a kind not listed, the pointer is into the item's own className, so it is valid only as long
// as the item is.
const char* ItemClass(const res::DialogItem& item) {
  switch (item.kind) {
    case res::ItemKind::Button: return WC_BUTTON;
    case res::ItemKind::Edit: return WC_EDIT;
    case res::ItemKind::Static: return WC_STATIC;
    case res::ItemKind::ListBox: return WC_LISTBOX;
    case res::ItemKind::ScrollBar: return WC_SCROLLBAR;
    case res::ItemKind::ComboBox: return WC_COMBOBOX;
    case res::ItemKind::UpDown: return UPDOWN_CLASS;
    case res::ItemKind::Progress: return PROGRESS_CLASS;
    case res::ItemKind::Animation: return ANIMATE_CLASS;
    case res::ItemKind::RichEdit: return RICHEDIT_CLASS;
    default: return item.className.c_str();
  }
}

// Takes integer ids only; a string name finds nothing. A template found in the instance's module
// is decoded and that outcome is returned, even if decoding fails. Only when the module has no
// such template does the id go to LoadDialogTemplate.
std::optional<res::DialogTemplate> FindTemplate(HINSTANCE instance, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return std::nullopt;
  UINT id = UINT(reinterpret_cast<std::uintptr_t>(name));
  if (instance) {
    res::Resource r = res::FindInModule(res::HandleModule(instance), res::kTypeDialog, id);
    if (r) return res::DecodeDialogTemplate(r.data, r.size);
  }
  return res::LoadDialogTemplate(id);
}

// The caller gives a pointer without a size, so the decoder gets 1 << 20 (1,048,576) bytes as its
// limit. Null gives no template.
std::optional<res::DialogTemplate> DecodeStored(LPCDLGTEMPLATE stored) {
  if (!stored) return std::nullopt;
  // The stored form is self-delimiting; every length in it is checked as it is read.
  return res::DecodeDialogTemplate(stored, 1u << 20);
}

// The walk starts at `w` itself, so a window counts as owned by itself.
bool IsOwnedBy(HWND w, HWND owner) {
  for (HWND h = w; h; h = GetWindow(h, GW_OWNER))
    if (h == owner) return true;
  return false;
}

HWND TopLevel(HWND h) {
  while (h && (StyleOf(h) & WS_CHILD)) h = GetParent(h);
  return h;
}

}  // namespace

// A given parent is only raised to its top-level window. The search for an active dialog is for a
// null parent.
HWND SafeOwner(HWND parent) {
  HWND owner = TopLevel(parent);
  if (!parent) {
    CWnd* main = AfxGetMainWnd();
    owner = main ? TopLevel(main->m_hWnd) : nullptr;
    // A modal dialog already open above the main window owns the new one.
    HWND active = GetActiveWindow();
    // A disabled active window is passed over, as it could not serve as the enabled owner of a
    // modal dialog. With a main window, the active one must also be in its chain of owners, which
    // keeps unrelated windows out.
    if (active && active != owner && IsWindowEnabled(active) && (!owner || IsOwnedBy(active, owner)))
      owner = TopLevel(active);
  }
  return owner;
}

// The order matters: font and base units first, since all sizes depend on them, then the window,
// the items, and WM_INITDIALOG last, when every item can be found. Returns null if the window
// cannot be made or is destroyed on the way.
HWND CreateDialogFromTemplate(const res::DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM param, CWnd* object,
                              bool modal) {
  RegisterControlClasses();
  auto state = std::make_unique<DialogState>();
  state->modal = modal;
  if (tpl.pointSize) {
    // Points to pixels at 96 per inch, with 36 added for rounding; the minus sign asks for
    // character height instead of cell height. For 8 pt: (768 + 36) / 72 = 11, so -11.
    int height = -int((tpl.pointSize * 96 + 36) / 72);
    state->font = CreateFont(height, 0, 0, 0, tpl.weight ? tpl.weight : FW_NORMAL, tpl.italic, 0, 0, tpl.charset,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             tpl.face.c_str());
    state->ownFont = state->font != nullptr;
  }
  if (!state->font) state->font = DefaultGuiFont();
  state->base = FontBaseUnits(state->font);
  const SIZE base = state->base;
  // With a base of 6 by 13, a width of 50 units is 50 * 6 / 4 = 75 pixels and a height of 14 is 14
  // * 13 / 8 = 22, the fraction cut off.
  auto mapX = [&](int v) { return v * base.cx / 4; };
  auto mapY = [&](int v) { return v * base.cy / 8; };

  // Held back so that the dialog does not appear half built. A modeless one is shown at the end of
  // this function, a modal one by RunModalDialog.
  DWORD style = tpl.style & ~WS_VISIBLE;
  DWORD exStyle = tpl.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, mapX(tpl.cx), mapY(tpl.cy)};
  // The template's size is that of the client area; this adds the borders and caption. The
  // rectangle's left and top may become negative, hence the differences below.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  POINT at{mapX(tpl.x), mapY(tpl.y)};
  const bool child = (style & WS_CHILD) != 0;
  // Template positions are relative to the owner's client area. A child window keeps them so,
  // while a top-level one needs screen coordinates.
  if (!child && owner) ClientToScreen(owner, &at);
  // Centring replaces the template's position: over the parent's client area for a child, over a
  // visible owner, else over the screen. With a screen 1024 wide and a dialog of 300, x is (0 +
  // 1024 - 300) / 2 = 362.
  if (style & DS_CENTER) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (child && owner) GetClientRect(owner, &area);
    else if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
    at.x = (area.left + area.right - width) / 2;
    at.y = (area.top + area.bottom - height) / 2;
  }
  if (!child) {
    // The lower bound is applied last, so a dialog larger than the screen keeps its top left
    // corner visible: with 1024 and a width of 1200, the minimum is at most -176 and x becomes 0.
    at.x = std::max(0, std::min<int>(at.x, GetSystemMetrics(SM_CXSCREEN) - width));
    at.y = std::max(0, std::min<int>(at.y, GetSystemMetrics(SM_CYSCREEN) - height));
  }

  Creation creation{state.get()};
  // Released before CreateEx because the window may be destroyed, and the state freed with it, at
  // any time from then on; a unique_ptr would free it a second time.
  DialogState* raw = state.release();  // owned by the window from WM_NCCREATE on
  HWND dialog = nullptr;
  bool host = false;
  if (!object) {
    object = new DialogHost;
    host = true;
  }
  if (object->CreateEx(exStyle, WC_DIALOG, tpl.caption.c_str(), style, at.x, at.y, width,
                       height, owner, nullptr, &creation))
    dialog = object->m_hWnd;
  if (!dialog) {
    if (host) delete object;
    // Nobody took the state when the window never got its first message.
    if (raw->ownFont) DeleteObject(raw->font);
    delete raw;
    return nullptr;
  }
  // Installed only after CreateEx, so the dialog procedure does not see the creation messages. The
  // WM_SETFONT below is the first message sent to it from here.
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(raw->font), FALSE);

  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(dialog, GWL_HINSTANCE));
  HWND previous = nullptr;
  for (const res::DialogItem& item : tpl.items) {
    DWORD itemStyle = item.style | WS_CHILD;
    HWND h = CreateWindowEx(item.exStyle, ItemClass(item), item.text.c_str(), itemStyle, mapX(item.x),
                            mapY(item.y), mapX(item.cx), mapY(item.cy), dialog,
                            reinterpret_cast<HMENU>(std::intptr_t(item.id)), instance, nullptr);
    // One item that cannot be made does not stop the dialog. It is missing from the tab order, and
    // `previous` stays at the item before it.
    if (!h) {
      std::fprintf(stderr, "controls: dialog item %d of class \"%s\" could not be made; left out\n", item.id,
                   ItemClass(item));
      continue;
    }
    // Each new item goes below the ones before it: the z-order is the tab order.
    SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(raw->font), FALSE);
    // An up-down with UDS_AUTOBUDDY takes the item made before it.
    if (item.kind == res::ItemKind::UpDown && (item.style & UDS_AUTOBUDDY) && previous)
      SendMessage(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(previous), 0);
    previous = h;
    raw->order.push_back(h);
    // The first default push button in the template sets the default id; later ones do not change
    // it.
    if (item.kind == res::ItemKind::Button && ButtonType(item.style) == BS_DEFPUSHBUTTON && !raw->hasDefId) {
      raw->defId = item.id;
      raw->hasDefId = true;
    }
  }
  // Item messages reach the dialog procedure, which may destroy the dialog. The state is freed
  // with the window, so `raw` must not be read after that.
  if (!IsWindow(dialog)) return nullptr;
  // Group boxes go below everything: the items inside them paint over their frames.
  for (HWND h : raw->order)
    if (IsWindow(h) && HasClass(h, WC_BUTTON) && ButtonType(StyleOf(h)) == BS_GROUPBOX)
      SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  HWND first = FirstTabStop(dialog);
  // A nonzero answer leaves the focus to this function; zero means the procedure has set it
  // itself.
  LRESULT focusDefault = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) return nullptr;
  if (focusDefault) {
    // Looked up again because the WM_INITDIALOG handler may have hidden, disabled or added items.
    first = FirstTabStop(dialog);
    if (first) {
      SetFocusTo(dialog, first, true);
      if (DialogState* s = StateOf(dialog)) s->focus = first;
    }
  } else if (DialogState* s = StateOf(dialog)) {
    // Records the procedure's own choice, so that RunModalDialog and WM_ACTIVATE return to it.
    // Null if the focus is outside the dialog, and then the first tab stop is used.
    s->focus = ItemOf(dialog, GetFocus());
  }
  if ((tpl.style & WS_VISIBLE) && !modal) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

// False for an owner that was already disabled, so that the dialog does not enable a window
// somebody else disabled.
bool DisableOwner(HWND owner) {
  if (!owner || !IsWindowEnabled(owner)) return false;
  EnableWindow(owner, FALSE);
  return true;
}

// Expects a dialog whose CWnd object is in the permanent map. It hides the window but does not
// destroy it; that is left to the caller, as in RunBox.
INT_PTR RunModalDialog(HWND dialog, HWND owner, bool reenable) {
  DialogState* state = StateOf(dialog);
  CWnd* object = CWnd::FromHandlePermanent(dialog);
  if (!state || !object) {
    if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
    return -1;
  }
  // When EndDialog was called in WM_INITDIALOG, the loop is skipped and the dialog is never shown
  // here.
  if (!state->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
    HWND want = state->focus && IsWindow(state->focus) ? state->focus : FirstTabStop(dialog);
    // Focus that is already on an item, set during activation for instance, is not moved.
    if (want && !IsChild(dialog, GetFocus())) SetFocus(want);
    state->inLoop = true;
    DWORD flags = (StyleOf(dialog) & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0;
    // The qualified name calls CWnd's own loop even if the object's class overrides it.
    object->CWnd::RunModalLoop(flags);
    // The dialog may have been destroyed inside the loop, and its state with it, so the old
    // pointer is not used again.
    if ((state = StateOf(dialog))) state->inLoop = false;
  }
  INT_PTR result = -1;
  if ((state = StateOf(dialog)) && state->ended) result = state->result;
  // The owner is enabled before the dialog goes, so it is the one activated next.
  if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) {
    ShowWindow(dialog, SW_HIDE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
  }
  return result;
}

}  // namespace platform::controls

using namespace platform::controls;

// ---- The platform's names ----

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  // The parent is used as given and stays enabled; SafeOwner and DisableOwner are for modal
  // dialogs.
  auto tpl = FindTemplate(instance, name);
  if (!tpl) return nullptr;
  return CreateDialogFromTemplate(*tpl, parent, proc, param, nullptr, false);
}

HWND CreateDialogIndirectParam(HINSTANCE, LPCDLGTEMPLATE stored, HWND parent, DLGPROC proc, LPARAM param) {
  auto tpl = DecodeStored(stored);
  if (!tpl) return nullptr;
  return CreateDialogFromTemplate(*tpl, parent, proc, param, nullptr, false);
}

namespace {
// -1 stands for a missing template or a dialog that could not be made. A procedure that ends its
// dialog with -1 looks the same to the caller.
INT_PTR RunBox(const std::optional<platform::res::DialogTemplate>& tpl, HWND parent, DLGPROC proc, LPARAM param) {
  if (!tpl) return -1;
  HWND owner = SafeOwner(parent);
  // The owner is disabled before the dialog is made, so it is so in WM_INITDIALOG.
  bool reenable = DisableOwner(owner);
  HWND dialog = CreateDialogFromTemplate(*tpl, owner, proc, param, nullptr, true);
  // RunModalDialog is not reached on this path, so the owner has to be enabled here or it would
  // stay locked.
  if (!dialog) {
    if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
    return -1;
  }
  INT_PTR r = RunModalDialog(dialog, owner, reenable);
  // Only now, after the result has been read from the state, may the window go. The check covers a
  // dialog that was destroyed while its loop ran.
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return r;
}
}  // namespace

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  return RunBox(FindTemplate(instance, name), parent, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE, LPCDLGTEMPLATE stored, HWND parent, DLGPROC proc, LPARAM param) {
  return RunBox(DecodeStored(stored), parent, proc, param);
}

// Records the result and asks the loop to stop; the window itself lives on until the caller
// destroys it, so the procedure can go on using it after this call.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  if (state->modal) {
    // The loop takes an int, which may cut the value. RunModalDialog returns the full INT_PTR from
    // the state instead.
    if (CWnd* object = CWnd::FromHandlePermanent(dialog)) object->EndModalLoop(int(result));
  } else {
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

namespace {
// The application's dialog colours (CWinApp::SetDialogBkColor) for the dialog itself and its
// static texts; a read-only edit, which asks as a static, keeps the system's. Null: none set.
HBRUSH AppDialogColours(UINT message, HDC dc, HWND control) {
  CWinApp* app = AfxGetApp();
  // Null makes DefDlgProc fall back to DefWindowProc, and the device context has not been touched
  // by then.
  if (!app || !app->DialogBrush()) return nullptr;
  if (message == WM_CTLCOLORSTATIC && control) {
    char cls[16] = {};
    GetClassName(control, cls, sizeof cls);
    if (_stricmp(cls, "Edit") == 0) return nullptr;
  }
  SetTextColor(dc, app->DialogTextColor());
  SetBkColor(dc, app->DialogBkColor());
  return app->DialogBrush();
}
}  // namespace

// Messages go first to the dialog procedure and, if it answers 0, to the defaults below.
// WM_NCCREATE and WM_NCDESTROY are handled before that and never reach the procedure.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // Create parameters of a dialog window are taken to be a Creation; a pointer to anything else
    // would be misread here.
    if (cs && cs->lpCreateParams)
      SetWindowLongPtr(dialog, kStateSlot,
                       reinterpret_cast<LONG_PTR>(static_cast<Creation*>(cs->lpCreateParams)->state));
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  DialogState* state = reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateSlot));
  if (message == WM_NCDESTROY) {
    // Cleared before the state is freed, so that a StateOf during the rest of the destruction
    // gives null.
    SetWindowLongPtr(dialog, kStateSlot, 0);
    if (state && state->ownFont) DeleteObject(state->font);
    delete state;
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC))) {
    // Reset so that a procedure which answers TRUE without setting a result returns 0 and not the
    // result of an earlier message.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(dialog, message, wParam, lParam);
    if (r) {
      // For these messages the procedure's return value is itself the answer, a brush for the
      // colour messages. For the others it only means "handled", and the result is in
      // DWLP_MSGRESULT.
      switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_INITDIALOG: return r;
        default: return IsWindow(dialog) ? GetWindowLongPtr(dialog, DWLP_MSGRESULT) : 0;
      }
    }
    // The procedure may have destroyed the dialog, and `state` would then point to freed memory.
    if (!IsWindow(dialog)) return 0;
  }
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case DM_GETDEFID:
      if (state && state->hasDefId) return MAKELONG(WORD(state->defId), DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (state) {
        // The old default loses its look before the new one gets it, so two buttons are not drawn
        // as default together.
        if (state->hasDefId && state->defId != int(wParam)) MarkDefault(dialog, state->defId, false);
        state->defId = int(wParam);
        state->hasDefId = true;
        MarkDefault(dialog, state->defId, true);
      }
      return TRUE;
    case WM_CLOSE: {
      // The close box is Cancel.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // A disabled Cancel button blocks closing, while a dialog without one still gets IDCANCEL.
      // Posting lets WM_CLOSE return before the command is handled.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The default colours are set first, so that the WM_CTLCOLORDLG handler can override them in
      // the same device context.
      DefaultColours(dialog, dc, WM_CTLCOLORDLG);
      HBRUSH b = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      if (!b) b = GetSysColorBrush(COLOR_BTNFACE);  // a dialog procedure that answers 0 itself
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(dc, &r, b);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH b = AppDialogColours(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(b);
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR: return DefWindowProc(dialog, message, wParam, lParam);
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word means wParam is the handle of the item; otherwise wParam gives the
      // direction, nonzero for the previous tab stop.
      if (LOWORD(lParam)) target = reinterpret_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(dialog, ItemOf(dialog, GetFocus()), wParam != 0);
      SetFocusTo(dialog, target, true);
      return 0;
    }
    case WM_SETFOCUS: {
      // The dialog passes the focus on to the remembered item or the first tab stop, and keeps it
      // only if there is neither.
      HWND want = state && state->focus && IsWindow(state->focus) ? state->focus : FirstTabStop(dialog);
      if (want) SetFocus(want);
      return 0;
    }
    case WM_ACTIVATE:
      if (state) {
        if (LOWORD(wParam) == WA_INACTIVE) {
          // Overwritten only when the focus is still on an item; if it has already left the
          // dialog, the earlier item is kept.
          if (HWND f = ItemOf(dialog, GetFocus())) state->focus = f;
        } else {
          HWND want = state->focus && IsWindow(state->focus) ? state->focus : FirstTabStop(dialog);
          if (want && !IsChild(dialog, GetFocus())) SetFocus(want);
        }
      }
      return 0;
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// FALSE tells the caller to translate and dispatch the message as usual; TRUE means it must go no
// further.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) return FALSE;
  HWND focus = msg->hwnd;
  // The message is passed along, so a control can claim one particular key. DLGC_WANTMESSAGE then
  // wins over everything below, Enter and Escape included.
  LRESULT code = SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  if (code & DLGC_WANTMESSAGE) return FALSE;
  if (msg->message == WM_CHAR) {
    // Enter, Escape and Tab were handled as keys; their characters are dropped.
    UINT c = UINT(msg->wParam);
    return (c == '\r' || c == 27 || c == '\t') ? TRUE : FALSE;
  }
  switch (msg->wParam) {
    case VK_RETURN:
      PressDefault(dialog);
      return TRUE;
    case VK_ESCAPE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return TRUE;
      }
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return TRUE;
    }
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return FALSE;
      // The sign bit of GetKeyState means the key is down, so Shift+Tab walks backwards.
      bool back = GetKeyState(VK_SHIFT) < 0;
      HWND next = GetNextDlgTabItem(dialog, ItemOf(dialog, focus), back);
      SetFocusTo(dialog, next, true);
      return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return FALSE;
      bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND item = ItemOf(dialog, focus);
      HWND next = GetNextDlgGroupItem(dialog, item, back);
      // With no other usable item in the group the search returns the current one; the test keeps
      // its text from being selected again.
      if (next && next != item) {
        SetFocusTo(dialog, next, true);
        // Moving onto an automatic radio button checks it, as a click would.
        if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
          if (ButtonType(StyleOf(next)) == BS_AUTORADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = Items(dialog);
  if (items.empty()) return nullptr;
  HWND item = control ? ItemOf(dialog, control) : nullptr;
  auto it = std::find(items.begin(), items.end(), item);
  // A control that is not in this dialog, or null, gives the first item, even if it is hidden or
  // disabled.
  if (it == items.end()) return items.front();
  int at = int(it - items.begin());
  // The group: from the nearest WS_GROUP item at or before it to the item before the
  // next WS_GROUP item.
  int first = at;
  while (first > 0 && !(StyleOf(items[std::size_t(first)]) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < int(items.size()) && !(StyleOf(items[std::size_t(last) + 1]) & WS_GROUP)) ++last;
  int count = last - first + 1;
  for (int step = 1; step < count; ++step) {
    int i = previous ? at - step : at + step;
    // Wraps within the group; adding count is needed because % keeps the sign of a negative
    // number. For a group at 2 to 4 (count 3), going on from 4 gives 2 + (3 % 3) = 2, and going
    // back from 2 gives 2 + (-1 + 3) % 3 = 4.
    i = first + ((i - first) % count + count) % count;
    if (Usable(items[std::size_t(i)])) return items[std::size_t(i)];
  }
  return control;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = Items(dialog);
  if (items.empty()) return nullptr;
  HWND item = control ? ItemOf(dialog, control) : nullptr;
  auto it = std::find(items.begin(), items.end(), item);
  int n = int(items.size());
  // Without a starting item the index is chosen so that the first step lands on an end: with 4
  // items, forward from 3 reaches 0 and backward from 0 reaches 3.
  int at = it == items.end() ? (previous ? 0 : n - 1) : int(it - items.begin());
  auto stop = [&](int i) {
    HWND h = items[std::size_t(i)];
    if (!Usable(h) || !(StyleOf(h) & WS_TABSTOP)) return false;
    // Of a group of radio buttons only the checked one is a stop (else the first).
    return true;
  };
  // Runs up to n, not n - 1, so the walk comes back to its start and a sole tab stop is found
  // again.
  for (int step = 1; step <= n; ++step) {
    int i = ((previous ? at - step : at + step) % n + n) % n;
    if (stop(i)) return items[std::size_t(i)];
  }
  return control;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  // Emptied first, so the caller has a valid string even when the item does not exist.
  if (buffer && size > 0) buffer[0] = 0;
  HWND h = GetDlgItem(dialog, id);
  if (!h) return 0;
  return UINT(GetWindowText(h, buffer, size));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND h = GetDlgItem(dialog, id);
  return h ? SetWindowText(h, text) : FALSE;
}

// A result of 0 is ambiguous without `ok`, which is set to TRUE only after every check has passed.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned) {
  if (ok) *ok = FALSE;
  char buffer[64];
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  const char* p = buffer;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return 0;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    // A minus sign is refused for an unsigned number, even in "-0"; a plus sign is accepted in
    // both modes.
    if (*p == '-' && !isSigned) return 0;
    negative = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + unsigned(*p - '0');
    // Checked at every digit, so v is at most 4294967295 * 10 + 9 before the test and cannot
    // overflow 64 bits, however many digits follow.
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ') ++p;
  // Spaces after the digits are accepted, anything else is not: "12 " gives 12, "12a" fails.
  if (*p) return 0;
  if (isSigned) {
    // The negative range is one larger: -2147483648 fits, 2147483648 does not. A negative result
    // comes back as its unsigned bit pattern, -5 as 4294967291, for the caller to cast.
    if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
    if (ok) *ok = TRUE;
    return negative ? UINT(-static_cast<long long>(v)) : UINT(v);
  }
  if (ok) *ok = TRUE;
  return UINT(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char buffer[32];
  if (isSigned) std::snprintf(buffer, sizeof buffer, "%d", int(value));
  else std::snprintf(buffer, sizeof buffer, "%u", value);
  return SetDlgItemText(dialog, id, buffer);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND h = GetDlgItem(dialog, id);
  // A missing item also gives 0, so it cannot be told from an item that answers 0.
  return h ? SendMessage(h, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return FALSE;
  SendMessage(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  return h ? UINT(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

// Clears every other button from first to last; ids without an item are skipped. A `check` outside
// the range leaves them all unchecked.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND h = GetDlgItem(dialog, id)) SendMessage(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  SIZE base{6, 13};
  // The dialog's own base matches the layout of its items. Another window is measured with the
  // font it reports through WM_GETFONT.
  if (DialogState* s = StateOf(dialog)) base = s->base;
  else if (!IsWindow(dialog)) return FALSE;
  else base = FontBaseUnits(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)));
  rect->left = rect->left * base.cx / 4;
  rect->right = rect->right * base.cx / 4;
  rect->top = rect->top * base.cy / 8;
  rect->bottom = rect->bottom * base.cy / 8;
  return TRUE;
}

// Width in the low word, height in the high word, for the default font only; for a dialog with its
// own font, MapDialogRect gives the matching scale.
LONG GetDialogBaseUnits() {
  SIZE s = FontBaseUnits(DefaultGuiFont());
  return MAKELONG(WORD(s.cx), WORD(s.cy));
}
