/*
 * Runs a Let It Ride round on screen: OnBetChanged watches the bets, OnDeal and OnDecision each
 * start a step, and OnGameResult shows what the step brought and settles after the third.
 * m_nRoundStage ties them together: idle while betting, 1 from the deal, 2 and 3 after the two
 * decisions. It selects the query, the bet that can be taken back and the card that turns. A step
 * is started before its animations, and its animationDone flag keeps it from being ready until
 * they end. Amounts carry a sign throughout: dollars are positive, free chips negative.
 */
#include "games/letitride/RideCtrl.h"

#include <cstdlib>
#include <vector>

#include "games/letitride/RideIds.h"
#include "games/poker/PokerHand.h"
#include "games/poker/RideRules.h"
#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/ClientMessage.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::letitride;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
constexpr unsigned kTextCaption = 10014;
constexpr unsigned kTextMinimum = 10007;
// One card on the table; also one frame of the turning strip and the height of one row in the face
// pictures.
constexpr int kCardW = 55, kCardH = 74;

// Asked once while the library stays loaded: a Yes to completing the bets is not asked again.
int g_bFillAsked = 0;

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

// The loaded text is itself the format string, so its conversion must fit T: the table minimum is
// passed as a double for that reason.
template <class T>
std::string Formatted(UINT id, T value) {
  CString text;
  text.Format(Text(id).c_str(), value);
  return text.str();
}

}  // namespace

CRideCtrl::CRideCtrl() : CGameCtrl(kRideDefinition) {}

// A destructor's body runs before the members go, so the round is stopped while the step, hands
// and pictures still exist.
CRideCtrl::~CRideCtrl() { m_round.Stop(10000); }

int CRideCtrl::OnCreateTable() {
  m_CardBack.LoadBitmapA("Bitmaps\\Shared\\CardBack16.bmp");
  m_CardRot.LoadBitmapA("Bitmaps\\Games\\Ride\\CardRot.bmp");
  m_CardFaces.LoadBitmapA("Bitmaps\\Shared\\Cards.bmp");
  const char* lights[3] = {"Bitmaps\\Games\\Ride\\JPOff.bmp", "Bitmaps\\Games\\Ride\\JPOn.bmp",
                           "Bitmaps\\Games\\Ride\\JPFull.bmp"};
  for (int i = 0; i < 3; ++i) m_Lights[i].LoadBitmapA(lights[i]);
  m_Field.m_fnWarn = [this](const std::string& text) { ShowText(0, kRed, text); };
  // The side bet is one single dollar chip; its light stands for the chip.
  m_Field.m_fnAccept = [this](int spot, int amount) {
    if (spot != kSideBetSpot) return true;
    // abs lets a free chip, counted as -1, through like a dollar; a second chip is refused because
    // the spot is no longer 0.
    if (std::abs(amount) == 1 && m_Field.GetSpotAmount(spot) == 0) return true;
    ShowText(kTextSideBetChip, kRed);
    return false;
  };
  m_Field.m_fnDrawSpot = [this](int spot) {
    if (spot != kSideBetSpot) return false;
    SetLight(4);
    return true;
  };
  m_ShoeAnims.Create(this, RECT{300, 69, 500, 194}, RECT{569, 0, 695, 70});
  m_Community.Create(this, kCommunityRect.left, kCommunityRect.top, kCommunityRect.right, kCommunityRect.bottom,
                     &m_Background);
  m_PlayerHand.Create(this, kPlayerRect.left, kPlayerRect.top, kPlayerRect.right, kPlayerRect.bottom, &m_Background);
  m_Jackpot.Create(this, kJackpotRect.left, kJackpotRect.top, kJackpotRect.right, kJackpotRect.bottom, &m_Background);
  // A starting figure, shown until DoLogin finds iJackpot in the log-in reply.
  m_Jackpot.SetValue(1000000);
  SetLight(3);
  ShowText(kTextTableOpen, kYellow);
  return 0;
}

