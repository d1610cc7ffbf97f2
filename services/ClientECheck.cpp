#include "services/ClientECheck.h"

#include "services/CashierPages.h"
#include "services/CashierUi.h"
#include "services/Globals.h"

CClientECheck::CClientECheck(CWnd* parent) : CCustomDlg(317, parent, 201) { m_p.kind = cashier::Kind::ECheck; }

CClientECheck::~CClientECheck() {
  WipeSecrets();
  if (m_Pane.m_hWnd) m_Pane.DestroyWindow();
}

void CClientECheck::WipeSecrets() {
  cashier::Wipe(m_f.number);
  cashier::Wipe(m_f.account);
  cashier::Wipe(m_f.cheque);
}

void CClientECheck::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 220, m_f.address);
  DDX_Text(dx, 218, m_f.number);
  DDX_Text(dx, 221, m_f.city);
  DDX_Text(dx, 217, m_f.name);
  DDX_Text(dx, 222, m_f.state);
  DDX_Text(dx, 223, m_f.zip);
  DDX_CBString(dx, 238, m_f.country);
  DDX_Text(dx, 224, m_f.amount);
  DDV_MaxChars(dx, m_f.amount, 6);
  DDX_Text(dx, 208, m_f.dob);
  DDX_Text(dx, 202, m_f.email);
  DDX_Text(dx, 209, m_f.mother);
  DDX_Text(dx, 204, m_f.phone);
  DDX_Text(dx, 1018, m_f.bank);
  DDX_Text(dx, 1015, m_f.account);
  DDX_Text(dx, 1017, m_f.cheque);
}

void CClientECheck::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

CRect CClientECheck::GetClientArea(int id) { return cashier::ItemArea(this, id); }

int CClientECheck::DoModal(CString player, int* amount, CString* message, int* cardStatus, int cents) {
  int none = 0;
  if (!amount) amount = &none;
  m_p.cents = cents;
  cashier::ClientNet net(g_pNetwork);
  cashier::OpenPayment(net, &m_p);
  m_p.player = player;
  m_pMessage = message;
  m_f.amount = cashier::TextOfAmount(*amount, cents);
  const int r = int(CCustomDlg::DoModal());
  if (r >= 1) {
    *amount = cashier::AmountOfText(m_p.accepted, cents);
    if (cardStatus) *cardStatus = 1;
  }
  WipeSecrets();
  return r;
}

BOOL CClientECheck::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  // An empty first entry: no country is sent that the player did not choose.
  SendDlgItemMessage(238, CB_ADDSTRING, 0, LPARAM(""));
  for (const char* c : cashier::Countries()) SendDlgItemMessage(238, CB_ADDSTRING, 0, LPARAM(c));
  const CString country = cashier::CountryOf(ui.Text(11000), true);
  if (!country.IsEmpty() && SendDlgItemMessage(238, CB_SELECTSTRING, 0, LPARAM(country.c_str())) != CB_ERR)
    GetDlgItemText(238, m_f.country);  // kept through the data exchange that follows
  m_p.pane = cashier::OpeningPane(net, ui, cashier::Kind::ECheck);
  cashier::MakePane(this, &m_Pane, GetClientArea(241), m_p.pane);
  net.Text("sRealname", &m_f.name);
  UpdateData(FALSE);
  return TRUE;
}

void CClientECheck::ShowFirstDialog(BOOL show) {
  cashier::ShowItems(this, {1022, 242, 217, 243, 244, 245, 224, 237, 218, 1023, 1017, 1021, 1015, 1019, 1018, 1024,
                            1025, 1026},
                     show);
  if (show)
    if (CWnd* quit = GetDlgItem(203)) quit->EnableWindow(TRUE);
}

void CClientECheck::ShowSecondDialog(BOOL show) {
  cashier::ClientNet net(g_pNetwork);
  cashier::ShowPage2(this, net, show != FALSE);
}

void CClientECheck::OnCancel() { EndDialog(0); }

BOOL CClientECheck::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 201 && code == BN_CLICKED) {
    OnOk();
    return TRUE;
  }
  if (id == 203 && code == BN_CLICKED) {
    OnCancel();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientECheck::OnOk() {
  UpdateData(TRUE);
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  cashier::ApplyOutcome(*this, m_Pane, m_p, cashier::PaymentOk(net, ui, &m_p, &m_f));
}
