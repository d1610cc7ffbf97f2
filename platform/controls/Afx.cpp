// The class library's dialogs, data exchange and control classes.
#include "platform/controls/Afx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <limits>

#include "platform/controls/Internal.h"
#include "platform/res/Resources.h"

using namespace platform::controls;

// ---- CDialog ----

CDialog::CDialog() = default;
// MAKEINTRESOURCE carries the number inside the name pointer, and LoadTemplate takes it out again.
// No window exists until DoModal or Create.
CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_pParentWnd(parent) {}
// Only the pointer is kept. LoadTemplate accepts it only when it holds a resource number, so
// creation from a real string name fails.
CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}
// Messages sent while the window goes away here no longer reach overrides in derived classes,
// whose part of the object is already destroyed.
CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE stored, CWnd* parent, void*) {
  if (!stored) return FALSE;
  // A null or undecodable template returns FALSE before anything is stored, so an earlier template
  // and parent stay in force.
  auto tpl = platform::res::DecodeDialogTemplate(stored, 1u << 20);
  if (!tpl) return FALSE;
  return InitModalIndirect(*tpl, parent);
}

// The template is copied, so the caller's may go away before the window is created. It takes
// precedence over a resource id until Create is called with one. A null parent keeps the parent
// set before.
BOOL CDialog::InitModalIndirect(const platform::res::DialogTemplate& dialog, CWnd* parent) {
  indirect_ = dialog;
  hasIndirect_ = true;
  if (parent) m_pParentWnd = parent;
  return TRUE;
}

// A template given directly wins over the resource. It is copied out and kept, so the same dialog
// object can be shown again.
bool CDialog::LoadTemplate(platform::res::DialogTemplate* out) const {
  if (hasIndirect_) {
    *out = indirect_;
    return true;
  }
  // Numbers below 65536 count as resource ids: id 130 is stored as the pointer value 130 and read
  // back as such on the next line.
  if (!m_lpszTemplateName || !IS_INTRESOURCE(m_lpszTemplateName)) return false;
  auto tpl = platform::res::LoadDialogTemplate(UINT(reinterpret_cast<std::uintptr_t>(m_lpszTemplateName)));
  if (!tpl) return false;
  *out = std::move(*tpl);
  return true;
}

// The common end of DoModal and the Create functions. It returns null when the template cannot be
// loaded, and the callers turn that into -1 or FALSE.
HWND CDialog::CreateFromTemplate(bool modal) {
  platform::res::DialogTemplate tpl;
  if (!LoadTemplate(&tpl)) {
    std::fprintf(stderr, "controls: dialog template %u not found\n",
                 unsigned(reinterpret_cast<std::uintptr_t>(m_lpszTemplateName)));
    return nullptr;
  }
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // A child dialog lives inside the given parent. Any other dialog is owned, and SafeOwner chooses
  // the window for that, the same way DoModal does.
  HWND owner = (tpl.style & WS_CHILD) ? parent : SafeOwner(parent);
  return platform::controls::CreateDialogFromTemplate(tpl, owner, nullptr, 0, this, modal);
}

// Disables the owner, creates the window, runs the loop and destroys the window. It returns the
// loop's result, or -1 when no dialog could be shown.
INT_PTR CDialog::DoModal() {
  // One object holds one window, so a dialog that is already open cannot be run a second time.
  if (m_hWnd) return -1;
  HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  HWND owner = SafeOwner(parent);
  inModal_ = true;
  // reenable remembers whether this call has to enable the owner again, so an owner it did not
  // disable is left as it was.
  bool reenable = DisableOwner(owner);
  HWND dialog = CreateFromTemplate(true);
  if (!dialog) {
    inModal_ = false;
    // The loop never ran, so the owner is enabled here, or it would stay dead to input. It is
    // checked first because it may have been destroyed in the meantime.
    if (reenable && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    return -1;
  }
  // On this path enabling the owner again is left to RunModalDialog, which gets the flag.
  INT_PTR r = RunModalDialog(dialog, owner, reenable);
  inModal_ = false;
  // A handler may already have destroyed the window during the loop. The result was taken before,
  // so destroying it here cannot change it.
  if (::IsWindow(dialog)) ::DestroyWindow(dialog);
  return r;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }
BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  if (parent) m_pParentWnd = parent;
  // Without this a template left from InitModalIndirect would be used in place of the one just
  // named.
  hasIndirect_ = false;
  return CreateFromTemplate(false) != nullptr;
}
BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE stored, CWnd* parent) {
  // Creation is tried only when the template was accepted, so a bad one cannot bring up a dialog
  // from an earlier template.
  return InitModalIndirect(stored, parent) && CreateFromTemplate(false) != nullptr;
}
BOOL CDialog::CreateIndirect(const platform::res::DialogTemplate& dialog, CWnd* parent) {
  return InitModalIndirect(dialog, parent) && CreateFromTemplate(false) != nullptr;
}

