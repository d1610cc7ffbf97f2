/*
 * Runs one stud table from the first chip to the payout. The Deal, Play and Fold buttons check the
 * table, set m_nRoundStage and start a step through StartStep, then animate while it runs and set
 * animationDone at the end. OnGameResult takes the outcome, filling m_nCards from the server's
 * reply or a local deal, and passes it to ShowDeal, ShowFold or ShowPlay. The last two finish in
 * ResetTable, while failures go to ErrorPath. Amounts on the spots carry their kind in the sign:
 * positive is money, negative is free chips.
 */
#include "games/caribbeanstud/KastrelCtrl.h"

#include <cstdlib>
#include <cstring>

#include "games/caribbeanstud/StudIds.h"
#include "games/caribbeanstud/StudRules.h"
#include "games/letitride/RideRound.h"
#include "games/poker/PokerHand.h"
#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::stud;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
constexpr unsigned kTextCaption = 10014, kTextMinimum = 10007, kTextNoReply = 10013, kTextPressDeal = 10037;
constexpr unsigned kTextDealerOut = 0;  // the fixed English text below
constexpr char kDealerOut[] = "DEALER DOESN'T QUALIFY";

// Asked once while the library stays loaded: after an OK the Play button puts the play bet
// without asking.
int g_bAskPlay = 1;

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

template <class... T>
std::string Formatted(UINT id, T... values) {
  CString text;
  text.Format(Text(id).c_str(), values...);
  return text.str();
}

// Runs `frame` and waits out the rest of `ms` (the hands' animations keep their pace).
template <class F>
void Paced(DWORD ms, F frame) {
  const DWORD start = ::timeGetTime();
  frame();
  // Unsigned subtraction stays right even when the timer wraps between the two readings. A frame
  // of 4 ms with ms at 10 sleeps 6; one of 12 ms skips the sleep, as 10 - 12 would wrap to a huge
  // wait.
  const DWORD spent = ::timeGetTime() - start;
  if (spent < ms) ::Sleep(ms - spent);
}

// A picture filled with the palette's black (the sprite's transparent colour).
bool BlackPicture(CDibBitmap& out, int w, int h, CDibBitmap& paletteSource) {
  if (!out.CreateCompatibleBitmap(w, h, &paletteSource) || !out.Bits()) return false;
  // At 8 bits a pixel is a palette index, so black is wherever the table holds 0, 0, 0; if no
  // entry does, index 0 is used. At other depths zero bytes are black already.
  int black = 0;
  if (out.BitCount() == 8 && out.ColorTable()) {
    for (int i = 0; i < out.ColorCount(); ++i) {
      const RGBQUAD& q = out.ColorTable()[i];
      if (q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0) {
        black = i;
        break;
      }
    }
  }
  std::memset(out.Bits(), black, out.ImageSize());
  return true;
}

}  // namespace

CKastrelCtrl::CKastrelCtrl() : CGameCtrl(kStudDefinition) {}

// The round is stopped here, ahead of the base destructor, because the hands, the shoe and m_pStep
// are destroyed as soon as this body ends.
CKastrelCtrl::~CKastrelCtrl() { m_round.Stop(10000); }

