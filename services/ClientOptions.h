#pragma once
// Sound effects and music on or off, and the music title of the module in front.
#include "services/AccountLogic.h"
#include "services/CustomDlg.h"
#include "services/Export.h"

class TAVRIN_API CClientOptions : public CCustomDlg {
 public:
  explicit CClientOptions(CWnd* parent);
  ~CClientOptions() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnMusicClicked();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;

 private:
  void ShowState();

  CComboBox m_TitleList;
  int m_bMusic = 1;
  int m_bSound = 1;
  CString m_strSection;
  CString m_strSavedTitle;
  int m_nRemembered = 0;
  int m_nModuleID = 0;
  accounts::OptionsState m_State;
};
