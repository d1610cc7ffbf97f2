#pragma once
// What the card and cheque dialogs share: two pages over one template, the address and amount
// fields and their exchange, the message pane, the second page's groups, the wiping of the
// secrets, OK and quit, and what each decision of OK does to the pages.
#include "platform/controls/Afx.h"
#include "services/CashierLogic.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CPaymentDlg : public CCustomDlg {
 public:
  ~CPaymentDlg() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CRect GetClientArea(int id);
  virtual void ShowFirstDialog(BOOL show) = 0;
  void ShowSecondDialog(BOOL show);
  void OnOk();

 protected:
  // amountChars: the amount field's limit; cheque: the cheque's shorter table of countries.
  CPaymentDlg(UINT templateId, CWnd* parent, int amountChars, bool cheque);
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

  // Runs the dialog; with a result of 1 or more the amount is written back, and the
  // card-status word set when setStatus holds. The secrets are wiped whatever the end.
  int RunPayment(const CString& player, int* amount, CString* message, int* cardStatus, int cents, bool setStatus);
  // Between the pane and the name of OnInitDialog: the kind's own items.
  virtual void InitKind(cashier::Ui& ui) {}
  // After the texts are written at opening.
  virtual void ShowOpeningPage() {}
  // Before the decision of OK: fields the exchange does not hold.
  virtual void ReadKindFields() {}

  cashier::PaymentFields m_f;  // the exchanged texts and the card type
  cashier::Payment m_p;        // kind, cents flag, pending flag, reference, player, accepted amount
  CString* m_pMessage = nullptr;  // kept, not used
  CRichEditCtrl m_Pane;

 private:
  using CCustomDlg::DoModal;
  void WipeSecrets();
  void ApplyOutcome(const cashier::Outcome& o);

  int m_nAmountChars;
  bool m_bCheque;
};
