/*
 * Runs the baccarat table from the bets to the payout. Deal closes the field, locks the round and
 * either plays a free coup at once or prepares a server query, then starts a RoundStep.
 * OnGameResult receives the outcome and goes on to Playback or ErrorPath. Playback shows the
 * cards, settles commission and chips, and only then opens betting and unlocks the round. The card
 * numbers in m_nPlayer and m_nBanker pass between these steps, and the window's existence is
 * tested again along the way because it can go during the waits.
 */
#include "games/baccarat/SarvelCtrl.h"

#include <cstdlib>

#include "games/baccarat/SarvelIds.h"
#include "games/framework/ReplyReader.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::baccarat;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);
constexpr POINT kShoePoint{697, 0};

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

}  // namespace

HandLayout CSarvelHandWnd::LayOutCards(const RECT& rect, int n) {
  HandLayout layout{};
  for (int x : CardXs(rect, n)) layout.cards.push_back(POINT{x, kSarvelHands.cardTop});
  return layout;
}

CSarvelCtrl::CSarvelCtrl() : CGameCtrl(kSarvelDefinition) {
  // The money display adds the change of the commission dollar held.
  m_Chips.m_pCentsAccount = &m_nChange;
}

// The round's thread reads nothing of the table, but it is stopped before the table goes.
CSarvelCtrl::~CSarvelCtrl() { m_round.Stop(10000); }

int CSarvelCtrl::OnCreateTable() {
  m_CardBack.LoadBitmapA("Bitmaps\\Shared\\CardBack16.bmp");
  m_DebtFont.LoadBitmapA("Bitmaps\\Games\\Sarvel\\SymbDebt.bmp");
  // Field warnings use id 0, so m_nLastText keeps the id of the last table text.
  m_Field.m_fnWarn = [this](const std::string& text) { ShowText(0, kRed, text); };
  m_ShuffleAnim.CreateAnimWindow(CRect(207, 72, 407, 197), this, nullptr, 0);
  m_ShuffleAnim.Load("Bitmaps//Shared//ShuffleAnim.bmp", 200);
  m_ShuffleAnim.SetRange(0, 1);
  m_ShuffleAnim.ShowWindow(SW_HIDE);
  m_ShoeAnim.CreateAnimWindow(CRect(697, 0, 800, 70), this, nullptr, 0);
  m_ShoeAnim.Load("Bitmaps//Shared//ShoeAnim.bmp", 103);
  m_ShoeAnim.SetRange(0, 4);
  m_ShoeAnim.Seek(4);
  m_BankerHand.Create(this, 595, 128, 792, 210, &m_Background);
  m_PlayerHand.Create(this, 595, 254, 792, 336, &m_Background);
  // The shoe calls back through ShoeView for its frames and sounds, which land in the methods
  // below.
  m_pShoe = std::make_unique<CShoe>(static_cast<ShoeView*>(this));
  m_pShoe->ShuffleOrder();
  ShowText(kTextTableOpen, kYellow);
  return 0;
}

// ---- the shoe's view ----------------------------------------------------------------------------

void CSarvelCtrl::ShowShuffle(bool show) {
  if (show) {
    // Counted before the window test, so a shuffle is recorded even when there is no animation
    // window.
    ++m_nShuffles;
    m_dwShuffleThread = ::GetCurrentThreadId();
  }
  if (!m_ShuffleAnim.m_hWnd) return;
  m_ShuffleAnim.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_ShuffleAnim.Seek(0);
}

void CSarvelCtrl::ShuffleFrame(int frame) {
  if (m_ShuffleAnim.m_hWnd) m_ShuffleAnim.Seek(frame);
}

void CSarvelCtrl::ShoeFrame(int frame) {
  if (m_ShoeAnim.m_hWnd) m_ShoeAnim.Seek(frame);
}

void CSarvelCtrl::PlayShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundShuffle, 0, 1);
}

void CSarvelCtrl::StopShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->StopSound();
}

// ---- the table's pieces --------------------------------------------------------------------------

void CSarvelCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  // Id 0 marks a text that comes from elsewhere. An empty text means the resource of that id is
  // shown.
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  // Paints the line now, because Deal and Playback go on working in the same call and a normal
  // paint would have to wait for the message loop.
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void CSarvelCtrl::ShowTotals() {
  CString text;
  // A third card counts only once it lies in the hand. Its number is known before Playback shows
  // it, and the total would otherwise give the draw away.
  text.Format(Text(kTextTotals).c_str(), HandValue(m_nPlayer[0], m_nPlayer[1], m_PlayerHand.Hand(0).size() > 2 ? m_nPlayer[2] : 0),
              HandValue(m_nBanker[0], m_nBanker[1], m_BankerHand.Hand(0).size() > 2 ? m_nBanker[2] : 0));
  ShowText(kTextTotals, kYellow, text.str());
}

