/*
 * Runs a slot machine's rounds from coins to pay-out. StartSpin locks the round, starts the reels
 * and hands a RoundStep to the base; the result comes back in OnGameResult, which gives each reel
 * its target. ReelTick turns the reels on a timer until they stand and posts WM_ROUND_FINISHED,
 * and RoundFinished then starts the count-up. OnPayOutEnd unlocks the round. Credits and bets live
 * in m_Machine, and ShowMachine copies them to the meters and buttons after a change.
 */
#include "games/slots/SlotsCtrl.h"

#include <algorithm>
#include <ctime>

#include "floor/GameList.h"
#include "games/coinmachine/CoinMachine.h"
#include "games/framework/ReplyReader.h"
#include "games/slots/SlotsIds.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::slots;
namespace coins = casino::coinmachine;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

}  // namespace

CSlotsCtrl::CSlotsCtrl()
    : CCoinMachineCtrl(kSlotsDefinition, kSlotsMachine),
      m_Reels{{kReelAt[0].x, kReelAt[0].y, kStartDelays[0]},
              {kReelAt[1].x, kReelAt[1].y, kStartDelays[1]},
              {kReelAt[2].x, kReelAt[2].y, kStartDelays[2]}},
      m_rand(SeededRand()) {}

// The round's thread reads nothing of the machine, but it is stopped before the machine goes;
// the falling coin, the base's, is drawn over this control's scene.
CSlotsCtrl::~CSlotsCtrl() {
  m_round.Stop(10000);
  if (CoinFall().m_hWnd) CoinFall().DestroyWindow();
}

int CSlotsCtrl::OnCreateMachine() {
  for (CSlotsReelWnd& reel : m_Reels) reel.Create(this);
  m_Handle.Create(this);
  // The handle starts disabled and follows the spin button from the first ShowMachine on.
  m_Handle.EnableWindow(FALSE);
  ShowText(kTextInsertCoins, kYellow);
  return 0;
}

// ---- start-up: the machine of the game record ------------------------------------------------------

LRESULT CSlotsCtrl::OnGameStart(WPARAM wParam, LPARAM lParam) {
  ProcessObjects process{g_pMultimedia, g_pNetwork, g_pSettings, g_pIdentity, g_pChat};
  if (CheckGameStart(wParam, lParam, process) != StartCheck::Accepted) return CCoinMachineCtrl::OnGameStart(wParam, lParam);
  const auto* block = reinterpret_cast<const GameStartBlock*>(lParam);
  // A start block without a game record gives type -1, which takes the refusal path below.
  const int type = block->pGameRecord ? block->pGameRecord->nVariant : -1;
  if (!LoadMachine(type)) {
    // No strip, picture or pay table for this type: the game closes before anything is shown.
    ++m_nTypeRefusals;
    // This path returns without the base's start, so the services are set here before the message
    // and the close.
    SetGlobalClasses(block->pNetwork, block->pMultimedia, block->pSettings, block->pCCIDObj, block->pChat);
    const std::string text = "This slot machine (type " + std::to_string(type) + ") is not available.";
    ShowMessage(CString(text.c_str()), CString("Unable to start client:"), MB_ICONHAND | MB_OK);
    RequestClose();
    return 0;
  }
  return CCoinMachineCtrl::OnGameStart(wParam, lParam);
}