// state must be 2, 3 or 4, as it indexes m_Lights after subtracting 2. It is recorded even when
// nothing can be drawn, because OnBetChanged reads m_nLight to learn whether the side bet was lit.
void CRideCtrl::SetLight(int state) {
  m_nLight = state;
  CDibBitmap& picture = m_Lights[state - 2];
  if (picture.Width() && m_Field.m_hWnd) {
    m_Field.ShowPicture(picture, kJackpotLight.left, kJackpotLight.top);
    m_Field.UpdateWindow();
  }
}

// The log-in and a cash-out clear the field's buffer: the light over the side bet goes back on.
void CRideCtrl::OnLoginDone() {
  CGameCtrl::OnLoginDone();
  SetLight(3);
}

void CRideCtrl::OnCashedOut() { SetLight(3); }

void CRideCtrl::PrepareFirstRound() {
  if (!m_pShoe) m_pShoe = std::make_unique<CShoe>(&m_ShoeAnims);
  // A restored round's third bet is on the table: no shuffle to watch.
  if (m_Field.GetSpotAmount(2) > 0) m_pShoe->ShuffleOrder();
  else m_pShoe->Shuffle();
}

// A given text replaces the loaded one; with id 0 the last text's number stays as it was. The line
// is repainted at once because callers often go straight on to animations.
void CRideCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void CRideCtrl::EnableButtons(bool deal, bool decide) {
  if (CDibBitmapButton* b = GameButton(ID_DEAL)) b->EnableWindow(deal ? TRUE : FALSE);
  for (int id : {ID_LETITRIDE, ID_BETBACK})
    if (CDibBitmapButton* b = GameButton(id)) b->EnableWindow(decide ? TRUE : FALSE);
}

// Fills all four spots but returns the sum of the three main bets only; a caller asking whether
// the table is empty must look at out[3] as well.
int CRideCtrl::Spots(int out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = const_cast<CRideCtrl*>(this)->m_Field.GetSpotAmount(i);
  return out[0] + out[1] + out[2];
}

// ---- betting ----------------------------------------------------------------------------------

void CRideCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  int s[4];
  const int sum = Spots(s);
  int big = 0;
  for (int i = 0; i < 3; ++i)
    if (std::abs(s[i]) > std::abs(big)) big = s[i];
  // big is the largest main bet with its sign kept. Free bets make the sum negative and so escape
  // the minimum: with a minimum of 5, a lone 3 is too low but a lone -3 is not.
  const bool belowMinimum = std::abs(big) < m_nTableMin && sum >= 0;
  // Only wParam 0 can enable the deal button; the other values can only take it away.
  if (wParam == 0) {
    CDibBitmapButton* ride = GameButton(ID_LETITRIDE);
    // An enabled ride button means a decision is pending, so the message must not bring the deal
    // button back.
    if (m_nRoundStage != kStageIdle || (ride && ride->IsWindowEnabled())) return;
    // The high word is signed: without the cast to short, -5 would arrive as 65531 and pass for
    // dollars.
    if (FixRoundKind(short(HIWORD(lParam)))) ShowText(kTextTableOpen, kYellow);
    // The side bet alone neither enables the deal nor counts towards the minimum.
    if (LOWORD(lParam) == kSideBetSpot) return;
    if (belowMinimum) ShowText(kTextMinimum, kRed, Formatted(kTextMinimum, double(m_nTableMin)));
    else EnableButtons(true, false);
    return;
  }
  if (m_Field.GetSpotAmount(kSideBetSpot) == 0 && m_nLight == 4) SetLight(3);
  if (belowMinimum || sum == 0) EnableButtons(false, false);
  // With the last chip gone the table forgets which kind of chips it held, so the next bet may be
  // dollars or free chips.
  if (sum == 0 && s[kSideBetSpot] == 0) {
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
    ShowText(kTextTableOpen, kYellow);
  }
}

