/*
 * Lets the player choose chips by count or by dollar amount, then runs the purchase. While the
 * dialog is open, an edit to a count recomputes the amount and an edit to the amount recomputes
 * the counts, both by way of the string members and UpdateData. After OK closes it, DoModal passes
 * the counts to cashier::Purchase, which opens further dialogs through Nested and rewrites the
 * counts.
 */
#include "services/ClientBuy.h"

#include <cstdlib>
#include <string>

#include "platform/ui/Window.h"
#include "services/CashierUi.h"
#include "services/ClientCCard.h"
#include "services/ClientECheck.h"
#include "services/ClientMethod.h"
#include "services/ClientRelogin.h"
#include "services/Globals.h"

namespace {

// The nested dialogs of the purchase, each built and gone inside one call.
class Nested : public cashier::PurchaseDialogs {
 public:
  explicit Nested(HWND parent) : m_hParent(parent) {}
  int Relogin(const CString& player, double amount, CString* message) override {
    CClientRelogin dlg(nullptr);
    return dlg.DoModal(player, amount, message, 0);
  }
  int Method(int* amount) override {
    CClientMethod dlg(nullptr);
    return dlg.DoModal(amount, 0);
  }
  int ECheck(const CString& player, int* amount, CString* message, int* cardStatus) override {
    CClientECheck dlg(nullptr);
    return dlg.DoModal(player, amount, message, cardStatus, 0);
  }
  int CCard(const CString& player, int* amount, CString* message, int* cardStatus, int button,
            const CString& mask) override {
    CClientCCard dlg(nullptr);
    return dlg.DoModal(player, amount, message, cardStatus, button, mask, 0);
  }
  void Before() override {
    // The window may have been destroyed while a nested dialog ran, so the handle is tested before
    // each use.
    if (m_hParent && ::IsWindow(m_hParent)) ::SetFocus(m_hParent);
  }
  void After() override {
    if (m_hParent && ::IsWindow(m_hParent))
      ::RedrawWindow(m_hParent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }

 private:
  HWND m_hParent;
};

CString Int(int v) { return CString(std::to_string(v)); }

}  // namespace

CClientBuy::CClientBuy(CWnd* parent) : CCustomDlg(247, parent, 201) {}

CClientBuy::~CClientBuy() = default;

void CClientBuy::DoDataExchange(CDataExchange* dx) {
  CCustomDlg::DoDataExchange(dx);
  DDX_Control(dx, 224, m_editAmount);
  DDX_Control(dx, 211, m_spin10);
  DDX_Control(dx, 212, m_spin5);
  DDX_Control(dx, 215, m_edit10);
  DDX_Control(dx, 216, m_edit5);
  DDX_Control(dx, 213, m_spin1);
  DDX_Control(dx, 217, m_edit1);
  DDX_Text(dx, 240, m_strMessage);
  DDX_Text(dx, 224, m_strAmount);
  DDX_Text(dx, 217, m_strOnes);
  DDV_MaxChars(dx, m_strOnes, 3);
  DDX_Text(dx, 215, m_strTens);
  DDV_MaxChars(dx, m_strTens, 3);
  DDX_Text(dx, 216, m_strFives);
  DDV_MaxChars(dx, m_strFives, 3);
}

BOOL CClientBuy::OnInitDialog() {
  CCustomDlg::OnInitDialog();
  // Taken while the window exists, because DoModal needs the parent after this dialog has closed.
  m_hParent = ::GetParent(m_hWnd);
  m_spin1.SetBuddy(&m_edit1);
  m_spin5.SetBuddy(&m_edit5);
  m_spin10.SetBuddy(&m_edit10);
  // The upper limit agrees with the three characters allowed in each count field.
  for (CSpinButtonCtrl* s : {&m_spin1, &m_spin5, &m_spin10}) s->SetRange(0, 999);
  cashier::ShowItems(this, {1000, 1001, 1002}, true);
  cashier::BoxUi ui;
  m_strMessage = cashier::BuyMessage(ui, cashier::ClientNet(g_pNetwork).Rate());
  UpdateData(FALSE);
  return TRUE;
}

void CClientBuy::OnPaint() {
  CPaintDC dc(this);
  CCustomDlg::OnPaint(&dc);
}

BOOL CClientBuy::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    switch (id) {
      case 217: OnChangeChip1(); return TRUE;
      case 216: OnChangeChip5(); return TRUE;
      case 215: OnChangeChip10(); return TRUE;
      case 224: OnChangeAmount(); return TRUE;
      default: break;
    }
  }
  if (code == BN_CLICKED && id == 201) {
    OnOk();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 203) {
    OnCancel();
    return TRUE;
  }
  return CCustomDlg::OnCommand(wParam, lParam);
}

