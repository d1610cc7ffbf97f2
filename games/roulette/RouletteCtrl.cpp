/*
 * Runs a roulette table as a state machine driven by window messages. The first sufficient stake
 * launches the ball, the betting timer drops it, and its crossing of the rim closes betting and
 * starts the spin's round step. The result of that step gives the wheel a target, and the landing
 * on this target settles the round. m_nPhase records the progress from idle through betting,
 * falling, spinning and settling, and the handlers test it to ignore messages that come at another
 * moment. Amounts carry the kind of play in their sign: negative for free chips, positive for
 * money.
 */
#include "games/roulette/RouletteCtrl.h"

#include <cstdlib>

#include "games/framework/ReplyReader.h"
#include "games/roulette/RouletteField.h"
#include "games/roulette/RouletteFieldWnd.h"
#include "games/roulette/RouletteIds.h"
#include "games/roulette/RouletteWheelOrder.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::roulette;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

// Where the ball lies before the first launch.
int RestingPocket() {
  platform::base::srand(unsigned(platform::base::Time()));
  return platform::base::rand() % kPockets;
}

}  // namespace

CRouletteCtrl::CRouletteCtrl() : CGameCtrl(kRouletteDefinition), m_Wheel(40, RestingPocket()) {}

CRouletteCtrl::~CRouletteCtrl() = default;

int CRouletteCtrl::OnCreateTable() {
  CDibBitmap* bg = m_Background.Section() ? &m_Background : nullptr;
  m_Wheel.Create(this, bg);
  m_History.Create(this, kRouletteHistoryRect, bg);
  ShowText(kTextTableOpen, kYellow);
  return 0;
}

void CRouletteCtrl::PropagateBackgroundMode() {
  CGameCtrl::PropagateBackgroundMode();
  m_Wheel.SetBackgroundMode(m_nPaletteMode);
  m_History.SetBackgroundMode(m_nPaletteMode);
}

// ---- the table's pieces --------------------------------------------------------------------------

void CRouletteCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  // The id is remembered even when a formatted text replaces the resource's own wording.
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  // Paints the line at once instead of leaving it to a later WM_PAINT.
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void CRouletteCtrl::Sound(int id, bool loop) {
  // Only sounds that the player reports as started enter the list.
  if (g_pMultimedia && g_pMultimedia->PlayResourceSound(UINT(id), loop ? 1 : 0, 1))
    m_strSounds += std::to_string(id) + " ";
}

// Gives -1 to -37: the sign tells Landed that there is no result, while the magnitude still names
// a pocket for the ball. Zero is left out because it has no negative form.
int CRouletteCtrl::NoResultTarget() { return -1 - platform::base::rand() % 37; }

void CRouletteCtrl::SetTarget(int target) {
  m_nTarget = target;
  // A flag of its own, since both negative and positive targets are valid. While it is set
  // OnGameResult drops further results, and a landing is accepted only with it.
  m_bTargetSet = true;
  m_Wheel.SetTarget(target);
}

// The clock is the message line's timer on the control; a running one is killed first.
void CRouletteCtrl::StartBettingClock() {
  StopBettingClock();
  m_nBettingTimer = m_Line.DisplayMessage(nullptr, 0, int(kBettingMs), this);
}

void CRouletteCtrl::StopBettingClock() {
  if (m_nBettingTimer && m_hWnd) KillTimer(m_nBettingTimer);
  m_nBettingTimer = 0;
}

void CRouletteCtrl::StopBallSoundTimer() {
  if (m_nBallSoundTimer && m_hWnd) KillTimer(m_nBallSoundTimer);
  m_nBallSoundTimer = 0;
}

// ---- betting -----------------------------------------------------------------------------------------

void CRouletteCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  // Once the ball has crossed the rim the stake is fixed, so notices sent while chips are settled
  // or cleared must not start another round.
  if (m_nPhase == kSpinning || m_nPhase == kSettling) return;
  const int total = m_Field.GetTotalBet();
  if (wParam == 0) {
    if (FixRoundKind(lParam)) ShowText(kTextTableOpen, kYellow);
    // The minimum holds back only money bets; a free stake of any size launches the ball.
    if (m_Chips.GetPlayMode() == kPlayMoney && total < m_nTableMin) {
      CString text;
      text.Format(Text(kTextMinimum).c_str(), double(m_nTableMin));
      ShowText(kTextMinimum, kRed, text.str());
    } else if (!m_bLaunched) {
      // The first stake of the round that is enough.
      LockRound();
      m_strSounds.clear();
      // After all chips were taken back the ball may still be circling from the earlier launch;
      // the sound is started only for a ball at rest.
      if (m_Wheel.GetState() == kBallInPocket) Sound(kSoundBetting, true);
      m_Wheel.Launch();
      m_bLaunched = true;
      m_nPhase = kBetting;
      ShowText(kTextTableOpen, kYellow);
      StartBettingClock();
    }
    // Each further chip gives the full betting time again. Once the ball is falling the timer is
    // 0, so late bets are accepted but no longer delay the spin.
    if (m_nBettingTimer) StartBettingClock();
  } else if (wParam == 1) {
    if (total != 0) {
      if (m_nBettingTimer) StartBettingClock();
      return;
    }
    // Every chip taken back: the toolbar is free again; the ball circles on.
    StopBettingClock();
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
    ShowText(kTextTableOpen, kYellow);
    for (int id : {ID_TOOLBAR_BUY, ID_TOOLBAR_EXIT, ID_TOOLBAR_LOGIN, ID_TOOLBAR_CONTACT}) EnableToolbarButton(id, TRUE);
    if (!m_strUser.IsEmpty()) EnableToolbarButton(ID_TOOLBAR_CASHOUT, TRUE);
    m_bLaunched = false;
    // A ball already falling keeps its phase, so its rim crossing still reaches CloseBetting.
    if (m_nPhase == kBetting) m_nPhase = kIdle;
  }
}

// Space: the bets of the last spin again on an empty field, when the rack holds them.
void CRouletteCtrl::Rebet() {
  if (!m_Field.IsWindowEnabled() || m_nPhase == kSpinning || m_nPhase == kSettling) return;
  long long sum = 0;
  int last = -1;
  for (int i = 0; i < kSpotCount; ++i) {
    // A single chip on the field cancels the whole repeat, so old and new bets are never mixed.
    if (m_Field.GetSpotAmount(i) != 0) return;
    if (m_nLastBets[std::size_t(i)] != 0) last = i;
    sum += m_nLastBets[std::size_t(i)];
  }
  if (last < 0) return;
  // The sign of the sum tells which kind of chips the last spin used, and so which part of the
  // rack has to cover it.
  const bool free = sum < 0;
  if (!free && !m_bConnected) return;
  if (m_Chips.GetValue(free ? kPlayFree : kPlayMoney) < std::llabs(sum)) return;
  const bool soundOn = g_pMultimedia && g_pMultimedia->SoundEnabled();
  // Sound stays off until the last staked spot, so a repeat of many bets is not heard once for
  // each of them.
  if (soundOn) g_pMultimedia->EnableSound(0);
  // Each spot's chips leave the rack as the spot takes them: a spot that refuses keeps none.
  for (int i = 0; i <= last; ++i) {
    const int amount = m_nLastBets[std::size_t(i)];
    if (amount == 0) continue;
    if (i == last && soundOn) g_pMultimedia->EnableSound(1);
    // The picture is made from the magnitude, while the spot and the rack receive the signed
    // amount.
    std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(amount)));
    if (m_Field.PlaceBet(i, image.get(), amount)) m_Chips.TakeChips(amount);
  }
}

// ---- the spin --------------------------------------------------------------------------------------

// The ball crossed the rim.
void CRouletteCtrl::CloseBetting() {
  // Set before anything else, so that bet notices raised by the steps below are already ignored.
  m_nPhase = kSpinning;
  Sound(kSoundBetsClosed, true);
  m_Field.SetBetState(kBetClosed);
  m_Field.EnableWindow(FALSE);
  ShowText(kTextBetsClosed, kRed);
  const int total = m_Field.GetTotalBet();
  // Too small a money stake, or none, gets a target without a result and no request is sent;
  // Landed then returns the stake. Free totals are negative and pass this test.
  if (total >= 0 && total < m_nTableMin) {
    SetTarget(NoResultTarget());
  } else {
    // Must come before StartSpin, which builds the money query from these amounts; Rebet reads
    // them later.
    m_nLastBets = FieldAmounts(m_Field);
    StartSpin();
  }
  // StartSpin can fail at once and show a message, so the phase is tested again before the rolling
  // sound is scheduled.
  if (m_nPhase == kSpinning) m_nBallSoundTimer = m_Line.DisplayMessage(nullptr, 0, int(kBallSoundMs), this);
}

