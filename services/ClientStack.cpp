/*
 * Draws a stack of chips into a backdrop picture, with the number of chips below it. Before a chip
 * is drawn, the area beneath it is saved in m_Saved, and popping puts these areas back in reverse
 * order. Chips beyond the maximum aren't drawn but, unless m_bNoCount is set, are counted in
 * m_nOverflow. Push and Pop change the stack and then call UpdateChipsCount; Hide and Show are
 * built on them and carry the total across in m_nHiddenCount.
 */
#include "services/ClientStack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/Random.h"
#include "services/WidgetLogic.h"

namespace {
constexpr DWORD kNoKey = 0xFFFFFFFFu;  // a plain copy
}

// A maximum of zero or less becomes 0, though the offset array still gets one element.
CClientStack::CClientStack(int x, int baseY, const char* chipFile, DWORD key, int density, int maximum, int noCount)
    : m_nX(x), m_nDensity(density), m_nBaseY(baseY), m_nMaximum(maximum > 0 ? maximum : 0),
      m_pWobble(new int[std::size_t(maximum > 0 ? maximum : 1)]()), m_bNoCount(noCount), m_dwKey(key) {
  m_Chip.LoadBitmapA(chipFile);
  m_Digits.LoadBitmapA(288u);
  m_nChipWidth = int(m_Chip.Width());
  m_nChipHeight = int(m_Chip.Height());
  // The digits 0 to 9 stand side by side in one bitmap, so a strip 120 wide gives digits 12 wide.
  m_nDigitWidth = int(m_Digits.Width()) / 10;
  m_nDigitHeight = int(m_Digits.Height());
  m_nCountTop = m_nBaseY + m_nDigitHeight / 2;
  m_nCentreX = m_nX + m_nChipWidth / 2;
  GenerateXShifts(0);
}

CClientStack::~CClientStack() {
  for (CDibBitmap* b : m_Saved) delete b;
  delete m_pCountArea;
  delete[] m_pWobble;
}

void CClientStack::GenerateXShifts(int from) {
  widgets::GenerateXShifts(m_pWobble, from, m_nMaximum, [] { return platform::base::rand(); });
}

// The caller owns the result, which is never null: without a backdrop or with an empty size it is
// a bitmap with nothing copied in. m_Saved therefore gains one element per drawn chip either way.
CDibBitmap* CClientStack::SaveArea(int x, int y, int w, int h) {
  auto* b = new CDibBitmap;
  if (m_pBackdrop && w > 0 && h > 0 && b->CreateCompatibleBitmap(w, h, m_pBackdrop))
    b->DirectMaskBlt(0, 0, w, h, m_pBackdrop, x, y, kNoKey);
  return b;
}

void CClientStack::RestoreArea(CDibBitmap* saved, int x, int y) {
  if (m_pBackdrop && saved && saved->Bits())
    m_pBackdrop->DirectMaskBlt(x, y, int(saved->Width()), int(saved->Height()), saved, 0, 0, kNoKey);
}

bool CClientStack::PushOne(RECT* changed) {
  if (m_nCount >= m_nMaximum) {
    if (!m_bNoCount) ++m_nOverflow;
    return false;
  }
  // Each chip stands m_nDensity higher than the one below. With base 300, density 4 and 3 chips
  // present, y is 288, and a chip 20 high covers 268 to 288.
  const int y = m_nBaseY - m_nDensity * m_nCount;
  const int cx = m_nX + m_pWobble[m_nCount];
  m_Saved.push_back(SaveArea(cx, y - m_nChipHeight, m_nChipWidth, m_nChipHeight));
  if (m_pBackdrop) m_pBackdrop->DirectMaskBlt(cx, y - m_nChipHeight, m_nChipWidth, m_nChipHeight, &m_Chip, 0, 0, m_dwKey);
  ++m_nCount;
  *changed = RECT{cx, y - m_nChipHeight, cx + m_nChipWidth, y};
  return true;
}

int CClientStack::PopOne(RECT* changed) {
  // Overflow chips were never drawn, so they go first, without touching the picture or the
  // caller's rectangle.
  if (m_nOverflow > 0) {
    --m_nOverflow;
    return 1;
  }
  if (m_nCount == 0) return 0;
  // The count drops before the position is worked out, giving the same slot PushOne used. Saved
  // areas overlap, so restoring them in another order would bring back parts of removed chips.
  --m_nCount;
  const int y = m_nBaseY - m_nDensity * m_nCount;
  const int cx = m_nX + m_pWobble[m_nCount];
  CDibBitmap* saved = m_Saved.back();
  m_Saved.pop_back();
  RestoreArea(saved, cx, y - m_nChipHeight);
  delete saved;
  *changed = RECT{cx, y - m_nChipHeight, cx + m_nChipWidth, y};
  return 1;
}

void CClientStack::Push(CDC* dc, RECT* changed, int n, int reshuffle) {
  if (n <= 0) return;
  // New offsets start above the chips already drawn; PopOne reads the old ones again to find where
  // to restore.
  if (reshuffle == 1) GenerateXShifts(m_nCount);
  RECT first{}, last{}, scratch{};
  PushOne(&first);
  last = first;
  for (int i = 1; i < n; ++i)
    if (PushOne(&scratch)) last = scratch;
  if (changed) *changed = RECT{first.left - 6, last.top, first.right + 6, first.bottom};
  UpdateChipsCount(dc);
}