// Ends the modal loop that DoModal is in, and the result becomes what DoModal returns.
void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

// Fills the controls from the members. An override that leaves this out starts with empty controls
// and with no objects attached by DDX_Control. TRUE lets the system set the first focus.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}
void CDialog::OnOK() {
  // When a field is rejected the dialog stays open, with the focus on that field if it still
  // exists.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
// No exchange takes place, so the members keep the values they had before the user's edits.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }
// Derived dialogs override this with one DDX call per field, each followed by its DDV check.
void CDialog::DoDataExchange(CDataExchange*) {}

// TRUE moves the controls' contents into the members and FALSE writes the members to the controls.
// The result is FALSE without a window or as soon as one field failed.
BOOL CDialog::UpdateData(BOOL save) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, save);
  // The controls' notifications caused by writing the data back are not handled.
  bool wasLocked = lockout_;
  // The earlier value is restored afterwards, not false, so an exchange started inside another one
  // does not lift the outer lock.
  lockout_ = true;
  DoDataExchange(&dx);
  lockout_ = wasLocked;
  return dx.Failed() ? FALSE : TRUE;
}

int CDialog::RunModalLoop(DWORD flags) { return CWnd::RunModalLoop(flags); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The default handling runs first, so OnInitDialog finds the window already prepared. Its
    // answer goes back as the message result and decides who sets the focus.
    Default();
    return OnInitDialog();
  }
  // While the lock is on, commands with a control's handle in lParam end here and never reach
  // OnCommand. Menu and accelerator commands have lParam 0 and still pass.
  if (message == WM_COMMAND && lParam && lockout_ && HIWORD(wParam) != BN_CLICKED) return 0;
  if (message == WM_COMMAND && lParam && lockout_) return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, so this takes button clicks and menu commands. The second test adds
  // accelerators, which carry 1 in the high word but no control handle. Other notifications that
  // happen to come from IDOK or IDCANCEL are ignored.
  if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
    switch (LOWORD(wParam)) {
      case IDOK: OnOK(); return TRUE;
      case IDCANCEL: OnCancel(); return TRUE;
      default: break;
    }
  }
  return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || !msg) return FALSE;
  // Only keyboard messages can move the focus or press the default button, so the rest go straight
  // to normal dispatch.
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  // TRUE means that the message was used up as dialog navigation and must not be dispatched again.
  return ::IsDialogMessage(m_hWnd, msg);
}

void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }
// The answer is returned packed: the id is in the low word, and the high word is DC_HASDEFID when
// there is a default button.
DWORD CDialog::GetDefID() const { return DWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
// With lParam 0, wParam is a direction: 0 moves to the next tab stop and 1 to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* control) {
  // With lParam 1, wParam is the handle of the control to go to. Without that 1 the handle would
  // be read as a direction.
  if (control) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}
// Converts dialog units to pixels in place, using the font of this dialog.
void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
CWnd* CDialog::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
CWnd* CDialog::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
void CDialog::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CDialog::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
// Checks one button and clears the others whose ids lie between first and last, both included.
void CDialog::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
void CDialog::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CDialog::GetDlgItemText(int id, LPSTR buffer, int size) const {
  return int(::GetDlgItemText(m_hWnd, id, buffer, size));
}
int CDialog::GetDlgItemText(int id, CString& text) const {
  HWND h = ::GetDlgItem(m_hWnd, id);
  // Emptied before the result is known, so a missing item leaves no old text behind.
  text.Empty();
  if (!h) return 0;
  CWnd::FromHandle(h)->GetWindowText(text);
  return text.GetLength();
}
void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
// A failed conversion gives 0, which only ok can tell from a real zero.
UINT CDialog::GetDlgItemInt(int id, BOOL* ok, BOOL isSigned) const { return ::GetDlgItemInt(m_hWnd, id, ok, isSigned); }
LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

