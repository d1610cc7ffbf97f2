/*
 * Runs the window side of a coin machine: coins dropped on it become credits, and a timer pays
 * coins back into the tray step by step. The coin kind set by SetCoinType fixes the value of a
 * credit, so its switches are hidden from the first accepted coin until the machine is emptied.
 * TakeCoins decides how much of a drop is accepted, and NextPayStep what each tick pays.
 * SetMachinePicture has to come before the first SetCoinType, which draws into that picture.
 */
#include "games/coinmachine/CoinMachineCtrl.h"

#include <cstdlib>
#include <string>

#include "games/framework/TableWnd.h"
#include "platform/base/Time.h"
#include "services/ClientMultimedia.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::coinmachine;
using namespace casino::framework;

namespace {

// Indexed by coin kind, as are kIndicators and m_switches, so the order has to match CoinValue:
// 25c, $1, $5.
const char* const kSwitchPictures[kCoinKinds] = {"Bitmaps//Shared//GameSet2//Switch25C.bmp",
                                                 "Bitmaps//Shared//GameSet2//Switch1.bmp",
                                                 "Bitmaps//Shared//GameSet2//Switch5.bmp"};
const char* const kIndicators[kCoinKinds] = {"Bitmaps\\Shared\\GameSet2\\MType25C.bmp",
                                             "Bitmaps\\Shared\\GameSet2\\MType1.bmp",
                                             "Bitmaps\\Shared\\GameSet2\\MType5.bmp"};
constexpr int kIndicatorSize = 32;

void Play(UINT id, int loop) {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(id, loop, 1);
}

}  // namespace

CCoinMachineCtrl::CCoinMachineCtrl(const GameDefinition& def, const CoinMachineBuild& build)
    : CGameCtrl(def), m_build(build), m_Credits(build.meterFont), m_BetMeter(build.meterFont) {
  // Coins dropped inside the machine become credits; elsewhere they go back to the tray.
  m_Chips.m_fnDropOnControl = [this](POINT p, int amount) -> std::optional<int> {
    // No value means the drop missed the machine; a drop on it that is refused gives 0 instead.
    if (!::PtInRect(&m_build.machine, p)) return std::nullopt;
    return InsertCoins(amount);
  };
}

// The drop handler holds a bare this, so it is cleared before the members it uses are gone.
CCoinMachineCtrl::~CCoinMachineCtrl() { m_Chips.m_fnDropOnControl = nullptr; }

int CCoinMachineCtrl::OnCreateTable() {
  const char* caption = Definition().chips ? Definition().chips->caption : "";
  for (int k = 0; k < kCoinKinds; ++k) {
    auto b = std::make_unique<CDibBitmapButton>();
    const POINT at = m_build.switchAt[k];
    RECT r{at.x, at.y, at.x, at.y};
    // A switch that cannot be created leaves its slot null, which is why later code tests each
    // pointer. The empty rectangle gets its size from SizeToContent once the picture is loaded.
    if (!b->Create("", kOwnerDrawButton, r, this, UINT(m_build.switchIds[k]))) continue;
    b->LoadButton(kSwitchPictures[k], 15, 0, 0);
    b->SizeToContent();
    m_switches[k] = std::move(b);
  }
  m_Credits.Create(m_build.creditsAt.x, m_build.creditsAt.y, m_build.creditsDigits, this, caption);
  m_BetMeter.Create(m_build.betAt.x, m_build.betAt.y, m_build.betDigits, this, caption);
  const POINT fall = m_build.coinFallAt;
  m_CoinFall.CreateAnimWindow(CRect(fall.x, fall.y, fall.x + 64, fall.y + 64), this, &m_Background, 0);
  m_CoinFall.Load("Bitmaps//Shared//GameSet2//ChipsFly.bmp", 64);
  m_CoinFall.SizeToContent();
  // It never covers the message line below the machine.
  const RECT line = Definition().messageLine.rect;
  // The height is cut to end at the line's top: a fall at 300 with the line at 340 keeps 40 rows.
  // A line at or above the fall's top changes nothing.
  RECT r{};
  if (m_CoinFall.m_hWnd && ::GetWindowRect(m_CoinFall.m_hWnd, &r) && fall.y + (r.bottom - r.top) > line.top &&
      line.top > fall.y)
    m_CoinFall.MoveWindow(fall.x, fall.y, r.right - r.left, line.top - fall.y, FALSE);
  m_CoinFall.SetRange(1, 2);
  SetMachinePicture(&m_Background, POINT{0, 0});
  return OnCreateMachine();
}

// Keeps the pointer, not a copy, so the picture has to outlive its use here. The patch saves the
// pixels under the indicator, so the picture must still be without one when it is passed in.
void CCoinMachineCtrl::SetMachinePicture(CDibBitmap* picture, POINT origin) {
  m_pMachine = picture;
  m_ptMachine = origin;
  if (!picture || !picture->Section()) return;
  if (!m_CleanPatch.CreateCompatibleBitmap(kIndicatorSize, kIndicatorSize, picture)) return;
  m_CleanPatch.DirectMaskBlt(0, 0, kIndicatorSize, kIndicatorSize, picture, m_build.indicatorAt.x,
                             m_build.indicatorAt.y, kPlainCopy);
}