void CRouletteCtrl::StartSpin() {
  auto step = std::make_shared<RoundStep>();
  step->freeRound = m_Field.GetTotalBet() < 0;
  if (step->freeRound) {
    // The table draws the number on the round's thread and lets it take 5 to 9.9 seconds.
    auto steps = std::make_shared<int>(0);
    // The draw and the readiness test both own the shared count, which therefore outlives this
    // function. The draw writes it and the test reads it.
    step->freeOutcome = [steps] {
      platform::base::srand(unsigned(platform::base::Time()) & 0x3FF);
      const int outcome = platform::base::rand() % kPockets;
      *steps = platform::base::rand() % 50 + 50;
      return LPARAM(outcome);
    };
    // Answers false as many times as the count says, then true: with 50 steps the 51st call is the
    // first to succeed.
    step->ready = [steps, waited = 0](const RoundStep&) mutable { return waited++ >= *steps; };
  } else {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = "bet&sConn=" + (conn ? conn->str() : std::string()) + BetQuery(m_nLastBets);
    const long long stake = m_Field.GetTotalBet();
    // The stake is captured by value because the reply is judged later. The net result travels
    // through lParam, and the return value is the status that OnGameResult branches on.
    step->judge = [stake](const std::string& reply, LPARAM* lParam) {
      long long net = 0;
      const int status = JudgeSpinReply(reply, stake, &net);
      *lParam = LPARAM(net);
      return status;
    };
  }
  // A step that cannot be started is handled like a missing reply: the ball still lands and the
  // stake goes back.
  if (!StartRoundStep(step)) SpinFailed(kResultNoReply, std::string());
}

void CRouletteCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  // A result that comes outside the spin, or after a target was chosen, would change the number
  // under a ball already heading for its pocket.
  if (m_nPhase != kSpinning || m_bTargetSet) return;
  if (status == kResultFree) {
    m_bServerResult = false;
    SetTarget(std::clamp(int(lParam), 0, kPockets - 1));
  } else if (status == kResultGood && step) {
    // A reply judged good still needs a number from 0 to kPockets - 1; without one nothing is
    // settled from it.
    const std::optional<int> outcome = ReplyReader(step->reply).IntIn("iOutcome", 0, kPockets - 1);
    if (!outcome) {
      SpinFailed(kResultUnusable, step->reply);
      return;
    }
    m_bServerResult = true;
    // Kept until the ball lands, when Landed adds the stake to get the gross amount.
    m_nNet = static_cast<long long>(lParam);
    SetTarget(*outcome);
  } else {
    SpinFailed(status, step ? step->reply : std::string());
  }
}

void CRouletteCtrl::SpinFailed(int status, const std::string& reply) {
  ++m_nErrors;
  // The server's own message is preferred; the resource text stands in when the reply has none.
  std::string message = ReplyReader(reply).Text("sMsg").value_or(std::string());
  if (message.empty()) message = Text(kTextBadReply);
  if (status == kResultNoReply) m_bConnected = 0;
  ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
  // The window can be gone once the message has been shown, so nothing below may run without this
  // test.
  if (!::IsWindow(m_hWnd)) return;
  // Any reply that arrived but cannot be used closes the table; only a missing one lets the round
  // finish.
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  // The ball lands without a result, the stake goes back and the log-in follows.
  SetTarget(NoResultTarget());
  m_bReLoginPending = true;
  // The rack stays disabled until the log-in at the end of Landed has returned.
  m_Chips.EnableWindow(FALSE);
}

