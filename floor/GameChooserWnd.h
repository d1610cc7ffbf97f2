#pragma once
// The flat game chooser: the lobby's background with a button per game, the side buttons
// Statement, Settings, Help and Exit, and the animated way into the walk-through.
#include "floor/FloorWidgets.h"
#include "services/DibBitmap.h"
#include "services/DibBitmapButton.h"

class CMainFrame;

class CGameChooserWnd : public CWnd {
 public:
  explicit CGameChooserWnd(CMainFrame* frame) : m_pFrame(frame) {}
  BOOL Create(CMainFrame* frame);
  void CreateGameButtons();
  void EnableStatement(int connectResult);
  void SetBackgroundMode(int mode);
  int ReloadGameList();

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void OnStatement();
  void OnHelp();
  void OnExit();
  void OnSettings();

  CMainFrame* m_pFrame;
  int m_nGames = 0;
  CDibBitmap m_Back;
  CDibBitmap m_Anim;
  CDibBitmapButton m_Statement, m_Help, m_Exit, m_Settings;
  UINT_PTR m_nAnimTimer = UINT_PTR(-1);
  HCURSOR m_hHand = nullptr;
  int m_nPaletteMode = 0;
};
