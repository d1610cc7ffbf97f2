/*
 * Deals from an array of 104 cards, each value from 1 to 52 twice, by moving an index forward and
 * making a new order near the end. A view adds pictures and sound to the shuffle, but the order is
 * drawn without one too.
 */
#include "games/framework/Shoe.h"

#include "platform/base/Random.h"
#include "platform/base/Time.h"

CShoe::CShoe(casino::framework::ShoeView* view) : m_pView(view) {
  platform::base::srand(unsigned(platform::base::Time()) & 0x3FF);
  for (int i = 0; i < kCards; ++i) m_nCards[i] = i % 52 + 1;
}

void CShoe::ShuffleOrder() {
  for (int& c : m_nCards) c = 0;
  for (int i = 0; i < kCards; ++i) {
    // A taken slot sends the card on to the next free one, wrapping from 103 to 0. Zero marks a
    // free slot, so no card may have that value.
    int b = platform::base::rand() % kCards;
    while (m_nCards[b] != 0) b = (b + 1) % kCards;
    m_nCards[b] = i % 52 + 1;
  }
  m_nNext = 0;
}

void CShoe::Shuffle() {
  if (m_pView) {
    m_pView->ShowShuffle(true);
    m_pView->PlayShuffleSound();
    DWORD start = timeGetTime();
    while (timeGetTime() - start < 800) {
      m_pView->ShuffleFrame(1);
      Sleep(15);
      m_pView->ShuffleFrame(0);
      Sleep(15);
    }
    m_pView->StopShuffleSound();
    m_pView->ShowShuffle(false);
  }
  ShuffleOrder();
}

int CShoe::DrawCard() {
  // At index 103 this shuffles, so the last card of an order is not dealt.
  if (m_nNext > kCards - 2 || m_nNext >= m_nCut) Shuffle();
  return m_nCards[m_nNext++];
}

void CShoe::AnimateShoe() {
  if (!m_pView) return;
  m_pView->ShoeFrame(0);
  for (int frame = 1; frame <= 4; ++frame) {
    m_pView->ShoeFrame(frame);
    Sleep(100);
  }
}
