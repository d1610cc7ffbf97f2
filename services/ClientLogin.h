#pragma once
// The player's log-in (request "open"); opens the new-player dialog on request.
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientLogin : public CCustomDlg {
 public:
  explicit CClientLogin(CWnd* parent);
  ~CClientLogin() override;

  // 1 logged in (user, server message, balance in cents and card status out), else 0.
  virtual INT_PTR DoModal(int* balance, CString* user, CString* message, int* cardStatus, CString letter,
                          int relogin);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLogin();
  void OnNewUser();
  void OnChangeUser();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CEdit m_UserEdit;
  CEdit m_PasswordEdit;
  CString m_strUser;
  CString m_strPassword;
  CString m_strLetter;
  int* m_pCardStatus = nullptr;
  int m_nType = -1;
  CString m_strMessage;
  int m_nRelogin = 0;
  int m_nBalance = 0;
};
