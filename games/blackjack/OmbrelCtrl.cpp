/*
 * Runs a blackjack round on screen, one step per button press. OnGameButton lets m_Game accept the
 * press, StartStep sends the step off, and face-down cards are laid out while the answer is
 * awaited; OnGameResult then applies the answer and turns them up. Money play takes its cards from
 * the server's reply, free play from the local shoe. Stakes and bets carry their kind in the sign:
 * positive is money, negative is free chips. A round ends in SettleRound or, when a step fails, in
 * ErrorPath. The enabled mask in m_Game is the truth about the buttons and reaches the windows
 * only through ApplyEnabled.
 */
#include "games/blackjack/OmbrelCtrl.h"

#include <cstdlib>

#include "platform/res/Resources.h"
#include "services/ClientMessage.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::blackjack;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

}  // namespace

COmbrelCtrl::COmbrelCtrl() : CGameCtrl(kOmbrelDefinition), m_Dealer(kOmbrelHands), m_PlayerHand(kOmbrelHands) {
  // Both hand windows share this function. Card number 0 is a card lying face down; a single open
  // card is enough for a total to be shown, and the zeros are passed on to GetTotalText with the
  // rest.
  m_PlayerHand.m_fnTotal = m_Dealer.m_fnTotal = [](const std::vector<CCardObject>& hand) {
    Cards cards;
    bool faceUp = false;
    for (const CCardObject& c : hand) {
      cards.push_back(c.m_nCard);
      faceUp = faceUp || c.m_nCard != 0;
    }
    // Cards still face down have no total yet: a "0" over them reads as a hand worth nothing.
    if (!faceUp) return std::string();
    std::string text;
    GetTotalText(cards, &text);
    return text;
  };
}

// The stop belongs in the destructor's body, which runs before any member is destroyed: the shoe,
// the hands and m_Game still exist while the round's work is being ended.
COmbrelCtrl::~COmbrelCtrl() { m_round.Stop(10000); }

int COmbrelCtrl::OnCreateTable() {
  m_CardBack.LoadBitmapA("Bitmaps\\Shared\\CardBack16.bmp");
  m_Field.m_fnWarn = [this](const std::string& text) { ShowText(0, kRed, text); };
  // The animations' frames are cut from the table at their places: plain copies.
  m_ShuffleAnim.CreateAnimWindow(CRect(300, 80, 500, 210), this, nullptr, 0);
  m_ShuffleAnim.Load("Bitmaps//Shared//ShuffleAnim.bmp", 200);
  m_ShuffleAnim.SetRange(0, 1);
  m_ShuffleAnim.ShowWindow(SW_HIDE);
  m_ShoeAnim.CreateAnimWindow(CRect(569, 0, 695, 70), this, nullptr, 0);
  m_ShoeAnim.Load("Bitmaps//Shared//ShoeAnim.bmp", 103);
  // The shoe has frames 0 to 4 and rests on the last one until ShoeFrame moves it.
  m_ShoeAnim.SetRange(0, 4);
  m_ShoeAnim.Seek(4);
  m_ThirdAnim.CreateAnimWindow(CRect(725, 1, 755, 31), this, nullptr, 0);
  m_Dealer.Create(this, 273, 34, 527, 167, &m_Background);
  m_PlayerHand.Create(this, 273, 320, 527, 450, &m_Background);
  return 0;
}

void COmbrelCtrl::PrepareFirstRound() {
  // The cast has to be made here: ShoeView is a private base, so make_unique could not convert a
  // plain this pointer itself. OnGameResult makes the shoe the same way if a free step needs one
  // first.
  if (!m_pShoe) m_pShoe = std::make_unique<CShoe>(static_cast<ShoeView*>(this));
  m_pShoe->Shuffle();
  ShowText(kTextTableOpen, kYellow);
}

void COmbrelCtrl::PlayShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundShuffle, 0, 1);
}

void COmbrelCtrl::StopShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->StopSound();
}

// The shoe's animations draw at once: the shoe sleeps between frames without pumping.
void COmbrelCtrl::ShowShuffle(bool show) {
  if (!m_ShuffleAnim.m_hWnd) return;
  m_ShuffleAnim.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_ShuffleAnim.Seek(0);
}

void COmbrelCtrl::ShuffleFrame(int frame) {
  if (m_ShuffleAnim.m_hWnd) m_ShuffleAnim.Seek(frame);
}

void COmbrelCtrl::ShoeFrame(int frame) {
  if (m_ShoeAnim.m_hWnd) m_ShoeAnim.Seek(frame);
}

