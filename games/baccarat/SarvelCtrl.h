#pragma once
// The baccarat control: bets on the player, the banker and a tie, the coup decided by the
// server (or dealt here for free chips) and played back card by card with spoken totals;
// the 5 % commission on banker wins is kept in cents beside the whole-dollar chips.
#include <memory>
#include <string>

#include "games/baccarat/BaccaratRules.h"
#include "games/baccarat/SarvelTable.h"
#include "games/framework/CardHandWnd.h"
#include "games/framework/GameCtrl.h"
#include "games/framework/Shoe.h"
#include "services/ClientAnim.h"
#include "services/DibBitmap.h"

inline constexpr char kSarvelProgId[] = "SARVEL.SarvelCtrlZelq.1";

// A hand of baccarat: its cards 10 in from the hand's left, at most 75 apart, no total.
class CSarvelHandWnd : public CCardHandWnd {
 public:
  CSarvelHandWnd() : CCardHandWnd(casino::baccarat::kSarvelHands) {}

 protected:
  casino::framework::HandLayout LayOutCards(const RECT& rect, int n) override;
};

class CSarvelCtrl : public CGameCtrl, private casino::framework::ShoeView {
 public:
  CSarvelCtrl();
  ~CSarvelCtrl() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  int DoLogin(int reLogin, int offerLastUser) override;
  void PropagateBackgroundMode() override;

 protected:
  int OnCreateTable() override;
  bool OnGameKey(UINT key) override;
  void OnLoginDone() override;

  void Deal();
  void FlyCardTo(int target);
  void Playback(LPARAM ret);
  void ErrorPath(int status, const std::string& reply);
  void OnBetChanged(WPARAM wParam, LPARAM lParam);
  void Rebet();
  void SetDebt(int value);
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void ShowTotals();
  void EnableDeal(bool enable);
  int SpotAmounts(int out[3]) const;
  void ResetHands();

  // ShoeView
  void ShowShuffle(bool show) override;
  void ShuffleFrame(int frame) override;
  void ShoeFrame(int frame) override;
  void PlayShuffleSound() override;
  void StopShuffleSound() override;

  // What the table holds; the tests' probe reads it.
  casino::baccarat::CommissionAccount m_Account;
  int m_nChange = 0;  // cents of the commission dollar held that are not owed (the money display)
  int m_nPlayer[3] = {}, m_nBanker[3] = {};
  int m_nLastBets[3] = {};
  long long m_nLastReturn = 0;
  int m_nDebtShown = 0;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;
  std::unique_ptr<CShoe> m_pShoe;
  CDibBitmap m_CardBack;
  CDibBitmap m_DebtFont;
  CSarvelHandWnd m_BankerHand;
  CSarvelHandWnd m_PlayerHand;
  CClientAnim m_ShuffleAnim;
  CClientAnim m_ShoeAnim;
  unsigned m_nLastText = 0;
  // The table's record: coups played back, error replies met, commission notices shown,
  // shuffles shown and the thread that showed the last.
  int m_nCoups = 0, m_nErrors = 0, m_nNotices = 0, m_nShuffles = 0;
  DWORD m_dwShuffleThread = 0;
  int m_nLastCoup[2][3] = {};  // the player's and the banker's cards of the coup played back last
  std::string m_strSounds;     // the sounds of that coup's playback, in order
};