int CKastrelCtrl::OnCreateTable() {
  m_CardBack.LoadBitmapA("Bitmaps\\Shared\\CardBack16.bmp");
  m_Lights[0].LoadBitmapA("Bitmaps\\Games\\Kastrel\\JPFull.bmp");
  m_Lights[1].LoadBitmapA("Bitmaps\\Games\\Kastrel\\JPEmpty.bmp");
  m_Field.m_fnWarn = [this](const std::string& text) { ShowText(0, kRed, text); };
  // The side bet is one single dollar chip; its light stands for the chip.
  m_Field.m_fnAccept = [this](int spot, int amount) {
    if (spot != kSideBetSpot) return true;
    // An assignment, not a comparison: it leaves the flag for m_fnDrawSpot. Money gives 1 and free
    // chips -1, so abs lets both in; a 5, or a second chip on a taken spot, gets the warning.
    if (std::abs(amount) == 1 && Spot(kSideBetSpot) == 0) return m_bPlacingSideBet = true;
    ShowText(kTextSideBetChip, kRed);
    return false;
  };
  // The side bet placed lights the lamp full; redrawn beside another spot, the lamp stays as it is.
  m_Field.m_fnDrawSpot = [this](int spot) {
    if (spot != kSideBetSpot) return false;
    if (m_bPlacingSideBet) SetLight(1);
    else if (m_nLight) SetLight(m_nLight);
    m_bPlacingSideBet = false;
    return true;
  };
  m_ShoeAnims.Create(this, RECT{300, 69, 500, 194}, RECT{569, 0, 695, 70});
  m_DealerHand.Create(this, kDealerRect.left, kDealerRect.top, kDealerRect.right, kDealerRect.bottom, &m_Background);
  m_PlayerHand.Create(this, kPlayerRect.left, kPlayerRect.top, kPlayerRect.right, kPlayerRect.bottom, &m_Background);
  m_Jackpot.Create(this, kJackpotRect.left, kJackpotRect.top, kJackpotRect.right, kJackpotRect.bottom, &m_Background);
  m_Jackpot.SetValue(int(kJackpotAtStart));
  ShowText(casino::stud::kTextTableOpen, kYellow);
  m_Field.SetBetState(kBetOpen);
  m_Field.SetSpotOpen(kPlaySpot, false);
  return 0;
}

void CKastrelCtrl::PrepareFirstRound() {
  if (!m_pShoe) m_pShoe = std::make_unique<CShoe>(&m_ShoeAnims);
  m_pShoe->Shuffle();
  Sound(kSoundTableReady, false);
}

void CKastrelCtrl::PropagateBackgroundMode() {
  CGameCtrl::PropagateBackgroundMode();
  m_DealerHand.SetBackgroundMode(m_nPaletteMode);
  m_PlayerHand.SetBackgroundMode(m_nPaletteMode);
  m_ShoeAnims.SetBackgroundMode(m_nPaletteMode);
  m_Jackpot.SetBackgroundMode(m_nPaletteMode);
}

// ---- the table's pieces --------------------------------------------------------------------------

void CKastrelCtrl::ShowText(unsigned id, COLORREF colour, const std::string& text) {
  // An id of 0 leaves m_nLastText as it was. A given text wins over the resource: for the table
  // minimum, 10007 is recorded while the formatted line is shown.
  if (id) m_nLastText = id;
  ShowLine(CString((text.empty() ? Text(id) : text).c_str()), colour);
  if (m_Line.m_hWnd) m_Line.UpdateWindow();
}

void CKastrelCtrl::Sound(int id, bool wait) {
  m_strSounds += std::to_string(id) + " ";
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(UINT(id), 0, wait ? 0 : 1);
}

// The Play button's state does double duty. The stage is kStageDeal both before the deal and while
// the player decides, so OnBetChanged looks at this button to tell the two apart.
void CKastrelCtrl::EnableButtons(bool deal, bool decide) {
  if (CDibBitmapButton* b = GameButton(ID_DEAL)) b->EnableWindow(deal ? TRUE : FALSE);
  for (int id : {ID_PLAY, ID_FOLD})
    if (CDibBitmapButton* b = GameButton(id)) b->EnableWindow(decide ? TRUE : FALSE);
}

void CKastrelCtrl::SetLight(int light) {
  m_nLight = light;
  if (!m_Field.m_hWnd || !m_Field.BackBuffer().Section()) return;
  const RECT& r = kJackpotLight;
  // No light means putting back the table's own picture, copied from the clean copy over whatever
  // lamp was drawn. The other lights index m_Lights one lower, so 1 is m_Lights[0].
  if (light == 0) {
    BlitDib(m_Field.BackBuffer(), r.left, r.top, r.right - r.left, r.bottom - r.top, m_Field.CleanCopy(), r.left, r.top,
            SRCCOPY);
    RECT at = r;
    m_Field.InvalidateRect(&at, FALSE);
  } else if (m_Lights[light - 1].Width()) {
    m_Field.ShowPicture(m_Lights[light - 1], r.left, r.top);
  }
  m_Field.UpdateWindow();
}

