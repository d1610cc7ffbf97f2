#pragma once
// Payment by electronic cheque from a bank account, built like the card dialog: two pages,
// the "credit" request with method 5, the server steering through "iRepeat".
#include "services/Export.h"
#include "services/PaymentDlg.h"

class TAVRIN_API CClientECheck : public CPaymentDlg {
 public:
  explicit CClientECheck(CWnd* parent = nullptr);

  // 1 accepted (the card-status word becomes 1), 0 cancelled, -1 no valid reply.
  virtual int DoModal(CString player, int* amount, CString* message, int* cardStatus, int cents);

  void ShowFirstDialog(BOOL show) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