bool CSlotsCtrl::LoadMachine(int type) {
  const MachineLook* look = LookOf(type);
  if (!look) return false;
  // Set only once the look is found, so a refused type leaves the current machine as it was.
  // StartSpin needs m_pLook.
  m_nMachine = type;
  m_pLook = look;
  m_MachinePicture.LoadBitmapA(look->picture);
  // The coin indicator is drawn into the machine's picture.
  SetMachinePicture(&m_MachinePicture, kMachineOrigin);
  // An animation window left from an earlier load is destroyed before a new one is created; the
  // falling coin below is treated the same way.
  if (m_WinAnim.m_hWnd) m_WinAnim.DestroyWindow();
  m_WinAnim.CreateAnimWindow(CRect(look->winX, look->winY, look->winX + look->winFrame, look->winY + 60), this,
                             nullptr, 0);
  m_WinAnim.Load(look->winAnim, look->winFrame);
  m_WinAnim.SetRange(look->winFirst, look->winLast);
  // The 60 rows given at creation are provisional; the loaded content sets the size.
  m_WinAnim.SizeToContent();
  // The falling coin is keyed over the machine's tray, above the message line.
  if (m_Background.Section() && m_MachinePicture.Section() &&
      m_Scene.CreateCompatibleBitmap(int(m_Background.Width()), int(m_Background.Height()), &m_Background)) {
    // The table goes in first and the machine over it, so the coin falls over what the player
    // sees. If a picture is absent, the scene is not built here.
    m_Scene.DirectMaskBlt(0, 0, int(m_Background.Width()), int(m_Background.Height()), &m_Background, 0, 0, kPlainCopy);
    m_Scene.DirectMaskBlt(kMachineOrigin.x, kMachineOrigin.y, int(m_MachinePicture.Width()),
                          int(m_MachinePicture.Height()), &m_MachinePicture, 0, 0, kPlainCopy);
  }
  CClientAnim& fall = CoinFall();
  if (fall.m_hWnd) fall.DestroyWindow();
  fall.CreateAnimWindow(CRect(kCoinFallRect), this, m_Scene.Section() ? &m_Scene : nullptr, 0);
  fall.Load("Bitmaps//Shared//GameSet2//ChipsFly.bmp", kCoinFallFrame);
  fall.SetRange(1, 2);
  const std::string strip = StripPath(type);
  for (CSlotsReelWnd& reel : m_Reels) {
    reel.SetMachine(type);
    reel.LoadStrip(strip.c_str());
  }
  Invalidate(FALSE);
  UpdateWindow();
  return true;
}

void CSlotsCtrl::OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {
  CCoinMachineCtrl::OnDraw(dc, bounds, invalid);
  if (!m_MachinePicture.Section()) return;
  CRect part;
  // Only the invalid part of the machine is copied. Its source point is the part's corner less the
  // machine's origin, since the picture begins at its own 0, 0.
  if (!part.IntersectRect(&invalid, CRect(kMachineRect))) return;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_MachinePicture.Section());
  m_MachinePicture.UsePalette(dc, m_nPaletteMode);
  dc->BitBlt(part.left, part.top, part.Width(), part.Height(), &mem, part.left - kMachineOrigin.x,
             part.top - kMachineOrigin.y, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}

// ---- the machine's pieces ------------------------------------------------------------------------

void CSlotsCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  // An id of 0 leaves the last recorded text id alone. An empty text means the one stored under
  // the id is loaded.
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void CSlotsCtrl::Sound(int id, int loop, int noWait) {
  // The id is recorded even when there is no multimedia service to play it. StartSpin clears the
  // list, so it covers one spin and what follows.
  m_strSounds += std::to_string(id) + " ";
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(UINT(id), loop, noWait);
}

void CSlotsCtrl::EnableButton(int id, bool enable) {
  // An id without a button is passed over.
  if (CDibBitmapButton* b = GameButton(id)) b->EnableWindow(enable ? TRUE : FALSE);
}

bool CSlotsCtrl::ReelsTurning() const {
  return std::any_of(std::begin(m_Reels), std::end(m_Reels), [](const CSlotsReelWnd& r) { return r.Turning(); });
}

void CSlotsCtrl::ShowMachine() {
  const SlotsButtons& b = m_Machine.Enabled();
  EnableButton(ID_SPIN, b.spin);
  EnableButton(ID_COLLECT, b.collect);
  EnableButton(ID_BETONE, b.betOne);
  EnableButton(ID_BETMAX, b.betMax);
  // The handle is another way to press spin, so both are enabled by the same flag.
  m_Handle.EnableWindow(b.spin ? TRUE : FALSE);
  CreditsMeter().SetValue(m_Machine.Credits());
  BetMeter().SetValue(m_Machine.Bet());
}

// ---- coins in and bets ------------------------------------------------------------------------------

