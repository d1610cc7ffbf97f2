#pragma once
// A logged-in player's message to the casino (request "contact").
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientContact : public CCustomDlg {
 public:
  explicit CClientContact(CWnd* parent);
  ~CClientContact() override;

  // 1 when the casino took the message, with its answer in *text; else 0 and the text empty.
  virtual INT_PTR DoModal(CString* user, CString* text);
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  void GetClientArea(int id, CRect& out);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CString m_strMessage;
  CRichEditCtrl m_Information;
  CRichEditCtrl m_Second;  // never created
  int m_nStatus = 0;
  CString m_strUser;
  CString m_strResult;
};
