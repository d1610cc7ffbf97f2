#pragma once
// The floor's only top-level window: the black desktop with the centred 800 x 600 play area,
// one child at a time (flat chooser, 3-D chooser or a game control), the floor's messages.
#include "floor/GameStartBlock.h"
#include "platform/ui/Wnd.h"

class CGameChooserWnd;
class CGameChooser3DWnd;
class CVREngine;

class CMainFrame : public CWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;
  BOOL CreateFrame();

  int OnCreate(LPCREATESTRUCT cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void PostNcDestroy() override {}

  // Child operations.
  int ShowFlatChooser();
  int BackToFlatChooser();
  int EnterWalkThrough();
  int ShowChooser3D();
  void CloseCurrentChild();
  void DissolveScreen();
  void Layout();
  void Minimise();

  // The launcher.
  int OpenGame(int index, int noDissolve = 0);
  int IsControlRegistered(const struct GameRecord* record);
  int FetchGamePackage(int index);
  int DownloadPackage(const CString& name);

  int ConnectResult() const { return m_nConnectResult; }
  CGameChooserWnd* FlatChooser() const { return m_pGameChooser; }
  CGameChooser3DWnd* Chooser3D() const { return m_pChooser3D; }
  CWnd* GameControl() const { return m_pGameControl; }

 private:
  void EdgeScroll(bool notify);
  void FollowPlayArea(int dx, int dy);
  void GoBackToOrigin(int origin);
  void PushPaletteMode();

  UINT_PTR m_nScrollTimer = 0;
  int m_nPaletteMode = 0;
  int m_nOrigin = 1;
  int m_nConnectResult = 2;
  GameStartBlock m_Block;
  CWnd* m_pGameControl = nullptr;
  RECT m_rcPlay{0, 0, 800, 600};
  CGameChooserWnd* m_pGameChooser = nullptr;
  CGameChooser3DWnd* m_pChooser3D = nullptr;
  CVREngine* m_pVREngine = nullptr;  // made at the first entry into the walk-through
  RECT m_rcDesktop{0, 0, 800, 600};
};
