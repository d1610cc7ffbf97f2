/*
 * Collects the friend's and the player's details with a subject and message, and sends them
 * through accounts::SendFriend. OnInitDialog fills in the introduction, offer and subject after
 * the base has set up the dialog. During typing m_strLastGood holds the latest message of at most
 * ten lines, which OnUpdateMessage restores when an edit goes past that.
 */
#include "services/ClientFriend.h"

#include "platform/base/Time.h"
#include "services/AccountBox.h"

CClientFriend::CClientFriend(CWnd* parent) : CCustomDlg(223, parent, IDOK) {}
CClientFriend::~CClientFriend() = default;

void CClientFriend::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 216, m_MessageEdit);
  DDX_Text(dx, 1057, m_strEmail);
  DDV_MaxChars(dx, m_strEmail, 50);
  DDX_Text(dx, 1056, m_strName);
  DDV_MaxChars(dx, m_strName, 30);
  DDX_Text(dx, 216, m_strMessage);
  DDV_MaxChars(dx, m_strMessage, 500);
  DDX_Text(dx, 1060, m_strSubject);
  DDV_MaxChars(dx, m_strSubject, 40);
  DDX_Text(dx, 1059, m_strPlayerEmail);
  DDV_MaxChars(dx, m_strPlayerEmail, 50);
  DDX_Text(dx, 1062, m_strIntroduction);
  DDX_Text(dx, 1064, m_strOffer);
}

void CClientFriend::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

INT_PTR CClientFriend::DoModal(CString* user) {
  m_strUser = user ? *user : CString();
  return CCustomDlg::DoModal();
}

BOOL CClientFriend::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  m_strIntroduction = accounts::FriendIntroduction(m_strUser);
  m_strOffer = accounts::FriendOffer();
  m_strSubject = accounts::PackText(10086);
  UpdateData(FALSE);
  return TRUE;
}

BOOL CClientFriend::OnCommand(WPARAM wParam, LPARAM lParam) {
  // EN_UPDATE comes before the edit redraws, so an excess line can be removed before it is seen.
  if (LOWORD(wParam) == 216 && HIWORD(wParam) == EN_UPDATE) {
    OnUpdateMessage();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientFriend::OnUpdateMessage() {
  UpdateData(TRUE);
  // The count includes lines made by word wrap, so a long text can reach the limit without Enter.
  if (m_MessageEdit.GetLineCount() <= 10) {
    m_strLastGood = m_strMessage;
    return;
  }
  // An eleventh line is taken back.
  m_MessageEdit.SetWindowText(m_strLastGood);
  m_strMessage = m_strLastGood;
  // Far beyond the 500 characters allowed, so the caret lands at the end of the text.
  m_MessageEdit.SetSel(10000, 10000);
  m_MessageEdit.SendMessage(EM_SCROLLCARET);
  ::MessageBeep(0xFFFFFFFF);
}

void CClientFriend::OnOK() {
  UpdateData(TRUE);
  // Filled by position: the order has to match the members of FriendFields.
  accounts::FriendFields f{m_strName, m_strEmail, m_strPlayerEmail, m_strSubject, m_strMessage};
  const accounts::Outcome o = accounts::SendFriend(f, m_strUser);
  accounts::ShowBox(this, o.box);
  if (o.end) EndDialog(o.result);
}

BOOL CClientFriend::PreTranslateMessage(MSG* msg) {
  // Enter starts a new line of the message: its character goes to the edit, not to the
  // dialog's keyboard handling, which has already let the key through.
  CWnd* edit = GetDlgItem(216);
  if (msg && msg->message == WM_CHAR && msg->wParam == '\r' && edit && msg->hwnd == edit->m_hWnd) return FALSE;
  return CCustomDlg::PreTranslateMessage(msg);
}
