#pragma once
// The two-deck shoe the free-chip rounds are dealt from, with its shuffle and dealing
// animations. A plain object of the control, used on the UI thread only.
namespace casino::framework {

// What the shoe shows while it shuffles and deals: the control's two animations and its
// sounds. Null in a shoe without pictures.
class ShoeView {
 public:
  virtual ~ShoeView() = default;
  virtual void ShowShuffle(bool show) = 0;
  virtual void ShuffleFrame(int frame) = 0;  // 0 or 1
  virtual void ShoeFrame(int frame) = 0;     // 0 to 4
  virtual void PlayShuffleSound() = 0;
  virtual void StopShuffleSound() = 0;
};

}  // namespace casino::framework

class CShoe {
 public:
  static constexpr int kCards = 104;

  // Seeds the generator with the time's low ten bits; cards in deck order.
  explicit CShoe(casino::framework::ShoeView* view = nullptr);

  void Shuffle();      // animation, then a new order
  int DrawCard();      // shuffles first when only the last card is left
  void AnimateShoe();  // about 400 ms, no message pumping

  // The order without the animation (the generator's next numbers).
  void ShuffleOrder();
  const int* Cards() const { return m_nCards; }
  int Next() const { return m_nNext; }

 private:
  casino::framework::ShoeView* m_pView;
  int m_nCards[kCards];
  int m_nNext = 0;
  int m_nCut = kCards;
};
