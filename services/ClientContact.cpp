/*
 * Lets the player write a message next to a read-only pane of contact information and sends it
 * through accounts::SendContact. DoModal copies the user and text in, OnOK records the status and
 * answer of a sent message, and DoModal passes them back once the window has closed. The pane is a
 * rich edit created at run time over a placeholder item.
 */
#include "services/ClientContact.h"

#include <cstring>

#include "services/AccountBox.h"
#include "services/IdentityStyle.h"

CClientContact::CClientContact(CWnd* parent) : CCustomDlg(299, parent, IDOK) {}

CClientContact::~CClientContact() {
  if (m_Information.m_hWnd) m_Information.DestroyWindow();
}

void CClientContact::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 216, m_strMessage);
  DDV_MaxChars(dx, m_strMessage, 500);
}

void CClientContact::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

INT_PTR CClientContact::DoModal(CString* user, CString* text) {
  m_strUser = user ? *user : CString();
  m_strResult = text ? *text : CString();
  m_nStatus = 0;
  // The dialog's own result is ignored: m_nStatus, reset above and set only after a send, is what
  // the caller gets.
  CCustomDlg::DoModal();
  if (text) *text = m_strResult;
  return m_nStatus;
}

void CClientContact::GetClientArea(int id, CRect& out) {
  // A missing item gives an empty rectangle, not an error.
  out = CRect(0, 0, 0, 0);
  CWnd* w = GetDlgItem(id);
  if (!w) return;
  RECT r;
  w->GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while a child window is placed in its parent's client
  // coordinates.
  ScreenToClient(&r);
  out = CRect(r);
}

BOOL CClientContact::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  SetDlgItemText(1030, accounts::Copyright());

  // The read-only pane over its placeholder, in the identity's first text style.
  CRect area;
  GetClientArea(248, area);
  m_Information.Create(0x50B00004, area, this, 0);
  m_Information.SetReadOnly(TRUE);
  m_Information.SetBackgroundColor(FALSE, 0x008000);
  widgets::StyleFormat style;
  if (widgets::GetIdentityStyle(1, &style)) {
    if (style.font) m_Information.SendMessage(WM_SETFONT, WPARAM(style.font), TRUE);
    PARAFORMAT pf;
    pf.dwMask = style.paraMask;
    pf.wAlignment = style.alignment;
    m_Information.SetParaFormat(pf);
    widgets::SetIdentityStyleColour(1, 0x00FFFF);  // stays in the shared style
    CHARFORMAT cf;
    cf.dwMask = style.charMask | CFM_COLOR;
    // With CFE_AUTOCOLOR set the control would use the system text colour and ignore crTextColor,
    // so the flag is cleared and CFM_COLOR is added to the mask.
    cf.dwEffects = style.effects & ~DWORD(CFE_AUTOCOLOR);
    cf.yHeight = style.height;
    cf.yOffset = style.offset;
    cf.crTextColor = 0x00FFFF;
    cf.bCharSet = style.charSet;
    cf.bPitchAndFamily = style.pitchAndFamily;
    std::memcpy(cf.szFaceName, style.face, sizeof cf.szFaceName);
    m_Information.SetDefaultCharFormat(cf);
  }
  m_Information.SetWindowText(accounts::ContactInformation());
  if (CWnd* placeholder = GetDlgItem(248)) placeholder->ShowWindow(SW_HIDE);

  // The starting text, with the caret put after it.
  SetDlgItemText(216, accounts::PackText(10044));
  if (CWnd* edit = GetDlgItem(216)) {
    // The click is posted, not sent, so it is handled after OnInitDialog has returned and the
    // dialog has set the focus, which would select the whole text.
    edit->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1000, 50));
    edit->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(1000, 50));
  }
  return TRUE;
}

void CClientContact::OnOK() {
  UpdateData(TRUE);
  const accounts::ContactResult r = accounts::SendContact(m_strMessage, m_strUser);
  if (r.outcome.sent) {
    m_nStatus = r.status;
    m_strResult = r.text;
  }
  accounts::ShowBox(this, r.outcome.box);
  if (r.outcome.end) EndDialog(IDOK);
}

void CClientContact::OnCancel() {
  // Emptied before closing, because DoModal copies this string to the caller after a cancel as
  // well.
  m_strResult.Empty();
  CCustomDlg::OnCancel();
}

BOOL CClientContact::PreTranslateMessage(MSG* msg) {
  // Enter starts a new line of the message: its character goes to the edit, not to the
  // dialog's keyboard handling, which has already let the key through.
  CWnd* edit = GetDlgItem(216);
  if (msg && msg->message == WM_CHAR && msg->wParam == '\r' && edit && msg->hwnd == edit->m_hWnd) return FALSE;
  return CCustomDlg::PreTranslateMessage(msg);
}
