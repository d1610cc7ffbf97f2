/*
 * Runs a hand of video poker on screen: presses go to m_Machine, which decides what is allowed,
 * and ShowMachine copies its state to the meters, buttons and marked column. Deal packs the cards
 * and bet into a HandStep shared with the round's thread, which fills in new cards from a server
 * reply or a local deck; OnGameResult takes them over and turns them up. CardsShown then either
 * opens the holds or posts the message that leads to RoundFinished. From there StartPayOut begins
 * the count-up, NextPayStep supplies its steps and OnPayOutEnd readies the table for the next
 * hand.
 */
#include "games/videopoker/QuarnelCtrl.h"

#include <cstdlib>
#include <ctime>

#include "games/framework/ReplyReader.h"
#include "games/framework/RoundWorker.h"
#include "games/framework/TableWnd.h"
#include "games/videopoker/QuarnelIds.h"
#include "games/videopoker/QuarnelTable.h"
#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::coinmachine;
using namespace casino::framework;
using namespace casino::videopoker;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0);
const char kDots[] = ".............................................";  // a step under way

std::string Text(unsigned id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

void PlaySound(unsigned id, int loop, int noWait) {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(id, loop, noWait);
}

}  // namespace

CQuarnelCtrl::CQuarnelCtrl() : CCoinMachineCtrl(kQuarnelDefinition, kQuarnelMachine) {}

CQuarnelCtrl::~CQuarnelCtrl() {
  // No round thread may still read the hand when the machine's windows go.
  m_round.Stop(10000);
}

int CQuarnelCtrl::OnCreateMachine() {
  // The marks keep a reference to m_Background and invert its pixels in place, so the picture has
  // to outlive them.
  m_pMarks = std::make_unique<PayTableMarks>(m_Background);
  m_Cards.Create(this);
  // Clicks on the cards count as holds, so the window stays disabled until ShowMachine finds the
  // holds open.
  m_Cards.EnableWindow(FALSE);
  const RECT anim{57 + 118, 17, 57 + 118 + 231, 17 + 1};
  m_WinAnim.CreateAnimWindow(CRect(anim.left, anim.top, anim.right, anim.bottom), this, &m_Background, 0);
  m_WinAnim.Load("Bitmaps//Games//Quarnel//WinAnim.bmp", 231);
  m_WinAnim.SizeToContent();
  m_WinAnim.SetRange(1, 2);
  ShowText(kTextInsertCoins, kYellow);
  // The machine shows a finished hand until the first deal.
  std::srand(unsigned(std::time(nullptr)));
  // These cards are for show: each is picked on its own, so two places may show the same one.
  for (int& c : m_nCards) c = std::rand() % 52;
  m_Cards.ShowCards(m_nCards[0], m_nCards[1], m_nCards[2], m_nCards[3], m_nCards[4], 0, 0);
  m_Cards.HatchCards();
  return 0;
}

// A text given by the caller replaces the one loaded for id, but id is still what m_nLastText
// records; the dots of a running step record 0.
void CQuarnelCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
}

// Copies the whole state each time, so it can be called after any change to m_Machine without
// knowing what changed.
void CQuarnelCtrl::ShowMachine() {
  CreditsMeter().SetValue(m_Machine.Credits());
  BetMeter().SetValue(m_Machine.Bet());
  const Buttons& b = m_Machine.Enabled();
  const struct {
    int id;
    bool on;
  } buttons[] = {{ID_DEAL, b.deal}, {ID_COLLECT, b.collect}, {ID_BETONE, b.betOne}, {ID_BETMAX, b.betMax}};
  for (const auto& x : buttons)
    if (CDibBitmapButton* button = GameButton(x.id)) button->EnableWindow(x.on);
  for (int i = 0; i < 5; ++i)
    if (CDibBitmapButton* hold = GameButton(ID_HOLD1 + i)) hold->EnableWindow(b.holds);
  m_Cards.EnableWindow(b.holds);
  m_Chips.EnableWindow(b.coinWindow);
  const int column = m_Machine.MarkedColumn();
  // Inverting a column twice restores it, so this runs only on a change and treats both the old
  // and the new column. Going from 0 to 1 inverts column 0 back and column 1 on; going from -1 to
  // 0 touches column 0 alone.
  if (column != m_nShownColumn && m_pMarks) {
    for (int c : {m_nShownColumn, column}) {
      if (c < 0) continue;
      m_pMarks->InvertBetColumn(c);
      RECT r = BetColumnRect(c);
      if (m_hWnd) InvalidateRect(&r, FALSE);
    }
    m_nShownColumn = column;
  }
}

