// A stand-in game control for the floor's tests: it takes the block of WM_GAME_START,
// shows "Test game N" (N the connected flag it was given) and leaves on a click. Built under
// two names, so one can be installed as a package.
#include <cstdio>

#include "floor/GameStartBlock.h"
#include "platform/com/Control.h"
#include "platform/ui/Paint.h"

namespace {

class CFloorTestApp : public COleControlModule {};
CFloorTestApp theApp;

class CFloorTestCtrl : public COleControl {
 public:
  CFloorTestCtrl() { InitializeIIDs(nullptr, nullptr); }

  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override {
    dc->FillSolidRect(&invalid, RGB(0, 96, 0));
    CString text;
    GetWindowText(text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 0));
    CRect r = bounds;
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GAME_START) {
      if (wParam != kGameStartGuard || !lParam) return 0;
      auto* block = reinterpret_cast<GameStartBlock*>(lParam);
      if (block->dwMagic != kGameStartMagic || block->cbSize != sizeof(GameStartBlock)) return 0;
      char text[64];
      std::snprintf(text, sizeof text, "Test game %d", block->bEstablished);
      SetWindowText(text);
      Invalidate();
      return 1;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
      SetWindowText("Test game Escape");
      Invalidate();
      return 0;
    }
    if (message == WM_LBUTTONUP) {
      GetParent()->PostMessage(WM_FLOOR_GAMECLOSED, 0, 0);
      return 0;
    }
    return COleControl::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

#ifdef FLOOR_TEST_PACKAGED
CASINO_CONTROL_CLASS(CFloorTestCtrl, "PkgGame.PkgGameCtrlZelq.1", "{6B1F0E2A-4C3D-4A5B-9E8F-7D6C5B4A3F21}",
                     "PkgGame Control");
#else
CASINO_CONTROL_CLASS(CFloorTestCtrl, "FloorTest.FloorTestCtrlZelq.1", "{2C7E9A13-5B4D-4F6E-8A9B-1C0D2E3F4A5B}",
                     "FloorTest Control");
#endif
