/*
 * Marks the pay table by inverting pixels of the picture itself; the caller still has to repaint
 * the rectangle on screen.
 */
#include "games/videopoker/QuarnelPayTable.h"

namespace casino::videopoker {

// Columns are 48 wide and 50 apart, so column 2 spans x 370 to 418.
RECT BetColumnRect(int c) { return RECT{270 + 50 * c, 39, 318 + 50 * c, 193}; }
// Rows run upward: code 0 starts at y 170, code 8 at 42.
RECT HandRowRect(int k) { return RECT{70, 170 - 16 * k, 268, 186 - 16 * k}; }

void PayTableMarks::Invert(const RECT& r) {
  if (!picture_.Section()) return;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), picture_.Section());
  dc.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
  ::SelectObject(dc.GetSafeHdc(), old);
}

void PayTableMarks::InvertBetColumn(int column) {
  if (column >= 0 && column < 5) Invert(BetColumnRect(column));
}

void PayTableMarks::HighlightWinRow(int on, int code) {
  const bool want = on != 0;
  if (want == shown_) return;
  // Off inverts back the row that was shown, whatever code the caller still holds.
  const int row = want ? code : shownCode_;
  if (row < 0 || row > 8) return;
  Invert(HandRowRect(row));
  shown_ = want;
  shownCode_ = want ? row : -1;
}

}  // namespace casino::videopoker