void CQuarnelCtrl::ResetMachine() {
  // The new machine has no marked column, so the ShowMachine call at the end also takes the old
  // column's mark off the picture.
  m_Machine = QuarnelMachine(CoinValue());
  m_bCollecting = false;
  m_nWin = 0;
  if (m_pMarks && m_pMarks->RowShown()) {
    m_pMarks->HighlightWinRow(0, m_nHandCode);
    if (m_hWnd) Invalidate(FALSE);
  }
  for (int i = 0; i < 5; ++i) m_Cards.SetHeldMark(i, 0);
  ShowMachine();
}

// ---- coins in ------------------------------------------------------------------------------------

int CQuarnelCtrl::TakeCoins(int amount) {
  // The coin value is passed on before the insertion because Insert reckons with it. Nothing is
  // taken during a count-up or between deal and draw, and the line of text then stays as it is.
  m_Machine.SetCoinValue(CoinValue());
  const int taken = m_Machine.Insert(amount);
  if (taken == 0) return 0;
  ShowMachine();
  ShowText(kTextPressDeal, kYellow);
  return taken;
}

// ---- the hand ------------------------------------------------------------------------------------

void CQuarnelCtrl::Deal() {
  CDibBitmapButton* deal = GameButton(ID_DEAL);
  if (m_round.Running() || !deal || !deal->IsWindowEnabled()) return;
  m_Machine.SetCoinValue(CoinValue());
  // The stage moves in CardsShown, once the cards are face up, so stage 1 here means that this
  // press is the draw.
  const bool draw = m_Machine.Stage() == 1;
  if (!m_Machine.DealPressed()) return;
  deal->Deactivate();
  ShowMachine();
  LockRound();
  PlaySound(kSoundDealPressed, 0, 0);  // to its end
  // The window may have been destroyed while the sound played out, and nothing below may then run.
  if (!::IsWindow(m_hWnd)) return;

  // The thread works on this copy, not on the control's members. The step's functions share
  // ownership of it, so it stays valid for them even after Failure lets go of m_pHand.
  auto hand = std::make_shared<HandStep>();
  hand->draw = draw;
  for (int i = 0; i < 5; ++i) {
    hand->cards[i] = m_nCards[i];
    hand->held[i] = draw && m_Machine.Held(i);
  }
  // DealPressed takes the bet from the credits but leaves Bet() as it was, so the stake is still
  // known here and at the draw.
  hand->coins = m_Machine.Bet();
  hand->coinValue = CoinValue();
  hand->kind = CoinKind();
  hand->deck = m_Deck;
  m_pHand = hand;
  // Turns the places that are not held to their backs (52) and leaves held ones alone (-1). No
  // notification is asked for, since WM_CARDS_SHOWN would make CardsShown advance the stage too
  // early; the step's ready function watches the reveal instead.
  m_Cards.ShowCards(hand->held[0] ? -1 : 52, hand->held[1] ? -1 : 52, hand->held[2] ? -1 : 52,
                    hand->held[3] ? -1 : 52, hand->held[4] ? -1 : 52, 0, 360);

  auto step = std::make_shared<RoundStep>();
  step->freeRound = m_Machine.PlayMode() == 2;
  if (step->freeRound) {
    // Played here, on the round's thread, with its own generator.
    step->freeOutcome = [hand]() -> LPARAM {
      const casino::poker::Rand15 rand = SeededFreeRand();
      int wire[5];
      // The deck and the evaluator number cards from 1, the hand from 0: card 51 goes out as 52
      // and comes back as 51.
      for (int i = 0; i < 5; ++i) wire[i] = hand->cards[i] + 1;
      if (!hand->draw) {
        hand->deck.Deal(wire, rand);
      } else if (!hand->deck.Draw(wire, hand->held, rand)) {
        // When the deck cannot draw, the step ends with a win of 0, the cards unchanged and the
        // hand's code still -1.
        return 0;
      }
      for (int i = 0; i < 5; ++i) hand->cards[i] = wire[i] - 1;
      if (!hand->draw) return 0;
      return LPARAM(FreeWinCents(wire, hand->coins, hand->coinValue, &hand->code));
    };
  } else {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    const std::string id = conn ? conn->str() : std::string();
    step->query = draw ? DrawQuery(id, hand->kind, hand->cards, hand->held)
                       : DealQuery(id, hand->kind, hand->coins, hand->coinValue);
    step->retry = draw;  // a deal that got no answer is given up at once
    step->judge = [hand](const std::string& reply, LPARAM* lParam) {
      int heldCards[5];
      // At a draw the held cards are passed along with -1 for each place to be replaced; at a deal
      // there is nothing held and no list is passed.
      for (int i = 0; i < 5; ++i) heldCards[i] = hand->held[i] ? hand->cards[i] : -1;
      const Judged j = JudgeReply(reply, hand->draw, hand->draw ? heldCards : nullptr, hand->coins, hand->coinValue);
      // A reply that is not good leaves before anything is written, so the hand keeps its earlier
      // cards.
      if (j.status != kResultGood) return j.status;
      int wire[5];
      for (int i = 0; i < 5; ++i) {
        hand->cards[i] = j.cards[i];
        wire[i] = j.cards[i] + 1;
      }
      // The amount won comes from the reply; this evaluation is needed for the code, which picks
      // the pay-table row to highlight.
      if (hand->draw) EvaluateVideoPokerHand(wire, hand->coins, &hand->code);
      *lParam = LPARAM(j.winCents);
      return kResultGood;
    };
  }
  // The outcome is shown once the cards are turned down.
  step->ready = [reveal = m_Cards.RevealState()](const RoundStep&) { return reveal->load() == -1; };
  // A step that cannot start is handled like a missing answer, so Failure logs in again instead of
  // closing the control.
  if (!StartRoundStep(step)) {
    Failure(kResultNoReply, std::string());
    return;
  }
  ShowText(0, kGreen, kDots);
  if (!draw) CreditsMeter().SetValue(m_Machine.Credits());
}

void CQuarnelCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  // Moving the pointer out empties m_pHand, so each hand is taken over once; a result that finds
  // no hand goes to Failure.
  std::shared_ptr<HandStep> hand = std::move(m_pHand);
  if ((status != kResultGood && status != kResultFree) || !hand) {
    Failure(status, step ? step->reply : std::string());
    return;
  }
  // The deck is kept after the deal so that a free draw continues from the same deck that dealt
  // the hand.
  if (!hand->draw) m_Deck = hand->deck;
  for (int i = 0; i < 5; ++i) m_nCards[i] = hand->cards[i];
  m_nHandCode = hand->draw ? hand->code : -1;
  m_nWin = static_cast<long long>(lParam);
  // Held cards are still face up and stay untouched. This time the window notifies at the end of
  // the reveal, which brings control to CardsShown.
  m_Cards.ShowCards(hand->held[0] ? -1 : m_nCards[0], hand->held[1] ? -1 : m_nCards[1],
                    hand->held[2] ? -1 : m_nCards[2], hand->held[3] ? -1 : m_nCards[3],
                    hand->held[4] ? -1 : m_nCards[4], 1, 250);
}

void CQuarnelCtrl::CardsShown() {
  const bool finished = m_Machine.CardsShown();
  if (!finished) {
    ShowMachine();
    ShowText(kTextHoldAndDraw, kGreen);
    return;
  }
  for (int i = 0; i < 5; ++i) m_Cards.SetHeldMark(i, 0);
  // Posted, not called, so the count-up starts after the present message has been dealt with.
  PostMessage(WM_ROUND_FINISHED, 0, 0);
}

