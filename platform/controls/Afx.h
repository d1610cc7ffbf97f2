#pragma once
// The class library's dialogs, data exchange and control classes over the dialog
// manager and the standard controls.
//
// CDialog: modal (DoModal, with the nested loop; the owner is disabled meanwhile) or
// modeless (Create). OnInitDialog runs before the dialog is first shown; OnOK (the
// IDOK command, Enter) calls UpdateData(TRUE) and ends with IDOK; OnCancel (IDCANCEL,
// Escape, the close box) ends with IDCANCEL. While UpdateData runs, notifications of
// the dialog's controls (WM_COMMAND from a child) are dropped, so handlers that write
// data back do not run again.
#include "platform/Export.h"
#include "platform/base/String.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Dialog.h"
#include "platform/res/DialogTemplate.h"
#include "platform/ui/Wnd.h"

class CDataExchange;

class PLATFORM_API CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modal: the template by id through the current module's chain, or a template given
  // by InitModalIndirect (a changed copy).
  virtual INT_PTR DoModal();
  BOOL InitModalIndirect(LPCDLGTEMPLATE stored, CWnd* parent = nullptr, void* init = nullptr);
  BOOL InitModalIndirect(const platform::res::DialogTemplate& dialog, CWnd* parent = nullptr);
  void EndDialog(int result);
  // Modeless.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATE stored, CWnd* parent = nullptr);
  BOOL CreateIndirect(const platform::res::DialogTemplate& dialog, CWnd* parent = nullptr);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  // save: controls to members (validated) else members to controls. FALSE when a
  // field failed validation (the field has the focus).
  BOOL UpdateData(BOOL save = TRUE);

  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void MapDialogRect(LPRECT rect) const;
  CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  void SetDlgItemText(int id, LPCSTR text);
  int GetDlgItemText(int id, LPSTR buffer, int size) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int RunModalLoop(DWORD flags = 0) override;

  UINT m_nIDHelp = 0;
  LPCSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  // The template DoModal/Create will use: the indirect one, else the named one.
  bool LoadTemplate(platform::res::DialogTemplate* out) const;
  HWND CreateFromTemplate(bool modal);

 private:
  bool hasIndirect_ = false;
  platform::res::DialogTemplate indirect_;
  bool lockout_ = false;
  bool inModal_ = false;
};

class PLATFORM_API CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  // The item of the field being exchanged (null when it is missing: the exchange fails).
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Marks the exchange failed and gives the last field the focus; later fields are
  // left alone.
  void Fail();
  bool Failed() const { return failed_; }
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

 private:
  bool failed_ = false;
};

PLATFORM_API void DDX_Text(CDataExchange* dx, int id, CString& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, long& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, double& value);
PLATFORM_API void DDX_Check(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_Radio(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
PLATFORM_API void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
PLATFORM_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
PLATFORM_API void DDX_LBString(CDataExchange* dx, int id, CString& value);
PLATFORM_API void DDX_LBIndex(CDataExchange* dx, int id, int& index);
PLATFORM_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Writing: sets the last edit's text limit. Reading: a longer text fails the exchange.
PLATFORM_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
PLATFORM_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);

// ---- Controls ----
// A control object destroys its window when it goes first, so the control's own
// procedure sees its last messages.

class PLATFORM_API CStatic : public CWnd {
 public:
  ~CStatic() override;
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
};

class PLATFORM_API CButton : public CWnd {
 public:
  ~CButton() override;
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // Owner-drawn buttons: called for WM_DRAWITEM reflected from the parent.
  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class PLATFORM_API CEdit : public CWnd {
 public:
  ~CEdit() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetLimitText(UINT max);
  void LimitText(int max = 0);
  UINT GetLimitText() const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int charIndex = -1) const;
  int LineFromChar(int charIndex = -1) const;
  int GetLine(int line, LPSTR buffer, int max) const;
  void LineScroll(int lines, int chars = 0);
  int GetFirstVisibleLine() const;
  void SetPasswordChar(char ch);
  char GetPasswordChar() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void GetRect(LPRECT rect) const;
  void SetRect(LPCRECT rect);
  CPoint PosFromChar(UINT index) const;
};

class PLATFORM_API CComboBox : public CWnd {
 public:
  ~CComboBox() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetLBText(int index, LPSTR buffer) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int FindString(int startAfter, LPCSTR prefix) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SelectString(int startAfter, LPCSTR prefix);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  BOOL LimitText(int max);
};

class PLATFORM_API CListBox : public CWnd {
 public:
  ~CListBox() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(LPCSTR text);
  int InsertString(int index, LPCSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetText(int index, LPSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int FindString(int startAfter, LPCSTR prefix) const;
  int FindStringExact(int startAfter, LPCSTR text) const;
  int SelectString(int startAfter, LPCSTR prefix);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int GetTopIndex() const;
  int SetTopIndex(int index);
};

class PLATFORM_API CScrollBar : public CWnd {
 public:
  ~CScrollBar() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(int* minPos, int* maxPos) const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
};

class PLATFORM_API CSpinButtonCtrl : public CWnd {
 public:
  ~CSpinButtonCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  DWORD GetRange() const;
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int pos);
  int GetPos() const;
  int SetPos32(int pos);
  int GetPos32(BOOL* error = nullptr) const;
  int SetBase(int base);
  UINT GetBase() const;
};

class PLATFORM_API CProgressCtrl : public CWnd {
 public:
  ~CProgressCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
};

class PLATFORM_API CAnimateCtrl : public CWnd {
 public:
  ~CAnimateCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL Open(LPCSTR file);
  BOOL Open(UINT id);
  BOOL Play(UINT from, UINT to, UINT repeat);
  BOOL Stop();
  BOOL Close();
};

class PLATFORM_API CRichEditCtrl : public CWnd {
 public:
  ~CRichEditCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  COLORREF SetBackgroundColor(BOOL system, COLORREF colour);
  BOOL SetDefaultCharFormat(CHARFORMAT& format);
  DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
  BOOL SetSelectionCharFormat(CHARFORMAT& format);
  BOOL SetWordCharFormat(CHARFORMAT& format);
  BOOL SetParaFormat(PARAFORMAT& format);
  DWORD GetParaFormat(PARAFORMAT& format) const;
  DWORD SetEventMask(DWORD mask);
  BOOL SetTargetDevice(HDC dc, long lineWidth);
  void LimitText(long max = 0);
  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int charIndex = -1) const;
  long LineFromChar(long charIndex) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int lines, int chars = 0);
  CPoint GetCharPos(long index) const;
  long GetTextLength() const;
  void SetSel(long start, long end);
  void GetSel(long& start, long& end) const;
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
  void GetRect(LPRECT rect) const;
  void SetRect(LPCRECT rect);
};
