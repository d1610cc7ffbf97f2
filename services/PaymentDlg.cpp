/*
 * Runs a payment form as a modal dialog whose two pages share one window. RunPayment prepares the
 * state and the opening amount, then shows the dialog. Each OK copies the controls into m_f and
 * lets cashier::PaymentOk decide from m_f and m_p; ApplyOutcome turns the answer into a page
 * change or the end of the dialog. The result then passes back through DoModal to RunPayment.
 */
#include "services/PaymentDlg.h"

#include "platform/base/Time.h"
#include "platform/ui/Window.h"
#include "services/CashierUi.h"
#include "services/Globals.h"

CPaymentDlg::CPaymentDlg(UINT templateId, CWnd* parent, int amountChars, bool cheque)
    : CCustomDlg(templateId, parent, 201), m_nAmountChars(amountChars), m_bCheque(cheque) {}

CPaymentDlg::~CPaymentDlg() {
  WipeSecrets();
  if (m_Pane.m_hWnd) m_Pane.DestroyWindow();
}

// Runs after each dialog run and again in the destructor. The accepted amount is kept in m_p, so
// wiping these fields does not affect it.
void CPaymentDlg::WipeSecrets() {
  for (CString* secret : {&m_f.number, &m_f.month, &m_f.year, &m_f.account, &m_f.cheque}) cashier::Wipe(*secret);
}

void CPaymentDlg::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Text(dx, 220, m_f.address);
  DDX_Text(dx, 218, m_f.number);
  DDX_Text(dx, 221, m_f.city);
  DDX_Text(dx, 217, m_f.name);
  DDX_Text(dx, 222, m_f.state);
  DDX_Text(dx, 223, m_f.zip);
  DDX_CBString(dx, 238, m_f.country);
  DDX_Text(dx, 224, m_f.amount);
  // The length check must directly follow the exchange of the same control, because a failed check
  // returns the focus to the control exchanged last.
  DDV_MaxChars(dx, m_f.amount, m_nAmountChars);
  DDX_Text(dx, 208, m_f.dob);
  DDX_Text(dx, 202, m_f.email);
  DDX_Text(dx, 209, m_f.mother);
  DDX_Text(dx, 204, m_f.phone);
}

void CPaymentDlg::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

CRect CPaymentDlg::GetClientArea(int id) { return cashier::ItemArea(this, id); }

// Returns the dialog's result. From 1 upwards *amount is replaced by the accepted amount;
// otherwise it keeps the caller's value. A null amount is pointed at a local zero, so the code
// below can use it without further tests.
int CPaymentDlg::RunPayment(const CString& player, int* amount, CString* message, int* cardStatus, int cents,
                            bool setStatus) {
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
    if (setStatus && cardStatus) *cardStatus = 1;
  }
  WipeSecrets();
  return r;
}

BOOL CPaymentDlg::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  // An empty first entry: no country is sent that the player did not choose.
  SendDlgItemMessage(238, CB_ADDSTRING, 0, LPARAM(""));
  for (const char* c : cashier::Countries()) SendDlgItemMessage(238, CB_ADDSTRING, 0, LPARAM(c));
  const CString country = cashier::CountryOf(ui.Text(11000), m_bCheque);
  if (!country.IsEmpty() && SendDlgItemMessage(238, CB_SELECTSTRING, 0, LPARAM(country.c_str())) != CB_ERR)
    GetDlgItemText(238, m_f.country);  // kept through the data exchange that follows
  m_p.pane = cashier::OpeningPane(net, ui, m_p.kind);
  cashier::MakePane(this, &m_Pane, GetClientArea(241), m_p.pane);
  // Whatever fills m_f must come before UpdateData(FALSE), which copies the fields into the
  // controls.
  InitKind(ui);
  net.Text("sRealname", &m_f.name);
  UpdateData(FALSE);
  ShowOpeningPage();
  return TRUE;
}

// Hiding covers all five groups, while showing covers only those Page2Groups leaves wanted. An
// unwanted group is skipped, not hidden, so it keeps the visibility it had.
void CPaymentDlg::ShowSecondDialog(BOOL show) {
  static const std::initializer_list<int> kGroups[5] = {
      {220, 221, 222, 238, 223, 210, 246, 211, 212, 213, 214}, {202, 215}, {204, 216}, {208, 225}, {209, 226}};
  cashier::ClientNet net(g_pNetwork);
  bool want[5] = {true, true, true, true, true};
  if (show) cashier::Page2Groups(net, want);
  for (int g = 0; g < 5; ++g)
    if (!show || want[g]) cashier::ShowItems(this, kGroups[g], show != FALSE);
  if (show)
    if (CWnd* quit = GetDlgItem(203)) quit->EnableWindow(FALSE);
}

void CPaymentDlg::OnCancel() { EndDialog(0); }

BOOL CPaymentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (cashier::RouteOkQuit(wParam, [this] { OnOk(); }, [this] { OnCancel(); })) return TRUE;
  return CCustomDlg::OnCommand(wParam, lParam);
}

void CPaymentDlg::OnOk() {
  UpdateData(TRUE);
  // Both reads come before PaymentOk, which works on m_f and not on the controls.
  ReadKindFields();
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  ApplyOutcome(cashier::PaymentOk(net, ui, &m_p, &m_f));
}

// PaymentOk is given m_f to change, so every step except End writes the fields back to the
// controls.
void CPaymentDlg::ApplyOutcome(const cashier::Outcome& o) {
  constexpr UINT kNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN;
  switch (o.step) {
    case cashier::Step::Stay: UpdateData(FALSE); break;
    case cashier::Step::ToPage2:
      UpdateData(FALSE);
      // The dialog is hidden while its pages are swapped. The parent is repainted at once because
      // the sleep holds up this thread, and no paint message would be handled during those 300 ms.
      ShowWindow(SW_HIDE);
      RedrawWindow(nullptr, nullptr, kNow);
      if (HWND parent = ::GetParent(m_hWnd)) ::RedrawWindow(parent, nullptr, nullptr, kNow);
      ::Sleep(300);
      ShowFirstDialog(FALSE);
      ShowSecondDialog(TRUE);
      m_Pane.SetWindowText(m_p.pane);
      ShowWindow(SW_SHOW);
      break;
    case cashier::Step::Page1:
      m_Pane.SetWindowText(m_p.pane);
      ShowSecondDialog(FALSE);
      ShowFirstDialog(TRUE);
      UpdateData(FALSE);
      break;
    case cashier::Step::Page2:
      m_Pane.SetWindowText(m_p.pane);
      ShowFirstDialog(FALSE);
      ShowSecondDialog(TRUE);
      UpdateData(FALSE);
      break;
    // This result becomes r in RunPayment, where 1 or more counts as accepted.
    case cashier::Step::End: EndDialog(o.result); break;
  }
}
