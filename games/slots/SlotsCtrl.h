#pragma once
// The slot machine control: one of three machines, chosen by the game record, with three reels
// and a handle; coins dropped on the machine become credits, a spin bets one to three of them,
// the server decides real-money spins ("pull") and the machine plays free coins itself; the
// reels stop one after the other on the outcome and a win is counted out coin by coin.
#include <memory>
#include <string>

#include "games/coinmachine/CoinMachineCtrl.h"
#include "games/slots/SlotsHandleWnd.h"
#include "games/slots/SlotsMachine.h"
#include "games/slots/SlotsReelWnd.h"
#include "games/slots/SlotsRules.h"
#include "games/slots/SlotsSpin.h"
#include "games/slots/SlotsTable.h"
#include "services/ClientAnim.h"
#include "services/DibBitmap.h"

inline constexpr char kSlotsProgId[] = "Slots.SlotsCtrlZelq.1";

#define WM_ROUND_FINISHED 1030

class CSlotsCtrl : public CCoinMachineCtrl {
 public:
  CSlotsCtrl();
  ~CSlotsCtrl() override;

  LRESULT OnGameStart(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
  void PropagateBackgroundMode() override;

  int Machine() const { return m_nMachine; }

 protected:
  int OnCreateMachine() override;
  void OnLoginDone() override;
  void OnCashedOut() override;
  int TakeCoins(int amount) override;
  casino::coinmachine::PayStep NextPayStep() override;
  void OnPayOutEnd() override;
  void OnGameTimer(UINT id) override;

  // The machine of the game record: its picture, win lights and reel strips; false for a type
  // outside 0 to 2.
  bool LoadMachine(int type);
  void StartSpin();
  void BetOne(bool max);
  void Collect();
  // The machine's state on the meters, buttons, handle, coin window and message line.
  void ShowMachine();
  void OnPull();
  void ReelTick();
  // The reel timer and the reels' sound stopped (the reels stay where they are).
  void StopReels();
  void RoundFinished();
  void ErrorPath(int status, const std::string& reply);
  void EnableButton(int id, bool enable);
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void Sound(int id, int loop, int noWait);
  bool ReelsTurning() const;

  int m_nMachine = -1;
  const casino::slots::MachineLook* m_pLook = nullptr;
  CDibBitmap m_MachinePicture;
  CDibBitmap m_Scene;  // the table with the machine on it, under the falling coin
  CSlotsReelWnd m_Reels[3];
  CSlotsHandleWnd m_Handle;
  casino::slots::SlotsMachine m_Machine;
  CClientAnim m_WinAnim;
  casino::slots::Rand15 m_rand;
  casino::slots::Spin m_Outcome;  // the symbols the reels stop on (and a free spin's category)
  long long m_nWin = 0;           // the spin's win in cents, from the reply or the free spin
  UINT_PTR m_nReelTimer = UINT_PTR(-1);
  bool m_bPulledByHandle = false;
  // How long a spin's outcome waits: the whole seconds since a real request began, and the
  // 100 ms waits of a free spin.
  long m_nRealSpinSeconds = casino::slots::kRealSpinSeconds;
  int m_nFreeSpinWaits = casino::slots::kFreeSpinWaits;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;

  // The machine's record: spins played to their end, error replies met, refusals of the
  // machine type, the last spin's win in cents and its sounds in order.
  int m_nSpins = 0, m_nErrors = 0, m_nTypeRefusals = 0;
  long long m_nLastWin = 0;
  std::string m_strSounds;
  unsigned m_nLastText = 0;
};
