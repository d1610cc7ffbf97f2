#pragma once
// Payment by electronic cheque from a bank account, built like the card dialog: two pages,
// the "credit" request with method 5, the server steering through "iRepeat".
#include "platform/controls/Afx.h"
#include "services/CashierLogic.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientECheck : public CCustomDlg {
 public:
  explicit CClientECheck(CWnd* parent = nullptr);
  ~CClientECheck() override;

  // 1 accepted (the card-status word becomes 1), 0 cancelled, -1 no valid reply.
  virtual int DoModal(CString player, int* amount, CString* message, int* cardStatus, int cents);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CRect GetClientArea(int id);
  void ShowFirstDialog(BOOL show);
  void ShowSecondDialog(BOOL show);
  void OnOk();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;
  void WipeSecrets();

  cashier::PaymentFields m_f;
  cashier::Payment m_p;
  CString* m_pMessage = nullptr;  // kept, not used
  CRichEditCtrl m_Pane;
};