void CRouletteCtrl::Landed(int number) {
  m_nPhase = kSettling;
  m_bTargetSet = false;
  StopBallSoundTimer();
  // The handle is copied because the window may be destroyed during the waits below; the copy can
  // be tested without touching a member.
  HWND self = m_hWnd;
  const int total = m_Field.GetTotalBet();
  const bool money = m_Chips.GetPlayMode() == kPlayMoney;
  long long gross = 0;
  if (m_bServerResult) {
    // Stake plus net: a stake of 10 with a net of -10 gives 0, with a net of 350 it gives 360.
    gross = std::llabs(total) + m_nNet;
    m_bServerResult = false;
  } else {
    gross = FreeGamePayout(FieldAmounts(m_Field), number);
  }
  if (number >= 0) MarkWinner(m_Field, number);
  // Magnitudes, because free stakes are negative; a gross of 360 on 10 is a win of 350.
  const long long won = std::llabs(gross) - std::abs(total);

  Sound(kSoundBallInPocket, false);
  AnimationDelay(kCallWaitMs, 0, 0);
  if (!::IsWindow(self)) return;
  if (number >= 0) Sound(kSoundCall0 + number, false);

  unsigned text = kTextNoWin;
  COLORREF colour = kGreen;
  std::string formatted;
  // The order matters: a round without a number, or with a money stake outside the limits, is
  // decided before any win is looked at.
  if (number < 0) text = kTextNoResult;
  else if (money && std::abs(total) < m_nTableMin) text = kTextUnderMinimum;
  else if (money && std::abs(total) > m_nTableMax) text = kTextStakeOverMaximum;
  else if (won > 0) {
    text = money ? kTextWin : kTextFreeWin;
    CString s;
    s.Format(Text(text).c_str(), int(won));
    formatted = s.str();
  }
  const bool stakeBack = text == kTextNoResult || text == kTextUnderMinimum || text == kTextStakeOverMaximum;
  if (stakeBack) colour = kRed;
  // In the three stake-back cases the signed stake replaces the computed gross, so the chips
  // return as the kind they were.
  m_nSettlement = stakeBack ? total : gross;
  m_nLastNumber = number;
  if (number >= 0) m_History.Add(WheelPosition(number));
  ShowText(text, colour, formatted);
  AnimationDelay(kShowResultMs, 1, 0);
  if (!::IsWindow(self)) return;

  // The chips are credited only after the result has been on show, and the phase stays at settling
  // until the field is open again.
  m_Chips.AddChips(int(m_nSettlement));
  ShowText(kTextTableOpen, kYellow);
  OpenBetting();
  m_bLaunched = false;
  m_nPhase = kIdle;
  UnlockRound();
  Sound(kSoundTableOpen, false);
  ++m_nSpins;
  if (m_bReLoginPending) {
    // Cleared before the log-in, which runs only after the round is settled and unlocked, so it
    // happens once per failure.
    m_bReLoginPending = false;
    DoLogin(1, 0);
    if (::IsWindow(self)) m_Chips.EnableWindow(TRUE);
  }
}

// ---- messages and keys -----------------------------------------------------------------------------

LRESULT CRouletteCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_BET_CHANGED:
      OnBetChanged(wParam, lParam);
      return 0;
    case WM_TIMER:
      // A stopped timer has the id 0, so 0 must not match; other ids belong to the base class.
      if (wParam == 0 || (wParam != m_nBettingTimer && wParam != m_nBallSoundTimer)) break;
      OnTimer(wParam);
      return 0;
    // The landing has to carry the current target, so an event left over from another target
    // cannot settle this spin.
    case WM_WHEEL_EVENT:
      // Only the event the round waits for is acted on.
      if (wParam == kWheelRimCrossed && m_nPhase == kFalling) CloseBetting();
      else if (wParam == kWheelLanded && m_nPhase == kSpinning && m_bTargetSet && int(lParam) == m_nTarget)
        Landed(int(lParam));
      return 0;
    case WM_GAME_RESULT:
      if (!m_round.Running()) return 0;  // no spin of this table's is waiting for it
      break;
    case WM_DESTROY:
      // The timers are killed here while the window handle they belong to still exists.
      StopBettingClock();
      StopBallSoundTimer();
      break;
    default:
      break;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

void CRouletteCtrl::OnTimer(UINT_PTR id) {
  if (id == m_nBettingTimer) {
    // A window timer repeats until it is killed, so each branch stops its own before acting.
    StopBettingClock();
    if (m_nPhase == kBetting) {
      m_Wheel.Drop();
      m_nPhase = kFalling;
    }
  } else if (id == m_nBallSoundTimer) {
    StopBallSoundTimer();
    Sound(kSoundBallRolling, true);
  }
}

bool CRouletteCtrl::OnGameKey(UINT key) {
  if (key == VK_SPACE) {
    Rebet();
    // The key counts as handled even when Rebet places nothing.
    return true;
  }
  return CGameCtrl::OnGameKey(key);
}