void CKastrelCtrl::ShowJackpot(const std::string& reply, const char* name) { m_Jackpot.ShowReplyValue(reply, name); }

void CKastrelCtrl::DealCardFlight(int kind) {
  const POINT target = kind == 0 ? POINT{385, 350} : POINT{395, 45};
  FlySprite(kShoePoint, target, &m_CardBack, 12, RGB(0, 255, 0), 10, this, 1, 0);
}

// ---- betting ---------------------------------------------------------------------------------------

void CKastrelCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  // Zero in wParam means chips were put down, with the spot in lParam's low word and the signed
  // amount in its high word. Other values are handled below as chips taken away.
  if (wParam == 0) {
    CDibBitmapButton* play = GameButton(ID_PLAY);
    // Chips dropped during the decision, when Play is enabled, must not wake the Deal button, so
    // they are ignored here; OnPlay checks the size of a play bet laid then.
    if (m_nRoundStage != kStageDeal || (play && play->IsWindowEnabled()) || m_round.Running()) return;
    // The cast to short keeps the sign: a high word of 0xFFFF becomes -1, a free chip, where the
    // plain word would read 65535.
    FixRoundKind(short(HIWORD(lParam)));
    const int spot = LOWORD(lParam);
    if (Spot(kAnteSpot) != 0 && spot != kPlaySpot) ShowText(kTextPressDeal, kYellow);
    if (spot != kAnteSpot) return;
    const int ante = Spot(kAnteSpot);
    // The minimum binds money only. With a minimum of 5, an ante of 3 gets the warning and Deal is
    // not enabled, while -3 enables it. The warning also replaces the text set above.
    if (std::abs(ante) < m_nTableMin && ante >= 0) ShowText(kTextMinimum, kRed, Formatted(kTextMinimum, double(m_nTableMin)));
    else EnableButtons(true, false);
    return;
  }
  if (Spot(kSideBetSpot) == 0 && m_nLight != 0) SetLight(0);
  if (Spot(kAnteSpot) != 0) return;
  EnableButtons(false, false);
  ShowText(casino::stud::kTextTableOpen, kYellow);
  // The kind of chips is given free only when the ante and the side bet are both gone, so the next
  // chip may be money or free again.
  if (Spot(kSideBetSpot) == 0) {
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
  }
}

// Space: the last deal's ante and side bet again on an empty, open table.
void CKastrelCtrl::RepeatBets() {
  const int spots[4] = {Spot(kAnteSpot), Spot(kSideBetSpot), 0, 0};
  const int kind = m_nLastAnte < 0 ? kPlayFree : kPlayMoney;
  if (m_nRoundStage != kStageDeal || m_round.Running() || m_Chips.IsDragging() ||
      !casino::letitride::CanRepeatBets(m_Field.IsWindowEnabled() != 0, m_nLastAnte, m_nLastSideBet, spots,
                                        m_bConnected != 0, m_Chips.GetValue(kind)))
    return;
  // Each bet leaves the rack as its spot takes it.
  if (m_Field.PlaceBet(kAnteSpot, nullptr, m_nLastAnte)) m_Chips.TakeChips(m_nLastAnte);
  if (m_nLastSideBet && m_Field.PlaceBet(kSideBetSpot, nullptr, m_nLastSideBet)) m_Chips.TakeChips(m_nLastSideBet);
}

// ---- the game buttons ---------------------------------------------------------------------------

BOOL CKastrelCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id != ID_DEAL && id != ID_PLAY && id != ID_FOLD) return CGameCtrl::OnCommand(wParam, lParam);
  if (HIWORD(wParam) != DBN_CLICK) return TRUE;
  CDibBitmapButton* b = GameButton(id);
  if (!b || !b->IsWindowEnabled() || m_round.Running()) return TRUE;
  b->Deactivate();
  if (id == ID_DEAL) OnDeal();
  else if (id == ID_PLAY) OnPlay();
  else OnFold();
  return TRUE;
}

