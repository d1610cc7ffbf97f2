/*
 * Keeps the cards of one or more hands and draws them into the window's back buffer. The card
 * methods change the stored hands without drawing; DrawHands then repaints the whole picture from
 * them. The hand count, the list of hands and their rectangles must stay in step, which Reset and
 * SplitHand see to by laying the hands out again. Card changes go to the current hand.
 */
#include "games/framework/CardHandWnd.h"

#include "games/framework/HalrixIds.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

using namespace casino::framework;

// Reset leaves one empty hand, so the current index is valid before a window exists.
CCardHandWnd::CCardHandWnd(const CardHandBuild& build) : m_build(build) { Reset(); }

BOOL CCardHandWnd::Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background) {
  m_CardBack.LoadBitmapA("Bitmaps\\Shared\\CardBack.bmp");
  // Must be set before Reset, which works out the hand rectangles from the window's size.
  m_rcWindow = RECT{left, top, right, bottom};
  Reset();
  return CreateTableWnd(control, m_rcWindow, background, m_build.caption);
}

int CCardHandWnd::OnCreate(LPCREATESTRUCT cs) {
  int r = CTableWnd::OnCreate(cs);
  m_Cards.LoadBitmapA("Bitmaps\\Shared\\Cards.bmp");
  return r;
}

void CCardHandWnd::AddCard(const CCardObject& card) {
  m_Hands[size_t(m_nCurrentHand)].push_back(card);
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundCard, 0, 1);
}

void CCardHandWnd::SetCard(int index, const CCardObject& card) {
  auto& hand = m_Hands[size_t(m_nCurrentHand)];
  // An index outside the hand is ignored; this never adds a card.
  if (index >= 0 && index < int(hand.size())) hand[size_t(index)] = card;
}

void CCardHandWnd::ReplaceLastCard(const CCardObject& card) {
  auto& hand = m_Hands[size_t(m_nCurrentHand)];
  if (!hand.empty()) hand.back() = card;
}

// Moves the second card into a new hand at the end of the list. With hands A, B and A current, the
// new one is third, not next to A. The current hand does not change, and further cards stay where
// they were.
void CCardHandWnd::SplitHand() {
  auto& hand = m_Hands[size_t(m_nCurrentHand)];
  if (hand.size() < 2) return;  // nothing to split off
  // Copied first, because the erase shifts later cards into its place.
  CCardObject second = hand[1];
  hand.erase(hand.begin() + 1);
  // The push below can move the hands in memory, so the reference must not be used after it.
  m_Hands.push_back({second});
  ++m_nHands;
  LayOut();
}

void CCardHandWnd::SetCurrentHand(int hand) {
  if (hand >= 0 && hand < m_nHands) m_nCurrentHand = hand;
}

void CCardHandWnd::LayOut() {
  // Uses the width and height alone, so the rectangles are in window coordinates starting at 0, 0.
  m_Rects = HandRects(m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top, m_nHands);
}

void CCardHandWnd::SetHandRect(int hand, const RECT& rect) {
  if (hand >= 0 && hand < m_nHands) m_Rects[size_t(hand)] = rect;
}

void CCardHandWnd::Reset() {
  m_Hands.assign(1, {});
  // Room for ten hands, so the first nine splits do not move the list.
  m_Hands.reserve(10);
  m_nHands = 1;
  m_nCurrentHand = 0;
  LayOut();
}

void CCardHandWnd::EraseHands() {
  const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  Restore(RECT{0, 0, w, h});
  // The table shows the cleared hands at once, not at whatever paints this area next.
  if (m_hWnd) Invalidate(FALSE);
}

void CCardHandWnd::DrawCard(int x, int y, const CCardObject& card) {
  // The mask with AND, then the face row (or the back) with OR.
  BlitDib(m_Back, x, y, kCardWidth, kCardHeight, m_Cards, 0, 0, SRCAND);
  // The number alone chooses back or face; m_bFaceUp is not read here. Row 0 of the card sheet
  // serves as the mask for both.
  if (card.m_nCard == 0) {
    BlitDib(m_Back, x, y, kCardWidth, kCardHeight, m_CardBack, 0, 0, SRCPAINT);
  } else {
    // CardRow turns the game's numbering into a row of the sheet: row 3 is read from y = 3 *
    // kCardHeight.
    BlitDib(m_Back, x, y, kCardWidth, kCardHeight, m_Cards, 0, CardRow(card.m_nCard, m_build.numbering) * kCardHeight,
            SRCPAINT);
  }
}

// Also called for empty hands, so an override must accept n = 0 and otherwise return at least n
// card positions.
HandLayout CCardHandWnd::LayOutCards(const RECT& rect, int n) {
  return LayOutHand(rect, n, m_nHands, m_build.cardTop);
}

void CCardHandWnd::DrawHands() {
  EraseHands();
  // Kept from the first pass, because the totals are placed by the same layouts after the cards
  // are drawn.
  std::vector<HandLayout> layouts;
  for (int i = 0; i < m_nHands; ++i) {
    const auto& hand = m_Hands[size_t(i)];
    layouts.push_back(LayOutCards(m_Rects[size_t(i)], int(hand.size())));
    for (size_t j = 0; j < hand.size(); ++j) DrawCard(layouts.back().cards[j].x, layouts.back().cards[j].y, hand[j]);
  }
  // Frames and totals go on top of the cards, through a device context on the buffer.
  if (m_Back.Section()) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The old bitmap has to be selected back before the context goes, so that the buffer is free
    // for other contexts.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_Back.Section());
    for (int i = 0; i < m_nHands; ++i) {
      const RECT& r = m_Rects[size_t(i)];
      const auto& hand = m_Hands[size_t(i)];
      // The current hand is framed just when there is more than one to choose from.
      if (m_nHands > 1 && i == m_nCurrentHand) {
        CBrush yellow(RGB(255, 255, 0));
        RECT frame{r.left, r.top, r.right, r.top + m_build.frameHeight};
        dc.FrameRect(&frame, &yellow);
      }
      if (m_fnTotal && !hand.empty()) {
        std::string total = m_fnTotal(hand);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(HandTotalColour(total));
        dc.TextOut(layouts[size_t(i)].totalAt.x, layouts[size_t(i)].totalAt.y, total.c_str(), int(total.size()));
      }
    }
    ::SelectObject(dc.GetSafeHdc(), old);
  }
  if (m_hWnd) {
    Invalidate(FALSE);
    // Paints now instead of waiting for the queue, so each dealt card is seen before the game goes
    // on.
    UpdateWindow();
  }
}
