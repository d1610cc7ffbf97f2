#include "services/ClientCCard.h"

#include <algorithm>

#include "services/CashierPages.h"
#include "services/CashierUi.h"
#include "services/Globals.h"

namespace {
constexpr int kPictures[7] = {229, 231, 228, 232, 1053, 1054, 1055};
}

CClientCCard::CClientCCard(CWnd* parent) : CCustomDlg(241, parent, 201) {}

CClientCCard::~CClientCCard() {
  WipeSecrets();
  if (m_Pane.m_hWnd) m_Pane.DestroyWindow();
}

void CClientCCard::WipeSecrets() {
  cashier::Wipe(m_f.number);
  cashier::Wipe(m_f.month);
  cashier::Wipe(m_f.year);
}

void CClientCCard::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 220, m_f.address);
  DDX_Text(dx, 218, m_f.number);
  DDX_Text(dx, 221, m_f.city);
  DDX_Text(dx, 219, m_f.year);
  DDV_MaxChars(dx, m_f.year, 2);
  DDX_Text(dx, 217, m_f.name);
  DDX_Text(dx, 222, m_f.state);
  DDX_Text(dx, 223, m_f.zip);
  DDX_CBString(dx, 238, m_f.country);
  DDX_Text(dx, 230, m_f.month);
  DDV_MaxChars(dx, m_f.month, 2);
  DDX_Text(dx, 224, m_f.amount);
  DDV_MaxChars(dx, m_f.amount, 8);
  DDX_Text(dx, 208, m_f.dob);
  DDX_Text(dx, 202, m_f.email);
  DDX_Text(dx, 209, m_f.mother);
  DDX_Text(dx, 204, m_f.phone);
  DDX_Text(dx, 1012, m_strPlayerShown);
}

void CClientCCard::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

CRect CClientCCard::GetClientArea(int id) { return cashier::ItemArea(this, id); }

int CClientCCard::DoModal(CString player, int* amount, CString* message, int* cardStatus, int button, CString mask,
                          int cents) {
  int none = 0;
  if (!amount) amount = &none;
  m_p.cents = cents;
  m_strMask = mask;
  cashier::ClientNet net(g_pNetwork);
  m_p.kind = cashier::KindOfButton(button);
  // A button that names no method has no payment to take.
  if (m_p.kind == cashier::Kind::None) return 0;
  cashier::OpenPayment(net, &m_p);
  m_p.player = player;
  m_strPlayerShown = player;
  m_pMessage = message;
  m_f.amount = cashier::TextOfAmount(*amount, cents);
  const int r = int(CCustomDlg::DoModal());
  if (r >= 1) {
    *amount = cashier::AmountOfText(m_p.accepted, cents);
    if (m_p.kind == cashier::Kind::Card && cardStatus) *cardStatus = 1;
  }
  WipeSecrets();
  return r;
}

BOOL CClientCCard::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  // The lists' entries.
  // An empty first entry: no country is sent that the player did not choose.
  SendDlgItemMessage(238, CB_ADDSTRING, 0, LPARAM(""));
  for (const char* c : cashier::Countries()) SendDlgItemMessage(238, CB_ADDSTRING, 0, LPARAM(c));
  for (const char* c : cashier::CardNames()) SendDlgItemMessage(1052, CB_ADDSTRING, 0, LPARAM(c));
  const CString country = cashier::CountryOf(ui.Text(11000), false);
  if (!country.IsEmpty() && SendDlgItemMessage(238, CB_SELECTSTRING, 0, LPARAM(country.c_str())) != CB_ERR)
    GetDlgItemText(238, m_f.country);  // kept through the data exchange that follows
  m_p.pane = cashier::OpeningPane(net, ui, m_p.kind);
  cashier::MakePane(this, &m_Pane, GetClientArea(241), m_p.pane);
  m_f.cardType = 0;
  if (m_p.kind != cashier::Kind::Card) {
    SetDlgItemText(237, ui.Text(10079));
    SetDlgItemText(239, ui.Text(10080));
  } else {
    for (int i = 0; i < 7; ++i) SendDlgItemMessage(1052, CB_SETITEMDATA, i, i + 1);
    const std::vector<int> keep = cashier::CardTypes(m_strMask);
    for (int i = 6; i >= 0; --i)
      if (std::find(keep.begin(), keep.end(), i + 1) == keep.end()) SendDlgItemMessage(1052, CB_DELETESTRING, i);
    SendDlgItemMessage(1052, CB_SETCURSEL, 0);
  }
  net.Text("sRealname", &m_f.name);
  UpdateData(FALSE);
  // The template shows every kind's items: only this kind's come back.
  cashier::ShowItems(this, {1012, 1008, 1029, 1028, 1027, 227, 230, 219, 240, 1052, 218, 237}, false);
  ShowFirstDialog(TRUE);
  return TRUE;
}

void CClientCCard::ShowFirstDialog(BOOL show) {
  cashier::ShowItems(this, {229, 231, 228, 232, 1053, 1054, 1055}, false);
  cashier::ShowItems(this, {239, 242, 217, 243, 244, 245, 224}, show);
  const cashier::Kind k = m_p.kind;
  if (k == cashier::Kind::Card) cashier::ShowItems(this, {227, 230, 219, 240, 1052}, show);
  if (k == cashier::Kind::Card || k == cashier::Kind::Check) cashier::ShowItems(this, {218, 237}, show);
  if (k != cashier::Kind::Card) {
    const int own = k == cashier::Kind::Check ? 1008 : k == cashier::Kind::Wire ? 1029 : k == cashier::Kind::West ? 1028 : 1027;
    cashier::ShowItems(this, {1012, own}, show);
  }
  if (show) {
    if (CWnd* quit = GetDlgItem(203)) quit->EnableWindow(TRUE);
    if (k == cashier::Kind::Card) OnSelchangeCCList();
  }
}

void CClientCCard::ShowSecondDialog(BOOL show) {
  cashier::ClientNet net(g_pNetwork);
  cashier::ShowPage2(this, net, show != FALSE);
}

void CClientCCard::OnSelchangeCCList() {
  cashier::ShowItems(this, {229, 231, 228, 232, 1053, 1054, 1055}, false);
  const LRESULT sel = SendDlgItemMessage(1052, CB_GETCURSEL);
  if (sel == CB_ERR) return;
  const int type = int(SendDlgItemMessage(1052, CB_GETITEMDATA, WPARAM(sel)));
  if (const int picture = cashier::CardPicture(type)) cashier::ShowItems(this, {picture}, true);
}

void CClientCCard::OnCancel() { EndDialog(0); }

BOOL CClientCCard::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 201 && code == BN_CLICKED) {
    OnOk();
    return TRUE;
  }
  if (id == 203 && code == BN_CLICKED) {
    OnCancel();
    return TRUE;
  }
  if (id == 1052 && code == CBN_SELCHANGE) {
    OnSelchangeCCList();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CClientCCard::OnOk() {
  UpdateData(TRUE);
  if (m_p.kind == cashier::Kind::Card) {
    const LRESULT sel = SendDlgItemMessage(1052, CB_GETCURSEL);
    m_f.cardType = sel == CB_ERR ? -1 : int(SendDlgItemMessage(1052, CB_GETITEMDATA, WPARAM(sel)));
  }
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  cashier::ApplyOutcome(*this, m_Pane, m_p, cashier::PaymentOk(net, ui, &m_p, &m_f));
}