int CClientStack::Pop(CDC* dc, RECT* changed, int n) {
  if (changed) *changed = RECT{};
  const bool hadOverflow = m_nOverflow > 0;
  int left = n;
  // With 3 overflow chips and n 5, this loop takes the 3 and leaves 2 drawn chips to remove.
  while (m_nOverflow > 0 && left > 0) {
    RECT r;
    PopOne(&r);
    --left;
  }
  if (!hadOverflow && n <= 0) return 0;
  RECT first{}, last{};
  if (left > 0) {
    if (!PopOne(&first)) return 0;
    last = first;
    for (int i = 1; i < left; ++i) {
      RECT scratch{};
      // Asking for more chips than remain is harmless to the rectangle: last stays at the lowest
      // chip really removed.
      if (PopOne(&scratch) && scratch.right > scratch.left) last = scratch;
    }
    if (changed) *changed = RECT{first.left - 6, first.top, first.right + 6, last.bottom};
  }
  UpdateChipsCount(dc);
  return 1;
}

void CClientStack::UpdateChipsCount(CDC* dc) {
  if (m_bNoCount) {
    m_rcCount = RECT{0, 0, 0, 0};
    return;
  }
  // A left edge of -1 means no number is showing. The old area is restored before the new one is
  // saved, as the two may overlap.
  if (m_nCountLeft != -1) {
    RestoreArea(m_pCountArea, m_nCountLeft, m_nCountTop);
    delete m_pCountArea;
    m_pCountArea = nullptr;
    m_rcCount = RECT{m_nCountLeft, m_nCountTop, m_nCountRight, m_nCountTop + m_nDigitHeight};
    m_nCountLeft = -1;
  }
  if (m_bHidden) return;
  char text[16];
  std::snprintf(text, sizeof text, "%i", m_nCount + m_nOverflow);
  const int width = m_nDigitWidth * int(std::strlen(text));
  // The number is centred under the chips: centre 100 and two digits 8 wide give 92 to 108.
  m_nCountLeft = m_nCentreX - width / 2;
  m_nCountRight = m_nCountLeft + width;
  m_pCountArea = SaveArea(m_nCountLeft, m_nCountTop, width, m_nDigitHeight);
  if (dc && m_Digits.Section() && m_nDigitWidth > 0) {
    // Through the device context, so the digits' colours are matched to the picture's.
    CDC mem;
    mem.CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Digits.Section());
    for (int i = 0; text[i]; ++i)
      dc->BitBlt(m_nCountLeft + i * m_nDigitWidth, m_nCountTop, m_nDigitWidth, m_nDigitHeight, &mem,
                 (text[i] - '0') * m_nDigitWidth, 0, SRCCOPY);
    ::SelectObject(mem.GetSafeHdc(), old);
  }
  const RECT now{m_nCountLeft, m_nCountTop, m_nCountRight, m_nCountTop + m_nDigitHeight};
  // The rectangle covers the old and new places, so a shrinking number is fully repainted.
  m_rcCount = RECT{std::min(m_rcCount.left, now.left), std::min(m_rcCount.top, now.top),
                   std::max(m_rcCount.right, now.right), std::max(m_rcCount.bottom, now.bottom)};
}

int CClientStack::HitTest(int x, int y, int* onCount) {
  return widgets::StackHitTest({m_nX, m_nBaseY, m_nChipWidth, m_nChipHeight, m_nDensity, m_nCount}, x, y, onCount);
}

void CClientStack::Hide(CDC* dc, RECT* changed) {
  if (m_bHidden) return;
  RECT before{};
  // The total must be kept before Pop brings both counts to zero.
  m_nHiddenCount = m_nOverflow + m_nCount;
  Pop(dc, &before, m_nHiddenCount);
  m_bHidden = TRUE;
  const RECT countBefore = m_rcCount;
  // Pop ran with the stack still visible and may have drawn a 0; with m_bHidden set, this call
  // removes the number.
  UpdateChipsCount(dc);
  if (changed) {
    const RECT& a = before;
    const RECT b = countBefore, c = m_rcCount;
    RECT u = a;
    for (const RECT* r : {&b, &c}) {
      if (r->right <= r->left) continue;
      if (u.right <= u.left) { u = *r; continue; }
      u = RECT{std::min(u.left, r->left), std::min(u.top, r->top), std::max(u.right, r->right), std::max(u.bottom, r->bottom)};
    }
    *changed = u;
  }
}

void CClientStack::Show(CDC* dc, RECT* changed) {
  if (!m_bHidden) return;
  const int n = m_nHiddenCount;
  // Cleared before Push, since UpdateChipsCount draws no number while hidden. Reshuffle 0 puts the
  // chips back at their former offsets.
  m_bHidden = FALSE;
  m_nHiddenCount = 0;
  if (changed) *changed = RECT{};
  Push(dc, changed, n, 0);
  // Push returns at once for an empty stack, so this call is what draws its 0.
  UpdateChipsCount(dc);
}

int CClientStack::GetItemsCount() { return m_bHidden ? m_nHiddenCount : m_nCount + m_nOverflow; }
