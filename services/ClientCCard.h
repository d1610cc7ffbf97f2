#pragma once
// Payment by credit card or by one of the chooser's other methods: page 1 the payment,
// page 2 the personal details the server asks for. Sends "credit" itself and stays open
// with the server's explanation while the payment is refused.
#include "services/Export.h"
#include "services/PaymentDlg.h"

class TAVRIN_API CClientCCard : public CPaymentDlg {
 public:
  explicit CClientCCard(CWnd* parent = nullptr);

  // 1 accepted, 0 cancelled (also for a button that names no method), -1 no valid reply.
  virtual int DoModal(CString player, int* amount, CString* message, int* cardStatus, int button, CString mask,
                      int cents);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowFirstDialog(BOOL show) override;
  void OnSelchangeCCList();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void InitKind(cashier::Ui& ui) override;
  void ShowOpeningPage() override;
  void ReadKindFields() override;

 private:
  CString m_strPlayerShown;
  CString m_strMask;
};
