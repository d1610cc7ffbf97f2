#pragma once
// Cash-out: the player turns the table's chips back into account money. On site 2 a second
// dialog takes the payout details.
#include "platform/controls/Afx.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientCashout : public CCustomDlg {
 public:
  explicit CClientCashout(CWnd* parent = nullptr);
  ~CClientCashout() override;

  // 0 at once when the balance is not above 0; else 1 cashed out, 0 failed or refused,
  // 2 cancelled (or the second dialog's result on site 2). After 1 the last reply's
  // "iAmount" is the balance left, in cents.
  virtual int DoModal(double balance, CString* player);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChangeCashout();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CString m_strAmount;
  CString m_strPlayer;
  double m_dBalance = 0;
};
