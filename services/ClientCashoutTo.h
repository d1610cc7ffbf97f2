#pragma once
// The second cash-out stage: five lines of payout details (pre-filled by the server) or a
// cheque by post.
#include "platform/controls/Afx.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientCashoutTo : public CCustomDlg {
 public:
  explicit CClientCashoutTo(CWnd* parent = nullptr);
  ~CClientCashoutTo() override;

  // 1 cashed out, 0 failed or refused, 2 cancelled.
  virtual int DoModal(CString amount, CString player);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CString m_strLine1, m_strLine2, m_strLine3, m_strLine4;
  CString m_strAmount;
  int m_nCheck = 0;
  CString m_strLine5;
  CString m_strPlayer;
};
