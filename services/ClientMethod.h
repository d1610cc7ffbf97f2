#pragma once
// The payment-method chooser: the server's explanation, the methods its last reply allows,
// the amount (checked against the limits) and up to two offline offers. Ends with the id
// of the method's button.
#include "platform/controls/Afx.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientMethod : public CCustomDlg {
 public:
  explicit CClientMethod(CWnd* parent = nullptr);
  ~CClientMethod() override;

  // The method button's id (1004, 1005, 1006, 1008, 1013, 1014, 1035, 1036), 2 cancelled,
  // below 1 when the dialog could not run. From 1 on the amount is written back.
  virtual int DoModal(int* amount, int cents);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int CheckAmount();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CButton m_btn1036, m_btn1035;
  CEdit m_edit1034, m_edit1033;
  CString m_strOffer1033, m_strOffer1034, m_strAmount;
  int m_nMethod1036 = -1, m_nMethod1035 = -1;
  int m_nCents = 0;
  CString m_strMessage;
  CRichEditCtrl m_Pane;
};