// Space: the last deal's bets again on an empty, open table.
void CRideCtrl::RepeatBets() {
  int s[4];
  Spots(s);
  // The sign of the last total tells which chips were played, and so which balance has to cover
  // the repeat.
  const int kind = m_nLastDealTotal < 0 ? kPlayFree : kPlayMoney;
  if (m_nRoundStage != kStageIdle || m_Chips.IsDragging() ||
      !CanRepeatBets(m_Field.IsWindowEnabled() != 0, m_nLastDealTotal, m_nLastSideBet, s, m_bConnected != 0,
                     m_Chips.GetValue(kind)))
    return;
  m_Chips.TakeChips(m_nLastDealTotal + m_nLastSideBet);
  // The total was stored as three times one bet, so the division is exact: -15 gives -5 on each
  // spot.
  for (int spot = 0; spot < 3; ++spot) m_Field.PlaceBet(spot, nullptr, m_nLastDealTotal / 3);
  if (m_nLastSideBet) m_Field.PlaceBet(kSideBetSpot, nullptr, m_nLastSideBet);
}

// ---- the game buttons ---------------------------------------------------------------------------

BOOL CRideCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id != ID_DEAL && id != ID_LETITRIDE && id != ID_BETBACK) return CGameCtrl::OnCommand(wParam, lParam);
  // Other notifications from the three game buttons are swallowed here and do not reach the base
  // class.
  if (HIWORD(wParam) != DBN_CLICK) return TRUE;
  CDibBitmapButton* b = GameButton(id);
  // A click that arrives while a step is still running is dropped, so two steps never overlap.
  if (!b || !b->IsWindowEnabled() || m_round.Running()) return TRUE;
  b->Deactivate();
  if (id == ID_DEAL) OnDeal();
  else OnDecision(id);
  return TRUE;
}

void CRideCtrl::OnDeal() {
  int s[4];
  Spots(s);
  const int mode = m_Chips.GetPlayMode();
  std::string refusal = Text(kTextNotEnough);
  if (mode == kPlayMoney) refusal += Text(kTextBuyMore);
  const CString caption(Text(kTextCaption).c_str());
  // Nothing on the table has changed up to here, so the refusals below can simply return and leave
  // the bets as they lie.
  const FillDecision d = DecideFill(s[0], s[1], s[2], m_Chips.GetValue(mode));
  switch (d.kind) {
    case FillKind::NotEqual:
      ShowMessage(CString(Text(kTextNotEqual).c_str()), caption, MB_ICONEXCLAMATION);
      return;
    case FillKind::NotEnough:
      ShowMessage(CString(refusal.c_str()), caption, MB_ICONEXCLAMATION);
      return;
    case FillKind::Fill:
      if (!g_bFillAsked) {
        // A No leaves the flag clear, so the question comes again at the next incomplete deal.
        if (ShowMessage(CString(Text(kTextComplete).c_str()), caption, MB_YESNO | MB_ICONEXCLAMATION) == IDNO) return;
        g_bFillAsked = 1;
      }
      for (int spot : d.spots)
        if (spot >= 0) m_Field.AddToSpot(spot, nullptr, d.fill, 0);
      // take covers every spot just filled: a single bet of 5 fills two more spots and costs 10.
      m_Chips.TakeChips(d.take);
      // The amounts were read before the fill. Without a second reading bet 3 could still be 0 and
      // the deal would be dropped below.
      Spots(s);
      break;
    case FillKind::Deal:
      break;
  }
  // The three bets are equal by now, so bet 3 stands for all of them. The limits apply to real
  // money only.
  if (mode == kPlayMoney && (s[2] < m_nTableMin || s[2] > m_nTableMax)) return;
  if (s[2] == 0) return;
  // Kept with its sign for RepeatBets, which has to know the kind of chips as well as the amount.
  m_nLastDealTotal = 3 * s[0];
  m_nLastSideBet = s[kSideBetSpot];
  // Must precede StartStep, which builds the query from the stage.
  m_nRoundStage = 1;
  m_Chips.EnableWindow(FALSE);
  m_Field.EnableWindow(FALSE);
  LockRound();
  EnableButtons(false, false);
  StartStep();
  for (int spot = 0; spot < 4; ++spot) m_Field.SetSpotOpen(spot, false);
  SetLight(s[kSideBetSpot] ? 4 : 2);
  ShowText(kTextDealing, kGreen);
  m_Community.Reset();
  m_PlayerHand.Reset();
  m_Community.SetHandRect(0, kCommunityLayout);
  m_PlayerHand.SetHandRect(0, kPlayerDealt);
  for (int i = 0; i < 3; ++i) {
    if (m_pShoe) m_pShoe->AnimateShoe();
    DealCardFlight(0);
    // The faces are not known yet, so card 0, the back, holds each place until OnGameResult sets
    // the real card.
    m_PlayerHand.AddCard(CCardObject(0, 1));
    m_PlayerHand.DrawHands();
  }
  for (int kind = 1; kind <= 2; ++kind) {
    if (m_pShoe) m_pShoe->AnimateShoe();
    DealCardFlight(kind);
    m_Community.AddCard(CCardObject(0, 1));
    m_Community.DrawHands();
  }
  // Lets the result through now that the cards lie on the table. The step may be gone already if
  // it could not be started.
  if (m_pStep) m_pStep->animationDone = 1;
}

