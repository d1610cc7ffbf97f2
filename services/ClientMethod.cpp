/*
 * Runs a modal dialog in which the user enters an amount and picks a payment method. DoModal
 * prepares the explanation and the amount's text, OnInitDialog adapts the buttons to the offers
 * read from the network object, and OnCommand ends the dialog with a method id once CheckAmount
 * accepts the amount. DoModal then turns the text back into a number for the caller.
 */
#include "services/ClientMethod.h"

#include "platform/base/Time.h"
#include "services/CashierUi.h"
#include "services/Globals.h"

CClientMethod::CClientMethod(CWnd* parent) : CCustomDlg(183, parent, 1035) {}

CClientMethod::~CClientMethod() {
  if (m_Pane.m_hWnd) m_Pane.DestroyWindow();
}

void CClientMethod::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  // The buttons stay unattached: attached, their drawing would be reflected to them and
  // miss the skin.
  DDX_Control(dx, 1034, m_edit1034);
  DDX_Control(dx, 1033, m_edit1033);
  DDX_Text(dx, 1033, m_strOffer1033);
  DDX_Text(dx, 1034, m_strOffer1034);
  DDX_Text(dx, 224, m_strAmount);
  DDV_MaxChars(dx, m_strAmount, 7);
}

void CClientMethod::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

int CClientMethod::DoModal(int* amount, int cents) {
  int none = 0;
  // A null amount starts the field from zero, and the result is dropped.
  if (!amount) amount = &none;
  m_nCents = cents;
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  m_strMessage = cashier::ChooserMessage(net, ui);
  m_strAmount = cashier::TextOfAmount(*amount, cents);
  const int r = int(CCustomDlg::DoModal());
  if (r < 1) return r;
  *amount = cashier::AmountOfText(m_strAmount, cents);
  return r;
}

BOOL CClientMethod::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  // The pane is made before the offers are read, so the explanation shows even when reading them
  // fails.
  cashier::MakePane(this, &m_Pane, cashier::ItemArea(this, 241), m_strMessage);
  cashier::ClientNet net(g_pNetwork);
  const cashier::Offers o = cashier::ReadOffers(net);
  if (!o.read) return TRUE;
  for (int i = 0; i < 6; ++i)
    if (o.disabled[i])
      if (CWnd* b = GetDlgItem(cashier::kMethodButtons[i])) b->EnableWindow(FALSE);
  ::Sleep(1000);
  m_nMethod1035 = o.method1035;
  m_nMethod1036 = o.method1036;
  if (o.method1035 > 0) {
    m_strOffer1033 = o.offer1;
    cashier::ShowItems(this, {1033, 1035}, true);
  }
  if (o.method1036 > 0) {
    m_strOffer1034 = o.offer2;
    cashier::ShowItems(this, {1034, 1036}, true);
  }
  UpdateData(FALSE);
  return TRUE;
}

int CClientMethod::CheckAmount() {
  UpdateData(TRUE);
  cashier::BoxUi ui;
  // The check works on the member string; the callback lets it put a changed text back into the
  // field.
  return cashier::CheckChooserAmount(ui, &m_strAmount, m_nCents, [this] { UpdateData(FALSE); }) ? 1 : 0;
}

BOOL CClientMethod::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case 1004:
      case 1005:
      case 1006:
      case 1008:
      case 1013:
      case 1014:
        if (CheckAmount()) EndDialog(id);
        return TRUE;
      case 1035:
      case 1036: {
        // The result names the offer, not the button that carries it.
        const int method = id == 1035 ? m_nMethod1035 : m_nMethod1036;
        // Method 10 on button 1036 therefore ends with 1035, and any other positive method ends
        // with 1036. A method still at -1 leaves the dialog open.
        if (CheckAmount() && method > 0) EndDialog(method == 10 ? 1035 : 1036);
        return TRUE;
      }
      case 1037: return TRUE;
      default: break;
    }
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}
