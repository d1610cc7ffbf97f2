#pragma once
// The last 13 winning numbers, oldest first, in three colour columns (red, green, black)
// drawn with the wheel's stroke digits stood upright.
#include "games/framework/TableWnd.h"

namespace casino::roulette {

constexpr int kHistorySlots = 13;

class CRouletteHistoryWnd : public casino::framework::CTableWnd {
 public:
  CRouletteHistoryWnd();
  // "Roulette Results Window" over rect of the control ((742, 1)-(799, 137) on the table).
  BOOL Create(CWnd* control, const RECT& rect, CDibBitmap* background);
  // Adds a wheel position (0 to 37); when all slots are full, the oldest goes.
  void Add(int position);
  int Slot(int i) const { return m_slots[i]; }

 private:
  void DrawEntry(int slot);

  int m_slots[kHistorySlots];
};

}  // namespace casino::roulette
