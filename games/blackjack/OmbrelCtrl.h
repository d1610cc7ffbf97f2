#pragma once
// The blackjack control: one seat against the dealer, on the game framework. The round's
// decisions are OmbrelRules' Round; this class shows them: the cards, the buttons, the chips.
#include <memory>
#include <string>

#include "games/blackjack/OmbrelRules.h"
#include "games/blackjack/OmbrelTable.h"
#include "games/framework/CardHandWnd.h"
#include "games/framework/GameCtrl.h"
#include "games/framework/Shoe.h"
#include "services/ClientAnim.h"
#include "services/DibBitmap.h"

inline constexpr char kOmbrelProgId[] = "Ombrel.OmbrelCtrlZelq.1";

class COmbrelCtrl : public CGameCtrl, private casino::framework::ShoeView {
 public:
  COmbrelCtrl();
  ~COmbrelCtrl() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  void PrepareFirstRound() override;

  void SettleRound();
  void DealCardFlight(int toDealer);

 protected:
  int OnCreateTable() override;
  bool OnGameKey(UINT key) override;

  void OnBetChanged(WPARAM wParam, LPARAM lParam);
  void OnGameButton(int id);
  void StartStep();
  void ShowCards(const casino::blackjack::StepResult& r);
  void ApplyEnabled();
  void ErrorPath(int status, const std::string& reply);
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void ClearText();
  bool CoverStake(int stake);
  void ReplayLastBet();

  // ShoeView
  void ShowShuffle(bool show) override;
  void ShuffleFrame(int frame) override;
  void ShoeFrame(int frame) override;
  void PlayShuffleSound() override;
  void StopShuffleSound() override;

  // What the table holds; the tests' probe reads it.
  casino::blackjack::Round m_Game;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;
  std::unique_ptr<CShoe> m_pShoe;
  CDibBitmap m_CardBack;
  CCardHandWnd m_Dealer;
  CCardHandWnd m_PlayerHand;
  CClientAnim m_ShuffleAnim;
  CClientAnim m_ShoeAnim;
  CClientAnim m_ThirdAnim;
  int m_nFreeCents = 0;       // the free cents account
  unsigned m_nLastText = 0;   // the text last put on the message line
  std::string m_strLastReply;  // the reply of the step that ended the round
  // The table's record: rounds settled, the last one's payout and stakes, free stacks filled
  // again, error replies met.
  int m_nRounds = 0, m_nLastPayout = 0, m_nLastStaked = 0, m_nRefills = 0, m_nErrors = 0;
};
