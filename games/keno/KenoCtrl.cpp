/*
 * Runs a keno round from the stake to the payout. A bet laid on the field posts a ticket change,
 * which opens the bet type buttons that suit the number of marks; pressing one locks the table and
 * starts a round step, and the step's result ends in a playback or an error path. Both of these
 * unlock the table again, unless its window went meanwhile. m_bBusy keeps buttons and ticket
 * changes out while a draw runs, and m_pStep names the one step whose result is accepted. Stakes
 * are in cents, and a negative total stands for free chips.
 */
#include "games/keno/KenoCtrl.h"

#include <atomic>
#include <cstdlib>

#include "games/framework/ReplyReader.h"
#include "games/keno/KenoIds.h"
#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::keno;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
// A real draw is shown no sooner than 5 s after its request, a free one after 3 s.
constexpr DWORD kRealPaceMs = 5000, kFreePaceMs = 3000;
// An empty free stack is filled up to this count at the end of a free round.
constexpr int kFreeRefill = 27;

// The process's keno table: its child windows are the table's, so a second is refused.
std::atomic<bool> g_bKenoTable{false};

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

}  // namespace

// exchange sets the flag and reads its old value in one step, so two controls made at once cannot
// both find it false. A refused control returns before m_fnRand is set, and WindowProc then keeps
// the game's messages away from it.
CKenoCtrl::CKenoCtrl() : CGameCtrl(kKenoDefinition) {
  if (g_bKenoTable.exchange(true)) {
    m_bRefused = true;
    MessageBox("Keno is already running!!!", "Startup Error:", MB_ICONSTOP);
    ::PostQuitMessage(0);
    return;
  }
  m_fnRand = ControlRand();
}

// The round's thread is stopped before the table's windows go; a refused control leaves the
// process's table alone.
CKenoCtrl::~CKenoCtrl() {
  m_round.Stop(10000);
  if (!m_bRefused) g_bKenoTable = false;
}

int CKenoCtrl::OnCreateTable() {
  CDibBitmap* bg = m_Background.Section() ? &m_Background : nullptr;
  // One free chip counts 25 cents, so eight of them are worth 200.
  m_Chips.SetCoinValue(25);
  for (int t = 0; t < 2; ++t) {
    const RECT& r = kTicketRects[t];
    m_Ticket[t].Create(this, r.left, r.top, r.right - r.left, r.bottom - r.top, t * 40, bg, &m_Tickets);
  }
  m_Results.Create(this, kResultsRect.left, kResultsRect.top, kResultsRect.right, kResultsRect.bottom, bg);
  m_Results.m_fnRand = m_fnRand;
  // Balls are numbered from 1 and ticket cells from 0: ball 40 is cell 39 on the first ticket,
  // ball 41 is cell 40 on the second. The index is not restarted for the second ticket, which was
  // created with an offset of 40.
  m_Results.m_fnStopped = [this](int number) { m_Ticket[number <= 40 ? 0 : 1].ShowDrawn(number - 1); };
  ShowText(kTextTableOpen, kYellow);
  m_Field.SetBetState(kBetOpen);
  m_Limits.SetLimits(m_nTableMin, m_nTableMax);
  ShowSpotCount(0);
  return 0;
}

// ---- the table's pieces --------------------------------------------------------------------------

void CKenoCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  // An id of 0 leaves the remembered text alone. A text passed in, already formatted, takes the
  // place of the resource string.
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  // Painted at once, without waiting for the message loop to reach the paint.
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void CKenoCtrl::ShowSpotCount(int n) {
  m_nSpotsShown = n;
  CDibBitmap& back = m_Limits.BackBuffer();
  if (!m_Limits.m_hWnd || !back.Section()) return;
  const RECT& a = kSpotCountArea;
  // The clean picture goes back first, since digits are drawn over what is there: going from 10 to
  // 9 would otherwise leave parts of the old number showing.
  BlitDib(back, a.left, a.top, a.right - a.left, a.bottom - a.top, m_Limits.CleanCopy(), a.left, a.top, SRCCOPY);
  m_Limits.DrawDigits(std::to_string(n), kSpotCountAt.x, kSpotCountAt.y);
  m_Limits.InvalidateRect(nullptr, TRUE);
}