// ---- Data exchange ----

HWND CDataExchange::PrepareCtrl(int id) {
  // After one failure each later field gets null and returns at once, so the user sees one message
  // and no further members are changed.
  if (failed_) return nullptr;
  HWND h = ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
  if (!h) {
    std::fprintf(stderr, "controls: data exchange with missing item %d\n", id);
    failed_ = true;
    return nullptr;
  }
  // Remembered for Fail and for the DDV checks that follow. The edit flag is reset here so that a
  // button or list after an edit is not sent an edit message.
  m_hWndLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Set only after PrepareCtrl, which clears it.
  if (h) m_bEditLastControl = TRUE;
  return h;
}

// Stops the exchange and takes the user to the field at fault.
void CDataExchange::Fail() {
  failed_ = true;
  if (m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    // From 0 to -1 selects the whole text, so typing replaces the bad entry.
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
}

namespace {
// The buffer has one byte more than the length for the terminator, and the string is then cut to
// what was really copied: 5 characters use 6 bytes and end as 5. A negative count gives an empty
// string.
std::string TextOf(HWND h) {
  int n = ::GetWindowTextLength(h);
  std::string s(std::size_t(n) + 1, '\0');
  int got = ::GetWindowText(h, s.data(), n + 1);
  s.resize(std::size_t(got < 0 ? 0 : got));
  return s;
}

void Invalid(CDataExchange* dx, const char* text) {
  ::MessageBox(dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
  // Fail comes after the box has closed, so that the focus it sets is not undone by the box giving
  // the focus back.
  dx->Fail();
}

// The shared body of the numeric DDX_Text overloads, which differ only in format and parser. A
// null handle means a missing item or an earlier failure, and the value is then left alone.
template <typename T>
void NumberField(CDataExchange* dx, int id, T& value, const char* format, bool (*parse)(const std::string&, T*)) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    // Parsed into a local first, so a rejected entry leaves the member at its old value.
    T v{};
    if (!parse(TextOf(h), &v)) {
      Invalid(dx, "Please enter a number.");
      return;
    }
    value = v;
  } else {
    // Enough for each format used here: the longest 64-bit integer takes 20 characters and %.15g
    // at most 22.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    // Compared as text, not as a number: a field showing 007 for the value 7 is rewritten as 7,
    // while one already showing 7 is not touched.
    if (TextOf(h) != buffer) ::SetWindowText(h, buffer);
  }
}

// Accepts one decimal number with spaces around it and nothing else: " 42 " gives 42, while "42a",
// "1.5" and a blank field are refused. The output is written only on success.
template <typename T>
bool ParseInteger(const std::string& s, T* out) {
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(p, &end, 10);
  if (end == p || errno) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  // Keeps the value within the member's type before it is narrowed. For int 3000000000 is refused,
  // and for UINT so is -1.
  if (v < static_cast<long long>(std::numeric_limits<T>::min()) || v > static_cast<long long>(std::numeric_limits<T>::max()))
    return false;
  *out = T(v);
  return true;
}

// Follows the same rule about spaces and leftovers as ParseInteger, but takes a fraction and an
// exponent: "1.5e3" gives 1500.
bool ParseDouble(const std::string& s, double* out) {
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  *out = v;
  return true;
}
}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) value = CString(TextOf(h));
  // Only a different text is written: rewriting the same one would put the caret of the
  // edit being typed in back at its start.
  else if (TextOf(h) != value.c_str()) ::SetWindowText(h, value.c_str());
}
void DDX_Text(CDataExchange* dx, int id, int& value) { NumberField<int>(dx, id, value, "%d", ParseInteger<int>); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { NumberField<UINT>(dx, id, value, "%u", ParseInteger<UINT>); }
void DDX_Text(CDataExchange* dx, int id, long& value) { NumberField<long>(dx, id, value, "%ld", ParseInteger<long>); }
// Fifteen significant digits are what a double holds reliably, so 0.1 is shown as 0.1 and not with
// a tail of rounding digits.
void DDX_Text(CDataExchange* dx, int id, double& value) { NumberField<double>(dx, id, value, "%.15g", ParseDouble); }

// The value is the check state: 0 unchecked, 1 checked, 2 indeterminate. A member outside that
// range is shown as unchecked.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) value = int(::SendMessage(h, BM_GETCHECK, 0, 0));
  else ::SendMessage(h, BM_SETCHECK, WPARAM(value < 0 || value > 2 ? 0 : value), 0);
}