void CSarvelCtrl::EnableDeal(bool enable) {
  if (CDibBitmapButton* b = GameButton(ID_DEAL)) b->EnableWindow(enable ? TRUE : FALSE);
}

int CSarvelCtrl::SpotAmounts(int out[3]) const {
  int sum = 0;
  // The amounts keep their sign, so free bets give a negative sum.
  for (int s = 0; s < 3; ++s) sum += out[s] = m_Field.GetSpotAmount(s);
  return sum;
}

void CSarvelCtrl::ResetHands() {
  for (CSarvelHandWnd* h : {&m_PlayerHand, &m_BankerHand}) {
    h->Reset();
    h->EraseHands();
  }
}

// The commission display: the cents 1 to 99 in the digit font over the field's clean table.
void CSarvelCtrl::SetDebt(int value) {
  // Remembered even when nothing can be drawn yet, since Playback draws this value again after
  // betting opens.
  m_nDebtShown = value;
  if (!m_Field.m_hWnd || !m_Field.BackBuffer().Section()) return;
  const RECT& a = kDebtArea;
  // The clean table goes back first, or the new digits would be laid over the old ones.
  BlitDib(m_Field.BackBuffer(), a.left, a.top, a.right - a.left, a.bottom - a.top, m_Field.CleanCopy(), a.left, a.top,
          SRCCOPY);
  if (m_DebtFont.Section()) {
    // The font bitmap holds ten digits side by side, so digit 3 starts at column 3 * w.
    const int w = int(m_DebtFont.Width()) / 10, h = int(m_DebtFont.Height());
    for (const DebtGlyph& g : DebtGlyphs(value, w))
      m_Field.BackBuffer().DirectMaskBlt(g.x, a.top, w, h, &m_DebtFont, g.digit * w, 0, 0x000000);
  }
  RECT r = a;
  m_Field.InvalidateRect(&r, FALSE);
}

void CSarvelCtrl::FlyCardTo(int target) {
  // The tens of target give the side and the units the place in the hand: 12 is the banker's third
  // card and flies to 730, 128; 1 is the player's second and flies to 700, 254.
  const int index = target % 10;
  POINT to{index == 0 ? 628 : index == 1 ? 700 : 730, target >= 10 ? 128 : 254};
  FlySprite(kShoePoint, to, &m_CardBack, 12, RGB(0, 255, 0), 10, this, 1, 0);
}

// ---- betting -----------------------------------------------------------------------------------------

void CSarvelCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  const int total = m_Field.GetTotalBet();
  if (wParam == 0) {
    if (FixRoundKind(lParam)) ShowText(kTextTableOpen, kYellow);
    // Only money bets can fall short of the minimum. Free totals are negative and go straight on
    // to enabling the deal.
    if (std::abs(total) < m_nTableMin && total >= 0) {
      CString text;
      text.Format(Text(kTextMinimum).c_str(), double(m_nTableMin));
      ShowText(kTextMinimum, kRed, text.str());
    } else {
      EnableDeal(true);
      ShowText(kTextTableOpen, kYellow);
    }
  } else if (wParam == 1 && total == 0) {
    // The last chip has left the field, so the play mode returns to none and is no longer tied to
    // the bets that lay there.
    EnableDeal(false);
    ShowText(kTextTableOpen, kYellow);
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
  }
}

// Space: the last coup's bets again on an empty field, when the rack holds them.
void CSarvelCtrl::Rebet() {
  if (!m_Field.IsWindowEnabled() || m_round.Running() || m_Chips.IsDragging()) return;
  const int sum = m_nLastBets[0] + m_nLastBets[1] + m_nLastBets[2];
  int now[3];
  SpotAmounts(now);
  // Nothing happens without an earlier bet, with chips already on a spot, or for money bets while
  // not connected. Free bets have a negative sum and need no connection.
  if (sum == 0 || now[0] || now[1] || now[2] || (sum > 0 && !m_bConnected)) return;
  // The rack must cover the whole sum before the first spot is filled, so it cannot run short
  // halfway through.
  if (m_Chips.GetValue(sum > 0 ? kPlayMoney : kPlayFree) < std::abs(sum)) return;
  // Each spot's chips leave the rack as the spot takes them (free chips for free bets).
  for (int spot : {kSpotBanker, kSpotPlayer, kSpotTie}) {
    const int amount = m_nLastBets[spot];
    if (amount == 0) continue;
    // The picture is made from the size of the bet alone; the sign that marks free chips travels
    // in amount.
    std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(amount)));
    if (m_Field.PlaceBet(spot, image.get(), amount)) m_Chips.TakeChips(amount);
  }
}