// `own` refers to one of the three count members, so UpdateData refreshes it before the test and
// the cap lands in the field being edited. For example, 3 tens, 1 five and 2 ones give 30 + 5 + 2
// = 37.
void CClientBuy::OnChangeChip(CString& own) {
  UpdateData(TRUE);
  if (std::atoi(own) > 999) own = "999";
  const int amount = 10 * cashier::CountOf(m_strTens) + 5 * cashier::CountOf(m_strFives) + cashier::CountOf(m_strOnes);
  m_strAmount = Int(amount);
  UpdateData(FALSE);
}

void CClientBuy::OnChangeChip1() { OnChangeChip(m_strOnes); }
void CClientBuy::OnChangeChip5() { OnChangeChip(m_strFives); }
void CClientBuy::OnChangeChip10() { OnChangeChip(m_strTens); }

void CClientBuy::OnChangeAmount() {
  UpdateData(TRUE);
  bool clamped = false;
  const cashier::Counts c = cashier::SplitAmount(std::atoi(m_strAmount), &clamped);
  // The largest amount the three fields can express is 999 x 10 + 999 x 5 + 999 = 15984, so the
  // text is brought back to what the counts add up to.
  if (clamped) m_strAmount = "15984";
  m_strTens = Int(c.tens);
  m_strFives = Int(c.fives);
  m_strOnes = Int(c.ones);
  UpdateData(FALSE);
}

void CClientBuy::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  int buddy = 0;
  if (bar) switch (bar->GetDlgCtrlID()) {
      case 211: buddy = 215; break;
      case 212: buddy = 216; break;
      case 213: buddy = 217; break;
      default: break;
    }
  // Setting the edit's text raises EN_CHANGE, so OnChangeChip brings the amount up to date without
  // a call here. Other scroll bars leave `buddy` at 0 and go only to the base class.
  if (CWnd* edit = buddy ? GetDlgItem(buddy) : nullptr) {
    CString text;
    edit->GetWindowText(text);
    edit->SetWindowText(Int(cashier::SpinValue(std::atoi(text), int(pos))));
  }
  CCustomDlg::OnVScroll(code, pos, bar);
}

void CClientBuy::OnOk() {
  UpdateData(TRUE);
  // atoi yields 0 for empty or non-numeric text, so those are refused along with zero and negative
  // amounts.
  if (std::atoi(m_strAmount) < 1) {
    cashier::BoxUi ui;
    ui.Box(ui.Text(10046), ui.Text(10016), cashier::kBoxStop);
    m_strAmount = "1";
    // OnChangeAmount reads the controls again, so the "1" must be written to them first; it then
    // resets the counts to match, and the dialog stays open.
    UpdateData(FALSE);
    OnChangeAmount();
    return;
  }
  EndDialog(1);
}

void CClientBuy::OnCancel() {
  UpdateData(TRUE);
  EndDialog(0);
}

// Returns Purchase's result, or 0 with the counts zeroed when the dialog was not accepted. Null
// count pointers are redirected to dummies, a null cardStatus to a local, and a null player
// becomes an empty name.
int CClientBuy::DoModal(int* ones, int* fives, int* tens, int* cardStatus, CString* player) {
  int dummyOnes = 0, dummyFives = 0, dummyTens = 0;
  if (!ones) ones = &dummyOnes;
  if (!fives) fives = &dummyFives;
  if (!tens) tens = &dummyTens;
  if (CCustomDlg::DoModal() != 1) {
    *ones = *fives = *tens = 0;
    return 0;
  }
  Nested nested(m_hParent);
  // Repaints the parent at once where the closed dialog stood, before the purchase starts talking
  // to the server.
  nested.After();
  // Counts is filled in the order tens, fives, ones, the reverse of this method's parameters. The
  // strings still hold what OnOk read, though the controls are gone.
  cashier::Counts counts{cashier::CountOf(m_strTens), cashier::CountOf(m_strFives), cashier::CountOf(m_strOnes)};
  cashier::ClientNet net(g_pNetwork);
  cashier::BoxUi ui;
  int noStatus = 0;
  const int r = cashier::Purchase(net, ui, nested, &counts, cardStatus ? cardStatus : &noStatus,
                                  player ? *player : CString());
  *ones = counts.ones;
  *fives = counts.fives;
  *tens = counts.tens;
  // The counts have been copied out even if the purchase failed, so a caller must judge success by
  // this value and not by them.
  return r;
}