void CRideCtrl::OnDecision(int id) {
  if (m_nRoundStage < 1 || m_nRoundStage > 2) return;
  EnableButtons(false, false);
  if (id == ID_BETBACK) {
    // The first decision can take back bet 1 and the second bet 2; bet 3 always rides.
    const int spot = m_nRoundStage == 1 ? 0 : 1;
    // Bet 3 gives the amount because it is never taken back and the bets are equal.
    const int amount = m_Field.GetSpotAmount(2);
    // Erased before StartStep, so the query carries only what still rides: three bets of 5 go out
    // as 10.
    m_Field.EraseSpot(spot);
    CDibBitmap chip;
    if (MakeChipPicture(chip, std::abs(amount))) {
      const POINT from = spot == 0 ? POINT{463, 282} : POINT{390, 290};
      FlySprite(from, POINT{from.x, 404}, &chip, 1, RGB(0, 0, 0), 5, this, 1, 0);
      FlySprite(POINT{from.x, 404}, POINT{600, 404}, &chip, 1, RGB(0, 0, 0), 5, this, 1, 0);
    }
    m_Chips.AddChips(amount);
    m_Chips.UpdateWindow();
  }
  // The query and the card both depend on the new stage, so it moves on first.
  ++m_nRoundStage;
  StartStep();
  // Stage 2 turns the second community card (3 - 2 = 1) and stage 3 the first. Card 0 plays only
  // the back's half of the turn; OnGameResult plays the other half once the face is known.
  TurnCard(3 - m_nRoundStage, 0);
  if (m_pStep) m_pStep->animationDone = 1;
}

void CRideCtrl::StartStep() {
  auto step = std::make_shared<RoundStep>();
  // A free round carries no query; OnGameResult deals and pays it locally.
  step->freeRound = m_Chips.GetPlayMode() == kPlayFree;
  if (!step->freeRound) {
    int s[4];
    Spots(s);
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = StepQuery(m_nRoundStage, conn ? conn->str() : std::string(), s);
    // A failed deal comes back at once; a decision may be sent again.
    step->retry = m_nRoundStage != 1;
  }
  // OnDeal and OnDecision set the flag after their last animation, so a quick reply cannot turn
  // cards that are still flying.
  step->ready = [](const RoundStep& st) { return st.animationDone.load() != 0; };
  m_pStep = step;
  if (!StartRoundStep(step)) {
    // Nothing will answer a step that did not start, so it is treated like a missing reply: the
    // table is reset and the log-in runs again.
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
  }
}