// A given text replaces the one loaded for the id, but the id is still remembered so that
// OnGameResult can tell whether the line is out of date. Id 0, used for the field's warnings,
// leaves the remembered id alone. The line is painted at once because an animation that does not
// pump messages may follow.
void COmbrelCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void COmbrelCtrl::ClearText() {
  m_nLastText = 0;
  ShowLine(CString(""), kYellow);
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void COmbrelCtrl::ApplyEnabled() {
  for (const GameButtonDef& d : kOmbrelButtons)
    if (CDibBitmapButton* b = GameButton(d.id)) b->EnableWindow((m_Game.enabled & ButtonOf(d.id)) ? TRUE : FALSE);
}

// ---- betting ----------------------------------------------------------------------------------

void COmbrelCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) {
    if (FixRoundKind(lParam)) ShowText(kTextPressDeal, kYellow);
    const int total = m_Field.GetTotalBet();
    // Free bets are negative and so skip the minimum. With a minimum of 5, a money bet of 3 brings
    // the red text and does not enable Deal, while -3 goes on to the next test.
    if (total >= 0 && total < m_nTableMin) {
      CString text;
      text.Format(Text(kTextMinimum).c_str(), double(m_nTableMin));
      // Both tests keep Deal out of a round in progress, when stakes for a split, a double or
      // insurance are also added to the spot.
      ShowText(kTextMinimum, kRed, text.str());
    } else if (!(m_Game.enabled & kHit) && !m_Game.Running()) {
      m_Game.enabled |= kDeal;
      ApplyEnabled();
    }
  } else if (wParam == 1 && m_Field.GetSpotAmount(0) == 0) {
    m_Game.enabled &= ~kDeal;
    ApplyEnabled();
    ShowText(kTextTableOpen, kYellow);
    // With the spot empty, the field and the rack forget which kind of play was chosen.
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
  }
}

// Space: the last round's bet again, when the table is open and the rack holds it.
void COmbrelCtrl::ReplayLastBet() {
  const int bet = m_nLastBet;
  if (bet == 0 || m_Game.Running() || m_Chips.IsDragging() || !m_Field.IsWindowEnabled()) return;
  if (m_Field.GetSpotAmount(0) != 0 || (bet > 0 && !m_bConnected)) return;
  // The sign picks the stack: a last bet of -25 needs 25 in free chips and no connection, while 25
  // needs money chips and a connection.
  if (m_Chips.GetValue(bet > 0 ? kPlayMoney : kPlayFree) < std::abs(bet)) return;
  std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(bet)));
  // The chips leave the rack only after the field has accepted the bet, so a refused bet costs
  // nothing.
  if (m_Field.PlaceBet(0, image.get(), bet)) m_Chips.TakeChips(bet);
}

// ---- the game buttons ---------------------------------------------------------------------------

BOOL COmbrelCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != DBN_CLICK || !ButtonOf(id)) return CGameCtrl::OnCommand(wParam, lParam);
  // The round keeps the stage of its own step: the stage word of the toolbar is not read.
  if (CDibBitmapButton* b = GameButton(id)) b->Deactivate();
  OnGameButton(id);
  return TRUE;
}

// Checks that the rack can cover a further stake but takes no chips; that happens when the stake
// goes on the spot. Free play is never refused: a short rack is filled again. Money play that
// falls short gets a message and the Buy button, and the false result makes OnGameButton return
// before the round has changed.
bool COmbrelCtrl::CoverStake(int stake) {
  const int mode = m_Chips.GetPlayMode();
  if (mode == kPlayFree) {
    if (m_Chips.GetValue(kPlayFree) < std::abs(stake)) {
      m_Chips.SetChipCounts(-1, -1, -1, 25, 0);
      ++m_nRefills;
    }
    return true;
  }
  if (m_Chips.GetValue(kPlayMoney) < std::abs(stake)) {
    ShowMessage(CString(Text(kTextNotEnoughChips).c_str()), CString(Text(kTextInformation).c_str()),
                MB_ICONINFORMATION);
    EnableToolbarButton(ID_TOOLBAR_BUY, TRUE);
    return false;
  }
  return true;
}

