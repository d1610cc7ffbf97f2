#pragma once
// The password again in the middle of a purchase: the purchase is sent once more with the
// user name and password, and the reply's session becomes the connection.
#include "platform/controls/Afx.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientRelogin : public CCustomDlg {
 public:
  explicit CClientRelogin(CWnd* parent = nullptr);
  ~CClientRelogin() override;

  // 1 bought, 2 a payment method must be chosen (the message then holds the dialog's
  // last one), 0 cancelled, -1 no valid reply.
  virtual int DoModal(CString player, double amount, CString* message, int unused);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOk();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CString m_strMessage, m_strPassword, m_strUser, m_strAmount;
  CString m_strPlayer;
  CString* m_pMessage = nullptr;
};
