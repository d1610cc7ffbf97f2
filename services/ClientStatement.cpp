/*
 * Runs a sign-in form that fetches an account statement. DoModal seeds the user name, the show
 * button leads to OnShow, and OnShow sends the typed fields to accounts::AskStatement and ends the
 * dialog if the outcome says so. The statement then travels back to the caller through
 * m_strMessage.
 */
#include "services/ClientStatement.h"

#include "services/AccountBox.h"

CClientStatement::CClientStatement(CWnd* parent) : CCustomDlg(9006, parent, 201) {}
CClientStatement::~CClientStatement() = default;

void CClientStatement::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 204, m_UserEdit);
  DDX_Control(dx, 205, m_PasswordEdit);
  DDX_Text(dx, 204, m_strUser);
  DDX_Text(dx, 205, m_strPassword);
}

void CClientStatement::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

INT_PTR CClientStatement::DoModal(CString* user, CString* message) {
  m_strUser = user ? *user : CString();
  m_strMessage.Empty();
  // On any result other than 1 the caller's strings stay as they were.
  if (CCustomDlg::DoModal() != 1) return 0;
  if (user) *user = m_strUser;
  if (message) *message = m_strMessage;
  return 1;
}

BOOL CClientStatement::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 201) {
    OnShow();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 203) {
    OnCancel();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientStatement::OnShow() {
  if (!UpdateData(TRUE)) return;
  CString message;
  const accounts::Outcome o = accounts::AskStatement(m_strUser, m_strPassword, &message);
  // UpdateData(FALSE) writes both fields back, so the typed user name stays while the password
  // field empties.
  if (o.clearPassword) {
    m_strPassword.Empty();
    UpdateData(FALSE);
  }
  accounts::ShowBox(this, o.box);
  // Without o.end the dialog stays open for another try.
  if (!o.end) return;
  m_strMessage = message;
  EndDialog(o.result);
}