bool CKenoCtrl::ButtonEnabled(int id) {
  CDibBitmapButton* b = GameButton(id);
  return b && b->IsWindowEnabled();
}

void CKenoCtrl::EnableButton(int id, bool enable) {
  if (CDibBitmapButton* b = GameButton(id)) b->EnableWindow(enable ? TRUE : FALSE);
}

void CKenoCtrl::EnableBetTypes(bool enable) {
  for (const BetType& t : BetTypes) EnableButton(t.commandId, enable);
}

// Covers the child windows only. The control's own EnableWindow is separate, so Playback can
// enable the control while the tickets, rack and field stay disabled until the round is over.
void CKenoCtrl::EnableTable(bool enable) {
  const BOOL on = enable ? TRUE : FALSE;
  for (CKenoTicketWnd& t : m_Ticket)
    if (t.m_hWnd) t.EnableWindow(on);
  if (m_Results.m_hWnd) m_Results.EnableWindow(on);
  if (m_Chips.m_hWnd) m_Chips.EnableWindow(on);
  if (m_Field.m_hWnd) m_Field.EnableWindow(on);
}

void CKenoCtrl::ClearTickets() {
  for (CKenoTicketWnd& t : m_Ticket) t.Clear();
}

// ---- betting ----------------------------------------------------------------------------------------

void CKenoCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  // 0 reports a bet laid, with its amount in lParam; 1 reports chips picked up from the spot.
  if (wParam == 0) {
    if (FixRoundKind(lParam)) ShowText(kTextTableOpen, kYellow);
    const int total = m_Field.GetTotalBet();
    // Holds only for totals from 0 up to just below the minimum. With a minimum of 100, a total of
    // 75 gets the notice, while -25 in free chips goes on to the ticket check because free stakes
    // have no minimum.
    if (std::abs(total) < m_nTableMin && total >= 0) {
      CString text;
      text.Format(Text(kTextMinimum).c_str(), m_nTableMin * 0.01);
      ShowText(kTextMinimum, kRed, text.str());
    } else {
      // Sends the unchanged marks through OnTicketChanged, so that one place decides the buttons
      // whether the stake or the marks changed.
      PostMessage(WM_TICKET_CHANGED, 1, m_Tickets.Marks());
    }
  } else if (wParam == 1) {
    EnableBetTypes(false);
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
    ShowText(kTextTableOpen, kYellow);
  }
}

void CKenoCtrl::OnTicketChanged(int marks) {
  ShowSpotCount(marks);
  // A change told while a draw runs (the tickets cleared at its end) opens nothing.
  if (m_bBusy) return;
  EnableButton(ID_CLEAR, marks > 0);
  // Repeat is offered only on blank tickets, so it does not overwrite marks the player has just
  // made.
  EnableButton(ID_REPEAT, m_bPlayed && marks == 0);
  if (!BetValid(m_Field.GetTotalBet(), m_nTableMin)) return;
  for (const BetType& t : BetTypes) EnableButton(t.commandId, BetTypeAllowed(t.commandId, marks));
}

// The last draw's marks and stake again, when the rack holds the stake.
void CKenoCtrl::Repeat() {
  // The marks are laid before the stake is looked at, so they return even when the stake cannot.
  for (int i = 0; i < kNumbers; ++i) m_Ticket[i < 40 ? 0 : 1].SetMark(i, m_bMarks[i] ? 1 : 0, 0);
  const int last = m_nLastTotal;
  if (last == 0 || m_Field.GetTotalBet() != 0) return;
  // The sign picks the purse: a last total of -50 needs 50 in free chips, and 50 needs that much
  // money.
  if (m_Chips.GetValue(last > 0 ? kPlayMoney : kPlayFree) < std::abs(last)) return;
  std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(last), true));
  // The chips leave the rack only when the spot took them (a maximum lowered since refuses).
  if (m_Field.PlaceBet(0, image.get(), last)) m_Chips.TakeChips(last);
}

// ---- the draw ------------------------------------------------------------------------------------------

