/*
 * Adds the bank, account and cheque fields to the payment pages of CPaymentDlg and leaves the run
 * itself to RunPayment. The kind is fixed in the constructor, as no button chooses it here.
 */
#include "services/ClientECheck.h"

#include "services/CashierUi.h"

CClientECheck::CClientECheck(CWnd* parent) : CPaymentDlg(317, parent, 6, true) { m_p.kind = cashier::Kind::ECheck; }

void CClientECheck::DoDataExchange(CDataExchange* dx) {
  CPaymentDlg::DoDataExchange(dx);
  DDX_Text(dx, 1018, m_f.bank);
  DDX_Text(dx, 1015, m_f.account);
  DDX_Text(dx, 1017, m_f.cheque);
}

int CClientECheck::DoModal(CString player, int* amount, CString* message, int* cardStatus, int cents) {
  return RunPayment(player, amount, message, cardStatus, cents, true);
}

// At opening the template's own visibility stands: OK switches the pages.
void CClientECheck::ShowFirstDialog(BOOL show) {
  cashier::ShowItems(this, {1022, 242, 217, 243, 244, 245, 224, 237, 218, 1023, 1017, 1021, 1015, 1019, 1018, 1024,
                            1025, 1026},
                     show);
  // Hiding the page leaves item 203 as it is; only showing it enables the button.
  if (show)
    if (CWnd* quit = GetDlgItem(203)) quit->EnableWindow(TRUE);
}
