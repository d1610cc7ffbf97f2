#pragma once
// The three-dimensional chooser: the walk-through view in a gold border, the prompt, a row
// of game buttons above and below it, the help and exit buttons at its sides. A click walks
// to the game's table, an arrival or a right click opens it.
#include "floor/VRWnd.h"
#include "services/DibBitmap.h"
#include "services/DibBitmapButton.h"

class CGameChooser3DWnd : public CWnd {
 public:
  CGameChooser3DWnd(CWnd* frame, CVREngine* engine) : m_pFrame(frame), m_pEngine(engine) {}
  ~CGameChooser3DWnd() override;
  BOOL Create(CWnd* frame);
  void SetBackgroundMode(int mode);
  CVRWnd* View() const { return m_pView; }

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnDestroy() override;

 private:
  void Arrive(int object);
  HPALETTE EnginePalette() const;

  CWnd* m_pFrame;
  CVREngine* m_pEngine;
  CDibBitmap m_Left, m_Top, m_Right, m_Bottom, m_Prompt;
  CDibBitmapButton m_Buttons[14];
  CVRWnd* m_pView = nullptr;
  CRect m_rcView{80, 63, 720, 463};
  int m_nPaletteMode = 0;
};