// id names the first button of the group, and the value is the position of the checked one: with
// three adjacent radio buttons and the third checked it is 2. It is -1 when none is checked, and
// writing -1 clears them.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  HWND dialog = ::GetParent(h);
  // The first button of a group and the radio buttons after it up to the next group.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND b = h; b; b = ::GetWindow(b, GW_HWNDNEXT), ++index) {
    // The first button normally has WS_GROUP itself, so it is exempt. The next window with that
    // style begins another group and ends the walk.
    if (b != h && (::GetWindowLongPtr(b, GWL_STYLE) & WS_GROUP)) break;
    // Windows that do not report themselves as radio buttons, such as a label between them, are
    // neither read nor changed.
    if (!(::SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(b, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(b, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  (void)dialog;
}

// Saving reads the text of the selected item, and s stays empty when nothing is selected. Writing
// selects by prefix, so "Ten" may select "Tennis"; DDX_CBStringExact avoids that.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    int sel = int(::SendMessage(h, CB_GETCURSEL, 0, 0));
    std::string s;
    if (sel >= 0) {
      int n = int(::SendMessage(h, CB_GETLBTEXTLEN, WPARAM(sel), 0));
      // One byte is added for the terminator, and a negative length, which reports an error,
      // counts as 0. The string is cut at the terminator afterwards.
      s.assign(std::size_t(n > 0 ? n : 0) + 1, '\0');
      ::SendMessage(h, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(s.data()));
      s.resize(std::strlen(s.c_str()));
    }
    value = CString(s);
  } else {
    // The first item that starts with the text is selected.
    if (::SendMessage(h, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR)
      ::SendMessage(h, CB_SETCURSEL, WPARAM(-1), 0);
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    // Reading needs no matching, so it is shared. PrepareCtrl then runs twice for the same
    // control, which only records it again.
    DDX_CBString(dx, id, value);
  } else {
    // The search starts at -1, before the first item, and so covers the whole list. When nothing
    // matches it gives CB_ERR, which is -1, and selecting -1 clears the selection.
    int i = int(::SendMessage(h, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())));
    ::SendMessage(h, CB_SETCURSEL, WPARAM(i), 0);
  }
}

// An index of -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) index = int(::SendMessage(h, CB_GETCURSEL, 0, 0));
  else ::SendMessage(h, CB_SETCURSEL, WPARAM(index), 0);
}

// The list box counterpart of DDX_CBString, with the same prefix match on writing and the same
// empty result without a selection.
void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    int sel = int(::SendMessage(h, LB_GETCURSEL, 0, 0));
    std::string s;
    if (sel >= 0) {
      int n = int(::SendMessage(h, LB_GETTEXTLEN, WPARAM(sel), 0));
      s.assign(std::size_t(n > 0 ? n : 0) + 1, '\0');
      ::SendMessage(h, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(s.data()));
      s.resize(std::strlen(s.c_str()));
    }
    value = CString(s);
  } else if (::SendMessage(h, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())) == LB_ERR) {
    ::SendMessage(h, LB_SETCURSEL, WPARAM(-1), 0);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) index = int(::SendMessage(h, LB_GETCURSEL, 0, 0));
  else ::SendMessage(h, LB_SETCURSEL, WPARAM(index), 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // DoDataExchange runs again on each UpdateData, but a control may be subclassed only once. After
  // the first exchange this returns early. The direction does not matter here.
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  control.SubclassWindow(h);
}

// Must directly follow the DDX call of its field, because it works on the last control prepared.
// On saving it checks the length; on writing it limits what can be typed.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
  if (dx->Failed() || !dx->m_hWndLastControl) return;
  if (dx->m_bSaveAndValidate) {
    if (value.GetLength() > count) {
      char text[96];
      std::snprintf(text, sizeof text, "Enter no more than %d characters.", count);
      Invalid(dx, text);
    }
  } else {
    ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, WPARAM(count), 0);
  }
}

