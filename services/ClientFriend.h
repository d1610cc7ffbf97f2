#pragma once
// The player recommends the casino to a friend by e-mail (request "saf").
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientFriend : public CCustomDlg {
 public:
  explicit CClientFriend(CWnd* parent);
  ~CClientFriend() override;

  // 1 when the recommendation was accepted, IDCANCEL when cancelled, 0 from the close box.
  virtual INT_PTR DoModal(CString* user);
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnUpdateMessage();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CEdit m_MessageEdit;
  CString m_strEmail;
  CString m_strName;
  CString m_strMessage;
  CString m_strSubject;
  CString m_strPlayerEmail;
  CString m_strIntroduction;
  CString m_strOffer;
  CString m_strLastGood;
  CString m_strUser;
};
