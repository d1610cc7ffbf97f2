#pragma once
// The start-up dialog: splash, the chat program, the connection, patches and new game
// buttons, then the server's message until the player presses OK.
#include "services/CustomDlg.h"
#include "services/DibBitmap.h"

class CStartupDlg : public CCustomDlg {
 public:
  explicit CStartupDlg(CWnd* parent);
  // 0 connected, 1 a patch failed, 2 to 4 not connected, 5 the floor must end for a patch.
  INT_PTR DoModal() override;
  int ButtonsChanged() const { return m_bButtonsChanged; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override {}
  void OnPaint() override;

  int ApplyPatches();
  int UpdateGameButtons();

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString SavedVariable(const char* name);
  void ScaleToSplashSize();
  void SetPaneText(CRichEditCtrl& pane, const CString& text);

  int m_nResult = 2;
  int m_bButtonsChanged = 0;
  CDibBitmap m_Splash;
  bool m_bSplash = false;
  CRect m_rcSplash;
  CRichEditCtrl m_Message;
  CRichEditCtrl m_Info;
  CAnimateCtrl m_Animation;
  CWnd* m_pOK = nullptr;  // drawn by the skin, so not bound to a button object
};