int CSlotsCtrl::TakeCoins(int amount) {
  // Coins are refused while a round, the reels or a pay-out runs, because the credits are in use
  // then.
  if (m_round.Running() || ReelsTurning() || PayingOut()) return 0;
  m_Machine.SetCoinValue(CoinValue());
  const int added = m_Machine.Credits();
  const int taken = m_Machine.Insert(amount);
  if (taken == 0) return 0;
  ShowMachine();
  // Taken coins need not raise the credits, so the prompt to spin appears only when they did.
  if (m_Machine.Credits() > added) ShowText(kTextPressSpin, kYellow);
  return taken;
}

void CSlotsCtrl::BetOne(bool max) {
  if (max) m_Machine.BetMax();
  else m_Machine.BetOne();
  ShowMachine();
}

// ---- the spin ------------------------------------------------------------------------------------

BOOL CSlotsCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == DBN_CLICK) {
    switch (LOWORD(wParam)) {
      case ID_SPIN:
        StartSpin();
        return TRUE;
      case ID_BETONE:
      case ID_BETMAX:
        // The button is let go before the bet changes, as ShowMachine may disable it.
        if (CDibBitmapButton* b = GameButton(LOWORD(wParam))) b->Deactivate();
        BetOne(LOWORD(wParam) == ID_BETMAX);
        return TRUE;
      case ID_COLLECT:
        Collect();
        return TRUE;
      default:
        break;
    }
  }
  return CCoinMachineCtrl::OnCommand(wParam, lParam);
}

void CSlotsCtrl::StartSpin() {
  CDibBitmapButton* spin = GameButton(ID_SPIN);
  if (spin) spin->Deactivate();
  const int bet = m_Machine.Bet();
  // SpinPressed stands last on purpose: it acts on the machine, and the chain reaches it only when
  // all the other conditions allow a spin.
  if (!spin || !spin->IsWindowEnabled() || m_round.Running() || ReelsTurning() || PayingOut() || !m_pLook ||
      !m_Machine.SpinPressed())
    return;
  ShowMachine();
  LockRound();
  m_Chips.EnableWindow(FALSE);
  m_strSounds.clear();
  // The handle plays its own sound when pulled or let go, so only a click on the button sounds
  // here. The flag is cleared for the next spin.
  if (!m_bPulledByHandle) Sound(kSoundPull, 0, 0);
  m_bPulledByHandle = false;
  // Nothing below may run on a destroyed window.
  if (!::IsWindow(m_hWnd)) return;
  // The reels turn before the outcome is known. They have no target yet, so they cannot stop until
  // OnGameResult or ErrorPath gives them one.
  for (CSlotsReelWnd& reel : m_Reels) reel.Start();
  m_nReelTimer = SetTimer(ID_GAME_TIMER, kReelPeriod, nullptr);

  // The step's functions capture copies of the values and not this, so they can run on the round's
  // thread without touching the control.
  auto step = std::make_shared<RoundStep>();
  const int machine = m_nMachine, coinValue = CoinValue();
  step->freeRound = m_Chips.GetPlayMode() == kPlayFree;
  if (step->freeRound) {
    // The free outcome is drawn now and kept in m_Outcome; only its pay travels through the step,
    // in cents.
    m_Outcome = FreeGameSpin(machine, m_rand).value_or(casino::slots::Spin{});
    const long long pay = FreeGamePayout(machine, m_Outcome, bet, coinValue);
    step->freeOutcome = [pay] { return LPARAM(pay); };
    // The count is shared, so copies of the function go on with the same number. With most at 3,
    // the first three calls say no and the fourth says yes.
    auto waits = std::make_shared<int>(0);
    const int most = m_nFreeSpinWaits;
    step->ready = [waits, most](const RoundStep&) { return ++*waits > most; };
  } else {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = PullQuery(conn ? conn->str() : std::string(), machine, CoinKind(), bet);
    // The judge passes on only the win in cents. The symbols are read from the reply again in
    // OnGameResult.
    step->judge = [machine, bet, coinValue](const std::string& reply, LPARAM* lParam) {
      const Pulled p = JudgePull(reply, machine, bet, coinValue);
      *lParam = LPARAM(p.winCents);
      return p.status;
    };
    const long start = long(std::time(nullptr)), seconds = m_nRealSpinSeconds;
    step->ready = [start, seconds](const RoundStep&) { return SpinMayEnd(start, long(std::time(nullptr)), seconds); };
  }
  m_pStep = step;
  if (!StartRoundStep(step)) {
    // The reels already turn and the round is locked, so a failed start takes the no-reply path,
    // which gives the reels targets to stop on.
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
    return;
  }
  ShowLine(CString(std::string(45, '.').c_str()), kGreen);
  // The reels' sound loops until StopReels ends it.
  Sound(kSoundReels, 1, 1);
}