void COmbrelCtrl::StartStep() {
  auto step = std::make_shared<RoundStep>();
  step->freeRound = m_Game.playMode == kPlayFree;
  if (!step->freeRound) {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    // Only money play has a query to send. Without a network or connection id, the id goes in as
    // an empty text.
    step->query = m_Game.Query(conn ? conn->str() : std::string());
    step->retry = true;
  }
  // The result has to wait for the animation: ShowCards replaces cards by index, so the face-down
  // ones must already be in the hand.
  step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
  // Stored before the start because OnGameButton reaches animationDone through it. A null pointer
  // afterwards tells OnGameButton that the step did not start.
  m_pStep = step;
  if (!StartRoundStep(step)) {
    // No thread: the step ends here as a request that got no reply.
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
  }
}

// Flies a card back from the shoe to the dealer or to the player's current hand. The target
// depends on the hand count and the current hand, so a split must be made and the hand selected
// before the call: the second of two hands is at 450, the second of three at 390.
void COmbrelCtrl::DealCardFlight(int toDealer) {
  POINT target{380, toDealer ? 44 : 330};
  if (!toDealer) {
    const int hands = m_PlayerHand.GetHandCount(), cur = m_PlayerHand.GetCurrentHand();
    if (hands == 2) target.x = cur == 0 ? 350 : 450;
    if (hands == 3) target.x = cur == 0 ? 330 : cur == 1 ? 390 : 470;
  }
  FlySprite(POINT{569, 0}, target, &m_CardBack, 12, RGB(0, 255, 0), 10, this, 1, 0);
}

void COmbrelCtrl::OnGameButton(int id) {
  if (m_Game.Running() || !(m_Game.enabled & ButtonOf(id))) return;
  const int bet = m_PlayerHand.m_nRoundBet;
  if (id == ID_DEAL) {
    const int total = m_Field.GetTotalBet();
    const int mode = m_Chips.GetPlayMode();
    m_PlayerHand.m_nRoundBet = total;
    // Money bets must lie within the table limits, both ends included; a free bet need only be
    // nonzero. StartDeal is called only once that holds. A refused press turns Deal off until a
    // bet change enables it again.
    if (!((mode == kPlayMoney && total >= m_nTableMin && total <= m_nTableMax) || (mode == kPlayFree && total != 0)) ||
        !m_Game.StartDeal(total)) {
      m_Game.enabled &= ~kDeal;
      ApplyEnabled();
      return;
    }
    m_Field.SetBetState(kBetClosed);
    // The disabled field also holds off ReplayLastBet, which tests for it.
    m_Field.EnableWindow(FALSE);
    LockRound();
    ApplyEnabled();
    m_nLastBet = total;
    // The step starts before the cards fly, so the request and the animation overlap.
    StartStep();
    ShowText(kTextDealing, kRed);
    m_PlayerHand.Reset();
    m_Dealer.Reset();
    // Cards alternate, player first: 0 and 2 go to the player, 1 and 3 to the dealer. All four are
    // laid as number 0 and get their values in ShowCards.
    for (int i = 0; i < 4; ++i) {
      CCardHandWnd& to = i % 2 ? m_Dealer : m_PlayerHand;
      if (m_pShoe) m_pShoe->AnimateShoe();
      DealCardFlight(i % 2);
      to.AddCard(CCardObject(0, 0));
      to.DrawHands();
    }
    if (m_pStep) m_pStep->animationDone = 1;
    return;
  }

  // In money play with stayOnly set, any button but Stay goes straight to StartPlay, with no stake
  // check and no insurance question.
  const bool stayOnly = m_Game.playMode == kPlayMoney && m_Game.stayOnly != 0 && id != ID_STAY;
  if (!stayOnly) {
    if (id == ID_SPLIT || id == ID_DOUBLE) {
      if (!CoverStake(bet)) return;
    } else if (id == ID_INSURANCE) {
      const int stake = InsuranceStake(bet);
      if (!CoverStake(stake)) return;
      // The play buttons are off while the question is open, so a second press cannot start a step
      // behind it. The saved mask comes back before the answer is examined, so a No leaves the
      // round as it was.
      const unsigned before = m_Game.enabled;
      m_Game.enabled &= ~kPlayButtons;
      ApplyEnabled();
      CString question;
      question.Format(Text(kTextInsureQuestion).c_str(), std::abs(stake));
      int answer = ShowMessage(question, CString(Text(kTextInsuranceCaption).c_str()), MB_YESNO | MB_ICONINFORMATION);
      m_Game.enabled = before;
      if (answer != IDYES) {
        ApplyEnabled();
        return;
      }
    }
  }
  if (!m_Game.StartPlay(id)) return;
  ApplyEnabled();
  StartStep();
  if (!m_pStep) return;
  // Chosen by the stage StartPlay has set, not by the button's id.
  switch (m_Game.stage) {
    case Stage::Split: {
      m_PlayerHand.SplitHand();
      const int cur = m_Game.stepHand;
      DealCardFlight(0);
      m_PlayerHand.AddCard(CCardObject(0, 0));
      // The second card is for the new hand, which is the last one. It is selected first because
      // both the flight and AddCard work on the current hand; afterwards the hand being played is
      // selected again.
      m_PlayerHand.SetCurrentHand(m_PlayerHand.GetHandCount() - 1);
      DealCardFlight(0);
      m_PlayerHand.AddCard(CCardObject(0, 0));
      m_PlayerHand.SetCurrentHand(cur);
      m_PlayerHand.DrawHands();
      break;
    }
    case Stage::Hit:
    case Stage::Double:
      DealCardFlight(0);
      m_PlayerHand.AddCard(CCardObject(0, 0));
      m_PlayerHand.DrawHands();
      break;
    case Stage::Stay:
      if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundStay, 0, 0);
      break;
    case Stage::Insure: {
      const int stake = InsuranceStake(bet);
      // The insurance stake goes on the spot now, before the answer, unlike a split or double,
      // whose stake waits for a good result. The field is opened to the current kind of play just
      // for this and closed again.
      m_Field.SetBetState(m_Chips.GetPlayMode());
      std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(stake)));
      m_Field.AddToSpot(0, image.get(), stake, 1);
      m_Chips.TakeChips(stake);
      m_Field.SetBetState(kBetClosed);
      break;
    }
    default:
      break;
  }
  m_pStep->animationDone = 1;
}

