#pragma once
// Payment by credit card or by one of the chooser's other methods: page 1 the payment,
// page 2 the personal details the server asks for. Sends "credit" itself and stays open
// with the server's explanation while the payment is refused.
#include "platform/controls/Afx.h"
#include "services/CashierLogic.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientCCard : public CCustomDlg {
 public:
  explicit CClientCCard(CWnd* parent = nullptr);
  ~CClientCCard() override;

  // 1 accepted, 0 cancelled (also for a button that names no method), -1 no valid reply.
  virtual int DoModal(CString player, int* amount, CString* message, int* cardStatus, int button, CString mask,
                      int cents);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CRect GetClientArea(int id);
  void ShowFirstDialog(BOOL show);
  void ShowSecondDialog(BOOL show);
  void OnSelchangeCCList();
  void OnOk();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;
  void WipeSecrets();

  cashier::PaymentFields m_f;  // the exchanged texts and the card type
  cashier::Payment m_p;        // kind, cents flag, pending flag, reference, player, accepted amount
  CString m_strPlayerShown;
  CString* m_pMessage = nullptr;  // kept, not used
  CString m_strMask;
  CRichEditCtrl m_Pane;
};