void CSlotsCtrl::OnPull() {
  CDibBitmapButton* spin = GameButton(ID_SPIN);
  if (!spin || !spin->IsWindowEnabled()) return;
  // The flag must be set before the clicks are posted, because StartSpin reads it. The posted
  // press and release send a pull down the same path as a click on the button.
  m_bPulledByHandle = true;
  spin->PostMessage(WM_LBUTTONDOWN, 0, 0);
  spin->PostMessage(WM_LBUTTONUP, 0, 0);
}

void CSlotsCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  m_pStep.reset();
  if (status == kResultGood || status == kResultFree) {
    if (status == kResultGood) {
      // A real spin's symbols come from the reply. A free spin's are in m_Outcome since StartSpin.
      const Pulled p = JudgePull(step ? step->reply : std::string(), m_nMachine, m_Machine.Bet(), CoinValue());
      for (int i = 0; i < 3; ++i) m_Outcome.reels[i] = p.reels[i];
    }
    // The win waits here until the reels stand; RoundFinished then hands it to the machine.
    m_nWin = static_cast<long long>(lParam);
    for (int i = 0; i < 3; ++i) m_Reels[i].SetTarget(m_Outcome.reels[i]);
    return;
  }
  ErrorPath(status, step ? step->reply : std::string());
}

void CSlotsCtrl::ReelTick() {
  if (!TickInTurn(m_Reels[0], m_Reels[1], m_Reels[2])) return;
  // The timer is stopped before the message is posted, so one spin posts a single finish. Posting
  // lets the timer's handler return before the count-up starts.
  StopReels();
  PostMessage(WM_ROUND_FINISHED, 0, 0);
}

void CSlotsCtrl::StopReels() {
  if (m_nReelTimer != UINT_PTR(-1)) KillTimer(ID_GAME_TIMER);
  // The value -1 means no reel timer, and OnGameTimer checks it.
  m_nReelTimer = UINT_PTR(-1);
  if (g_pMultimedia) g_pMultimedia->StopSound();
}

void CSlotsCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  // The server's own message is shown if the reply has one, otherwise the general text.
  std::string message = ReplyReader(reply).Text("sMsg").value_or(Text(kTextBadReply));
  if (!message.empty()) ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
  // The window may have gone while the message was up.
  if (!::IsWindow(m_hWnd)) return;
  // Every status but a missing reply ends the game. After a missing reply the reels run out and
  // RoundFinished still closes the round, with a win of 0.
  if (status != kResultNoReply) {
    StopReels();
    RequestClose();
    return;
  }
  // The turning reels stop on a local outcome that pays nothing; the log-in again brings the
  // server's balance back.
  m_Outcome = FreeGameSpin(m_nMachine, m_rand).value_or(casino::slots::Spin{});
  m_nWin = 0;
  for (int i = 0; i < 3; ++i) m_Reels[i].SetTarget(m_Outcome.reels[i]);
  m_bConnected = 0;
  DoLogin(1, 0);
}

// ---- the count-up --------------------------------------------------------------------------------

void CSlotsCtrl::RoundFinished() {
  ++m_nSpins;
  m_Machine.SetCoinValue(CoinValue());
  m_Machine.RoundFinished(m_nWin);
  m_nLastWin = m_Machine.Remainder();
  // Cleared once handed over, so a later round cannot count it again.
  m_nWin = 0;
  const long long remainder = m_Machine.Remainder();
  if (m_Machine.CountCoins() <= 0) {
    ShowText(kTextNoWin, kYellow);
  } else {
    const unsigned id = m_Machine.TextId();
    ShowText(id, kRed, coins::FormatWin(m_Machine.PlayMode() == kPlayFree, remainder, CoinValue(), Text(id)));
    if (m_WinAnim.m_hWnd) m_WinAnim.Play(100);
  }
  // Called after a loss too, with no coins to count, since the round is unlocked in OnPayOutEnd.
  StartPayOut(m_Machine.CountCoins(), m_Machine.Period(), m_Machine.CountCoins() > 0);
}