// ---- the coup --------------------------------------------------------------------------------------

BOOL CSarvelCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != ID_DEAL || HIWORD(wParam) != DBN_CLICK) return CGameCtrl::OnCommand(wParam, lParam);
  Deal();
  return TRUE;
}

void CSarvelCtrl::Deal() {
  CDibBitmapButton* deal = GameButton(ID_DEAL);
  if (deal) deal->Deactivate();
  // A click and the D key both end here. A second command still in the queue finds the round
  // running or the button disabled and stops.
  if (m_round.Running() || !deal || !deal->IsWindowEnabled()) return;
  const int total = m_Field.GetTotalBet();
  const int mode = m_Chips.GetPlayMode();
  // A money total must lie within the table's limits, while a free total only has to differ from
  // 0.
  if (!((mode == kPlayMoney && total >= m_nTableMin && total <= m_nTableMax) || (mode == kPlayFree && total != 0))) {
    EnableDeal(false);
    return;
  }
  m_Field.SetBetState(kBetClosed);
  m_Field.EnableWindow(FALSE);
  LockRound();
  EnableDeal(false);
  // This copy serves the query or the free payout below, and later Rebet, when the field has been
  // cleared.
  SpotAmounts(m_nLastBets);

  // Deal keeps its own share to its last line, so setting animationDone there does not depend on
  // m_pStep still holding the step.
  auto step = std::make_shared<RoundStep>();
  step->freeRound = mode == kPlayFree;
  // A free round fills these at once; in a money round they stay 0 until OnGameResult reads the
  // reply.
  for (int i = 0; i < 3; ++i) m_nPlayer[i] = m_nBanker[i] = 0;
  if (step->freeRound) {
    // Dealt here on the table's thread, so a reshuffle's animation and sound run where the
    // table draws; the round's thread only carries the return to the playback.
    Coup coup;
    // The spots are numbered player, banker, tie, the order in which Spots takes them.
    const Spots spots{m_nLastBets[0], m_nLastBets[1], m_nLastBets[2]};
    const long long ret = FreeGameDeal([this] { return m_pShoe->DrawCard(); }, spots, mode, m_Account, &coup);
    for (int i = 0; i < 3; ++i) {
      m_nPlayer[i] = coup.player[i];
      m_nBanker[i] = coup.banker[i];
    }
    // The return is captured by value, since the function runs after this block has ended.
    step->freeOutcome = [ret] { return LPARAM(ret); };
  } else {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = "sarvel&sConn=" + (conn ? conn->str() : std::string()) + BetQuery(m_nLastBets);
    // Captures nothing, so judging the reply touches no member of the table.
    step->judge = [](const std::string& reply, LPARAM* lParam) {
      long long back = 0;
      const int status = JudgeCoupReply(reply, &back);
      *lParam = LPARAM(back);
      return status;
    };
  }
  // Holds the result back until the four cards are down; a quick reply would otherwise start
  // Playback in the middle of the deal.
  step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
  m_pStep = step;
  if (!StartRoundStep(step)) {
    // A step that cannot start is handled like a missing reply, and that path unlocks the round
    // again.
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
    return;
  }
  ShowText(kTextDealing, kRed);
  ResetHands();
  // Face down: player, banker, player, banker.
  for (int i = 0; i < 4 && ::IsWindow(m_hWnd); ++i) {
    const bool banker = i % 2 != 0;
    CSarvelHandWnd& hand = banker ? m_BankerHand : m_PlayerHand;
    m_pShoe->AnimateShoe();
    FlyCardTo((banker ? 10 : 0) + i / 2);
    // Card 0, face down: no number is given away before Playback replaces it through SetCard.
    hand.AddCard(CCardObject(0, 0));
    if (i < 2) {
      hand.SetHandRect(0, kHandDealing);
      hand.DrawHands();
    } else {
      hand.DrawHands();
      hand.SetHandRect(0, kHandDealt);
    }
  }
  // Set however the loop ended, or the step's ready test would stay false.
  step->animationDone = 1;
}

void CSarvelCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  m_pStep.reset();
  const std::string reply = step ? step->reply : std::string();
  if (status == kResultGood) {
    ReplyReader r(reply);
    const char* names[2][3] = {{"iCp1", "iCp2", "iCp3"}, {"iCd1", "iCd2", "iCd3"}};
    for (int i = 0; i < 3; ++i) {
      // A card for which no value is read becomes 0, no card, so a coup without third cards needs
      // no case of its own.
      m_nPlayer[i] = r.IntIn(names[0][i], 0, 52).value_or(0);
      m_nBanker[i] = r.IntIn(names[1][i], 0, 52).value_or(0);
    }
    // Booked before Playback, which needs the new dollars and cents for its notice, display and
    // payout. Without a value the account stays as it was.
    if (std::optional<int> debt = r.IntIn("iDebt", 0, 1000000000)) m_Account.Update(*debt);
    Playback(lParam);
  } else if (status == kResultFree) {
    // Deal has already set the cards and the free cents, so only the return is still needed.
    Playback(lParam);
  } else {
    ErrorPath(status, reply);
  }
}

void CSarvelCtrl::Playback(LPARAM lParam) {
  const long long ret = static_cast<long long>(lParam);
  const int mode = m_Chips.GetPlayMode();
  m_nLastReturn = ret;
  for (int i = 0; i < 3; ++i) {
    m_nLastCoup[0][i] = m_nPlayer[i];
    m_nLastCoup[1][i] = m_nBanker[i];
  }
  m_strSounds.clear();
  // Each id is noted in m_strSounds even when there is no multimedia object to play it.
  auto sound = [this](int id, bool wait) {
    m_strSounds += std::to_string(id) + " ";
    if (g_pMultimedia) g_pMultimedia->PlayResourceSound(UINT(id), 0, wait ? 0 : 1);
  };
  // The handle is copied so that alive can be asked without reading a member of a table that may
  // be gone.
  HWND self = m_hWnd;
  auto alive = [self] { return ::IsWindow(self) != 0; };

  m_PlayerHand.SetHandRect(0, kHandDealing);
  m_BankerHand.SetHandRect(0, kHandDealing);
  for (int i = 0; i < 4; ++i) {
    CSarvelHandWnd& hand = i % 2 ? m_BankerHand : m_PlayerHand;
    // Turns up in place the cards Deal laid face down: i = 3 is the banker's second.
    hand.SetCard(i / 2, CCardObject(i % 2 ? m_nBanker[i / 2] : m_nPlayer[i / 2], 1));
    hand.DrawHands();
  }
  m_PlayerHand.SetHandRect(0, kHandDealt);
  m_BankerHand.SetHandRect(0, kHandDealt);
  ShowTotals();
  // Two cards only, because these totals are announced before any third card is drawn.
  const int player = HandValue(m_nPlayer[0], m_nPlayer[1], 0), banker = HandValue(m_nBanker[0], m_nBanker[1], 0);
  sound(kSoundPlayerIs, true);
  AnimationDelay(300, 0, 0);
  // The sounds of the totals follow one another by number, so a total of 7 plays kSoundTotal0 + 7.
  sound(kSoundTotal0 + player, true);
  AnimationDelay(500, 0, 0);
  sound(kSoundBankerIs, true);
  AnimationDelay(300, 0, 0);
  sound(kSoundTotal0 + banker, true);
  AnimationDelay(200, 0, 0);
  if (!alive()) return;
  for (int side = 0; side < 2; ++side) {
    // The player's third card comes before the banker's, as in the coup itself; 0 means that side
    // stood.
    const int third = side ? m_nBanker[2] : m_nPlayer[2];
    if (!third) continue;
    CSarvelHandWnd& hand = side ? m_BankerHand : m_PlayerHand;
    sound(side ? kSoundBankerDraws : kSoundPlayerDraws, true);
    m_pShoe->AnimateShoe();
    FlyCardTo(side ? 12 : 2);
    hand.AddCard(CCardObject(third, 1));
    hand.DrawHands();
    ShowTotals();
  }
  AnimationDelay(1000, 0, 0);
  if (!alive()) return;
  // A missing third card is 0 and adds nothing, so this also holds for hands of two cards.
  const int p = HandValue(m_nPlayer[0], m_nPlayer[1], m_nPlayer[2]);
  const int b = HandValue(m_nBanker[0], m_nBanker[1], m_nBanker[2]);
  sound(p > b ? kSoundPlayerWins : b > p ? kSoundBankerWins : kSoundTie, false);
  if (m_Account.TakeNotice()) {
    ++m_nNotices;
    ShowMessage(CString(Text(kTextCommissionNotice).c_str()), CString(Text(kTextCommissionCaption).c_str()),
                MB_ICONINFORMATION);
    // The window may have been closed while the message was up.
    if (!alive()) return;
  }
  SetDebt(m_Account.DebtShown(mode));
  const long long total = m_Field.GetTotalBet();
  CString text;
  // Sizes are compared because free stakes and returns are negative: -10 returning -20 is a win of
  // 10. Getting back no more than the stake shows the no-win text.
  if (std::llabs(ret) > std::llabs(total)) {
    if (mode == kPlayFree) text.Format(Text(kTextFreeWin).c_str(), int(std::llabs(ret) - std::llabs(total)));
    else text.Format(Text(kTextWin).c_str(), int(ret - total));
    ShowText(mode == kPlayFree ? kTextFreeWin : kTextWin, kYellow, text.str());
  } else {
    ShowText(kTextNoWin, kYellow);
  }
  AnimationDelay(6000, 1, 0);
  if (!alive()) return;

  // A banker stake of 25 returns 50 and owes 125 cents: 2 dollars come off, 48 chips are added and
  // 25 cents stay owed. The change is then 75, so the money reads 48.75, exactly 50 less 1.25. A
  // free round books no dollars and keeps its full return.
  const long long back = m_Account.TakeOff(ret);
  m_nChange = m_Account.Cents() ? 100 - m_Account.Cents() : 0;
  m_Chips.AddChips(int(back));
  for (int i = 0; i < 3; ++i) m_nPlayer[i] = m_nBanker[i] = 0;
  OpenBetting();
  SetDebt(m_nDebtShown);
  UnlockRound();
  ResetHands();
  ++m_nCoups;
  sound(kSoundTableOpen, false);
  ShowText(kTextTableOpen, kYellow);
}

void CSarvelCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  // The server's own message comes first; the table's general text stands in when there is none.
  std::string message = ReplyReader(reply).Text("sMsg").value_or(std::string());
  if (message.empty()) message = Text(kTextBadReply);
  ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
  if (!::IsWindow(m_hWnd)) return;
  // Only a missing reply lets the table go on, by logging in again. Any other status closes it.
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  m_nLastReturn = 0;
  m_bConnected = 0;
  // Deal had disabled the field, and this path never reaches Playback's reopening.
  m_Field.EnableWindow(TRUE);
  DoLogin(1, 0);
  UnlockRound();
  ResetHands();
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundTableOpen, 0, 1);
  ShowText(kTextTableOpen, kYellow);
}

// ---- log-in ------------------------------------------------------------------------------------------

int CSarvelCtrl::DoLogin(int reLogin, int offerLastUser) {
  // Cents owed do not outlive a log-in, and the change shown beside the chips must go with them.
  // OnLoginDone repeats this once the log-in is through.
  m_Account.ClearCents();
  m_nChange = 0;
  return CGameCtrl::DoLogin(reLogin, offerLastUser);
}

void CSarvelCtrl::OnLoginDone() {
  CGameCtrl::OnLoginDone();
  m_Account.ClearCents();
  m_nChange = 0;
  m_nLastReturn = 0;
  // Only the display goes to 0 here; the free cents in the account stay.
  SetDebt(0);
}

// The base relays the mode to the shared windows; the hands and the animations are the game's.
void CSarvelCtrl::PropagateBackgroundMode() {
  CGameCtrl::PropagateBackgroundMode();
  m_BankerHand.SetBackgroundMode(m_nPaletteMode);
  m_PlayerHand.SetBackgroundMode(m_nPaletteMode);
  if (m_ShuffleAnim.m_hWnd) m_ShuffleAnim.SetBackgroundMode(m_nPaletteMode);
  if (m_ShoeAnim.m_hWnd) m_ShoeAnim.SetBackgroundMode(m_nPaletteMode);
}

// ---- messages and keys -----------------------------------------------------------------------------

LRESULT CSarvelCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_BET_CHANGED:
      OnBetChanged(wParam, lParam);
      return 0;
    case WM_KEYUP:
      if (wParam == 'D') {
        CDibBitmapButton* deal = GameButton(ID_DEAL);
        // Posted as the button's own click, so the key takes the same way through OnCommand and
        // Deal's checks.
        if (deal && deal->IsWindowEnabled()) PostMessage(WM_COMMAND, MAKEWPARAM(ID_DEAL, DBN_CLICK), 0);
      }
      // Key releases end here, whichever key it was, and are not passed to the base class.
      return 0;
    default:
      break;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

bool CSarvelCtrl::OnGameKey(UINT key) {
  if (key == VK_SPACE) {
    Rebet();
    // Space counts as handled even when Rebet places nothing, so the base class never sees it.
    return true;
  }
  return CGameCtrl::OnGameKey(key);
}