void CRideCtrl::DealCardFlight(int kind) {
  // Kind 0 goes to the player's hand, 1 to the left community place and 2 to the right one.
  const POINT target = kind == 0 ? POINT{368, 344} : kind == 1 ? POINT{322, 85} : POINT{423, 85};
  FlySprite(POINT{571, 40}, target, &m_CardBack, 12, RGB(0, 255, 0), 10, this, 1, 0);
}

// Half a turn of the community card at index: the back rotating away (card 0), or the
// face coming round and laid face up.
void CRideCtrl::TurnCard(int index, int card) {
  const std::vector<CCardObject>& hand = m_Community.Hand(0);
  const int n = int(hand.size());
  if (n == 0 || index < 0 || index >= n) return;
  // The same function lays out the hand's cards, so the turning frames fall exactly on the card.
  const POINT at = RideCardPlace(m_Community.HandRect(0), n, index);
  const int x = at.x, y = at.y;
  if (m_CardRot.Width()) {
    CDibBitmap& back = m_Community.BackBuffer();
    // Frames 0 to 3 of the strip turn the back away and 4 to 7 bring the face round. At 150 ms
    // each, a half turn blocks for about 600 ms.
    for (int f = card == 0 ? 0 : 4, end = f + 4; f < end; ++f) {
      // The clean background goes down first, or the wider previous frame would show around the
      // narrower one.
      BlitDib(back, x, y, kCardW, kCardH, m_Community.CleanCopy(), x, y, SRCCOPY);
      back.DirectMaskBlt(x, y, kCardW, kCardH, &m_CardRot, f * kCardW, 0, RGB(0, 255, 255));
      if (card) StretchFace(back, x, y, f - 4, card);
      RECT at{x, y, x + kCardW, y + kCardH};
      m_Community.InvalidateRect(&at, FALSE);
      m_Community.UpdateWindow();
      ::Sleep(150);
    }
  }
  // The card in the hand stays card 0 until the second half of the turn replaces it.
  if (card == 0) return;
  m_Community.SetCard(index, CCardObject(card, 1));
  m_Community.DrawHands();
}

// The face squeezed into the strip's frame (0 to 3 of the second half) as the card comes
// round: the whole face narrowed, then its halves and its quarters, each turned further.
void CRideCtrl::StretchFace(CDibBitmap& back, int x, int y, int frame, int card) {
  struct Strip {
    int sx, sw, dx, dy, dw, dh;  // source columns of the face; where they go on the card
  };
  static const std::vector<Strip> kFrames[4] = {
      {{2, 51, 25, 7, 6, 60}},
      {{2, 51, 19, 8, 18, 59}},
      {{2, 25, 11, 8, 16, 59}, {29, 25, 27, 5, 16, 64}},
      {{2, 12, 5, 8, 13, 58}, {15, 12, 17, 7, 13, 60}, {29, 12, 29, 5, 13, 64}, {43, 12, 40, 3, 13, 68}},
  };
  if (frame < 0 || frame > 3 || !m_CardFaces.Height() || !back.Section()) return;
  // The face's 70 rows from the top of its row in the card pictures, counted from the bottom
  // row as a bottom-up picture's source is given.
  const int top = CardRow(card, CardNumbering::Poker) * kCardH + 2;
  // With a picture 370 rows high and a card in row 1, top is 76 and the source starts 370 - 76 -
  // 70 = 224 rows from the bottom.
  const int fromBottom = int(m_CardFaces.Height()) - top - 70;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The old bitmap is kept to be put back afterwards: a bitmap left selected in one device context
  // cannot be selected into another.
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), back.Section());
  for (const Strip& s : kFrames[frame])
    m_CardFaces.StretchBitmap(&dc, x + s.dx, y + s.dy, s.dw, s.dh, s.sx, fromBottom, s.sw, 70);
  ::SelectObject(dc.GetSafeHdc(), old);
}

// ---- results -------------------------------------------------------------------------------------

void CRideCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  m_pStep.reset();
  const std::string reply = step ? step->reply : std::string();
  if (m_nRoundStage == kStageIdle) return;  // nothing of ours was under way
  const bool free = m_Chips.GetPlayMode() == kPlayFree;
  LPARAM amount = lParam;
  if (status == kResultGood && !free) {
    const StepReply r = ReadStepReply(m_nRoundStage, ReplyReader(reply));
    // Anything but status 1 ends the round here, before a card or an amount is taken over.
    if (r.status != 1) return ErrorPath(r.status, reply);
    if (m_nRoundStage == 1) for (int i = 0; i < 3; ++i) m_nCards[i] = r.cards[i];
    if (m_nRoundStage == 2) m_nCards[3] = r.card;
    if (m_nRoundStage == 3) m_nCards[4] = r.card, amount = r.dollars;
    if (g_pNetwork) g_pNetwork->UpdateConnectionTime();
  } else if (status == kResultFree && free) {
    // A free round draws all five cards at the deal; the later steps only uncover the last two.
    if (m_nRoundStage == 1) casino::poker::ShuffleAndDeal(5, m_nCards);
    if (m_nRoundStage == 3) {
      int s[4];
      Spots(s);
      int bonus = 0;
      const int total = std::abs(s[2]) + std::abs(s[0]) + std::abs(s[1]);
      // Negated because free chips count below zero; Settle tells the two kinds apart by this
      // sign.
      amount = -casino::ride::FreeGamePayout(casino::ride::EvaluatePokerHand(m_nCards), s[kSideBetSpot], total, &bonus);
    }
  } else {
    // A result of the wrong kind for the chips in play counts as unusable; other failures keep
    // their own status.
    return ErrorPath(status == kResultGood || status == kResultFree ? kResultUnusable : status, reply);
  }

  if (m_nRoundStage == 1) {
    // The three cards slide apart and turn face up, last first.
    for (int k = 0; k < 18; ++k) {
      const DWORD start = ::timeGetTime();
      // The hand widens from 72..172 to 4..274 over the 18 steps, while steps 0, 6 and 12 turn
      // cards 2, 1 and 0.
      m_PlayerHand.SetHandRect(0, RECT{72 - 4 * k, 20, 172 + 6 * k, 150});
      if (k % 6 == 0) m_PlayerHand.SetCard(2 - k / 6, CCardObject(m_nCards[2 - k / 6], 1));
      m_PlayerHand.DrawHands();
      const DWORD spent = ::timeGetTime() - start;
      // Drawing time counts towards the 30 ms of a step, so the slide keeps its pace on slower
      // machines.
      if (spent < 30) ::Sleep(30 - spent);
    }
    EnableButtons(false, true);
    return;
  }
  // The index is the one OnDecision used, so the face comes round where the back turned away.
  TurnCard(3 - m_nRoundStage, m_nCards[m_nRoundStage == 2 ? 3 : 4]);
  if (m_nRoundStage == 2) {
    EnableButtons(false, true);
    return;
  }
  Settle(amount);
}

// The bets that rode, each with its win chip below it, as they lay on the spots (bet 3 at the
// left), on black: what the settlement flies to the rack.
bool CRideCtrl::MakeWinSprite(CDibBitmap& sprite, const int spots[4], int hand) {
  const int bet = std::abs(spots[2]);
  CDibBitmap betChip, winChip;
  // The win chip shows the main pay only: a bet of 5 on a hand whose table entry is 3 gives 15.
  // The side bet's bonus is not in it.
  if (!MakeChipPicture(betChip, bet) || !MakeChipPicture(winChip, bet * casino::ride::RidePayTable[hand])) return false;
  if (!sprite.CreateCompatibleBitmap(181, 80, &betChip) || !sprite.Section()) return false;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), sprite.Section());
  dc.FillSolidRect(0, 0, 181, 80, RGB(0, 0, 0));
  ::SelectObject(dc.GetSafeHdc(), old);
  // x counts from the sprite's left edge, which Settle puts at 319: 319 + 71 = 390 and 319 + 144 =
  // 463, where OnDecision also starts the chips of bets 2 and 1.
  struct Place {
    int spot, x, betY, winY;
  } const places[3] = {{2, 0, 2, 42}, {1, 71, 8, 48}, {0, 144, 0, 40}};
  const int w = int(betChip.Width()), h = int(betChip.Height());
  for (const Place& p : places) {
    if (spots[p.spot] == 0) continue;
    sprite.DirectMaskBlt(p.x, p.betY, w, h, &betChip, 0, 0, kPlainCopy);
    sprite.DirectMaskBlt(p.x, p.winY, w, h, &winChip, 0, 0, kPlainCopy);
  }
  return true;
}