void CKastrelCtrl::OnDeal() {
  if (m_nRoundStage != kStageDeal) return;
  const int ante = std::abs(Spot(kAnteSpot));
  const int mode = m_Chips.GetPlayMode();
  if (ante == 0 || mode == kPlayNone) return;
  // Free antes have no limits beyond being there. Money is checked again because taking chips away
  // leaves Deal enabled as long as some ante remains.
  if (mode == kPlayMoney && (ante < m_nTableMin || ante > m_nTableMax)) return;
  // The play bet must be there to play the hand.
  if (2 * ante > m_Chips.GetValue(mode)) {
    // The rack must cover twice the ante up front: an ante of 10 needs 20 there, and 19 is refused
    // before anything is locked or sent.
    std::string refusal = Text(kTextNoPlayBet);
    if (mode == kPlayMoney) refusal += Text(kTextBuyMore);
    ShowMessage(CString(refusal.c_str()), CString(Text(kTextCaption).c_str()), MB_ICONEXCLAMATION);
    return;
  }
  m_Chips.EnableWindow(FALSE);
  LockRound();
  EnableButtons(false, false);
  m_nLastAnte = Spot(kAnteSpot);
  m_nLastSideBet = Spot(kSideBetSpot);
  m_nRoundStage = kStageDeal;
  StartStep();
  // A step that failed to start has already been through ErrorPath, which cleared the table, so
  // nothing may be animated after it.
  if (!m_pStep) return;
  m_Field.SetSpotOpen(kAnteSpot, false);
  m_Field.SetSpotOpen(kSideBetSpot, false);
  m_Field.SetSpotOpen(kPlaySpot, true);
  if (std::abs(m_nLastSideBet) == 1) {
    Sound(casino::stud::kSoundChips, false);
    SetLight(2);  // the side bet is taken into the round
  }
  ShowText(kTextDealing, kGreen);
  for (CCardHandWnd* h : {&m_DealerHand, &m_PlayerHand}) {
    h->Reset();
    h->EraseHands();
  }
  m_DealerHand.SetHandRect(0, kDealerDealt);
  m_PlayerHand.SetHandRect(0, kPlayerDealt);
  // Ten cards go out by turns, player first. They are added as card 0, because the step is still
  // running; its result and the later steps put in the real ones. The window test ends the loop if
  // the table closes meanwhile.
  for (int i = 0; i < 5 && ::IsWindow(m_hWnd); ++i) {
    for (int kind = 0; kind < 2; ++kind) {
      CCardHandWnd& hand = kind == 0 ? m_PlayerHand : m_DealerHand;
      if (m_pShoe) m_pShoe->AnimateShoe();
      DealCardFlight(kind);
      hand.AddCard(CCardObject(0, 1));
      if (g_pMultimedia) g_pMultimedia->PlayResourceSound(casino::stud::kSoundCard, 0, 1);
      hand.DrawHands();
    }
  }
  if (m_pStep) m_pStep->animationDone = 1;
}

void CKastrelCtrl::OnPlay() {
  if (m_nRoundStage != kStageDeal || m_DealerHand.Hand(0).size() != 5) return;
  const CString caption(Text(kTextCaption).c_str());
  if (Spot(kPlaySpot) == 0) {
    if (g_bAskPlay) {
      if (ShowMessage(CString(Text(kTextPlayQuestion).c_str()), caption, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
      g_bAskPlay = 0;
    }
    // The sign carries over: an ante of 10 gives 20, a free ante of -10 gives -20. The chips leave
    // the rack only if the spot took the bet.
    const int play = 2 * Spot(kAnteSpot);
    std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(play)));
    if (m_Field.PlaceBet(kPlaySpot, image.get(), play)) m_Chips.TakeChips(play);
    UpdateWindow();
  }
  // Exactly twice the ante is needed, sign included: with an ante of 25, a hand-laid 40 is refused
  // and the decision stays open.
  if (Spot(kPlaySpot) != 2 * Spot(kAnteSpot)) {
    ShowMessage(CString(Text(kTextPlayTwice).c_str()), caption, MB_ICONEXCLAMATION);
    return;
  }
  m_Chips.EnableWindow(FALSE);
  m_Field.EnableWindow(FALSE);
  EnableButtons(false, false);
  for (int spot : {kAnteSpot, kSideBetSpot, kPlaySpot}) m_Field.SetSpotOpen(spot, false);
  UpdateWindow();
  m_nRoundStage = kStagePlay;
  StartStep();
  if (!m_pStep) return;
  SpreadDealer(false);
  if (m_pStep) m_pStep->animationDone = 1;
}

