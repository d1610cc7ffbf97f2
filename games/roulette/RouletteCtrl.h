#pragma once
// The roulette control: chips on the double-zero layout, the first stake that reaches the
// minimum launches the ball and an 8-second betting clock that every change of the bets
// starts again; when it runs out the ball falls, betting closes as it crosses the rim, the
// spin goes to the server in one request (free chips: the table draws the number) and the
// ball comes to rest in the pocket of the number, which the croupier calls.
#include <memory>
#include <string>

#include "games/framework/GameCtrl.h"
#include "games/roulette/RouletteHistoryWnd.h"
#include "games/roulette/RouletteSpots.h"
#include "games/roulette/RouletteTable.h"
#include "games/roulette/RouletteWheelWnd.h"

inline constexpr char kRouletteProgId[] = "ROULETTE.RouletteCtrlZelq.1";

class CRouletteCtrl : public CGameCtrl {
 public:
  CRouletteCtrl();
  ~CRouletteCtrl() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  void PropagateBackgroundMode() override;

 protected:
  // Where the round stands; the wheel's and the round's messages are acted on only in the
  // phase that waits for them.
  enum Phase {
    kIdle,      // betting open, no clock
    kBetting,   // the ball launched, the clock running
    kFalling,   // the clock ran out: the ball falls towards the rim
    kSpinning,  // betting closed: the request runs or the ball has its target
    kSettling,  // the ball landed: the call, the result shown, the chips back
  };

  int OnCreateTable() override;
  bool OnGameKey(UINT key) override;

  void OnBetChanged(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void CloseBetting();
  void Landed(int number);
  void SpinFailed(int status, const std::string& reply);
  void StartSpin();
  void SetTarget(int target);
  void Rebet();
  void StartBettingClock();
  void StopBettingClock();
  void StopBallSoundTimer();
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void Sound(int id, bool loop);
  int NoResultTarget();

  casino::roulette::CRouletteWheelWnd m_Wheel;
  casino::roulette::CRouletteHistoryWnd m_History;
  Phase m_nPhase = kIdle;
  bool m_bLaunched = false;  // the ball was launched for the bets on the table (toolbar locked)
  bool m_bServerResult = false;
  long long m_nNet = 0;
  int m_nTarget = 0;
  bool m_bTargetSet = false;
  bool m_bReLoginPending = false;
  casino::roulette::SpotAmounts m_nLastBets{};
  UINT_PTR m_nBettingTimer = 0;  // 0: none
  UINT_PTR m_nBallSoundTimer = 0;
  // The table's record, which the tests' probe reads: spins landed, error replies met, the
  // sounds of the table in order since the last spin landed, the last settlement.
  int m_nSpins = 0, m_nErrors = 0;
  int m_nLastNumber = -1;
  long long m_nSettlement = 0;
  unsigned m_nLastText = 0;
  std::string m_strSounds;
};
