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

// What a test may ask the control (same process only).
constexpr UINT kOmbrelAskState = WM_USER + 201;  // lParam: an OmbrelState to fill
constexpr UINT kOmbrelAskBet = WM_USER + 202;    // wParam: the amount from the rack, lParam 1 free chips
constexpr UINT kOmbrelAskDialogs = WM_USER + 203;  // lParam: an AccountDialogs to copy

struct OmbrelState {
  unsigned enabled = 0;  // the game buttons enabled (casino::blackjack::Button bits)
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false;
  casino::blackjack::Hands player;
  casino::blackjack::Cards dealer;
  int fieldTotal = 0;
  casino::framework::ChipCounts chips;
  int playMode = 0;
  bool stepRunning = false;
  int rounds = 0;        // rounds settled
  int lastPayout = 0;
  int lastStaked = 0;     // every stake of that round
  int refills = 0;        // times the free stack was filled again
  unsigned lastText = 0;  // the last text shown on the message line
  int moneyCents = 0, freeCents = 0;
  std::string moneyText;  // what the money display's digits show
  int errors = 0;         // error replies met
  int shoeFrame = -1;     // the shoe animation's frame; -1 no shoe picture
  int shuffleFrames = 0;  // frames in the shuffle animation's picture
  bool shuffleShown = false;
};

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

 private:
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

  casino::blackjack::Round m_Game;
  std::shared_ptr<casino::framework::RoundStep> m_pStep;
  std::unique_ptr<CShoe> m_pShoe;
  CDibBitmap m_CardBack;
  CCardHandWnd m_Dealer;
  CCardHandWnd m_PlayerHand;
  CClientAnim m_ShuffleAnim;
  CClientAnim m_ShoeAnim;
  CClientAnim m_ThirdAnim;
  int m_nFreeCents = 0;
  int m_nRounds = 0;
  int m_nLastPayout = 0;
  int m_nLastStaked = 0;
  int m_nRefills = 0;
  unsigned m_nLastText = 0;
  int m_nErrors = 0;
  std::string m_strLastReply;  // the reply of the step that ended the round
};