void CKastrelCtrl::OnFold() {
  if (m_nRoundStage != kStageDeal || m_PlayerHand.Hand(0).size() != 5) return;
  m_Chips.EnableWindow(FALSE);
  m_Field.EnableWindow(FALSE);
  EnableButtons(false, false);
  for (int spot : {kAnteSpot, kSideBetSpot, kPlaySpot}) m_Field.SetSpotOpen(spot, false);
  UpdateWindow();
  m_nRoundStage = kStageFold;
  StartStep();
  if (!m_pStep) return;
  // The closing starts where the spreading in ShowDeal ended, left 24 and right 364, and its last
  // frame, k = 23, is at 116 and 226.
  for (int k = 0; k < 24 && ::IsWindow(m_hWnd); ++k)
    Paced(10, [&] {
      m_PlayerHand.SetHandRect(0, PlayerClose(k));
      m_PlayerHand.DrawHands();
    });
  if (m_pStep) m_pStep->animationDone = 1;
}

void CKastrelCtrl::StartStep() {
  auto step = std::make_shared<RoundStep>();
  step->freeRound = m_Chips.GetPlayMode() == kPlayFree;
  if (!step->freeRound) {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = StepQuery(m_nRoundStage, conn ? conn->str() : std::string(), std::abs(Spot(kAnteSpot)),
                            Spot(kSideBetSpot) != 0);
    // A failed deal comes back at once; a decision may be sent again.
    step->retry = m_nRoundStage != kStageDeal;
  }
  // Stays false until the caller's animation sets animationDone, so a quick answer is not shown
  // over cards still in flight.
  step->ready = [](const RoundStep& st) { return st.animationDone.load() != 0; };
  m_pStep = step;
  if (!StartRoundStep(step)) {
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
  }
}

// The dealer's hand spreads out; at a fold its cards turn face up as it goes, last first.
void CKastrelCtrl::SpreadDealer(bool turn) {
  // Runs 28 frames. With turn set, every sixth frame sets one card: c = 0 gives index 4, the open
  // card in m_nCards[9]; c = 24 gives index 2 from m_nCards[7]; c = 48 gives index 0 from
  // m_nCards[5].
  for (int c = 0; c <= 54 && ::IsWindow(m_hWnd); c += 2)
    Paced(10, [&] {
      m_DealerHand.SetHandRect(0, DealerSpread(c));
      if (turn && c % 12 == 0 && c <= 48) {
        const int index = 4 - c / 12;
        m_DealerHand.SetCard(index, CCardObject(m_nCards[5 + index], 1));
      }
      m_DealerHand.DrawHands();
    });
}

// ---- results -------------------------------------------------------------------------------------