// ---- results -------------------------------------------------------------------------------------

void COmbrelCtrl::ShowCards(const StepResult& r) {
  for (const CardEvent& e : r.cards) {
    if (e.dealer) {
      m_Dealer.SetCurrentHand(0);
      if (e.added) {
        if (m_pShoe) m_pShoe->AnimateShoe();
        DealCardFlight(1);
        m_Dealer.AddCard(CCardObject(e.card, 1));
      } else {
        m_Dealer.SetCard(e.index, CCardObject(e.card, 1));
      }
      m_Dealer.DrawHands();
    } else {
      m_PlayerHand.SetCurrentHand(e.hand);
      m_PlayerHand.SetCard(e.index, CCardObject(e.card, 1));
    }
  }
  m_PlayerHand.SetCurrentHand(m_Game.player.current);
  m_PlayerHand.DrawHands();
  m_Dealer.DrawHands();
}

void COmbrelCtrl::OnGameResult(int status, LPARAM, RoundStep* step) {
  m_pStep.reset();
  const std::string reply = step ? step->reply : std::string();
  // Kept before the answer is applied, since the stake for a split or double is decided below by
  // the stage the step was started in.
  const Stage stage = m_Game.stage;
  StepResult r;
  if (status == kResultGood && !m_Game.Running()) return;  // nothing of ours was under way
  if (status == kResultGood) {
    r = m_Game.ApplyReply(Reply(reply));
  } else if (status == kResultFree && m_Game.playMode == kPlayFree) {
    if (!m_pShoe) m_pShoe = std::make_unique<CShoe>(static_cast<ShoeView*>(this));
    r = m_Game.ApplyFree([this] { return m_pShoe->DrawCard(); });
    if (r.insuranceOffered && g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundInsurance, 0, 1);
  } else {
    ErrorPath(status, reply);
    return;
  }
  // An answer that arrived but does not fit the round is treated as unusable, which closes the
  // table with the standard error text.
  if (r.bad) {
    ErrorPath(kResultUnusable, std::string());
    return;
  }
  if (stage == Stage::Split || stage == Stage::Double) {
    // The bet again on the spot, taken from the rack.
    const int stake = m_PlayerHand.m_nRoundBet;
    m_Field.SetBetState(m_Chips.GetPlayMode());
    std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(stake)));
    m_Field.AddToSpot(0, image.get(), stake, 1);
    m_Chips.TakeChips(stake);
    m_Field.SetBetState(kBetClosed);
  }
  ShowCards(r);
  // SettleRound reads the balance from this copy, so it must be stored before the call.
  m_strLastReply = reply;
  if (r.settle) {
    SettleRound();
    return;
  }
  ApplyEnabled();
  // The cards are out and the player acts: "Dealing..." (or an offer the player has
  // answered) would no longer be true.
  if (r.insuranceOffered) ShowText(kTextInsuranceOffered, kRed);
  else if (m_nLastText == kTextDealing || m_nLastText == kTextInsuranceOffered) ClearText();
}

