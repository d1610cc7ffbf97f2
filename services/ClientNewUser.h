#pragma once
// A new player's account (request "newuser").
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientNewUser : public CCustomDlg {
 public:
  explicit CClientNewUser(CWnd* parent);
  ~CClientNewUser() override;

  // 1 when the account was made, with its name and the server's message; else 0.
  virtual INT_PTR DoModal(CString* user, CString* message);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCreate();
  void OnChangeUser();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CEdit m_UserEdit;
  CString m_strUser;
  CString m_strPassword;
  CString m_strAgain;
  CString m_strEmail;
  CString m_strMessage;
};
