#pragma once
// One side of a card table: one or more hands side by side, each with its total above it.
// A game gives its numbering and layout in its build; LayOutCards places the cards where a
// setting cannot say it.
#include <functional>
#include <string>
#include <vector>

#include "games/framework/CardObject.h"
#include "games/framework/FrameworkLogic.h"
#include "games/framework/TableWnd.h"

class CCardHandWnd : public casino::framework::CTableWnd {
 public:
  explicit CCardHandWnd(const casino::framework::CardHandBuild& build);

  BOOL Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background);
  void AddCard(const CCardObject& card);
  void SetCard(int index, const CCardObject& card);
  void ReplaceLastCard(const CCardObject& card);
  void SplitHand();
  void SetCurrentHand(int hand);
  int GetCurrentHand() const { return m_nCurrentHand; }
  int GetHandCount() const { return m_nHands; }
  const std::vector<CCardObject>& Hand(int i) const { return m_Hands[size_t(i)]; }
  const RECT& HandRect(int i) const { return m_Rects[size_t(i)]; }
  // A game that places its hands itself (baccarat narrows a hand while it is dealt); the next
  // split or Reset lays the hands out again.
  void SetHandRect(int hand, const RECT& rect);
  void DrawHands();
  void EraseHands();
  void Reset();

  // The game's rule for a hand's total text (blackjack's totals come from its rules).
  std::function<std::string(const std::vector<CCardObject>&)> m_fnTotal;
  int m_nRoundBet = 0;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  // Where the n cards of a hand lie in its rectangle (window coordinates).
  virtual casino::framework::HandLayout LayOutCards(const RECT& rect, int n);

 private:
  void DrawCard(int x, int y, const CCardObject& card);
  void LayOut();

  casino::framework::CardHandBuild m_build;
  std::vector<std::vector<CCardObject>> m_Hands;
  std::vector<RECT> m_Rects;
  int m_nHands = 1;
  int m_nCurrentHand = 0;
  CDibBitmap m_Cards;
  CDibBitmap m_CardBack;
};
