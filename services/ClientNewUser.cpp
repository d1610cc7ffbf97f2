/*
 * Runs the dialog in which a player makes a new account. DoModal takes a suggested name, the name
 * field is filtered as the player types, and OnCreate hands the four fields to
 * accounts::CreateUser. The outcome of that call decides which box is shown and whether the dialog
 * ends or stays open for another try.
 */
#include "services/ClientNewUser.h"

#include "services/AccountBox.h"

CClientNewUser::CClientNewUser(CWnd* parent) : CCustomDlg(239, parent, 201) {}
CClientNewUser::~CClientNewUser() = default;

void CClientNewUser::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 204, m_UserEdit);
  DDX_Text(dx, 204, m_strUser);
  DDV_MaxChars(dx, m_strUser, 15);
  DDX_Text(dx, 205, m_strPassword);
  DDV_MaxChars(dx, m_strPassword, 15);
  DDX_Text(dx, 206, m_strAgain);
  DDV_MaxChars(dx, m_strAgain, 15);
  DDX_Text(dx, 208, m_strEmail);
  DDV_MaxChars(dx, m_strEmail, 50);
}

void CClientNewUser::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

INT_PTR CClientNewUser::DoModal(CString* user, CString* message) {
  m_strUser = user ? *user : CString();
  m_strMessage.Empty();
  // A result other than 1 leaves both of the caller's strings as they were.
  if (CCustomDlg::DoModal() != 1) return 0;
  if (user) *user = m_strUser;
  if (message) *message = m_strMessage;
  return 1;
}

BOOL CClientNewUser::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  // The suggested name passes the same filter as typed text; with no caret to keep, null is given.
  m_strUser = accounts::NewUserFilter(m_strUser, nullptr);
  UpdateData(FALSE);
  return TRUE;
}

BOOL CClientNewUser::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 204 && code == EN_CHANGE) {
    OnChangeUser();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 201) {
    OnCreate();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 203) {
    OnCancel();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientNewUser::OnChangeUser() {
  CString typed;
  m_UserEdit.GetWindowText(typed);
  int caret = -1;
  const CString kept = accounts::NewUserFilter(typed, &caret);
  // The caret stays -1 when the filter has nothing to put back. This return also ends the
  // recursion when SetWindowText below raises EN_CHANGE again.
  if (caret < 0) return;
  m_UserEdit.SetWindowText(kept);
  m_UserEdit.SetSel(caret, caret);
}

void CClientNewUser::OnCreate() {
  if (!UpdateData(TRUE)) return;
  accounts::NewUserFields f{m_strUser, m_strPassword, m_strAgain, m_strEmail};
  CString message;
  const accounts::Outcome o = accounts::CreateUser(f, &message);
  accounts::ShowBox(this, o.box);
  if (!o.end) return;
  m_strMessage = message;
  EndDialog(o.result);
}