void CQuarnelCtrl::Hold(int place) {
  // The check on holds keeps the HELD marks in step with the machine, which ignores a hold at any
  // other time.
  if (place < 0 || place > 4 || !m_Machine.Enabled().holds) return;
  m_Machine.Hold(place);
  m_Cards.SetHeldMark(place, m_Machine.Held(place) ? 1 : 0);
}

void CQuarnelCtrl::RoundFinished() {
  const bool free = m_Machine.PlayMode() == 2;
  m_Machine.RoundFinished(m_nWin);  // a free win is capped first
  m_bCollecting = false;
  ++m_nHands;
  // The remainder is read after the machine's RoundFinished, so it holds the capped amount and not
  // m_nWin. Whole coins are counted out: 130 cents at a coin value of 25 make 5 coins.
  const long long cents = m_Machine.Remainder();
  const long long coins = CoinValue() > 0 ? cents / CoinValue() : 0;
  ShowMachine();
  if (coins <= 0) {
    ShowText(kTextNoWin, kYellow);
    // A hand without a win goes through the pay-out as well, with no coins, because OnPayOutEnd is
    // what unlocks the table.
    StartPayOut(0, 300, false);
    return;
  }
  const unsigned id = WinTextId(free, cents);
  ShowText(id, kRed, FormatWin(free, cents, CoinValue(), Text(id)));
  if (m_pMarks) {
    m_pMarks->HighlightWinRow(1, m_nHandCode);
    const RECT r = HandRowRect(m_nHandCode);
    InvalidateRect(&r, FALSE);
    UpdateWindow();
  }
  m_WinAnim.Play(100);
  StartPayOut(coins, m_Machine.Period(), true);
}

void CQuarnelCtrl::Collect() {
  CDibBitmapButton* collect = GameButton(ID_COLLECT);
  if (m_round.Running() || PayingOut() || !collect || !collect->IsWindowEnabled()) return;
  // The coin value turns credits into cents for the count-up: 12 credits at 25 cents start it at
  // 300.
  m_Machine.SetCoinValue(CoinValue());
  const int coins = m_Machine.Credits();
  if (!m_Machine.Collect()) return;
  collect->Deactivate();
  // Makes NextPayStep report the credits at each tick, and OnPayOutEnd leave out the game-over
  // sprite.
  m_bCollecting = true;
  LockRound();
  ShowMachine();
  CreditsMeter().SetValue(coins);  // counted down a coin a tick
  ShowText(kTextCollecting, kGreen);
  m_WinAnim.Play(100);
  StartPayOut(coins, m_Machine.Period(), false);
}

PayStep CQuarnelCtrl::NextPayStep() {
  int free = 0;
  m_Chips.GetChipCounts(nullptr, nullptr, nullptr, &free);
  // The tray holds free coins at the end when it has some, or when this pay-out brings them.
  const bool freeInTray = free > 0 || (m_Machine.PlayMode() == 2 && m_Machine.Remainder() >= 25);
  PayStep s;
  // Tick comes first because it may end the count-up and change the credits, which the lines below
  // read.
  s.cents = m_Machine.Tick(freeInTray);
  s.ended = !m_Machine.Counting();
  // Credits fall with each tick of a collection; while a win is counted they stay put until the
  // end of the hand.
  if (m_bCollecting || s.ended) s.credits = m_Machine.Credits();
  return s;
}

