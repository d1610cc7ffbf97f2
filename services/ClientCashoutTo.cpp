/*
 * Shows the payout details for editing and submits them with the amount. DoModal puts the amount
 * and player in members first, OnInitDialog passes the lines through cashier::ReadPayout, and OnOK
 * packs the edited values into a new PayoutLines for CashoutStage1.
 */
#include "services/ClientCashoutTo.h"

#include "services/CashierUi.h"
#include "services/Globals.h"

CClientCashoutTo::CClientCashoutTo(CWnd* parent) : CCustomDlg(318, parent, IDOK) {}

CClientCashoutTo::~CClientCashoutTo() = default;

void CClientCashoutTo::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 1045, m_strLine1);
  DDX_Text(dx, 1046, m_strLine2);
  DDX_Text(dx, 1047, m_strLine3);
  DDX_Text(dx, 1048, m_strLine4);
  DDX_Text(dx, 1040, m_strAmount);
  DDX_Check(dx, 1023, m_nCheck);
  DDX_Text(dx, 1049, m_strLine5);
}

void CClientCashoutTo::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

int CClientCashoutTo::DoModal(CString amount, CString player) {
  m_strAmount = amount;
  m_strPlayer = player;
  return int(CCustomDlg::DoModal());
}

BOOL CClientCashoutTo::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  cashier::ClientNet net(g_pNetwork);
  cashier::PayoutLines p;
  // The members go in first, so a line that ReadPayout does not touch comes back unchanged.
  p.line[0] = m_strLine1;
  p.line[1] = m_strLine2;
  p.line[2] = m_strLine3;
  p.line[3] = m_strLine4;
  p.line[4] = m_strLine5;
  cashier::ReadPayout(net, &p);
  m_strLine1 = p.line[0];
  m_strLine2 = p.line[1];
  m_strLine3 = p.line[2];
  m_strLine4 = p.line[3];
  m_strLine5 = p.line[4];
  m_nCheck = p.check;
  // The lines were filled in after the base OnInitDialog, so they need this transfer to reach the
  // controls.
  UpdateData(FALSE);
  return TRUE;
}

void CClientCashoutTo::OnOK() {
  UpdateData(TRUE);
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  cashier::PayoutLines p;
  p.line[0] = m_strLine1;
  p.line[1] = m_strLine2;
  p.line[2] = m_strLine3;
  p.line[3] = m_strLine4;
  p.line[4] = m_strLine5;
  p.amount = m_strAmount;
  p.check = m_nCheck;
  const int r = cashier::CashoutStage1(net, ui, p, m_strPlayer);
  // A negative result keeps the dialog open with the player's entries in place.
  if (r >= 0) EndDialog(r);
}
