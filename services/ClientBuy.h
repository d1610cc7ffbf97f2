#pragma once
// The chip purchase: the player chooses chips of 10, 5 and 1 dollars, and once the dialog
// has closed DoModal conducts the purchase the server's replies call for (log-in again,
// payment method, card or cheque payment, offline method).
#include "platform/controls/Afx.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientBuy : public CCustomDlg {
 public:
  explicit CClientBuy(CWnd* parent = nullptr);
  ~CClientBuy() override;

  // 1 chips bought (the counts say which), 0 nothing bought, -1 the purchase failed.
  virtual int DoModal(int* ones, int* fives, int* tens, int* cardStatus, CString* player);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOk();
  void OnChangeChip1();
  void OnChangeChip5();
  void OnChangeChip10();
  void OnChangeAmount();
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  using CCustomDlg::DoModal;
  void OnChangeChip(CString& own);

  CEdit m_editAmount;
  CSpinButtonCtrl m_spin10, m_spin5;
  CEdit m_edit10, m_edit5;
  CSpinButtonCtrl m_spin1;
  CEdit m_edit1;
  CString m_strMessage, m_strAmount, m_strOnes, m_strTens, m_strFives;
  HWND m_hParent = nullptr;
};