void CQuarnelCtrl::OnPayOutEnd() {
  // The handle is kept in a local so that it can be tested after the sprite's flight without
  // reading a member.
  HWND self = m_hWnd;
  m_WinAnim.Seek(0);
  m_Cards.HatchCards();
  ::Sleep(250);
  m_Cards.UpdateWindow();
  if (!m_bCollecting) GameOverSprite();
  if (!::IsWindow(self)) return;
  if (m_pMarks && m_pMarks->RowShown()) {
    m_pMarks->HighlightWinRow(0, m_nHandCode);
    const RECT r = HandRowRect(m_nHandCode);
    InvalidateRect(&r, FALSE);
    UpdateWindow();
  }
  // The negative amount marks the coins as free ones, as it does for coins dropped on the machine.
  if (int added = m_Machine.FreeCoinsAdded()) m_Chips.AddChips(-added * CoinValue());
  // With no credits left the player may choose the kind of coins again, so the play mode is
  // cleared and the switches return.
  if (m_Machine.Credits() <= 0) {
    m_Chips.SetPlayMode(kPlayNone);
    ShowCoinSwitches(1);
  }
  m_bCollecting = false;
  m_nWin = 0;
  ShowMachine();
  ShowText(m_Machine.TextId() == kTextInsertCoins ? kTextInsertCoins : kTextPressDeal, kYellow);
  // Unlocking comes after the new state is on screen, so the next press meets buttons that match
  // the machine.
  UnlockRound();
  ++m_nPayOuts;
}

// Flies in two parts with a short rest between them. The first part leaves its drag image up and
// hands back the list; the second ends its own drag.
void CQuarnelCtrl::GameOverSprite() {
  CDibBitmap strip;
  if (!strip.LoadBitmapA("Bitmaps//Games//Quarnel//GameOver.bmp")) return;
  HWND self = m_hWnd;
  std::unique_ptr<CImageList> left(FlyAnimatedSprite(POINT{100, -17}, POINT{5, 45}, strip, 8, 10, 6, 0));
  if (!::IsWindow(self)) return;
  ::Sleep(100);
  if (left) {
    // The drag has to be ended before its image list is destroyed, and before the second flight
    // starts a new one.
    CImageList::DragLeave(&m_Cards);
    CImageList::EndDrag();
    left.reset();
  }
  FlyAnimatedSprite(POINT{5, 45}, POINT{100, 117}, strip, 8, 10, 0, 1);
}

// The caller owns the returned list. Null comes back when the strip gives no usable frame or the
// window goes during the flight.
CImageList* CQuarnelCtrl::FlyAnimatedSprite(POINT from, POINT to, CDibBitmap& strip, int frames, int leg,
                                            int firstFrame, int endDrag) {
  const int w = frames > 0 ? int(strip.Width()) / frames : 0, h = int(strip.Height());
  CDibBitmap sprite;
  if (w <= 0 || !sprite.CreateCompatibleBitmap(w, h, &strip)) return nullptr;
  HWND self = m_hWnd;
  const std::vector<POINT> path = FlightPath(from, to, leg);
  std::unique_ptr<CImageList> list;
  int frame = firstFrame;
  POINT at = from;
  for (size_t i = 0; i < path.size(); ++i) {
    // Frames lie side by side in the strip and wrap round: starting at 6 of 8, the legs show 6, 7,
    // 0, 1 and so on.
    sprite.DirectMaskBlt(0, 0, w, h, &strip, (frame % frames) * w, 0, kPlainCopy);
    frame = (frame + 1) % frames;
    const bool last = i + 1 == path.size();
    // Each leg restarts the drag with the new frame; the one before it is let go.
    list.reset(FlySprite(at, path[i], &sprite, 1, RGB(0, 0, 0), 1, &m_Cards, last && endDrag, i > 0));
    at = path[i];
    if (!::IsWindow(self)) return nullptr;
  }
  return list.release();
}

// ---- failures, the log-in and the restored hand ----------------------------------------------------

void CQuarnelCtrl::Failure(int status, const std::string& reply) {
  ++m_nErrors;
  m_pHand.reset();
  // A reply without sMsg gets the stock text; an sMsg that is present but empty shows no message
  // box.
  std::optional<std::string> sMsg = ReplyReader(reply).Text("sMsg");
  const std::string message = sMsg ? *sMsg : Text(kTextBadReply);
  if (!message.empty()) {
    ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
    if (!::IsWindow(m_hWnd)) return;
  }
  // Any status but a missing answer closes the control; the rest of the method reconnects and
  // clears the table.
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  // Must run before ResetMachine, which clears the holds that decide which cards are replaced.
  FreeGameDraw();
  m_bConnected = 0;
  // Passing 1 for reLogin keeps DoLogin from laying out a restored hand here.
  DoLogin(1, 0);
  m_Cards.ShowCards(m_nCards[0], m_nCards[1], m_nCards[2], m_nCards[3], m_nCards[4], 0, 0);
  m_Cards.HatchCards();
  ResetMachine();
  UnlockRound();
  EnableToolbarButton(ID_TOOLBAR_CASHOUT, FALSE);
}

