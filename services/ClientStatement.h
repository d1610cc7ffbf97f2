#pragma once
// Asks the casino for the player's account statement (request "statement").
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientStatement : public CCustomDlg {
 public:
  explicit CClientStatement(CWnd* parent);
  ~CClientStatement() override;

  // 1 with the user name and the statement, else 0.
  virtual INT_PTR DoModal(CString* user, CString* message);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnShow();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CEdit m_UserEdit;
  CEdit m_PasswordEdit;
  CString m_strUser;
  CString m_strPassword;
  CString m_strMessage;
};