BOOL CKenoCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != DBN_CLICK || id < ID_BET || id > ID_CLEAR) return CGameCtrl::OnCommand(wParam, lParam);
  CDibBitmapButton* button = GameButton(id);
  // The button is released even when the press is then ignored, as during a draw.
  if (button) button->Deactivate();
  if (!button || !button->IsWindowEnabled() || m_bBusy) return TRUE;
  if (id == ID_REPEAT) Repeat();
  else if (id == ID_CLEAR) ClearTickets();
  else Draw(id);
  return TRUE;
}

void CKenoCtrl::Draw(int betType) {
  // A step still running refuses a new draw before any state has changed.
  if (m_round.Running()) return;
  const int total = m_Field.GetTotalBet();
  const int marks = m_Tickets.Marks();
  const bool freeRound = total < 0;
  // A free stake skips both limits; a money stake must lie within them and be above zero.
  const bool stakeOk = freeRound || (total >= m_nTableMin && total <= m_nTableMax && total > 0);
  if (!stakeOk || !BetTypeAllowed(betType, marks)) {
    EnableButton(betType, false);
    return;
  }
  m_bBusy = true;
  EnableBetTypes(false);
  EnableButton(ID_REPEAT, false);
  EnableButton(ID_CLEAR, false);
  EnableWindow(FALSE);
  LockRound();
  EnableTable(false);

  m_nBetType = betType;
  m_Results.ClearBalls();
  for (bool& d : m_bDrawn) d = false;
  // What Repeat lays again.
  for (int i = 0; i < kNumbers; ++i) m_bMarks[i] = m_Ticket[i < 40 ? 0 : 1].IsMarked(i);
  m_bPlayed = 1;
  m_nLastTotal = total;

  auto step = std::make_shared<RoundStep>();
  step->freeRound = freeRound;
  // A free round is drawn here and gets no query or judge, yet it still goes through a round step,
  // so its pacing and result take the same path as a real one.
  if (freeRound) {
    FreeGameDraw(m_bDrawn, m_fnRand);
  } else {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = DrawQuery(conn ? conn->str() : std::string(), total, betType, m_Tickets.QueryPart());
    m_strLastQuery = step->query;
    // Works on its own array and captures nothing of the control. Only the status and the amount
    // leave it; OnGameResult reads the numbers again.
    step->judge = [](const std::string& reply, LPARAM* lParam) {
      bool drawn[kNumbers];
      long long back = 0;
      const int status = JudgeDrawReply(reply, drawn, &back);
      *lParam = LPARAM(back);
      return status;
    };
  }
  const DWORD start = ::timeGetTime(), pace = freeRound ? kFreePaceMs : kRealPaceMs;
  // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to 0x100
  // gives 512 ms.
  step->ready = [start, pace](const RoundStep&) { return ::timeGetTime() - start >= pace; };
  // Set before the start, because OnGameResult drops any step that does not match it.
  m_pStep = step;
  if (!StartRoundStep(step)) {
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
    return;
  }
  ShowText(kTextDrawing, kGreen);
}

void CKenoCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  // Only the result of the draw under way is played back.
  if (!step || step != m_pStep.get()) return;
  m_pStep.reset();
  const std::string reply = step ? step->reply : std::string();
  // This second reading fills m_bDrawn for the playback. A free round needs none, as Draw has
  // already filled it.
  if (status == kResultGood) {
    long long back = 0;
    if (JudgeDrawReply(reply, m_bDrawn, &back) != kResultGood) status = kResultUnusable;
  }
  if (status == kResultGood || status == kResultFree) Playback(status == kResultFree, lParam);
  else ErrorPath(status, reply);
}

// Must run after PlayDraw, whose stopping balls show the drawn numbers on the tickets, and before
// the bets and tickets are cleared, since it reads both.
long long CKenoCtrl::FreeGamePayout() {
  return casino::keno::FreeGamePayout(m_nBetType, m_Tickets.Spots(), m_Tickets.Catches(), m_Tickets.Top(),
                                      m_Tickets.Bottom(), m_Field.GetTotalBet());
}