// indicatorAt counts from the picture's corner; adding m_ptMachine gives window coordinates for
// repainting. Drawing into the picture uses indicatorAt alone.
RECT CCoinMachineCtrl::IndicatorRect() const {
  const int x = m_ptMachine.x + m_build.indicatorAt.x, y = m_ptMachine.y + m_build.indicatorAt.y;
  return RECT{x, y, x + kIndicatorSize, y + kIndicatorSize};
}

// ---- coin kinds ------------------------------------------------------------------------------

void CCoinMachineCtrl::SetCoinType(int kind) {
  // The clean patch goes back first, so the former kind's indicator is gone before a new one is
  // drawn.
  const POINT at = m_build.indicatorAt;
  if (m_pMachine && m_pMachine->Section() && m_CleanPatch.Section())
    m_pMachine->DirectMaskBlt(at.x, at.y, kIndicatorSize, kIndicatorSize, &m_CleanPatch, 0, 0, kPlainCopy);
  for (auto& s : m_switches)
    if (s) s->EnableWindow(TRUE);
  ShowCoinSwitches(1);
  // An invalid kind leaves the old kind and value in force, but with no indicator and no switch
  // disabled.
  if (ValidKind(kind)) {
    m_nCoinKind = kind;
    m_nCoinValue = casino::coinmachine::CoinValue(kind);
    if (m_switches[kind]) m_switches[kind]->EnableWindow(FALSE);  // the pressed look
    CDibBitmap indicator;
    if (m_pMachine && m_pMachine->Section() && indicator.LoadBitmapA(kIndicators[kind]))
      m_pMachine->DirectMaskBlt(at.x, at.y, kIndicatorSize, kIndicatorSize, &indicator, 0, 0, 0x000000);
  }
  m_Chips.SetCoinValue(m_nCoinValue);
  // Before the window exists only the picture is changed, and the first paint can show it.
  if (m_hWnd) {
    RECT r = IndicatorRect();
    InvalidateRect(&r, FALSE);
  }
}

