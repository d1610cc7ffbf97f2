/*
 * Keeps the latest wheel positions in slots and draws them as coloured labels on the window's back
 * buffer. Slots fill from the front, -1 meaning empty, and a slot's index sets its row while its
 * colour sets the column. Until the slots are full a new label is just added to the picture; after
 * that the background is restored and the whole list redrawn.
 */
#include "games/roulette/RouletteHistoryWnd.h"

#include <algorithm>
#include <vector>

#include "games/roulette/RouletteGlyphs.h"
#include "games/roulette/RouletteWheelOrder.h"

namespace casino::roulette {

namespace {
struct Column {
  COLORREF pen;
  int x;
};
Column ColumnOf(int position) {
  switch (ColourAt(position)) {
    case PocketColour::Red: return {RGB(255, 0, 0), 1};
    case PocketColour::Green: return {RGB(0, 255, 0), 19};
    default: return {RGB(233, 168, 82), 38};
  }
}
// Slot 0 lies at row 9 and slot 12 at 117. A glyph spans 7 pixels, so labels 9 apart do not touch.
int RowOf(int slot) { return 9 + 9 * slot; }
}  // namespace

CRouletteHistoryWnd::CRouletteHistoryWnd() { std::fill(std::begin(m_slots), std::end(m_slots), -1); }

BOOL CRouletteHistoryWnd::Create(CWnd* control, const RECT& rect, CDibBitmap* background) {
  return CreateTableWnd(control, rect, background, "Roulette Results Window");
}

void CRouletteHistoryWnd::Add(int position) {
  if (position < 0 || position >= 38) return;
  int* empty = std::find(std::begin(m_slots), std::end(m_slots), -1);
  if (empty != std::end(m_slots)) {
    *empty = position;
    DrawEntry(int(empty - m_slots));
  } else {
    // The strokes are part of the back buffer's picture, so the old labels must be wiped before
    // the shifted list is drawn.
    Restore(RECT{0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top});
    std::move(m_slots + 1, m_slots + kHistorySlots, m_slots);
    m_slots[kHistorySlots - 1] = position;
    for (int i = 0; i < kHistorySlots; ++i) DrawEntry(i);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CRouletteHistoryWnd::DrawEntry(int slot) {
  // Without a back buffer the position stays in its slot but is not drawn.
  if (!m_Back.Section() || m_slots[slot] < 0) return;
  const Column c = ColumnOf(m_slots[slot]);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = ::SelectObject(dc.GetSafeHdc(), m_Back.Section());
  CPen pen(PS_SOLID, 1, c.pen);
  HGDIOBJ oldPen = ::SelectObject(dc.GetSafeHdc(), pen.m_hObject);
  for (const std::vector<BallPoint>& line : HistoryLabel(WheelLabel(m_slots[slot]), c.x, RowOf(slot))) {
    std::vector<POINT> pts;
    for (BallPoint p : line) pts.push_back({p.x, p.y});
    dc.Polyline(pts.data(), int(pts.size()));
  }
  ::SelectObject(dc.GetSafeHdc(), oldPen);
  ::SelectObject(dc.GetSafeHdc(), oldBitmap);
}

}  // namespace casino::roulette