void CRideCtrl::Settle(LPARAM amount) {
  // Idle from the start, so a stray result arriving during the delays below is ignored by
  // OnGameResult.
  m_nRoundStage = kStageIdle;
  int s[4];
  // Read before ClearBets empties the spots; the settlement and the sprite both work from this
  // copy.
  Spots(s);
  const Settlement st = SettleRound(m_nCards, s, int(amount));
  m_nLastStaked = st.staked;
  m_nLastReturn = int(amount);
  if (amount == 0) {
    ShowText(kTextNoWin, kGreen);
    m_Field.ClearBets();
    SetLight(3);
    AnimationDelay(5000, 1, 0);
  } else {
    ShowText(0, kGreen, casino::ride::HandNames[st.hand]);
    AnimationDelay(3000, 1, 0);
    // The window can be destroyed during a delay, so each one that is followed by more work on the
    // table is checked before going on.
    if (!::IsWindow(m_hWnd)) return;
    CDibBitmap sprite;
    const bool flies = MakeWinSprite(sprite, s, st.hand);
    m_Field.ClearBets();
    SetLight(3);
    if (flies) {
      FlySprite(POINT{319, 284}, POINT{319, 370}, &sprite, 1, RGB(0, 0, 0), 5, this, 1, 0);
      FlySprite(POINT{319, 370}, POINT{470, 370}, &sprite, 1, RGB(0, 0, 0), 5, this, 1, 0);
    }
    const unsigned id = amount > 0 ? kTextWin : kTextFreeWin;
    ShowText(id, kRed, Formatted(id, st.net));
    m_Chips.AddChips(int(amount));
    UpdateWindow();
    AnimationDelay(1000, 1, 0);
    if (!::IsWindow(m_hWnd)) return;
    // The bonus box waits for the player and so takes the place of the closing pause.
    if (st.showBonus) {
      SetFocus();
      ShowMessage(CString(Formatted(kTextBonus, st.bonus).c_str()), CString(""), MB_ICONHAND);
    } else {
      AnimationDelay(5000, 1, 0);
    }
  }
  if (!::IsWindow(m_hWnd)) return;
  ResetTable();
  ++m_nRounds;
}

// Brings the table back to open betting from any state. The light is set after ClearBets, and the
// play mode is cleared so that either kind of chips can start the next round.
void CRideCtrl::ResetTable() {
  m_nRoundStage = kStageIdle;
  m_Community.Reset();
  m_Community.EraseHands();
  m_PlayerHand.Reset();
  m_PlayerHand.EraseHands();
  m_Field.ClearBets();
  SetLight(3);
  m_Field.EnableWindow(TRUE);
  EnableButtons(false, false);
  ShowText(kTextTableOpen, kYellow);
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundTableReady, 0, 1);
  UnlockRound();
  m_Field.SetBetState(kBetOpen);
  m_Chips.SetPlayMode(kPlayNone);
  int free = 0;
  m_Chips.GetChipCounts(nullptr, nullptr, nullptr, &free);
  // Fewer than four free chips are made up to 25, so free play can go on.
  if (free < 4) m_Chips.SetChipCounts(-1, -1, -1, 25, 0);
  m_Chips.EnableWindow(TRUE);
}

void CRideCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  m_nRoundStage = kStageIdle;
  // The reply's own message comes first and the stock text only when there is none; a message that
  // is present but empty shows no box.
  std::string message = ReplyReader(reply).Text("sMsg").value_or(Text(kTextBadReply));
  if (!message.empty()) {
    SetFocus();
    ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
  }
  // Only a missing reply is recoverable, by a reset and a new log-in; any other status closes the
  // control.
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  m_bConnected = 0;
  ResetTable();
  DoLogin(1, 0);
}

// ---- the log-in: the jackpot and the round left unfinished -------------------------------------------

int CRideCtrl::DoLogin(int reLogin, int offerLastUser) {
  const int result = CGameCtrl::DoLogin(reLogin, offerLastUser);
  if (result != 1 || !g_pNetwork) return result;
  const ReplyReader reply(g_pNetwork->GetResponse().str());
  m_Jackpot.ShowReplyValue(reply.Raw(), "iJackpot");
  // Only a first log-in restores a round; the repeated one from ErrorPath starts on an empty
  // table.
  if (!reLogin)
    if (auto block = ReadRestore(reply)) Restore(*block);
  return result;
}

// The table was cleared and opened by the log-in: the restored bets are the only ones on it.
bool CRideCtrl::Restore(const RestoreBlock& b) {
  // Goes first because it also clears the hands, the bet state and the play mode that are set
  // below.
  ResetTable();
  for (int i = 0; i < 4; ++i) m_nCards[i] = b.cards[i];
  ShowText(kTextDealing, kGreen);
  m_Field.SetBetState(kBetMoney);
  m_Chips.SetPlayMode(kPlayMoney);
  m_Chips.EnableWindow(FALSE);
  m_PlayerHand.SetHandRect(0, kPlayerSpread);
  for (int i = 0; i < 3; ++i) m_PlayerHand.AddCard(CCardObject(b.cards[i], 1));
  m_PlayerHand.DrawHands();
  m_Community.SetHandRect(0, kCommunityLayout);
  m_Community.AddCard(CCardObject(0, 1));
  // At stage 1 the first decision was already made, so the fourth card lies face up; at stage 0
  // both community cards show their backs.
  m_Community.AddCard(CCardObject(b.stage == 1 ? b.cards[3] : 0, 1));
  m_Community.DrawHands();
  for (int spot = 0; spot < 3; ++spot)
    if (b.amounts[spot] > 0) m_Field.AddToSpot(spot, nullptr, b.amounts[spot], 1);
  for (int spot = 0; spot < 4; ++spot) m_Field.SetSpotOpen(spot, false);
  m_Field.EnableWindow(FALSE);
  SetLight(b.sideBet ? 4 : 2);
  // Set after the bets are laid, so the next click on a decision button continues the round where
  // it stopped.
  m_nRoundStage = StageAfterRestore(b);
  EnableButtons(false, true);
  LockRound();
  ++m_nRestored;
  return true;
}

// The jackpot, the hands and the animations follow the table's palette as its other windows do.
void CRideCtrl::PropagateBackgroundMode() {
  CGameCtrl::PropagateBackgroundMode();
  m_Jackpot.SetBackgroundMode(m_nPaletteMode);
  m_Community.SetBackgroundMode(m_nPaletteMode);
  m_PlayerHand.SetBackgroundMode(m_nPaletteMode);
  m_ShoeAnims.SetBackgroundMode(m_nPaletteMode);
}

// ---- messages ---------------------------------------------------------------------------------

LRESULT CRideCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_BET_CHANGED) {
    OnBetChanged(wParam, lParam);
    return 0;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

bool CRideCtrl::OnGameKey(UINT key) {
  // Space is consumed even when there is nothing to repeat, so the base class never sees it.
  if (key == VK_SPACE) {
    RepeatBets();
    return true;
  }
  return CGameCtrl::OnGameKey(key);
}
