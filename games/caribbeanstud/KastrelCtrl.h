#pragma once
// The Caribbean stud control: an ante and the one-dollar jackpot side bet, five cards each for
// the player and the dealer (one of the dealer's face up), then play (twice the ante more) or
// fold. Real-money steps go to the server; free rounds are dealt and settled here. StudRound
// holds the round's decisions; this class shows them.
#include <memory>
#include <string>

#include "games/caribbeanstud/StudRound.h"
#include "games/caribbeanstud/StudTable.h"
#include "games/framework/GameCtrl.h"
#include "games/framework/JackpotWnd.h"
#include "games/framework/Shoe.h"
#include "games/framework/ShoeAnimations.h"
#include "games/letitride/RideHandWnd.h"
#include "services/DibBitmap.h"

inline constexpr char kKastrelProgId[] = "Kastrel.KastrelCtrlZelq.1";

class CKastrelCtrl : public CGameCtrl {
 public:
  CKastrelCtrl();
  ~CKastrelCtrl() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  void PrepareFirstRound() override;
  int DoLogin(int reLogin, int offerLastUser) override;
  void LoadTableLimits() override;
  void PropagateBackgroundMode() override;

 protected:
  int OnCreateTable() override;
  bool OnGameKey(UINT key) override;
  void OnLoginDone() override;

  void OnBetChanged(WPARAM wParam, LPARAM lParam);
  void OnDeal();
  void OnPlay();
  void OnFold();
  void StartStep();
  void EnableButtons(bool deal, bool decide);
  void DealCardFlight(int kind);
  // The light over the side bet: 0 none (the table's own), 1 full, 2 empty.
  void SetLight(int light);
  void SpreadDealer(bool turn);
  void ShowDeal();
  void ShowFold();
  void ShowPlay(LPARAM returned);
  void FlyWin(int ante, int play, int playWin);
  void ResetTable();
  void ErrorPath(int status, const std::string& reply);
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void Sound(int id, bool wait);
  void ShowJackpot(const std::string& reply, const char* name);
  void RepeatBets();
  int Spot(int spot) const { return m_Field.GetSpotAmount(spot); }

  // What the table holds; the tests' probe reads it.
  int m_nRoundStage = casino::stud::kStageDeal;
  int m_nCards[10] = {};  // the player's five, the dealer's four hidden, his face-up card
  int m_nLastAnte = 0, m_nLastSideBet = 0;
  int m_nJackpotAward = 0;  // the side bet's win of the round: iPot, or the free award negated
  LPARAM m_nLastResult = 0;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;
  std::unique_ptr<CShoe> m_pShoe;
  CShoeAnimations m_ShoeAnims;
  CJackpotWnd m_Jackpot;
  CDibBitmap m_CardBack, m_Lights[2];
  CRideHandWnd m_DealerHand;  // Let It Ride's poker hands
  CRideHandWnd m_PlayerHand;
  int m_nLight = 0;
  bool m_bPlacingSideBet = false;  // the side bet accepted, its light still to draw
  unsigned m_nLastText = 0;
  // The table's record: rounds settled (played or folded), folds, error replies met, jackpot
  // boxes shown, the last played round's ending, its win chip and its sounds, the dealer's and
  // the player's codes.
  int m_nRounds = 0, m_nFolds = 0, m_nErrors = 0, m_nAwardBoxes = 0;
  casino::stud::PlayEnding m_LastEnding;
  int m_nLastCodes[2] = {};
  std::string m_strSounds;
};