// With all at 0 only the current kind's switch stays visible; while there is no valid kind they
// all do.
void CCoinMachineCtrl::ShowCoinSwitches(int all) {
  for (int k = 0; k < kCoinKinds; ++k) {
    if (!m_switches[k]) continue;
    const bool shown = all || !ValidKind(m_nCoinKind) || k == m_nCoinKind;
    m_switches[k]->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CCoinMachineCtrl::ReadStartKind() {
  std::optional<int> user, install;
  CString last;
  if (g_pSettings) {
    g_pSettings->GetSetting("Misc", "LastUser", last);
    int v = 0;
    if (!last.IsEmpty() && g_pSettings->GetSetting(("User_" + last.str()).c_str(), m_build.kindSetting, v)) user = v;
    if (g_pSettings->GetSetting("Misc", m_build.kindSetting, v)) install = v;
  }
  // The last argument tells whether a last user is recorded, even if no kind was saved for that
  // user.
  SetCoinType(SavedKind(user, install, !last.IsEmpty()));
}

void CCoinMachineCtrl::LoadUserChips(int* quarters, int* ones, int* fives) {
  CGameCtrl::LoadUserChips(quarters, ones, fives);
  if (m_strUser.IsEmpty() || !g_pSettings) return;
  int kind = -1;
  // A saved kind that is no kind is not taken: the current one stays, and is saved again.
  if (g_pSettings->GetSetting(("User_" + m_strUser.str()).c_str(), m_build.kindSetting, kind) && ValidKind(kind))
    SetCoinType(kind);
}

// The kind goes under the user and also under Misc, where ReadStartKind finds it when no last user
// is recorded.
void CCoinMachineCtrl::SaveUserChips() {
  CGameCtrl::SaveUserChips();
  if (!g_pSettings || !ValidKind(m_nCoinKind)) return;
  if (!m_strUser.IsEmpty()) g_pSettings->SetSetting(("User_" + m_strUser.str()).c_str(), m_build.kindSetting, m_nCoinKind);
  g_pSettings->SetSetting("Misc", m_build.kindSetting, m_nCoinKind);
}

// Drops the credits without paying them, so whatever they are worth has to be settled before this
// call.
void CCoinMachineCtrl::EmptyMachine() {
  m_Chips.SetPlayMode(kPlayNone);
  m_Credits.SetValue(0);
  m_BetMeter.SetValue(0);
  SetCoinType(m_nCoinKind);  // every switch shown again
}

void CCoinMachineCtrl::OnLoginDone() {
  // The machine's credits are not handed back: the tray holds the balance the server gave.
  m_Chips.SetChipCounts(-1, -1, -1, kFreeWinCoins, 0);
  EmptyMachine();
}

void CCoinMachineCtrl::OnCashedOut() { EmptyMachine(); }

// ---- coins in --------------------------------------------------------------------------------

int CCoinMachineCtrl::InsertCoins(int amount) {
  // Less than one whole coin is refused here: 75 cents with $1 coins gives 0. The absolute value
  // lets negative free coins through the same test.
  if (m_nCoinValue <= 0 || std::abs(amount) / m_nCoinValue == 0) return 0;
  const int taken = TakeCoins(amount);
  if (taken == 0) return 0;
  m_Chips.SetPlayMode(taken > 0 ? kPlayMoney : kPlayFree);
  Play(kSoundCoinsIn, 0);
  ShowCoinSwitches(0);  // while credits are in the machine the kind stays
  return taken;
}

// ---- pay-out ---------------------------------------------------------------------------------

void CCoinMachineCtrl::StartPayOut(long long coins, int periodMs, bool firstNow) {
  // A pay-out still running loses its timer first, so two never tick together.
  if (m_nPayTimer != UINT(-1)) KillTimer(m_nPayTimer);
  m_bTickSound = false;
  if (coins > 0) {
    if (LoopSound(coins))
      Play(kSoundLongPayOut, 1);
    else
      m_bTickSound = true;
  }
  m_nPayTimer = UINT(SetTimer(kPayOutTimer, UINT(periodMs > 0 ? periodMs : 1), nullptr));
  // The timer has to be set by now, because PayTick does nothing without its id. If this first
  // step is also the last, EndPayOut and OnPayOutEnd run before StartPayOut returns, so the
  // caller's state must be ready beforehand.
  if (firstNow) PayTick();
}

void CCoinMachineCtrl::PayTick() {
  // A tick still queued after the end finds no id and pays nothing.
  if (m_nPayTimer == UINT(-1)) return;
  const PayStep step = NextPayStep();
  if (step.cents != 0) {
    if (m_CoinFall.m_hWnd) m_CoinFall.Advance();
    if (m_bTickSound) Play(kSoundCoinPaid, 0);
    m_Chips.AddChips(step.cents);
  }
  // Negative credits mean that this step leaves the meter as it is.
  if (step.credits >= 0) m_Credits.SetValue(step.credits);
  if (step.ended) EndPayOut();
}

void CCoinMachineCtrl::EndPayOut() {
  if (m_CoinFall.m_hWnd) m_CoinFall.Seek(0);
  if (g_pMultimedia) g_pMultimedia->StopSound();
  if (m_bTickSound) {
    ::Sleep(1500);  // the last coin's sound is heard out
    m_bTickSound = false;
  }
  // The id is cleared before OnPayOutEnd, so a new pay-out started from there keeps its own timer.
  if (m_nPayTimer != UINT(-1)) KillTimer(m_nPayTimer);
  m_nPayTimer = UINT(-1);
  OnPayOutEnd();
}

// ---- messages --------------------------------------------------------------------------------

BOOL CCoinMachineCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Only clicks on the three kind switches are handled and end here; other commands go on to the
  // base class.
  if (HIWORD(wParam) == DBN_CLICK) {
    for (int k = 0; k < kCoinKinds; ++k) {
      if (id != m_build.switchIds[k]) continue;
      // A hidden switch is no choice: coins of the current kind are in the machine.
      if (!m_switches[k] || !m_switches[k]->IsWindowVisible()) return TRUE;
      m_switches[k]->Deactivate();
      SetCoinType(k);
      return TRUE;
    }
  }
  return CGameCtrl::OnCommand(wParam, lParam);
}

LRESULT CCoinMachineCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      // Two timers share the game timer's id (the slots' reels and the pay-out); they never
      // run at once, and the pay-out's id is kept only while it runs.
      if (UINT(wParam) == m_nPayTimer) {
        PayTick();
        return 0;
      }
      // Once a pay-out has ended m_nPayTimer is UINT(-1), so ticks with the shared id arrive here
      // again.
      OnGameTimer(UINT(wParam));
      return CGameCtrl::WindowProc(message, wParam, lParam);
    // 12 credits of $1 add 1,200 cents, before the base class handles the message. Free credits
    // are not added.
    case WM_DESTROY:
      // Real credits left in the machine go back to the tray, so that the coins saved add up
      // to the balance.
      if (m_Chips.GetPlayMode() == kPlayMoney && m_Credits.GetValue() > 0)
        m_Chips.AddChips(m_Credits.GetValue() * m_nCoinValue);
      return CGameCtrl::WindowProc(message, wParam, lParam);
    default:
      return CGameCtrl::WindowProc(message, wParam, lParam);
  }
}

// Child windows that were not created are skipped.
void CCoinMachineCtrl::PropagateBackgroundMode() {
  CGameCtrl::PropagateBackgroundMode();
  if (m_Credits.m_hWnd) m_Credits.SetBackgroundMode(m_nPaletteMode);
  if (m_BetMeter.m_hWnd) m_BetMeter.SetBackgroundMode(m_nPaletteMode);
  if (m_CoinFall.m_hWnd) m_CoinFall.SetBackgroundMode(m_nPaletteMode);
  for (auto& s : m_switches)
    if (s && s->m_hWnd) s->SetBackgroundMode(m_nPaletteMode);
}
