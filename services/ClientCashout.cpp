/*
 * Takes the amount to cash out and hands it to cashier::Cashout, whose result becomes the dialog's
 * own. DoModal stores the balance and the player before the window opens, typing is filtered on
 * each change, and OnOK checks the amount against the balance before it goes further.
 */
#include "services/ClientCashout.h"

#include "services/CashierUi.h"
#include "services/ClientCashoutTo.h"
#include "services/Globals.h"

CClientCashout::CClientCashout(CWnd* parent) : CCustomDlg(195, parent, IDOK) {}

CClientCashout::~CClientCashout() = default;

void CClientCashout::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 1040, m_strAmount);
}

void CClientCashout::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

int CClientCashout::DoModal(double balance, CString* player) {
  // Written as a negated comparison so that a NaN balance is turned away too.
  if (!(balance > 0)) return 0;
  m_dBalance = balance;
  m_strPlayer = player ? *player : CString();
  return int(CCustomDlg::DoModal());
}

BOOL CClientCashout::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  const double rate = cashier::ClientNet(g_pNetwork).Rate();
  if (rate != 1.0) {
    cashier::BoxUi ui;
    const CString line = cashier::RateLine(ui, rate, cashier::SiteNumber());
    if (CWnd* item = GetDlgItem(1044)) {
      CString text;
      item->GetWindowText(text);
      item->SetWindowText(text + line);
    }
  }
  return TRUE;
}

BOOL CClientCashout::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1040 && HIWORD(wParam) == EN_CHANGE) {
    OnChangeCashout();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientCashout::OnChangeCashout() {
  UpdateData(TRUE);
  const CString kept = cashier::CashoutFilter(m_strAmount);
  // Writing the text back can raise EN_CHANGE again, so it happens only when the filter changed
  // something.
  if (kept != m_strAmount) {
    m_strAmount = kept;
    UpdateData(FALSE);
  }
}

void CClientCashout::OnOK() {
  UpdateData(TRUE);
  if (cashier::CheckCashout(&m_strAmount, m_dBalance) == cashier::CashoutCheck::Stay) {
    // CheckCashout gets the amount by pointer, so the edit is refreshed with whatever it left
    // there.
    UpdateData(FALSE);
    return;
  }
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  const int result = cashier::Cashout(net, ui, m_strAmount, m_strPlayer, cashier::SiteNumber(), [this] {
    CClientCashoutTo to(nullptr);
    return to.DoModal(m_strAmount, m_strPlayer);
  });
  EndDialog(result);
}
