/*
 * Copies a stretch of the strip into a work bitmap, draws the pay line and the edge shading over
 * it, and repaints the window. ShowStop and Tick both draw through DrawAt, which also sets the
 * position the motion goes on from. LoadStrip has to succeed before there is a picture to draw.
 */
#include "games/slots/SlotsReelWnd.h"

#include "games/slots/SlotsSpin.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace casino::slots;

CSlotsReelWnd::CSlotsReelWnd(int x, int y, int startDelay)
    : m_rcReel{x, y, x + kReelWidth, y + kReelHeight}, m_Motion(startDelay) {
  std::srand(unsigned(std::time(nullptr)));
}

BOOL CSlotsReelWnd::Create(CWnd* parent) {
  m_pParent = parent;
  m_rcWindow = m_rcReel;
  m_Shade[0].LoadBitmapA("Bitmaps\\Games\\Slots\\Reel3D1.bmp");
  m_Shade[1].LoadBitmapA("Bitmaps\\Games\\Slots\\Reel3D2.bmp");
  return CWnd::Create(nullptr, "Reel  Window", WS_CHILD | WS_VISIBLE, m_rcReel, parent, 1);
}

void CSlotsReelWnd::SetMachine(int type) {
  const MachineLook* look = LookOf(type);
  if (!look) return;
  m_Centre = COLORREF(look->centrePen);
  m_Outer = COLORREF(look->outerPen);
}

BOOL CSlotsReelWnd::LoadStrip(const char* path) {
  // DrawAt copies kReelWidth bytes for each row, so the strip must have one byte a pixel and
  // exactly that width.
  if (!m_Strip.LoadBitmapA(path) || m_Strip.BitCount() != 8 || int(m_Strip.Width()) != kReelWidth ||
      int(m_Strip.Height()) < kStripRows)
    return FALSE;
  if (!m_Back.CreateCompatibleBitmap(kReelWidth, kWorkRows, &m_Strip)) return FALSE;
  // Forgets the old stop; otherwise ShowStop would skip the drawing when the new strip's random
  // stop is the same one.
  m_nShownStop = -1;
  ShowStop(std::rand() % kStops);
  return TRUE;
}

void CSlotsReelWnd::ShowStop(int stop) {
  if (stop == m_nShownStop) return;
  // Starts one stop higher so that the wanted stop stands in the middle. Stop 0 therefore asks for
  // a negative offset.
  DrawAt(kStopRows * stop - kStopRows);
  m_nShownStop = stop;
}

void CSlotsReelWnd::DrawAt(int offset) {
  const DrawPlan plan = PlanDrawAt(offset);
  // Stored before the bitmap check, so the position moves on even without a picture.
  m_Motion.position = plan.position;
  if (!m_Back.Section() || !m_Strip.Section()) return;
  int row = 0;
  for (const RowRun& run : {plan.first, plan.second})
    for (int i = 0; i < run.count; ++i, ++row)
      std::memcpy(m_Back.RowFromTop(row), m_Strip.RowFromTop(run.from + i), kReelWidth);
  // The pay line.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_Back.Section());
  CPen outer(PS_SOLID, 0, m_Outer), centre(PS_SOLID, 0, m_Centre);
  CPen* was = dc.SelectObject(&outer);
  for (int y : {79, 81}) {
    dc.MoveTo(0, y);
    dc.LineTo(kReelWidth, y);
  }
  dc.SelectObject(&centre);
  dc.MoveTo(0, 80);
  dc.LineTo(kReelWidth, 80);
  // The pens are destroyed before the DC, and a pen still selected cannot be deleted.
  dc.SelectObject(was);
  ::SelectObject(dc.GetSafeHdc(), old);
  // The edges, from the two shading pictures in turn.
  CDibBitmap& shade = m_Shade[m_nShade];
  m_nShade ^= 1;
  // ApplyShading gets bare pointers, so both sizes are checked first.
  if (shade.Bits() && shade.BitCount() == 8 && int(shade.ImageSize()) >= kShadeBytes &&
      int(m_Back.ImageSize()) >= kWorkBytes)
    ApplyShading(m_Back.Bits(), shade.Bits());
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CSlotsReelWnd::Start() { m_Motion.Start(); }

int CSlotsReelWnd::Tick(int previousStands) {
  const int stands = m_Motion.Tick(previousStands != 0);
  if (m_Motion.moved) {
    DrawAt(m_Motion.position);
    // A reel that moved may stand between stops, so the next ShowStop must draw.
    m_nShownStop = -1;
  }
  return stands;
}

void CSlotsReelWnd::SetTarget(int symbol) { m_Motion.SetTarget(symbol); }
