#pragma once
// The dialog manager under the platform's names: dialogs made from templates (found
// through the resource chain of the current module, or given as a parsed or stored
// template), modal with their own nested loop or modeless, the keyboard interface
// (Enter, Escape, Tab, the arrow keys within a group) and the item helpers.
//
// Dialog units map to pixels with the dialog's font: a horizontal unit is a quarter of
// its average character width, a vertical one an eighth of its height. A template
// without a font gets "MS Sans Serif" 8 pt (Liberation Sans).
#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/controls/Controls.h"
#include "platform/gfx/Gdi.h"
#include "platform/res/DialogTemplate.h"
#include "platform/ui/Messages.h"

class CWnd;

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

#define DC_HASDEFID 0x534B
#define WM_NEXTDLGCTL 0x0028
#ifndef DM_GETDEFID
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#endif
#define DM_REPOSITION (WM_USER + 2)

// The dialog's window bytes (GetWindowLongPtr).
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DLGWINDOWEXTRA 32

// The head of a stored template (what LockResource gives for RT_DIALOG): a caller may
// copy the whole resource and change the style in the copy before creating the dialog.
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x, y, cx, cy;
};
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// Templates by id (MAKEINTRESOURCE): from `instance` alone, or with a null instance
// through the current module's chain.
PLATFORM_API HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
PLATFORM_API INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, name, parent, proc, 0);
}
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
  return DialogBoxParam(instance, name, parent, proc, 0);
}
// From a stored template in memory (a copy of the resource, for instance).
PLATFORM_API HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE stored, HWND parent, DLGPROC proc,
                                            LPARAM param);
PLATFORM_API INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE stored, HWND parent, DLGPROC proc,
                                            LPARAM param);

// Ends a modal dialog: its loop returns `result` once the current message is handled
// (a modeless dialog is only hidden). FALSE for a window that is not a dialog.
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);
PLATFORM_API LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The keyboard interface for a message of the dialog or one of its items; TRUE when
// the message was used.
PLATFORM_API BOOL IsDialogMessage(HWND dialog, LPMSG msg);

PLATFORM_API UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
PLATFORM_API BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// The item's text as a decimal number (leading blanks and a sign allowed, nothing
// after the digits); *ok FALSE and 0 when it is not one or does not fit.
PLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned);
PLATFORM_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
PLATFORM_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
PLATFORM_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
PLATFORM_API LONG GetDialogBaseUnits();
// The next (or previous) item of the control's group: groups start at a WS_GROUP item;
// the walk wraps round within the group and skips hidden and disabled items.
PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

namespace platform::controls {

class DialogObject;  // see Afx.h: CDialog

// Makes a dialog window from a parsed template. `object` (may be null) is the class
// library's object that takes the window's messages (CDialog); `modal` keeps the
// window hidden until its loop runs.
PLATFORM_API HWND CreateDialogFromTemplate(const res::DialogTemplate& dialog, HWND owner, DLGPROC proc,
                                           LPARAM param, ::CWnd* object, bool modal);
// Disables the owner of a modal dialog before the dialog is made; true when it was
// enabled (RunModalDialog then enables it again).
PLATFORM_API bool DisableOwner(HWND owner);
// Runs the modal loop of a dialog made with CreateDialogFromTemplate and enables the
// owner again (when `reenableOwner`) before the dialog goes; returns EndDialog's
// result, -1 when the window went without one.
PLATFORM_API INT_PTR RunModalDialog(HWND dialog, HWND owner, bool reenableOwner);
// The owner a dialog gets when none is given or the given one is a child window: the
// top-level window of the parent, else the program's main window, and within it the
// modal dialog that is active on top of it.
PLATFORM_API HWND SafeOwner(HWND parent);
// The average character width and the height of a font (dialog base units).
PLATFORM_API SIZE FontBaseUnits(HFONT font);
// The dialog font the controls use when nobody set one ("MS Sans Serif" 8 pt).
PLATFORM_API HFONT DefaultGuiFont();

}  // namespace platform::controls
