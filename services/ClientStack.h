/*
 * Holds the geometry and contents of a pile that grows upward from a fixed base line, and draws on
 * whatever device context the caller passes in. The backdrop is a bare pointer set from outside,
 * while the chip and digit pictures are held by value. Copying is deleted, so two piles cannot end
 * up sharing the raw pointers kept here.
 */
#pragma once
// One pile of chips of one value, composed with a colour key into its owner's picture, with
// the number of chips in bitmap digits below it. A drawing object: it makes no window.
#include <vector>

#include "platform/gfx/GdiClasses.h"
#include "services/DibBitmap.h"
#include "services/Export.h"

class TAVRIN_API CClientStack {
 public:
  CClientStack(int x, int baseY, const char* chipFile, DWORD key, int density, int maximum, int noCount);
  virtual ~CClientStack();
  CClientStack(const CClientStack&) = delete;
  CClientStack& operator=(const CClientStack&) = delete;

  void SetBackgroundDIB(CDibBitmap* backdrop) { m_pBackdrop = backdrop; }
  void Push(CDC* dc, RECT* changed, int n, int reshuffle);
  int Pop(CDC* dc, RECT* changed, int n);
  int HitTest(int x, int y, int* onCount);
  void Hide(CDC* dc, RECT* changed);
  void Show(CDC* dc, RECT* changed);
  int GetItemsCount();
  void GetChipsCountRect(RECT* out) { *out = m_rcCount; }
  int GetDensity() { return m_nDensity; }
  // Every chip after the first lifts the top by m_nDensity: with a base of 100, a chip height of
  // 20, a density of 3 and 5 chips, the top is 100 - 20 - 12 = 68. An empty pile gives 83, one
  // density below the top of a single chip.
  int GetYTop() { return m_nBaseY - m_nChipHeight - (m_nCount - 1) * m_nDensity; }
  int GetXCenter() { return m_nX + m_nChipWidth / 2; }
  void UpdateChipsCount(CDC* dc);

  int Count() const { return m_nCount; }
  int Overflow() const { return m_nOverflow; }
  const int* Wobble() const { return m_pWobble; }

 protected:
  void GenerateXShifts(int from);

 private:
  bool PushOne(RECT* changed);
  int PopOne(RECT* changed);
  CDibBitmap* SaveArea(int x, int y, int w, int h);
  void RestoreArea(CDibBitmap* saved, int x, int y);

  CDibBitmap* m_pBackdrop = nullptr;
  int m_nX;
  int m_nChipWidth = 0, m_nChipHeight = 0;
  int m_nDensity;
  int m_nCount = 0;
  int m_nBaseY;
  int m_nOverflow = 0;
  int m_nMaximum;
  int* m_pWobble;
  CDibBitmap m_Chip;
  std::vector<CDibBitmap*> m_Saved;
  CDibBitmap* m_pCountArea = nullptr;
  CDibBitmap m_Digits;
  int m_nCountLeft = -1, m_nCountRight = 0;
  int m_nCountTop;
  int m_nDigitWidth = 0, m_nDigitHeight = 0;
  int m_nCentreX;
  RECT m_rcCount{0xFFFF, 0xFFFF, 0, 0};
  BOOL m_bHidden = FALSE;
  BOOL m_bNoCount;
  int m_nHiddenCount = 0;
  DWORD m_dwKey;
};