void CQuarnelCtrl::FreeGameDraw() {
  for (int i = 0; i < 5; ++i)
    if (!m_Machine.Held(i)) m_nCards[i] = std::rand() % 52;
}

int CQuarnelCtrl::DoLogin(int reLogin, int offerLastUser) {
  const int result = CCoinMachineCtrl::DoLogin(reLogin, offerLastUser);
  if (result == 1 && !reLogin && g_pNetwork)
    if (std::optional<casino::videopoker::Restore> r = ReadRestore(g_pNetwork->GetResponse().str())) Restore(*r);
  return result;
}

void CQuarnelCtrl::OnLoginDone() {
  CCoinMachineCtrl::OnLoginDone();
  ResetMachine();
  ShowText(kTextInsertCoins, kYellow);
}

void CQuarnelCtrl::OnCashedOut() {
  CCoinMachineCtrl::OnCashedOut();
  ResetMachine();
  ShowText(kTextInsertCoins, kYellow);
}

// The hand dealt before the connection was lost: its bet was taken, the draw is still to come.
bool CQuarnelCtrl::Restore(const casino::videopoker::Restore& r) {
  // Clears the old row, marks and holds first; done after m_Machine.Restore it would wipe out the
  // restored hand.
  ResetMachine();
  m_Machine.SetCoinValue(CoinValue());
  m_Machine.Restore(r.coins);
  m_Chips.SetPlayMode(kPlayMoney);
  ShowCoinSwitches(0);
  for (int i = 0; i < 5; ++i) m_nCards[i] = r.cards[i];
  // Shown without notification: the machine is already waiting for the draw, and CardsShown would
  // take the message for the end of the hand.
  m_Cards.ShowCards(m_nCards[0], m_nCards[1], m_nCards[2], m_nCards[3], m_nCards[4], 0, 0);
  ShowMachine();
  // The hand is under way, so the round is locked as Deal would have done; OnPayOutEnd unlocks it.
  LockRound();
  ShowText(kTextHoldAndDraw, kGreen);
  ++m_nRestored;
  return true;
}

// ---- messages ------------------------------------------------------------------------------------

BOOL CQuarnelCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == DBN_CLICK) {
    const int id = LOWORD(wParam);
    // Places 0 to 4 are commands 1047 to 1051, counted from the same number as the cards window's
    // kHoldFirst.
    if (id >= ID_HOLD1 && id < ID_HOLD1 + 5) {
      Hold(id - ID_HOLD1);
      return TRUE;
    }
    switch (id) {
      case ID_DEAL:
        Deal();
        return TRUE;
      case ID_COLLECT:
        Collect();
        return TRUE;
      case ID_BETONE:
      case ID_BETMAX:
        // The press is swallowed while a round or a pay-out runs, so the bet cannot change under
        // it.
        if (m_round.Running() || PayingOut()) return TRUE;
        if (id == ID_BETONE) m_Machine.BetOne();
        else m_Machine.BetMax();
        ShowMachine();
        return TRUE;
      default:
        break;
    }
  }
  return CCoinMachineCtrl::OnCommand(wParam, lParam);
}

LRESULT CQuarnelCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CARDS_SHOWN:
      CardsShown();
      return 0;
    case WM_ROUND_FINISHED:
      RoundFinished();
      return 0;
    default:
      return CCoinMachineCtrl::WindowProc(message, wParam, lParam);
  }
}

void CQuarnelCtrl::PropagateBackgroundMode() {
  CCoinMachineCtrl::PropagateBackgroundMode();
  m_Cards.SetBackgroundMode(m_nPaletteMode);
  // The palette mode can be passed on before the animation window exists.
  if (m_WinAnim.m_hWnd) m_WinAnim.SetBackgroundMode(m_nPaletteMode);
}
