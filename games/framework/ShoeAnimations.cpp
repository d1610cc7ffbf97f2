/*
 * Shows the shoe's shuffle and dealing through two animation windows and one sound. Create has to
 * come first: until a window exists, the picture calls for it do nothing, and the sound calls
 * likewise do nothing while there is no global multimedia object.
 */
#include "games/framework/ShoeAnimations.h"

#include "services/ClientMultimedia.h"
#include "services/Globals.h"

namespace {
constexpr int kSoundShuffle = 236;  // in the pack of every card table with a shoe
}  // namespace

void CShoeAnimations::Create(CWnd* parent, const RECT& shuffle, const RECT& shoe) {
  m_Shuffle.CreateAnimWindow(CRect(shuffle.left, shuffle.top, shuffle.right, shuffle.bottom), parent, nullptr, 0);
  m_Shuffle.Load("Bitmaps//Shared//ShuffleAnim.bmp", 200);
  m_Shuffle.SetRange(0, 1);
  m_Shuffle.ShowWindow(SW_HIDE);
  m_Shoe.CreateAnimWindow(CRect(shoe.left, shoe.top, shoe.right, shoe.bottom), parent, nullptr, 0);
  m_Shoe.Load("Bitmaps//Shared//ShoeAnim.bmp", 103);
  m_Shoe.SetRange(0, 4);
  // Frame 4 is also where CShoe::AnimateShoe ends, so the shoe looks the same before the first
  // card and after each dealing animation.
  m_Shoe.Seek(4);
}

void CShoeAnimations::SetBackgroundMode(int mode) {
  if (m_Shuffle.m_hWnd) m_Shuffle.SetBackgroundMode(mode);
  if (m_Shoe.m_hWnd) m_Shoe.SetBackgroundMode(mode);
}

void CShoeAnimations::ShowShuffle(bool show) {
  if (!m_Shuffle.m_hWnd) return;
  m_Shuffle.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_Shuffle.Seek(0);
}

void CShoeAnimations::ShuffleFrame(int frame) {
  if (m_Shuffle.m_hWnd) m_Shuffle.Seek(frame);
}

void CShoeAnimations::ShoeFrame(int frame) {
  if (m_Shoe.m_hWnd) m_Shoe.Seek(frame);
}

void CShoeAnimations::PlayShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundShuffle, 0, 1);
}

void CShoeAnimations::StopShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->StopSound();
}
