#pragma once
// One reel of a slot machine: a window that scrolls its strip picture half a stop a tick, draws
// the pay line in the machine's pens and the 3-D shading of the reel's top and bottom edges,
// and stops on a target symbol once the reel before it stands.
#include "games/framework/TableWnd.h"
#include "games/slots/ReelMechanics.h"

class CSlotsReelWnd : public casino::framework::CTableWnd {
 public:
  CSlotsReelWnd(int x, int y, int startDelay);
  BOOL Create(CWnd* parent);
  // The pay-line pens of machine 0, 1 or 2.
  void SetMachine(int type);
  // Loads the strip and shows a stop drawn at random.
  BOOL LoadStrip(const char* path);
  void ShowStop(int stop);
  void DrawAt(int offset);
  void Start();
  int Tick(int previousStands);
  void SetTarget(int symbol);

  int Position() const { return m_Motion.position; }
  int ShownStop() const { return m_nShownStop; }
  bool Turning() const { return m_Motion.Turning(); }

 private:
  RECT m_rcReel;
  CDibBitmap m_Strip, m_Shade[2];
  COLORREF m_Centre = RGB(1, 7, 223), m_Outer = RGB(29, 25, 153);
  int m_nShade = 0;
  int m_nShownStop = -1;
  casino::slots::ReelMotion m_Motion;
};
