/*
 * Runs the payment dialog for a card and for the chooser's other methods from one template,
 * showing only the items that belong to the chosen kind. DoModal turns the pressed button into
 * m_p.kind before it starts RunPayment, and the other overrides read that kind to fill the card
 * list, switch items and read the selection back. The list's item data carries the card type, so a
 * type stays with its entry when others are removed.
 */
#include "services/ClientCCard.h"

#include <algorithm>

#include "services/CashierUi.h"

namespace {
constexpr std::initializer_list<int> kPictures = {229, 231, 228, 232, 1053, 1054, 1055};
}

CClientCCard::CClientCCard(CWnd* parent) : CPaymentDlg(241, parent, 8, false) {}

void CClientCCard::DoDataExchange(CDataExchange* dx) {
  CPaymentDlg::DoDataExchange(dx);
  DDX_Text(dx, 219, m_f.year);
  DDV_MaxChars(dx, m_f.year, 2);
  DDX_Text(dx, 230, m_f.month);
  DDV_MaxChars(dx, m_f.month, 2);
  DDX_Text(dx, 1012, m_strPlayerShown);
}

int CClientCCard::DoModal(CString player, int* amount, CString* message, int* cardStatus, int button, CString mask,
                          int cents) {
  m_strMask = mask;
  m_p.kind = cashier::KindOfButton(button);
  // A button that names no method has no payment to take.
  if (m_p.kind == cashier::Kind::None) return 0;
  m_strPlayerShown = player;
  return RunPayment(player, amount, message, cardStatus, cents, m_p.kind == cashier::Kind::Card);
}

void CClientCCard::InitKind(cashier::Ui& ui) {
  for (const char* c : cashier::CardNames()) SendDlgItemMessage(1052, CB_ADDSTRING, 0, LPARAM(c));
  m_f.cardType = 0;
  if (m_p.kind != cashier::Kind::Card) {
    SetDlgItemText(237, ui.Text(10079));
    SetDlgItemText(239, ui.Text(10080));
    return;
  }
  // The type is tied to the entry before anything is deleted, because positions shift afterwards.
  // If only types 1 and 3 are kept, they end up at positions 0 and 1 but still carry 1 and 3. The
  // count here and in the loop below has to match the names added above.
  for (int i = 0; i < 7; ++i) SendDlgItemMessage(1052, CB_SETITEMDATA, i, i + 1);
  const std::vector<int> keep = cashier::CardTypes(m_strMask);
  // Runs from the end: a deletion moves only the later entries, so position i still holds type i +
  // 1 when its turn comes.
  for (int i = 6; i >= 0; --i)
    if (std::find(keep.begin(), keep.end(), i + 1) == keep.end()) SendDlgItemMessage(1052, CB_DELETESTRING, i);
  SendDlgItemMessage(1052, CB_SETCURSEL, 0);
}

void CClientCCard::ShowOpeningPage() {
  // The template shows every kind's items: only this kind's come back.
  cashier::ShowItems(this, {1012, 1008, 1029, 1028, 1027, 227, 230, 219, 240, 1052, 218, 237}, false);
  ShowFirstDialog(TRUE);
}

void CClientCCard::ShowFirstDialog(BOOL show) {
  cashier::ShowItems(this, kPictures, false);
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
    // The pictures were all hidden above, so the one for the current selection has to be brought
    // back.
    if (k == cashier::Kind::Card) OnSelchangeCCList();
  }
}

void CClientCCard::OnSelchangeCCList() {
  cashier::ShowItems(this, kPictures, false);
  const LRESULT sel = SendDlgItemMessage(1052, CB_GETCURSEL);
  // Without a selection, as in a list left empty by the mask, no picture is shown.
  if (sel == CB_ERR) return;
  const int type = int(SendDlgItemMessage(1052, CB_GETITEMDATA, WPARAM(sel)));
  if (const int picture = cashier::CardPicture(type)) cashier::ShowItems(this, {picture}, true);
}

BOOL CClientCCard::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1052 && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelchangeCCList();
    return TRUE;
  }
  return CPaymentDlg::OnCommand(wParam, lParam);
}

void CClientCCard::ReadKindFields() {
  if (m_p.kind != cashier::Kind::Card) return;
  const LRESULT sel = SendDlgItemMessage(1052, CB_GETCURSEL);
  // -1 stands for no selection. For the other kinds cardType keeps the 0 from InitKind.
  m_f.cardType = sel == CB_ERR ? -1 : int(SendDlgItemMessage(1052, CB_GETITEMDATA, WPARAM(sel)));
}
