/*
 * Asks for the password again during a purchase and repeats the purchase through
 * cashier::ReloginOk. DoModal stores the player, amount and message for OnInitDialog to show. OnOk
 * then either ends the dialog with a non-zero result or, on 0, shows the returned fields for
 * another try.
 */
#include "services/ClientRelogin.h"

#include "platform/base/Format.h"
#include "services/CashierUi.h"
#include "services/Globals.h"

CClientRelogin::CClientRelogin(CWnd* parent) : CCustomDlg(244, parent, 201) {}

CClientRelogin::~CClientRelogin() { cashier::Wipe(m_strPassword); }

void CClientRelogin::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 216, m_strMessage);
  DDX_Text(dx, 205, m_strPassword);
  DDX_Text(dx, 204, m_strUser);
  DDX_Text(dx, 224, m_strAmount);
}

void CClientRelogin::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

int CClientRelogin::DoModal(CString player, double amount, CString* message, int) {
  m_strPlayer = player;
  m_pMessage = message;
  std::string text;
  // Two decimals are shown, so 12.5 appears as "12.50".
  platform::base::Format(text, "%.2f", amount);
  m_strAmount = CString(std::move(text));
  const int r = int(CCustomDlg::DoModal());
  if (r == 2 && message) *message = m_strMessage;
  cashier::Wipe(m_strPassword);
  return r;
}

BOOL CClientRelogin::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  m_strUser = m_strPlayer;
  if (m_pMessage) {
    m_strMessage = *m_pMessage;
    // The caller's text is now empty, and DoModal fills it again only for result 2.
    m_pMessage->Empty();
  }
  // The purchase is the logged-in player's: another name would buy on another account
  // while this table keeps the first one's name.
  SendDlgItemMessage(204, EM_SETREADONLY, TRUE);
  UpdateData(FALSE);
  return TRUE;
}

// IDCANCEL is 2, which DoModal's callers read as a payment method to be chosen, so cancelling must
// end with 0.
void CClientRelogin::OnCancel() { EndDialog(0); }

BOOL CClientRelogin::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (cashier::RouteOkQuit(wParam, [this] { OnOk(); }, [this] { OnCancel(); })) return TRUE;
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientRelogin::OnOk() {
  UpdateData(TRUE);
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  cashier::Relogin r{m_strMessage, m_strPassword, m_strUser, m_strAmount};
  cashier::Wipe(m_strPassword);
  const int result = cashier::ReloginOk(net, ui, &r);
  // ReloginOk works on r, so its message, password and user must return to the members before
  // UpdateData(FALSE) can show them.
  m_strMessage = r.message;
  m_strPassword = r.password;
  m_strUser = r.user;
  cashier::Wipe(r.password);
  if (result != 0) {
    EndDialog(result);
    return;
  }
  UpdateData(FALSE);
}
