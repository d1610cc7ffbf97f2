#pragma once
// The video poker control Quarnel: a jacks-or-better machine on the coin machines' base. Coins
// dropped on the machine become credits; the player bets one to five coins, deals, holds and
// draws once; the server decides each real hand ("draw" at the deal and at the draw), free
// coins are played here; a win is paid into the tray coin by coin, and a hand dealt but not
// drawn is laid out again at the next log-in.
#include <memory>
#include <string>

#include "games/coinmachine/CoinMachineCtrl.h"
#include "games/videopoker/QuarnelCardsWnd.h"
#include "games/videopoker/QuarnelMachine.h"
#include "games/videopoker/QuarnelPayTable.h"
#include "games/videopoker/QuarnelRound.h"
#include "games/videopoker/VideoPokerRules.h"
#include "services/ClientAnim.h"

inline constexpr char kQuarnelProgId[] = "QUARNEL.QuarnelCtrlZelq.1";

namespace casino::videopoker {
// A deal or a draw as the round's thread works it out and the table shows it.
struct HandStep {
  bool draw = false;
  int cards[5] = {};      // 0 to 51: the cards on screen before, the step's cards after
  bool held[5] = {};
  int coins = 0, coinValue = 0, kind = 0;
  int code = -1;          // the hand's code after the draw
  FreeDeck deck;          // the free game's
};
}  // namespace casino::videopoker

class CQuarnelCtrl : public CCoinMachineCtrl {
 public:
  CQuarnelCtrl();
  ~CQuarnelCtrl() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnGameResult(int status, LPARAM lParam, casino::framework::RoundStep* step) override;
  int DoLogin(int reLogin, int offerLastUser) override;
  void PropagateBackgroundMode() override;

 protected:
  int OnCreateMachine() override;
  int TakeCoins(int amount) override;
  casino::coinmachine::PayStep NextPayStep() override;
  void OnPayOutEnd() override;
  void OnLoginDone() override;
  void OnCashedOut() override;
  bool OpensWithSound() const override { return false; }

  void Deal();
  void Collect();
  void Hold(int place);
  void CardsShown();
  void RoundFinished();
  void Failure(int status, const std::string& reply);
  bool Restore(const casino::videopoker::Restore& r);
  void FreeGameDraw();
  void GameOverSprite();
  // Flies the strip's frames from one point to another in legs of `leg` pixels over the
  // cards window; the drag image stays (its list returned) unless endDrag.
  CImageList* FlyAnimatedSprite(POINT from, POINT to, CDibBitmap& strip, int frames, int leg, int firstFrame,
                                int endDrag);
  // The machine's state on screen: meters, buttons, the marked column.
  void ShowMachine();
  void ShowText(unsigned id, COLORREF colour, const std::string& text = {});
  void ResetMachine();

  casino::videopoker::QuarnelMachine m_Machine;
  CQuarnelCardsWnd m_Cards{144, 272};
  CClientAnim m_WinAnim;
  std::unique_ptr<casino::videopoker::PayTableMarks> m_pMarks;
  int m_nShownColumn = -1;
  int m_nCards[5] = {};  // on screen, 0 to 51
  int m_nHandCode = -1;
  long long m_nWin = 0;  // the hand's win in cents, until the count-up takes it
  bool m_bCollecting = false;
  std::shared_ptr<casino::videopoker::HandStep> m_pHand;
  casino::videopoker::FreeDeck m_Deck;

  // What the table did; the tests' probe reads it.
  int m_nHands = 0, m_nErrors = 0, m_nRestored = 0, m_nPayOuts = 0;
  unsigned m_nLastText = 0;
  std::string m_strSounds;
};