// Both bounds are allowed: between 5 and 10, 5 and 10 pass and 11 does not. After an earlier
// failure it stays silent, so no second box appears.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) {
    char text[96];
    std::snprintf(text, sizeof text, "Enter an integer between %d and %d.", minValue, maxValue);
    Invalid(dx, text);
  }
}

// ---- Controls ----

namespace {
// The common body of the Create functions. The window class has to be registered before CreateEx,
// and WS_CHILD is added whatever style the caller gives.
BOOL MakeControl(CWnd* self, LPCSTR cls, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterControlClasses();
  BOOL ok = self->CreateEx(0, cls, text, style | WS_CHILD, rect, parent, id);
  if (ok && parent) {
    // The parent's font, as dialog items get it.
    if (HFONT f = reinterpret_cast<HFONT>(::SendMessage(parent->m_hWnd, WM_GETFONT, 0, 0)))
      ::SendMessage(self->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
  }
  return ok;
}
// Called from the destructors of the control classes, while the object still is that class, so
// messages during the destruction still find its handlers. A window that already went with its
// parent is skipped.
void DestroyFirst(CWnd* self) {
  if (self->m_hWnd && ::IsWindow(self->m_hWnd)) ::DestroyWindow(self->m_hWnd);
}
}  // namespace

CStatic::~CStatic() { DestroyFirst(this); }
CButton::~CButton() { DestroyFirst(this); }
CEdit::~CEdit() { DestroyFirst(this); }
CComboBox::~CComboBox() { DestroyFirst(this); }
CListBox::~CListBox() { DestroyFirst(this); }
CScrollBar::~CScrollBar() { DestroyFirst(this); }
CSpinButtonCtrl::~CSpinButtonCtrl() { DestroyFirst(this); }
CProgressCtrl::~CProgressCtrl() { DestroyFirst(this); }
CAnimateCtrl::~CAnimateCtrl() { DestroyFirst(this); }
CRichEditCtrl::~CRichEditCtrl() { DestroyFirst(this); }

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_STATIC, text, style, rect, parent, id);
}
// Returns the bitmap shown before, which the caller may still have to delete.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)); }

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_BUTTON, text, style, rect, parent, id);
}
int CButton::GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
UINT CButton::GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, WPARAM(highlight)); }
// The low byte holds the kind of button, for example 3 for BS_AUTOCHECKBOX, without the general
// window style bits above it.
UINT CButton::GetButtonStyle() const { return UINT(GetStyle() & 0xFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
// Does nothing, so an owner-drawn button shows only what a derived class draws in its override.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Owner-drawn buttons with an object draw themselves when the object overrides DrawItem.
  if (message == WM_DRAWITEM && lParam) {
    auto* di = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    // Takes only requests to draw this very button. Others go on to the base class.
    if (di->CtlType == ODT_BUTTON && di->hwndItem == m_hWnd) {
      using Draw = void (CButton::*)(LPDRAWITEMSTRUCT);
      Draw base = &CButton::DrawItem;
      (void)base;
      DrawItem(di);
      // Tells the sender that the item was drawn. Returning TRUE also ends the handling here.
      if (result) *result = TRUE;
      return TRUE;
    }
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_EDIT, "", style, rect, parent, id);
}
void CEdit::SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
void CEdit::LimitText(int max) { SendMessage(EM_LIMITTEXT, WPARAM(max)); }
UINT CEdit::GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
// 0 and -1 select everything, and a start of -1 removes the selection. EM_SETSEL does not scroll
// by itself, so the caret is brought into view unless the caller declines.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}
// The low word is the start and the high word the end. The signed casts turn 0xFFFF into -1, so a
// high word of 0xFFFF with a low word of 0 selects the whole text.
void CEdit::SetSel(DWORD selection, BOOL noScroll) { SetSel(int(SHORT(LOWORD(selection))), int(SHORT(HIWORD(selection))), noScroll); }
// Both positions are packed into 16 bits each. The overload with two references gets them in full
// through pointers.
DWORD CEdit::GetSel() const { return DWORD(SendMessage(EM_GETSEL)); }
void CEdit::GetSel(int& start, int& end) const {
  DWORD a = 0, b = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  start = int(a);
  end = int(b);
}
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
int CEdit::GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
int CEdit::LineIndex(int line) const { return int(SendMessage(EM_LINEINDEX, WPARAM(line))); }
int CEdit::LineLength(int charIndex) const { return int(SendMessage(EM_LINELENGTH, WPARAM(charIndex))); }
int CEdit::LineFromChar(int charIndex) const { return int(SendMessage(EM_LINEFROMCHAR, WPARAM(charIndex))); }
// EM_GETLINE reads the buffer's size from its first two bytes, so they are filled in before
// sending and a buffer below 2 bytes is refused. The size is capped at 65535, the most those bytes
// hold. The message adds no terminator, so the caller goes by the returned count.
int CEdit::GetLine(int line, LPSTR buffer, int max) const {
  if (!buffer || max < 2) return 0;
  WORD room = WORD(std::min(max, 0xFFFF));
  std::memcpy(buffer, &room, sizeof room);
  return int(SendMessage(EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(buffer)));
}
// The message takes characters first and lines second, the reverse of this method's parameters.
void CEdit::LineScroll(int lines, int chars) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
int CEdit::GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }
// Without the cast a character above 127 would be sign-extended into a huge wParam.
void CEdit::SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
char CEdit::GetPasswordChar() const { return char(SendMessage(EM_GETPASSWORDCHAR)); }
BOOL CEdit::GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
void CEdit::GetRect(LPRECT rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
void CEdit::SetRect(LPCRECT rect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
CPoint CEdit::PosFromChar(UINT index) const {
  LRESULT r = SendMessage(EM_POSFROMCHAR, index);
  // The coordinates are signed: a character scrolled out to the left may have x 0xFFF6, which is
  // -10 and not 65526.
  return CPoint(SHORT(LOWORD(r)), SHORT(HIWORD(r)));
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_COMBOBOX, "", style, rect, parent, id);
}
int CComboBox::AddString(LPCSTR text) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
// An index of -1 appends. Unlike AddString, this keeps the given place even in a sorted box.
int CComboBox::InsertString(int index, LPCSTR text) {
  return int(SendMessage(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
// The buffer needs room for GetLBTextLen characters and a terminator; nothing here checks it.
int CComboBox::GetLBText(int index, LPSTR buffer) const {
  return int(SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  int n = GetLBTextLen(index);
  // A negative length is CB_ERR, the answer for an index outside the list.
  if (n < 0) {
    text.Empty();
    return;
  }
  std::string s(std::size_t(n) + 1, '\0');
  GetLBText(index, s.data());
  s.resize(std::size_t(n));
  text = CString(s);
}
int CComboBox::GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
// The search begins after startAfter and wraps round to the top, so -1 covers the whole list from
// its first item. Case is ignored.
int CComboBox::FindString(int startAfter, LPCSTR prefix) const {
  return int(SendMessage(CB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix)));
}
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const {
  return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
}
// Searches as FindString does and also selects the hit. Without a hit it returns CB_ERR and leaves
// the selection as it was.
int CComboBox::SelectString(int startAfter, LPCSTR prefix) {
  return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix)));
}
DWORD_PTR CComboBox::GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
int CComboBox::SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
BOOL CComboBox::LimitText(int max) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(max))); }

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_LISTBOX, "", style, rect, parent, id);
}
int CListBox::AddString(LPCSTR text) { return int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
// As in the combo box, -1 appends and the list is not sorted again.
int CListBox::InsertString(int index, LPCSTR text) {
  return int(SendMessage(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
// In a single-selection list -1 clears the selection, and the message then returns LB_ERR although
// nothing went wrong.
int CListBox::SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
int CListBox::GetText(int index, LPSTR buffer) const {
  return int(SendMessage(LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer)));
}
// Asks for the length first so that the buffer fits, with one byte for the terminator. An index
// outside the list gives LB_ERR, and the text is emptied.
void CListBox::GetText(int index, CString& text) const {
  int n = GetTextLen(index);
  if (n < 0) {
    text.Empty();
    return;
  }
  std::string s(std::size_t(n) + 1, '\0');
  GetText(index, s.data());
  s.resize(std::size_t(n));
  text = CString(s);
}
int CListBox::GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }
int CListBox::FindString(int startAfter, LPCSTR prefix) const {
  return int(SendMessage(LB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix)));
}
int CListBox::FindStringExact(int startAfter, LPCSTR text) const {
  return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int startAfter, LPCSTR prefix) {
  return int(SendMessage(LB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix)));
}
DWORD_PTR CListBox::GetItemData(int index) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
int CListBox::SetItemData(int index, DWORD_PTR data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
int CListBox::GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, WC_SCROLLBAR, "", style, rect, parent, id);
}
int CScrollBar::GetScrollPos() const { return int(SendMessage(SBM_GETPOS)); }
int CScrollBar::SetScrollPos(int pos, BOOL redraw) { return int(SendMessage(SBM_SETPOS, WPARAM(pos), redraw)); }
void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
  SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
}
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  // Neither message has a redraw argument, so the choice is made by the message itself.
  SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), LPARAM(maxPos));
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  SendMessage(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info));
  // The message answers with the thumb's position, which may well be 0, so it cannot serve as a
  // success flag.
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  if (!info) return FALSE;
  // The mask given here replaces the one in the structure. cbSize is left to the caller.
  info->fMask = mask;
  return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, UPDOWN_CLASS, "", style, rect, parent, id);
}
// Returns the previous buddy, or null when there was none.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
// The upper bound goes into the low word and the lower bound into the high word. The progress
// bar's SetRange packs them the other way round.
void CSpinButtonCtrl::SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(WORD(upper), WORD(lower))); }
void CSpinButtonCtrl::SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
DWORD CSpinButtonCtrl::GetRange() const { return DWORD(SendMessage(UDM_GETRANGE)); }
// Unpacks in the order SetRange packed. For -5 to 10 the answer is 0xFFFB000A: the high word read
// as signed gives -5, and the low word gives 10.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD r = GetRange();
  lower = SHORT(HIWORD(r));
  upper = SHORT(LOWORD(r));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
