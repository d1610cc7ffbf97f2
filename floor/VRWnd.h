/*
 * Declares a table of library entry points and the child window that draws through it. The owner
 * hands over an engine, adds the station cells and then calls Create; after that, messages drive
 * everything except WalkToCell, which returns only when the walk is over. The engine is borrowed
 * and must outlive the window.
 */
#pragma once
// The walk-through view: the engine's 320 x 200 picture in an 8-bit off-screen bitmap of the
// fast-blit library, stretched to the 640 x 400 window; movement by keys and mouse, doors,
// arrivals at station cells, automatic walks and the remembered position.
#include <vector>

#include "floor/VREngine.h"
#include "floor/VRLogic.h"
#include "outside/wing/WinG.h"
#include "platform/ui/Wnd.h"

// wing32.dll from the installation folder and its ten entry points.
class CWinGBinding {
 public:
  bool Load();
  void Free();
  bool Loaded() const { return loaded_; }

  WinGCreateDCFn CreateDC = nullptr;
  WinGRecommendDIBFormatFn RecommendDIBFormat = nullptr;
  WinGCreateBitmapFn CreateBitmap = nullptr;
  WinGGetDIBPointerFn GetDIBPointer = nullptr;
  WinGGetDIBColorTableFn GetDIBColorTable = nullptr;
  WinGSetDIBColorTableFn SetDIBColorTable = nullptr;
  WinGCreateHalftonePaletteFn CreateHalftonePalette = nullptr;
  WinGCreateHalftoneBrushFn CreateHalftoneBrush = nullptr;
  WinGBitBltFn BitBlt = nullptr;
  WinGStretchBltFn StretchBlt = nullptr;

 private:
  bool loaded_ = false;
};

class CVRWnd : public CWnd {
 public:
  explicit CVRWnd(CVREngine* engine) : m_pEngine(engine) {}
  ~CVRWnd() override;

  int AddStationCell(int x, int y, int object);
  int Create(int left, int top, int width, int height, CWnd* parent);
  int WalkToCell(int x, int y, int testOnly);
  void FlushKeys();
  void SetBackgroundMode(int mode);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  // OnPaint covers the whole client area, so erasing first would only add flicker.
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;

  halvane::vr::Cell LastCell() const { return m_Last; }

 private:
  int RestorePlayerPosition(int* x, int* y, int* angle);
  void SavePosition();
  void KeyDown(UINT key);
  void KeyUp(UINT key);
  void Step();
  void PaintNow();
  void WalkFrame();
  void SetUpScreen();
  void BuildPalette();
  void ReleaseScreen();
  std::vector<bool> BlockedCells() const;

  CVREngine* m_pEngine;
  CWinGBinding m_WinG;
  // Belongs to the engine and is null until Create, which is why most methods test it.
  ACKENG* m_pAE = nullptr;
  int m_bInactive = 1;
  std::vector<halvane::vr::Station> m_Cells;
  // The cell at the last paint; -1, -1 equals no cell, so the next paint counts as an arrival.
  halvane::vr::Cell m_Last{-1, -1};
  int m_bDetection = 1;
  // Set on an arrival and cleared by movement input; while set, closing does not save the
  // position.
  int m_bLaunched = 0;
  halvane::vr::Motion m_Motion;
  UINT_PTR m_nTimer = 0;
  DWORD m_dwFrameStart = 0;
  HDC m_hWinGDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  // The context's original bitmap, selected back before the context is deleted.
  HGDIOBJ m_hOldBitmap = nullptr;
  // Memory of m_hBitmap, valid as long as that bitmap and not freed separately.
  unsigned char* m_pBits = nullptr;
  RGBQUAD m_Colours[256] = {};
  HPALETTE m_hPalette = nullptr;
  // 0 realises the palette at each paint; any other value leaves it alone.
  int m_nPaletteMode = 0;
  CSize m_Source{320, 200};
  CSize m_Window{640, 400};
};
