#pragma once
// The control side of a coin machine (video poker, the slot machines): a game control with no
// betting field whose coin window is the framework's cents chips build. Coins dropped on the
// machine become credits, the three coin kinds are chosen with their switches and shown by the
// indicator on the machine, the credits and bet are LED meters, a win or the credits collected
// are paid into the tray coin by coin, and the coin kind is kept per player.
#include <memory>

#include "games/coinmachine/CoinMachine.h"
#include "games/coinmachine/CoinMeterWnd.h"
#include "games/framework/GameCtrl.h"
#include "services/ClientAnim.h"

namespace casino::coinmachine {

// What differs between the machines.
struct CoinMachineBuild {
  RECT machine;             // control coordinates: coins dropped inside become credits
  const char* kindSetting;  // the coin kind's setting name ("User_" + name, and "Misc")
  int switchIds[3];         // the switches of kinds 0 (25c), 1 ($1), 2 ($5)
  POINT switchAt[3];
  POINT indicatorAt;        // the kind's picture, in the machine picture's coordinates
  POINT creditsAt;
  int creditsDigits;
  POINT betAt;
  int betDigits;
  const char* meterFont;  // the LED glyphs
  POINT coinFallAt;       // the falling coin of a pay-out
};

// One tick of a pay-out as the game's machine counts it.
struct PayStep {
  int cents = 0;        // into the tray: negative for free coins, 0 nothing this tick
  int credits = -1;     // the credits meter after the tick (-1 unchanged)
  bool ended = false;   // the pay-out is over (this tick's coin, if any, was the last)
};

inline constexpr UINT kPayOutTimer = 10;  // the control's game timer
inline constexpr UINT kSoundCoinPaid = 290, kSoundLongPayOut = 291, kSoundCoinsIn = 292;

}  // namespace casino::coinmachine

class CCoinMachineCtrl : public CGameCtrl {
 public:
  CCoinMachineCtrl(const casino::framework::GameDefinition& def, const casino::coinmachine::CoinMachineBuild& build);
  ~CCoinMachineCtrl() override;

  // ---- coin kinds
  int CoinKind() const { return m_nCoinKind; }
  int CoinValue() const { return m_nCoinValue; }
  // Makes a kind current: its value, its switch pressed, its indicator on the machine and the
  // value of a free coin. A kind outside 0 to 2 changes neither value nor switches.
  void SetCoinType(int kind);
  // 1 shows the three switches; 0 only the current kind's.
  void ShowCoinSwitches(int all);
  // The kind at start-up: the last user's when one is known, else the installation's; 0 when
  // the saved one is no kind.
  void ReadStartKind();
  // The player's coins and coin kind: a saved kind that is no kind is neither used nor kept.
  void LoadUserChips(int* quarters, int* ones, int* fives) override;
  void SaveUserChips() override;

  // ---- coins in
  // A drop of coins on the machine (negative: free coins): the cents taken. The game's
  // machine takes them (TakeCoins); the tray's play mode, the sound and the switches follow.
  int InsertCoins(int amount);

  // ---- pay-out
  // Starts paying `coins` coins into the tray (a win, or the credits collected): the long
  // loop above ten coins, else a tick for each. The timer runs with `periodMs`; firstNow runs
  // the first tick at once. The game's NextPayStep says what each tick pays.
  void StartPayOut(long long coins, int periodMs, bool firstNow);
  bool PayingOut() const { return m_nPayTimer != UINT(-1); }

  CCoinMeterWnd& CreditsMeter() { return m_Credits; }
  CCoinMeterWnd& BetMeter() { return m_BetMeter; }
  CClientAnim& CoinFall() { return m_CoinFall; }
  const casino::coinmachine::CoinMachineBuild& Build() const { return m_build; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PropagateBackgroundMode() override;

 protected:
  // The shared pieces, then the game's own windows (OnCreateMachine).
  int OnCreateTable() final;
  virtual int OnCreateMachine() { return 0; }
  // The game's machine takes a drop: the cents taken (same sign as amount, 0 refused); it
  // shows its own credits, bet, buttons and text.
  virtual int TakeCoins(int amount) = 0;
  virtual casino::coinmachine::PayStep NextPayStep() = 0;
  // After a log-in attempt: 27 free coins, the machine empty, the kind applied again (the
  // game adds its text and buttons).
  void OnLoginDone() override;
  // A cash-out empties the machine too: its credits were counted in the balance left.
  void OnCashedOut() override;
  // The kind of the last user (or the installation's) before the first log-in.
  void OnStarting() override { ReadStartKind(); }
  // No credits, no bet, no kind of coins in play, every switch shown.
  void EmptyMachine();
  // After the pay-out's last tick (sounds stopped, timer killed).
  virtual void OnPayOutEnd() {}
  // A timer of the game's own (the pay-out's timer id is free while it does not run).
  virtual void OnGameTimer(UINT id) {}
  // The picture the indicator is drawn into and where it stands on the control (the table
  // picture at (0, 0) unless the game says otherwise); takes the clean patch under the indicator.
  void SetMachinePicture(CDibBitmap* picture, POINT origin);
  CDibBitmapButton* CoinSwitch(int kind) { return m_switches[kind].get(); }

 private:
  void PayTick();
  void EndPayOut();
  RECT IndicatorRect() const;

  const casino::coinmachine::CoinMachineBuild& m_build;
  int m_nCoinKind = -1;
  int m_nCoinValue = 25;
  std::unique_ptr<CDibBitmapButton> m_switches[3];
  CCoinMeterWnd m_Credits;
  CCoinMeterWnd m_BetMeter;
  CClientAnim m_CoinFall;
  CDibBitmap* m_pMachine = nullptr;
  POINT m_ptMachine{0, 0};
  CDibBitmap m_CleanPatch;
  UINT m_nPayTimer = UINT(-1);
  bool m_bTickSound = false;
};