// Only 16 bits travel each way, so positions beyond -32768 to 32767 need SetPos32. The result is
// the previous position.
int CSpinButtonCtrl::SetPos(int pos) { return int(SHORT(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(WORD(pos), 0))))); }
int CSpinButtonCtrl::GetPos() const { return int(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int pos) { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(pos))); }
// error receives TRUE when the position could not be read, which the returned number alone does
// not show.
int CSpinButtonCtrl::GetPos32(BOOL* error) const { return int(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error))); }
// The base is 10 for decimal or 16 for hexadecimal display, and the previous one is returned.
int CSpinButtonCtrl::SetBase(int base) { return int(SendMessage(UDM_SETBASE, WPARAM(base))); }
UINT CSpinButtonCtrl::GetBase() const { return UINT(SendMessage(UDM_GETBASE)); }

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, PROGRESS_CLASS, "", style, rect, parent, id);
}
// The lower bound is in the low word here, unlike in the spin button's range message.
void CProgressCtrl::SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(WORD(lower), WORD(upper))); }
void CProgressCtrl::SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE r;
  // With wParam 0 the message's own result is only the upper bound, so both are taken from the
  // structure.
  SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&r));
  lower = r.iLow;
  upper = r.iHigh;
}
int CProgressCtrl::SetPos(int pos) { return int(SendMessage(PBM_SETPOS, WPARAM(pos))); }
int CProgressCtrl::GetPos() const { return int(SendMessage(PBM_GETPOS)); }
int CProgressCtrl::OffsetPos(int delta) { return int(SendMessage(PBM_DELTAPOS, WPARAM(delta))); }
int CProgressCtrl::SetStep(int step) { return int(SendMessage(PBM_SETSTEP, WPARAM(step))); }
// Moves by the amount from SetStep and starts over at the lower end once it passes the upper one,
// whereas OffsetPos stops at the end.
int CProgressCtrl::StepIt() { return int(SendMessage(PBM_STEPIT)); }

