#pragma once
// One card on the table: 0 shows the back, 1 to 52 a face numbered as the game's rules say.
class CCardObject {
 public:
  CCardObject() = default;
  CCardObject(int card, int faceUp) : m_nCard(card), m_bFaceUp(faceUp) {}
  CCardObject(const CCardObject&) = default;
  CCardObject& operator=(const CCardObject&) = default;
  virtual ~CCardObject() = default;

  int m_nCard = 0;
  int m_bFaceUp = 1;
};
