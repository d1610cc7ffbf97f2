#pragma once
// The system's message box: a skinned dialog (template 9003) with the text in a read-only
// rich-edit pane sized to it, the caption in the frame's title, and one or two buttons by
// the platform's message-box flags; the icon kind only colours the text.
#include "platform/controls/Afx.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CMsgBox : public CCustomDlg {
 public:
  explicit CMsgBox(CWnd* parent);
  ~CMsgBox() override;

  virtual INT_PTR DoModal(CString text, CString caption, UINT flags);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CRichEditCtrl& Pane() { return m_Pane; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;

  CString m_strCaption;
  CString m_strText;
  UINT m_nFlags = 0;
  CRichEditCtrl m_Pane;
  int m_nFontWidth = 0;
  int m_nFontHeight = 0;
};