void CKastrelCtrl::OnGameResult(int status, LPARAM lParam, RoundStep* step) {
  m_pStep.reset();
  const std::string reply = step ? step->reply : std::string();
  const bool free = m_Chips.GetPlayMode() == kPlayFree;
  if (status == kResultGood && !free) {
    const StepReply r = ReadStepReply(m_nRoundStage, ReplyReader(reply));
    if (!r.good) return ErrorPath(kResultUnusable, reply);
    if (m_nRoundStage == kStageDeal) {
      for (int i = 0; i < 5; ++i) m_nCards[i] = r.cards[i];
      // The player's cards fill 0 to 4 and the dealer's open one 9; slots 5 to 8 are not this
      // round's until the play or fold reply.
      m_nCards[9] = r.upCard;
    } else {
      for (int i = 0; i < 4; ++i) m_nCards[5 + i] = r.cards[i];
      // The round's thread handed the reply over: the jackpot is drawn here.
      if (r.jackpot) m_Jackpot.SetValue(*r.jackpot);
    }
    if (m_nRoundStage == kStagePlay) {
      m_nJackpotAward = r.pot;
      lParam = r.dollars;
    }
    if (g_pNetwork) g_pNetwork->UpdateConnectionTime();
  } else if (status == kResultFree && free) {
    if (m_nRoundStage == kStageDeal) {
      int dealt[10];
      casino::poker::ShuffleAndDeal(10, dealt);
      for (int i = 0; i < 5; ++i) {
        // A free round knows all ten cards at the deal: the first five go to the dealer, the fifth
        // of them landing in slot 9 as his open card, and the rest to the player. A free fold
        // therefore needs nothing more.
        m_nCards[5 + i] = dealt[i];
        m_nCards[i] = dealt[5 + i];
      }
    } else if (m_nRoundStage == kStagePlay) {
      int dh = 0, ph = 0, award = 0;
      const int dealer = EvaluateStudHand(m_nCards + 5, &dh), player = EvaluateStudHand(m_nCards, &ph);
      const int share = JackpotShare(m_Jackpot.GetValue(), Spot(kSideBetSpot));
      const int payout = FreeGamePayout(dealer, &dh, player, &ph, share, std::abs(Spot(kAnteSpot)), &award);
      // Award and payout are both negated to mark free chips: a payout of 30 reaches ShowPlay as
      // -30.
      m_nJackpotAward = -award;
      lParam = -payout;
    }
  } else {
    // A good status in a free round, or a free status with money, does not fit the table's mode
    // and is treated as unusable.
    return ErrorPath(status == kResultGood || status == kResultFree ? kResultUnusable : status, reply);
  }
  if (m_nRoundStage == kStageDeal) ShowDeal();
  else if (m_nRoundStage == kStageFold) ShowFold();
  else ShowPlay(lParam);
}

void CKastrelCtrl::ShowDeal() {
  m_DealerHand.SetCard(4, CCardObject(m_nCards[9], 1));
  m_DealerHand.DrawHands();
  // The player's hand spreads and turns face up, last card first.
  for (int c = 0; c <= 48 && ::IsWindow(m_hWnd); c += 2)
    Paced(10, [&] {
      m_PlayerHand.SetHandRect(0, PlayerSpread(c));
      if (c % 12 == 0) m_PlayerHand.SetCard(4 - c / 12, CCardObject(m_nCards[4 - c / 12], 1));
      m_PlayerHand.DrawHands();
    });
  EnableButtons(false, true);
  // The player may also drop the play bet by hand.
  m_Chips.EnableWindow(TRUE);
}

void CKastrelCtrl::ShowFold() {
  m_nRoundStage = kStageDeal;
  SpreadDealer(true);
  ShowText(kTextNoWin, kGreen);
  // The handle is copied so that it can still be tested after each wait, in case the window was
  // destroyed while AnimationDelay ran.
  HWND self = m_hWnd;
  AnimationDelay(1000, 1, 0);
  if (!::IsWindow(self)) return;
  // A play bet dropped by hand before the fold goes back to the rack.
  if (const int play = Spot(kPlaySpot)) {
    m_Chips.AddChips(play);
    m_Field.EraseSpot(kPlaySpot);
    UpdateWindow();
  }
  AnimationDelay(7000, 1, 0);
  if (!::IsWindow(self)) return;
  ++m_nFolds;
  ++m_nRounds;
  ResetTable();
}

