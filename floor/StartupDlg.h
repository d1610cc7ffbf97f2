#pragma once
// The start-up dialog: splash, the chat program, the connection, patches and new game
// buttons, then the server's message until the player presses OK.
#include "floor/FloorWidgets.h"
#include "services/DibBitmap.h"

class CStartupDlg : public FloorDialog {
 public:
  explicit CStartupDlg(CWnd* parent);
  // 0 connected, 1 a patch failed, 2 to 4 not connected, 5 the floor must end for a patch.
  int DoModal() override;
  int ButtonsChanged() const { return m_bButtonsChanged; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PaintBody(CDC* dc) override;

  int ApplyPatches();
  int UpdateGameButtons();

 private:
  CString SavedVariable(const char* name);

  int m_nResult = 2;
  int m_bButtonsChanged = 0;
  CDibBitmap m_Splash;
  bool m_bSplash = false;
  RECT m_rcSplash{};
  FloorText m_Message;
  FloorText m_Info;
  FloorTextButton m_OK;
};
