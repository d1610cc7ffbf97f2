/*
 * Logs the player in, or asks for the password again when relogin is set. DoModal copies its
 * arguments into members, OnInitDialog prepares the controls from them, and OnLogin stores the
 * message and balance before it ends the dialog with 1, on which DoModal passes them to the
 * caller. The card status is written directly through m_pCardStatus, so that pointer has to stay
 * valid while the dialog runs.
 */
#include "services/ClientLogin.h"

#include "services/AccountBox.h"
#include "services/ClientNewUser.h"

CClientLogin::CClientLogin(CWnd* parent) : CCustomDlg(238, parent, 201) {}
CClientLogin::~CClientLogin() = default;

void CClientLogin::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 204, m_UserEdit);
  DDX_Control(dx, 205, m_PasswordEdit);
  DDX_Text(dx, 204, m_strUser);
  DDV_MaxChars(dx, m_strUser, 15);
  DDX_Text(dx, 205, m_strPassword);
  DDV_MaxChars(dx, m_strPassword, 15);
}

void CClientLogin::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

INT_PTR CClientLogin::DoModal(int* balance, CString* user, CString* message, int* cardStatus, CString letter,
                              int relogin) {
  if (cardStatus) *cardStatus = 0;
  m_pCardStatus = cardStatus;
  m_strUser = user ? *user : CString();
  m_strLetter = letter;
  m_nRelogin = relogin;
  m_strMessage.Empty();
  const INT_PTR r = CCustomDlg::DoModal();
  // On any other result the caller's message, balance and user stay as they were; only the card
  // status has been set to 0.
  if (r != 1) return 0;
  if (message) *message = m_strMessage;
  if (balance) *balance = m_nBalance;
  if (user) *user = m_strUser;
  return 1;
}

BOOL CClientLogin::OnInitDialog() {
  // The frame writes the caption into its picture when it is built.
  if (m_nRelogin) SetWindowText(accounts::PackText(10057));
  CCustomDlg::OnInitDialog();
  if (m_nRelogin) {
    // The buttons stay plain items: the skin draws them.
    if (CWnd* w = GetDlgItem(3)) w->ShowWindow(SW_HIDE);
    if (CWnd* w = GetDlgItem(203)) w->SetWindowText(accounts::PackText(10056));
    SetDlgItemText(255, accounts::PackText(10058));
    m_UserEdit.SetReadOnly(TRUE);
  }
  // Filtered first, because the remembered password is looked up by the filtered name.
  m_strUser = accounts::LoginUserFilter(m_strUser, nullptr);
  m_strPassword = accounts::RememberedPassword(m_strUser, m_nRelogin);
  UpdateData(FALSE);
  if (m_nRelogin) {
    GotoDlgCtrl(&m_PasswordEdit);  // the name cannot be changed
    // FALSE tells the dialog that the focus is already set; TRUE would move it to the first
    // control.
    return FALSE;
  }
  return TRUE;
}

BOOL CClientLogin::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 204 && code == EN_CHANGE) {
    OnChangeUser();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case 201: OnLogin(); return TRUE;
      case 203: OnCancel(); return TRUE;
      case 3: OnNewUser(); return TRUE;
      default: break;
    }
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientLogin::OnChangeUser() {
  CString typed;
  m_UserEdit.GetWindowText(typed);
  int caret = -1;
  const CString kept = accounts::LoginUserFilter(typed, &caret);
  // A caret still at -1 means the text stays as typed. This also ends the extra round when
  // SetWindowText below raises EN_CHANGE again.
  if (caret < 0) return;
  m_UserEdit.SetWindowText(kept);
  m_UserEdit.SetSel(caret, caret);
}

void CClientLogin::OnLogin() {
  if (!UpdateData(TRUE)) return;
  accounts::LoginFields f;
  f.user = m_strUser;
  f.password = m_strPassword;
  f.letter = m_strLetter;
  f.type = m_nType;
  f.relogin = m_nRelogin;
  const accounts::LoginResult r = accounts::LogIn(f);
  if (r.outcome.clearPassword) {
    // Both copies are cleared, so neither the member nor the edit can bring the password back on
    // the next transfer.
    m_strPassword.Empty();
    m_PasswordEdit.SetWindowText("");
  }
  accounts::ShowBox(this, r.outcome.box);
  if (!r.outcome.end) return;
  if (r.haveCardStatus && m_pCardStatus) *m_pCardStatus = r.cardStatus;
  m_strMessage = r.message;
  m_nBalance = r.balance;
  EndDialog(1);
}

void CClientLogin::OnCancel() {
  accounts::CancelLogIn();
  EndDialog(0);
}

void CClientLogin::OnNewUser() {
  // Saves what has been typed, since the UpdateData(FALSE) below writes the members back even when
  // no new user was made.
  UpdateData(TRUE);
  CClientNewUser dlg(this);
  CString user = m_strUser, message;
  if (dlg.DoModal(&user, &message) == 1) {
    m_strUser = user;
    // The typed password went with the previous name.
    m_strPassword.Empty();
  }
  UpdateData(FALSE);
  // Depends on the text alone, so a message is shown whatever the new-user dialog returned.
  if (!message.IsEmpty()) {
    accounts::Box b;
    b.show = true;
    b.text = message;
    b.caption = 10055;
    b.flags = accounts::kInfo;
    accounts::ShowBox(this, b);
  }
}