void CKastrelCtrl::ShowPlay(LPARAM returned) {
  HWND self = m_hWnd;
  const int ante = std::abs(Spot(kAnteSpot));
  int dh = 0, ph = 0;
  const int dealer = EvaluateStudHand(m_nCards + 5, &dh), player = EvaluateStudHand(m_nCards, &ph);
  m_nLastCodes[0] = dealer;
  m_nLastCodes[1] = player;
  for (int i = 3; i >= 0 && ::IsWindow(self); --i)
    Paced(100, [&] {
      m_DealerHand.SetCard(i, CCardObject(m_nCards[5 + i], 1));
      m_DealerHand.DrawHands();
    });
  m_nLastResult = returned;
  m_strSounds.clear();
  const bool qualified = Qualifies(dealer);
  if (!qualified) ShowText(kTextDealerOut, kGreen, kDealerOut);
  else ShowText(kTextHands, kGreen, Formatted(kTextHands, HandName(player), HandName(dealer)));
  if (!qualified) {
    Sound(kSoundDealerOut, true);
  } else {
    Sound(kSoundPlayerHas, true);
    AnimationDelay(300, 0, 0);
    // A negative code is voiced as 0, the first hand name: -1 plays 290, while 3 plays 293.
    Sound(kSoundHandName + (player < 0 ? 0 : player), true);
    AnimationDelay(500, 0, 0);
    Sound(kSoundAgainst, true);
    AnimationDelay(300, 0, 0);
    Sound(kSoundHandName + dealer, true);
  }
  AnimationDelay(4000, 1, 0);
  if (!::IsWindow(self)) return;
  if (m_nJackpotAward != 0) {
    ++m_nAwardBoxes;
    SetFocus();
    ShowMessage(CString(Formatted(kTextJackpotWon, std::abs(m_nJackpotAward)).c_str()),
                CString(Text(kTextJackpotCaption).c_str()), MB_ICONHAND);
    if (!::IsWindow(self)) return;
  }
  // Judged before FlyWin, which clears the spot that the play bet is read from.
  m_LastEnding = JudgePlay(ante, std::abs(Spot(kPlaySpot)), returned, m_nJackpotAward, qualified);
  if (m_LastEnding.ending == Ending::Won) {
    FlyWin(ante, std::abs(Spot(kPlaySpot)), m_LastEnding.playWin);
    ShowText(m_LastEnding.text, kRed, Formatted(m_LastEnding.text, m_LastEnding.net));
  } else {
    ShowText(m_LastEnding.text, kGreen);
  }
  m_Chips.AddChips(int(returned));
  UpdateWindow();
  AnimationDelay(4000, 1, 0);
  if (!::IsWindow(self)) return;
  ++m_nRounds;
  ResetTable();
}

// The won chips fly from the field to the rack: the ante and its win, the play bet and, when
// the dealer qualified, its win.
void CKastrelCtrl::FlyWin(int ante, int play, int playWin) {
  const bool free = Spot(kAnteSpot) < 0;
  CDibBitmap chip, sprite;
  bool made = MakeChipPicture(chip, ante) && BlackPicture(sprite, 128, 128, chip);
  if (made) {
    // Two rows of two chips: the ante and its equal win on top, the play bet and its win below. A
    // playWin of 0 is skipped, which leaves the last place black and so transparent in flight.
    const struct {
      int amount, x, y, h;
    } parts[] = {{ante, 0, 0, 32}, {ante, 45, 0, 32}, {play, 0, 70, 35}, {playWin, 45, 70, 35}};
    for (const auto& p : parts) {
      CDibBitmap picture;
      if (p.amount <= 0 || !MakeChipPicture(picture, p.amount)) continue;
      const int w = std::min(35, int(picture.Width())), h = std::min(p.h, int(picture.Height()));
      sprite.DirectMaskBlt(p.x, p.y, w, h, &picture, 0, 0, kPlainCopy);
    }
  }
  // The bets leave the field before the sprite starts, so the chips are not seen twice. This
  // happens even when no picture could be made.
  m_Field.ClearBets();
  m_nLight = 0;
  UpdateWindow();
  if (!made) return;
  const int x = free ? 550 : 620;
  FlySprite(POINT{375, 265}, POINT{x, 265}, &sprite, 1, RGB(0, 0, 0), 5, this, 1, 0);
  FlySprite(POINT{x, 265}, POINT{x, 310}, &sprite, 1, RGB(0, 0, 0), 5, this, 1, 0);
}