void CSlotsCtrl::Collect() {
  if (CDibBitmapButton* b = GameButton(ID_COLLECT)) b->Deactivate();
  if (m_round.Running() || ReelsTurning() || PayingOut()) return;
  m_Machine.SetCoinValue(CoinValue());
  // A refused collect returns before anything is locked or shown.
  if (!m_Machine.Collect()) return;
  ShowMachine();
  CreditsMeter().SetValue(m_Machine.Credits());
  m_Chips.EnableWindow(FALSE);
  LockRound();
  ShowText(kTextCollecting, kGreen);
  if (m_WinAnim.m_hWnd) m_WinAnim.Play(100);
  StartPayOut(m_Machine.CountCoins(), m_Machine.Period(), false);
}

coins::PayStep CSlotsCtrl::NextPayStep() {
  // The machine is told whether free coins are left in the coin window. Each call takes one tick
  // of the count, so it must not be used just to look.
  const CountTick t = m_Machine.Tick(m_Chips.GetValue(kPlayFree) > 0);
  coins::PayStep s;
  s.cents = t.cents;
  s.credits = t.credits;
  s.ended = t.ended;
  return s;
}

void CSlotsCtrl::OnPayOutEnd() {
  if (m_WinAnim.m_hWnd) {
    m_WinAnim.Stop();
    m_WinAnim.Seek(0);
  }
  if (m_Machine.Credits() <= 0) {
    EmptyMachine();
    // Free coins the machine reports as added are taken out of the coin window again: 3 coins of
    // value 25 give AddChips(-75).
    if (const int free = m_Machine.FreeCoinsAdded()) m_Chips.AddChips(-free * CoinValue());
  }
  ShowMachine();
  ShowText(m_Machine.TextId(), kYellow);
  // Undoes the lock from StartSpin or Collect, after the meters and buttons show the final state.
  UnlockRound();
  m_Chips.EnableWindow(TRUE);
}

// ---- log-in ------------------------------------------------------------------------------------------

void CSlotsCtrl::OnLoginDone() {
  CCoinMachineCtrl::OnLoginDone();
  // Credits held from before the log-in are dropped once the base has finished its own part.
  m_Machine.Empty();
  ShowMachine();
  ShowText(kTextInsertCoins, kYellow);
}

void CSlotsCtrl::OnCashedOut() {
  CCoinMachineCtrl::OnCashedOut();
  m_Machine.Empty();
  ShowMachine();
  ShowText(kTextInsertCoins, kYellow);
}

void CSlotsCtrl::PropagateBackgroundMode() {
  CCoinMachineCtrl::PropagateBackgroundMode();
  // The reels, handle and win lights are windows that keep their own palette mode, so a change
  // must be passed to each.
  for (CSlotsReelWnd& reel : m_Reels) reel.SetBackgroundMode(m_nPaletteMode);
  m_Handle.SetBackgroundMode(m_nPaletteMode);
  if (m_WinAnim.m_hWnd) m_WinAnim.SetBackgroundMode(m_nPaletteMode);
}

// ---- messages ----------------------------------------------------------------------------------------

void CSlotsCtrl::OnGameTimer(UINT id) {
  // Windows may still deliver a tick queued before KillTimer; the -1 check drops it.
  if (id == ID_GAME_TIMER && m_nReelTimer != UINT_PTR(-1)) ReelTick();
}

LRESULT CSlotsCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PULL:
      OnPull();
      return 0;
    case WM_ROUND_FINISHED:
      RoundFinished();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // The machine's own clicks go to the class library, as the floor's do.
      return COleControl::WindowProc(message, wParam, lParam);
    default:
      break;
  }
  return CCoinMachineCtrl::WindowProc(message, wParam, lParam);
}
