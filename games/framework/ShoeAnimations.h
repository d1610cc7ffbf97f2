#pragma once
// A card table's shuffle and shoe animations with the shuffle's sound: the view its shoe shows
// a shuffle and each card dealt through.
#include "games/framework/Shoe.h"
#include "services/ClientAnim.h"

class CShoeAnimations : public casino::framework::ShoeView {
 public:
  // The shuffle's two frames (hidden until a shuffle) and the shoe's five (at rest on the last).
  void Create(CWnd* parent, const RECT& shuffle, const RECT& shoe);
  void SetBackgroundMode(int mode);

  void ShowShuffle(bool show) override;
  void ShuffleFrame(int frame) override;
  void ShoeFrame(int frame) override;
  void PlayShuffleSound() override;
  void StopShuffleSound() override;

 private:
  CClientAnim m_Shuffle;
  CClientAnim m_Shoe;
};