void CKastrelCtrl::ResetTable() {
  m_nRoundStage = kStageDeal;
  m_nJackpotAward = 0;
  m_nLastResult = 0;
  m_Field.SetBetState(kBetOpen);
  m_Chips.SetPlayMode(kPlayNone);
  int free = 0;
  // Counted after the round's return was added to the rack, so the refill to 25 judges what is
  // really left: 2 is refilled, 3 is not.
  m_Chips.GetChipCounts(nullptr, nullptr, nullptr, &free);
  if (free < 3) m_Chips.SetChipCounts(-1, -1, -1, 25, 0);
  for (CCardHandWnd* h : {&m_DealerHand, &m_PlayerHand}) {
    h->Reset();
    h->EraseHands();
  }
  m_Field.ClearBets();
  m_nLight = 0;
  m_Field.SetSpotOpen(kPlaySpot, false);
  ShowText(casino::stud::kTextTableOpen, kYellow);
  Sound(kSoundTableReady, false);
  UnlockRound();
  EnableButtons(false, false);
  m_Chips.EnableWindow(TRUE);
  m_Field.EnableWindow(TRUE);
}

void CKastrelCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  m_nRoundStage = kStageDeal;
  // The server's own sMsg wins; without one the no-reply text is used. An sMsg that is present but
  // empty shows no box.
  std::string message = ReplyReader(reply).Text("sMsg").value_or(Text(kTextNoReply));
  HWND self = m_hWnd;
  if (!message.empty()) {
    SetFocus();
    ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONHAND);
    if (!::IsWindow(self)) return;
  }
  // Only a missing reply keeps the table open; with any other status it closes.
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  // The server's books decide: the table is cleared and the log-in gives the rack again.
  m_bConnected = 0;
  EnableButtons(false, false);
  m_Field.ClearBets();
  m_nLight = 0;
  m_Field.SetSpotOpen(kPlaySpot, false);
  for (CCardHandWnd* h : {&m_DealerHand, &m_PlayerHand}) {
    h->Reset();
    h->EraseHands();
  }
  UnlockRound();
  m_Chips.EnableWindow(TRUE);
  m_Field.EnableWindow(TRUE);
  // Comes after the table is cleared and unlocked, so the new log-in starts from empty spots.
  DoLogin(1, 0);
  m_nLastResult = 0;
}

// ---- log-in and the jackpot ------------------------------------------------------------------------

void CKastrelCtrl::LoadTableLimits() {
  CGameCtrl::LoadTableLimits();
  CString* saved = g_pNetwork ? g_pNetwork->GetSavedResponse() : nullptr;
  if (saved) ShowJackpot(saved->str(), "iJackpot");
}

int CKastrelCtrl::DoLogin(int reLogin, int offerLastUser) {
  const int result = CGameCtrl::DoLogin(reLogin, offerLastUser);
  // The jackpot is read only after a result of 1; any other result leaves the display as it is.
  if (result == 1 && g_pNetwork) ShowJackpot(g_pNetwork->GetResponse().str(), "iJackpot");
  return result;
}

// Puts the table back to idle: stage, light, hands, buttons and play spot. The last ante and side
// bet are not touched here, so Space can still repeat them after a new log-in.
void CKastrelCtrl::OnLoginDone() {
  CGameCtrl::OnLoginDone();
  m_nRoundStage = kStageDeal;
  m_nLight = 0;
  m_nLastResult = 0;
  for (CCardHandWnd* h : {&m_DealerHand, &m_PlayerHand}) {
    h->Reset();
    h->EraseHands();
  }
  EnableButtons(false, false);
  m_Field.SetSpotOpen(kPlaySpot, false);
  ShowText(casino::stud::kTextTableOpen, kYellow);
}

// ---- messages and keys -------------------------------------------------------------------------------

LRESULT CKastrelCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_BET_CHANGED) {
    OnBetChanged(wParam, lParam);
    return 0;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

bool CKastrelCtrl::OnGameKey(UINT key) {
  if (key == VK_SPACE) {
    // The key counts as handled even when RepeatBets finds nothing to repeat.
    RepeatBets();
    return true;
  }
  return CGameCtrl::OnGameKey(key);
}