// Shows the server's own message if the reply has one, otherwise the standard text, and drops the
// round. Only a missing reply leads back to play, through a new log-in and a cleared table; any
// other status asks for the control to be closed.
void COmbrelCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  Reply values(reply);
  std::string message = values.Text("sMsg").value_or(Text(kTextBadReply));
  ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
  m_Game.Clear();
  ApplyEnabled();
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  m_bConnected = 0;
  DoLogin(1, 0);
  OpenBetting();
  // After the log-in again the rack holds the player's balance: it can be cashed out.
  UnlockRound();
  m_PlayerHand.Reset();
  m_PlayerHand.EraseHands();
  m_Dealer.Reset();
  m_Dealer.EraseHands();
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundTableOpen, 0, 1);
  ShowText(kTextTableOpen, kYellow);
}

void COmbrelCtrl::SettleRound() {
  // The mask stays empty through the delay below, so no game button can start a step while the
  // result is on show.
  m_Game.enabled = 0;
  ApplyEnabled();
  m_Game.player.current = 0;
  m_PlayerHand.SetCurrentHand(0);
  m_PlayerHand.DrawHands();
  m_Dealer.DrawHands();

  const int total = m_Field.GetTotalBet();
  // Settlement counts in positive amounts and the sign is put back for the rack: a total of -20
  // settles as 20, and a payout of 40 is added as -40, which is free chips.
  const int staked = std::abs(total), sign = total < 0 ? -1 : 1;
  Settlement s;
  if (m_Game.playMode == kPlayMoney) {
    bool withCents = false;
    Reply values(m_strLastReply);
    // Money rounds settle against the balance in the last reply and the cents account; free rounds
    // use the round's own stakes and a separate cents account.
    s = SettleReal(m_Game.player, m_Game.dealer, staked, values.Text("sDbalance"), &m_nCentsAccount, &withCents);
    const bool dealerNatural = m_Game.dealer.size() == 2 && GetTotal(m_Game.dealer) == 21;
    if (m_Game.player.IsNatural() && !dealerNatural) {
      if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundNatural, 0, 0);
      if (withCents)
        ShowMessage(CString(Text(kTextNaturalCents).c_str()), CString(Text(kTextInformation).c_str()),
                    MB_ICONINFORMATION);
    }
  } else {
    s = SettleFree(m_Game.player, m_Game.dealer, m_Game.stakes, &m_nFreeCents);
  }
  CString text;
  const std::string format = Text(s.message.id);
  if (s.message.count == 2) text.Format(format.c_str(), s.message.args[0], s.message.args[1]);
  else if (s.message.count == 1) text.Format(format.c_str(), s.message.args[0]);
  else text = format.c_str();
  ShowText(s.message.id, kYellow, text.str());

  AnimationDelay(6000, 1, 0);
  // The window may be gone after the delay; in that case the rack and the hands are left alone.
  if (!::IsWindow(m_hWnd)) return;
  m_Chips.AddChips(s.payout * sign);
  OpenBetting();
  int free = 0;
  m_Chips.GetChipCounts(nullptr, nullptr, nullptr, &free);
  // Looked at after the payout is in the rack, so free chips just won count before the stack is
  // filled again.
  if (free == 0) {
    m_Chips.SetChipCounts(-1, -1, -1, 25, 0);
    ++m_nRefills;
  }
  UnlockRound();
  m_PlayerHand.Reset();
  m_PlayerHand.EraseHands();
  m_Dealer.Reset();
  m_Dealer.EraseHands();
  // Cleared only now because the settlement above still needed the hands and stakes.
  m_Game.Clear();
  ++m_nRounds;
  m_nLastPayout = s.payout;
  m_nLastStaked = staked;
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundTableOpen, 0, 1);
  ShowText(kTextTableOpen, kYellow);
}

// ---- messages ---------------------------------------------------------------------------------

LRESULT COmbrelCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_BET_CHANGED:
      OnBetChanged(wParam, lParam);
      return 0;
    default:
      break;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

// Space: the last bet again; the letters press the game buttons.
bool COmbrelCtrl::OnGameKey(UINT key) {
  if (key == VK_SPACE) {
    // Space counts as handled even when ReplayLastBet declines to place a bet.
    ReplayLastBet();
    return true;
  }
  return CGameCtrl::OnGameKey(key);
}