void CKenoCtrl::Playback(bool freeRound, LPARAM lParam) {
  // The handle is kept locally because the playback and the waits run messages, and the window may
  // be destroyed in them. After each one it is checked before members are touched again.
  HWND self = m_hWnd;
  m_Results.PlayDraw(m_bDrawn);
  if (!::IsWindow(self)) return;
  Invalidate(FALSE);
  UpdateWindow();
  // A disabled window gets no mouse or key input, so the control is enabled here to let a click
  // cut short the longer wait below.
  EnableWindow(TRUE);
  SetFocus();

  const long long back = freeRound ? FreeGamePayout() : static_cast<long long>(lParam);
  m_nLastReturn = back;
  if (!AnimationDelay(1500, 0, 0) || !::IsWindow(self)) return;
  const ResultText said = ResultTextFor(back, freeRound);
  if (said.text == kTextNoWin) {
    ShowText(kTextNoWin, kYellow);
  } else {
    CString text;
    // The value must be passed in the type the resource's format expects, since variable arguments
    // are not converted to fit it.
    if (said.integer) text.Format(Text(said.text).c_str(), int(said.value));
    else text.Format(Text(said.text).c_str(), said.value);
    ShowText(said.text, kRed, text.str());
  }
  m_Field.ClearBets();
  // The sign tells the rack the kind of chips: a free win of 50 is added as -50.
  m_Chips.AddChips(int(freeRound ? -back : back));
  if (!AnimationDelay(5000, 1, 0) || !::IsWindow(self)) return;

  m_Chips.SetPlayMode(kPlayNone);
  m_Field.SetBetState(kBetOpen);
  ClearTickets();
  ShowText(kTextTableOpen, kYellow);
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundTableOpen, 0, 1);
  if (freeRound) {
    ChipCounts c;
    m_Chips.GetChipCounts(&c.ones, &c.fives, &c.tens, &c.free);
    // The other counts are written back as they were read; only the empty free stack changes.
    if (c.free == 0) m_Chips.SetChipCounts(c.ones, c.fives, c.tens, kFreeRefill, 0);
  }
  UnlockRound();
  EnableTable(true);
  EnableWindow(TRUE);
  m_bBusy = false;
  ++m_nDraws;
}

// The table is unlocked before the message box opens. The stake is left on the field, as no result
// was played.
void CKenoCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  m_bBusy = false;
  UnlockRound();
  EnableTable(true);
  EnableWindow(TRUE);
  // The reply's own message is shown when it has one; an empty or missing one gives way to the
  // stock text.
  std::string message = ReplyReader(reply).Text("sMsg").value_or(std::string());
  if (message.empty()) message = Text(kTextBadReply);
  HWND self = m_hWnd;
  ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONSTOP);
  if (!::IsWindow(self)) return;
  // Any reply that cannot be played closes the table. With no reply at all the table stays, and
  // the player is logged in again.
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  m_bConnected = 0;
  DoLogin(1, 0);
  if (!::IsWindow(self)) return;
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundTableOpen, 0, 0);
  const int marks = m_Tickets.Marks();
  EnableButton(ID_CLEAR, marks > 0);
  EnableButton(ID_REPEAT, m_bPlayed && marks == 0);
}

// ---- palette, messages and keys -----------------------------------------------------------------

void CKenoCtrl::PropagateBackgroundMode() {
  CGameCtrl::PropagateBackgroundMode();
  m_Results.SetBackgroundMode(m_nPaletteMode);
  for (CKenoTicketWnd& t : m_Ticket) t.SetBackgroundMode(m_nPaletteMode);
}

LRESULT CKenoCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The refused control makes no table and answers nothing of the game.
  if (m_bRefused) return COleControl::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_BET_CHANGED:
      OnBetChanged(wParam, lParam);
      return 0;
    case WM_TICKET_CHANGED:
      if (wParam == 1) OnTicketChanged(int(lParam));
      return 0;
    case WM_DESTROY: {
      // Goes straight to COleControl, so CGameCtrl's handling of this message does not run;
      // FinishAppServices is called here instead, once the chips are back.
      LRESULT r = COleControl::WindowProc(message, wParam, lParam);
      // A real-money bet never played goes back to the rack before the split is saved.
      const int total = m_Field.GetTotalBet();
      if (total > 0) m_Chips.AddChips(total);
      FinishAppServices();
      return r;
    }
    default:
      break;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

bool CKenoCtrl::OnGameKey(UINT key) {
  // Space presses Repeat as R does; the other letters are the buttons' own.
  return CGameCtrl::OnGameKey(key == VK_SPACE ? 'R' : key);
}