BOOL CAnimateCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, ANIMATE_CLASS, "", style, rect, parent, id);
}
BOOL CAnimateCtrl::Open(LPCSTR file) { return BOOL(SendMessage(ACM_OPEN, 0, reinterpret_cast<LPARAM>(file))); }
// The id travels in the same parameter as a file name, and its small value tells the two apart.
BOOL CAnimateCtrl::Open(UINT id) { return BOOL(SendMessage(ACM_OPEN, 0, LPARAM(id))); }
// A repeat count of -1 plays without end, and a last frame of -1, cut to 0xFFFF, means the end of
// the clip.
BOOL CAnimateCtrl::Play(UINT from, UINT to, UINT repeat) {
  return BOOL(SendMessage(ACM_PLAY, WPARAM(repeat), MAKELPARAM(WORD(from), WORD(to))));
}
BOOL CAnimateCtrl::Stop() { return BOOL(SendMessage(ACM_STOP)); }
// Opening nothing is how the control is told to let go of its clip.
BOOL CAnimateCtrl::Close() { return BOOL(SendMessage(ACM_OPEN, 0, 0)); }

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return MakeControl(this, RICHEDIT_CLASS, "", style, rect, parent, id);
}
BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
// With system non-zero the system's window colour is used and colour is ignored. The previous
// colour is returned.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL system, COLORREF colour) {
  return COLORREF(SendMessage(EM_SETBKGNDCOLOR, system, LPARAM(colour)));
}
// Applies to text without formatting of its own. As with the other format calls, the caller sets
// cbSize and the mask that says which fields count.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) {
  return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const {
  return DWORD(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) {
  return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& format) {
  // With nothing selected this formats the word at the caret. SCF_WORD is valid only together with
  // SCF_SELECTION.
  return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_WORD | SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& format) {
  return BOOL(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& format) const {
  return DWORD(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}
// A rich edit sends its parent no change or selection notifications until their bits are set here.
// The previous mask is returned so that it can be restored.
DWORD CRichEditCtrl::SetEventMask(DWORD mask) { return DWORD(SendMessage(EM_SETEVENTMASK, 0, LPARAM(mask))); }
BOOL CRichEditCtrl::SetTargetDevice(HDC dc, long lineWidth) {
  return BOOL(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(dc), LPARAM(lineWidth)));
}
// Uses the extended message, with the limit in lParam, because EM_LIMITTEXT is made for the
// smaller plain edit.
void CRichEditCtrl::LimitText(long max) { SendMessage(EM_EXLIMITTEXT, 0, LPARAM(max)); }
int CRichEditCtrl::GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
int CRichEditCtrl::LineIndex(int line) const { return int(SendMessage(EM_LINEINDEX, WPARAM(line))); }
int CRichEditCtrl::LineLength(int charIndex) const { return int(SendMessage(EM_LINELENGTH, WPARAM(charIndex))); }
// The extended message takes the index in lParam, where the edit's EM_LINEFROMCHAR has it in
// wParam. An index of -1 asks for the line where the selection starts.
long CRichEditCtrl::LineFromChar(long charIndex) const { return long(SendMessage(EM_EXLINEFROMCHAR, 0, LPARAM(charIndex))); }
int CRichEditCtrl::GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }
void CRichEditCtrl::LineScroll(int lines, int chars) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
CPoint CRichEditCtrl::GetCharPos(long index) const {
  POINTL p;
  // A rich edit fills a point given in wParam and takes the index in lParam. A plain edit packs
  // the point into the result, so the two versions of this call cannot be shared.
  SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), LPARAM(index));
  return CPoint(int(p.x), int(p.y));
}
long CRichEditCtrl::GetTextLength() const { return long(GetWindowTextLength()); }
// Unlike CEdit::SetSel, this does not ask for the caret to be scrolled into view.
void CRichEditCtrl::SetSel(long start, long end) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
void CRichEditCtrl::GetSel(long& start, long& end) const {
  CHARRANGE cr;
  // The extended message fills a structure with full-size positions, so long texts are not cut to
  // 16 bits as in the packed answer. Equal ends mean that there is only a caret.
  SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  start = cr.cpMin;
  end = cr.cpMax;
}
void CRichEditCtrl::ReplaceSel(LPCSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
void CRichEditCtrl::GetRect(LPRECT rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
void CRichEditCtrl::SetRect(LPCRECT rect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
