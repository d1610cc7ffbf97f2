#pragma once
// The Let It Ride control: three equal bets and the one-dollar side bet, two decisions to let
// them ride or take one back, on the game framework. RideRound holds the round's decisions;
// this class shows them: the cards and their turn, the buttons, the chips, the jackpot.
#include <memory>
#include <string>

#include "games/framework/GameCtrl.h"
#include "games/framework/JackpotWnd.h"
#include "games/framework/Shoe.h"
#include "games/framework/ShoeAnimations.h"
#include "games/letitride/RideHandWnd.h"
#include "games/letitride/RideRound.h"
#include "games/letitride/RideTable.h"
#include "services/DibBitmap.h"

inline constexpr char kRideProgId[] = "Ride.RideCtrlZelq.1";

class CRideCtrl : public CGameCtrl {
 public:
  CRideCtrl();
  ~CRideCtrl() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  void PrepareFirstRound() override;
  int DoLogin(int reLogin, int offerLastUser) override;
  void PropagateBackgroundMode() override;

 protected:
  int OnCreateTable() override;
  bool OnGameKey(UINT key) override;
  void OnLoginDone() override;
  void OnCashedOut() override;

  // The light over the side bet: 2 off, 3 on, 4 full.
  void SetLight(int state);
  void OnBetChanged(WPARAM wParam, LPARAM lParam);
  void OnDeal();
  void OnDecision(int id);
  void StartStep();
  void EnableButtons(bool deal, bool decide);
  void TurnCard(int index, int card);
  void StretchFace(CDibBitmap& back, int x, int y, int frame, int card);
  void DealCardFlight(int kind);
  void Settle(LPARAM amount);
  bool MakeWinSprite(CDibBitmap& sprite, const int spots[4], int hand);
  void ErrorPath(int status, const std::string& reply);
  void ResetTable();
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void RepeatBets();
  int Spots(int out[4]) const;
  bool Restore(const casino::letitride::RestoreBlock& block);

  // What the table holds; the tests' probe reads it.
  int m_nRoundStage = casino::letitride::kStageIdle;
  int m_nCards[5] = {};
  int m_nLastDealTotal = 0, m_nLastSideBet = 0;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;
  std::unique_ptr<CShoe> m_pShoe;
  CJackpotWnd m_Jackpot;
  CDibBitmap m_CardBack, m_CardRot, m_CardFaces, m_Lights[3];
  CRideHandWnd m_Community;
  CRideHandWnd m_PlayerHand;
  CShoeAnimations m_ShoeAnims;  // only the shuffle and the shoe's animations are used
  int m_nLight = 3;
  unsigned m_nLastText = 0;
  // The table's record: rounds settled, the last one's return and bets, rounds restored,
  // error replies met.
  int m_nRounds = 0, m_nLastReturn = 0, m_nLastStaked = 0, m_nRestored = 0, m_nErrors = 0;
};
