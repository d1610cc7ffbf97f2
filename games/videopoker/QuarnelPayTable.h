#pragma once
// The pay table painted in the machine's picture: the bet's column and a won hand's row shown
// inverted (each inversion undoes itself; the picture's colour table inverts index i to
// 255 - i).
#include "services/DibBitmap.h"

namespace casino::videopoker {

RECT BetColumnRect(int column);  // 0 to 4: one to five coins
RECT HandRowRect(int code);      // 0 jacks or better to 8 royal flush

class PayTableMarks {
 public:
  explicit PayTableMarks(CDibBitmap& picture) : picture_(picture) {}
  void InvertBetColumn(int column);
  // on 1 inverts the row of code, on 0 inverts it back; nothing for code < 0 or when the row
  // is already as asked. The state changes only when a row was inverted, so a hand without
  // a row never leaves the next win's row unmarked or marked for good.
  void HighlightWinRow(int on, int code);
  bool RowShown() const { return shown_; }

 private:
  void Invert(const RECT& r);
  CDibBitmap& picture_;
  bool shown_ = false;
  int shownCode_ = -1;
};

}  // namespace casino::videopoker
