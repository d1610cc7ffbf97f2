#include "games/blackjack/OmbrelCtrl.h"

#include <cstdlib>

#include "games/framework/GameModule.h"
#include "platform/res/Resources.h"
#include "services/ClientMessage.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::blackjack;

namespace {

// The module object binds the common pack and the blackjack pack, this one in front.
CGameModule theApp;

const GameInfo kOmbrelInfo{1,
                           "Ombrel",
                           "B",
                           "iOmbrelMin",
                           "iOmbrelMax",
                           false,
                           "Bitmaps\\Shared\\Toolbar\\",
                           0x2006B,
                           kDollarChips,
                           {0, 0, 800, 600}};

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);

struct GameButtonDef {
  int id;
  int left;
  const char* picture;
  char key;
};
const GameButtonDef kGameButtons[6] = {
    {ID_DEAL, 206, "Bitmaps//Games//Ombrel//Deal.bmp", 'D'},
    {ID_SPLIT, 274, "Bitmaps//Games//Ombrel//Split.bmp", 'P'},
    {ID_HIT, 342, "Bitmaps//Games//Ombrel//Hit.bmp", 'H'},
    {ID_STAY, 410, "Bitmaps//Games//Ombrel//Stay.bmp", 'S'},
    {ID_DOUBLE, 478, "Bitmaps//Games//Ombrel//Double.bmp", 'O'},
    {ID_INSURANCE, 546, "Bitmaps//Games//Ombrel//Insurance.bmp", 'I'},
};

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

// The step's own copy of the reply, read as the network client reads replies.
class StepReply : public Reply {
 public:
  explicit StepReply(const std::string& text) : text_(text.c_str()) {}
  std::optional<int> Int(const char* name) const override {
    int v = 0;
    if (!g_pNetwork || !g_pNetwork->GetVariable(CString(name), &v, &text_)) return std::nullopt;
    return v;
  }
  std::optional<std::string> Text(const char* name) const override {
    CString v;
    if (!g_pNetwork || !g_pNetwork->GetVariable(CString(name), &v, &text_)) return std::nullopt;
    return v.str();
  }

 private:
  mutable CString text_;
};

}  // namespace

COmbrelCtrl::COmbrelCtrl()
    : CGameCtrl(kOmbrelInfo), m_Line(46, [] {
        static CRect line(0, 530, 800, 25);  // x, y, width, height
        return &line;
      }()) {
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

COmbrelCtrl::~COmbrelCtrl() { m_round.Stop(10000); }

CDibBitmapButton* COmbrelCtrl::Button(int id) {
  for (int i = 0; i < 6; ++i)
    if (kGameButtons[i].id == id) return m_Buttons[i] && m_Buttons[i]->m_hWnd ? m_Buttons[i].get() : nullptr;
  return nullptr;
}

int COmbrelCtrl::OnCreateTable() {
  m_Background.LoadBitmapA("Bitmaps//Games//Ombrel//Ombrel.bmp");
  m_CardBack.LoadBitmapA("Bitmaps\\Shared\\CardBack16.bmp");
  m_Chips.Create(this, 572, 234, 818, 480, &m_Background);
  m_Field.Create(this, 368, 228, 426, 300, &m_Background);
  CreateMessageLine(&m_Line, "Bitmaps\\Shared\\Fonts\\MsgFont.bmp", &m_Background);
  m_Chips.SetField(&m_Field);
  m_Field.SetChipsWindow(m_Chips.m_hWnd);
  m_Field.m_fnWarn = [this](const std::string& text) { ShowText(0, kRed, text); };
  CreateMoneyDisplay(&m_Money, CRect(700, 0, 800, 50), &m_Background);
  m_Limits.Create(this, 142, 4, 227, 52, &m_Background);
  // The animations' frames are cut from the table at their places: plain copies.
  m_ShuffleAnim.CreateAnimWindow(CRect(300, 80, 500, 210), this, nullptr, 0);
  m_ShuffleAnim.Load("Bitmaps//Shared//ShuffleAnim.bmp", 200);
  m_ShuffleAnim.SetRange(0, 1);
  m_ShuffleAnim.ShowWindow(SW_HIDE);
  m_ShoeAnim.CreateAnimWindow(CRect(569, 0, 695, 70), this, nullptr, 0);
  m_ShoeAnim.Load("Bitmaps//Shared//ShoeAnim.bmp", 103);
  m_ShoeAnim.SetRange(0, 4);
  m_ShoeAnim.Seek(4);
  m_ThirdAnim.CreateAnimWindow(CRect(725, 1, 755, 31), this, nullptr, 0);
  m_Dealer.Create(this, 273, 34, 527, 167, &m_Background);
  m_PlayerHand.Create(this, 273, 320, 527, 450, &m_Background);
  for (int i = 0; i < 6; ++i) {
    auto b = std::make_unique<CDibBitmapButton>();
    RECT r{kGameButtons[i].left, 482, kGameButtons[i].left, 482};
    if (!b->Create("", 0x5000000B, r, this, UINT(kGameButtons[i].id))) continue;
    b->LoadButton(kGameButtons[i].picture, 15, 0, 0);
    b->SizeToContent();
    b->EnableWindow(FALSE);
    m_Buttons[i] = std::move(b);
  }
  return 0;
}

void COmbrelCtrl::PrepareFirstRound() {
  if (!m_pShoe) m_pShoe = std::make_unique<CShoe>(static_cast<ShoeView*>(this));
  m_pShoe->Shuffle();
  ShowText(10000, kYellow);
}

void COmbrelCtrl::PlayShuffleSound() {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(236, 0, 1);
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
  for (int i = 0; i < 6; ++i)
    if (CDibBitmapButton* b = Button(kGameButtons[i].id))
      b->EnableWindow((m_Game.enabled & ButtonOf(kGameButtons[i].id)) ? TRUE : FALSE);
}

// ---- betting ----------------------------------------------------------------------------------

void COmbrelCtrl::OnBetChanged(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) {
    if (m_Field.GetBetState() == 3) {
      const bool money = int(lParam) > 0;
      m_Field.SetBetState(money ? 1 : 2);
      m_Chips.SetPlayMode(money ? 1 : 2);
      ShowText(10037, kYellow);
    }
    const int total = m_Field.GetTotalBet();
    if (total >= 0 && total < m_nTableMin) {
      CString text;
      text.Format(Text(10007).c_str(), double(m_nTableMin));
      ShowText(10007, kRed, text.str());
    } else if (!(m_Game.enabled & kHit) && !m_Game.Running()) {
      m_Game.enabled |= kDeal;
      ApplyEnabled();
    }
  } else if (wParam == 1 && m_Field.GetSpotAmount(0) == 0) {
    m_Game.enabled &= ~kDeal;
    ApplyEnabled();
    ShowText(10000, kYellow);
    m_Field.SetBetState(3);
    m_Chips.SetPlayMode(0);
  }
}

// Space: the last round's bet again, when the table is open and the rack holds it.
void COmbrelCtrl::ReplayLastBet() {
  const int bet = m_nLastBet;
  if (bet == 0 || m_Game.Running() || m_Chips.IsDragging() || !m_Field.IsWindowEnabled()) return;
  if (m_Field.GetSpotAmount(0) != 0 || (bet > 0 && !m_bConnected)) return;
  if (m_Chips.GetValue(bet > 0 ? 1 : 2) < std::abs(bet)) return;
  std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(bet)));
  if (m_Field.PlaceBet(0, image.get(), bet)) m_Chips.TakeChips(bet);
}

// ---- the game buttons ---------------------------------------------------------------------------

BOOL COmbrelCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != DBN_CLICK || !ButtonOf(id)) return CGameCtrl::OnCommand(wParam, lParam);
  // The round keeps the stage of its own step: the stage word of the toolbar is not read.
  if (CDibBitmapButton* b = Button(id)) b->Deactivate();
  OnGameButton(id);
  return TRUE;
}

bool COmbrelCtrl::CoverStake(int stake) {
  const int mode = m_Chips.GetPlayMode();
  if (mode == 2) {
    if (m_Chips.GetValue(2) < std::abs(stake)) {
      m_Chips.SetChipCounts(-1, -1, -1, 25, 0);
      ++m_nRefills;
    }
    return true;
  }
  if (m_Chips.GetValue(1) < std::abs(stake)) {
    ShowMessage(CString(Text(10028).c_str()), CString(Text(10014).c_str()), MB_ICONINFORMATION);
    EnableToolbarButton(ID_TOOLBAR_BUY, TRUE);
    return false;
  }
  return true;
}

void COmbrelCtrl::StartStep() {
  auto step = std::make_shared<RoundStep>();
  step->freeRound = m_Game.playMode == 2;
  if (!step->freeRound) {
    CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
    step->query = m_Game.Query(conn ? conn->str() : std::string());
    step->retry = true;
  }
  step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
  m_pStep = step;
  if (!StartRoundStep(step)) {
    // No thread: the step ends here as a request that got no reply.
    m_pStep.reset();
    ErrorPath(kResultNoReply, std::string());
  }
}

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
    if (!((mode == 1 && total >= m_nTableMin && total <= m_nTableMax) || (mode == 2 && total != 0)) ||
        !m_Game.StartDeal(total)) {
      m_Game.enabled &= ~kDeal;
      ApplyEnabled();
      return;
    }
    m_Field.SetBetState(0);
    m_Field.EnableWindow(FALSE);
    for (int t : {ID_TOOLBAR_BUY, ID_TOOLBAR_CASHOUT, ID_TOOLBAR_EXIT, ID_TOOLBAR_LOGIN, ID_TOOLBAR_CONTACT})
      EnableToolbarButton(t, FALSE);
    ApplyEnabled();
    m_nLastBet = total;
    StartStep();
    ShowText(10001, kRed);
    m_PlayerHand.Reset();
    m_Dealer.Reset();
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

  const bool stayOnly = m_Game.playMode == 1 && m_Game.stayOnly != 0 && id != ID_STAY;
  if (!stayOnly) {
    if (id == ID_SPLIT || id == ID_DOUBLE) {
      if (!CoverStake(bet)) return;
    } else if (id == ID_INSURANCE) {
      const int stake = InsuranceStake(bet);
      if (!CoverStake(stake)) return;
      const unsigned before = m_Game.enabled;
      m_Game.enabled &= ~kPlayButtons;
      ApplyEnabled();
      CString question;
      question.Format(Text(10302).c_str(), std::abs(stake));
      int answer = ShowMessage(question, CString(Text(10303).c_str()), MB_YESNO | MB_ICONINFORMATION);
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
  switch (m_Game.stage) {
    case Stage::Split: {
      m_PlayerHand.SplitHand();
      const int cur = m_Game.stepHand;
      DealCardFlight(0);
      m_PlayerHand.AddCard(CCardObject(0, 0));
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
      if (g_pMultimedia) g_pMultimedia->PlayResourceSound(268, 0, 0);
      break;
    case Stage::Insure: {
      const int stake = InsuranceStake(bet);
      m_Field.SetBetState(m_Chips.GetPlayMode());
      std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(stake)));
      m_Field.AddToSpot(0, image.get(), stake, 1);
      m_Chips.TakeChips(stake);
      m_Field.SetBetState(0);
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
  const Stage stage = m_Game.stage;
  StepResult r;
  if (status == kResultGood && !m_Game.Running()) return;  // nothing of ours was under way
  if (status == kResultGood) {
    r = m_Game.ApplyReply(StepReply(reply));
  } else if (status == kResultFree && m_Game.playMode == 2) {
    if (!m_pShoe) m_pShoe = std::make_unique<CShoe>(static_cast<ShoeView*>(this));
    r = m_Game.ApplyFree([this] { return m_pShoe->DrawCard(); });
    if (r.insuranceOffered && g_pMultimedia) g_pMultimedia->PlayResourceSound(272, 0, 1);
  } else {
    ErrorPath(status, reply);
    return;
  }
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
    m_Field.SetBetState(0);
  }
  ShowCards(r);
  m_strLastReply = reply;
  if (r.settle) {
    SettleRound();
    return;
  }
  ApplyEnabled();
  // The cards are out and the player acts: "Dealing..." (or an offer the player has
  // answered) would no longer be true.
  if (r.insuranceOffered) ShowText(10300, kRed);
  else if (m_nLastText == 10001 || m_nLastText == 10300) ClearText();
}

void COmbrelCtrl::ErrorPath(int status, const std::string& reply) {
  ++m_nErrors;
  StepReply values(reply);
  std::string message = values.Text("sMsg").value_or(Text(10025));
  ShowMessage(CString(message.c_str()), CString(Text(10016).c_str()), MB_ICONHAND);
  m_Game.Clear();
  ApplyEnabled();
  if (status != kResultNoReply) {
    RequestClose();
    return;
  }
  m_bConnected = 0;
  DoLogin(1, 0);
  m_Field.ClearBets();
  m_Field.EnableWindow(TRUE);
  m_Field.SetBetState(3);
  m_Chips.SetPlayMode(0);
  EnableToolbarButton(ID_TOOLBAR_BUY, TRUE);
  // After the log-in again the rack holds the player's balance: it can be cashed out.
  EnableToolbarButton(ID_TOOLBAR_CASHOUT, m_Chips.GetValue(1) > 0);
  for (int t : {ID_TOOLBAR_EXIT, ID_TOOLBAR_LOGIN, ID_TOOLBAR_CONTACT}) EnableToolbarButton(t, TRUE);
  m_PlayerHand.Reset();
  m_PlayerHand.EraseHands();
  m_Dealer.Reset();
  m_Dealer.EraseHands();
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(210, 0, 1);
  ShowText(10000, kYellow);
}

void COmbrelCtrl::SettleRound() {
  m_Game.enabled = 0;
  ApplyEnabled();
  m_Game.player.current = 0;
  m_PlayerHand.SetCurrentHand(0);
  m_PlayerHand.DrawHands();
  m_Dealer.DrawHands();

  const int total = m_Field.GetTotalBet();
  const int staked = std::abs(total), sign = total < 0 ? -1 : 1;
  Settlement s;
  if (m_Game.playMode == 1) {
    bool withCents = false;
    StepReply values(m_strLastReply);
    s = SettleReal(m_Game.player, m_Game.dealer, staked, values.Text("sDbalance"), &m_nCentsAccount, &withCents);
    const bool dealerNatural = m_Game.dealer.size() == 2 && GetTotal(m_Game.dealer) == 21;
    if (m_Game.player.IsNatural() && !dealerNatural) {
      if (g_pMultimedia) g_pMultimedia->PlayResourceSound(269, 0, 0);
      if (withCents) ShowMessage(CString(Text(10301).c_str()), CString(Text(10014).c_str()), MB_ICONINFORMATION);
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
  if (!::IsWindow(m_hWnd)) return;
  m_Chips.AddChips(s.payout * sign);
  m_Field.ClearBets();
  m_Field.EnableWindow(TRUE);
  m_Field.SetBetState(3);
  m_Chips.SetPlayMode(0);
  int free = 0;
  m_Chips.GetChipCounts(nullptr, nullptr, nullptr, &free);
  if (free == 0) {
    m_Chips.SetChipCounts(-1, -1, -1, 25, 0);
    ++m_nRefills;
  }
  EnableToolbarButton(ID_TOOLBAR_BUY, TRUE);
  EnableToolbarButton(ID_TOOLBAR_CASHOUT, m_Chips.GetValue(1) > 0);
  for (int t : {ID_TOOLBAR_EXIT, ID_TOOLBAR_LOGIN, ID_TOOLBAR_CONTACT}) EnableToolbarButton(t, TRUE);
  m_PlayerHand.Reset();
  m_PlayerHand.EraseHands();
  m_Dealer.Reset();
  m_Dealer.EraseHands();
  m_Game.Clear();
  ++m_nRounds;
  m_nLastPayout = s.payout;
  m_nLastStaked = staked;
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(210, 0, 1);
  ShowText(10000, kYellow);
}

// ---- messages ---------------------------------------------------------------------------------

LRESULT COmbrelCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT r = CGameCtrl::WindowProc(message, wParam, lParam);
      if (r != -1) OnCreateTable();
      return r;
    }
    case WM_BET_CHANGED:
      OnBetChanged(wParam, lParam);
      return 0;
    case WM_KEYDOWN: {
      const bool control = ::GetKeyState(VK_CONTROL) < 0;
      if (!control && LOWORD(lParam) <= 1 && wParam == VK_SPACE) {
        ReplayLastBet();
        return 0;
      }
      if (!control && LOWORD(lParam) <= 1) {
        for (const GameButtonDef& d : kGameButtons) {
          CDibBitmapButton* b = Button(d.id);
          if (UINT(d.key) == UINT(wParam) && b && b->IsWindowEnabled()) {
            PressButton(b, true);
            return 0;
          }
        }
      }
      break;
    }
    case kOmbrelAskDialogs:
      m_dialogs = *reinterpret_cast<const AccountDialogs*>(lParam);
      return 1;
    case kOmbrelAskBet: {
      const int amount = int(wParam) * (lParam ? -1 : 1);
      if (m_Chips.GetValue(lParam ? 2 : 1) < int(wParam)) return 0;
      std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(int(wParam)));
      if (!m_Field.PlaceBet(0, image.get(), amount)) return 0;
      m_Chips.TakeChips(amount);
      return 1;
    }
    case kOmbrelAskState: {
      auto* s = reinterpret_cast<OmbrelState*>(lParam);
      s->enabled = 0;
      for (const GameButtonDef& d : kGameButtons)
        if (CDibBitmapButton* b = Button(d.id); b && b->IsWindowEnabled()) s->enabled |= ButtonOf(d.id);
      auto on = [this](int id) {
        CDibBitmapButton* b = ToolbarButton(id);
        return b && b->IsWindowEnabled();
      };
      s->buyEnabled = on(ID_TOOLBAR_BUY);
      s->exitEnabled = on(ID_TOOLBAR_EXIT);
      s->cashoutEnabled = on(ID_TOOLBAR_CASHOUT);
      s->player = m_Game.player;
      s->dealer = m_Game.dealer;
      s->fieldTotal = m_Field.GetTotalBet();
      m_Chips.GetChipCounts(&s->chips.ones, &s->chips.fives, &s->chips.tens, &s->chips.free);
      s->playMode = m_Chips.GetPlayMode();
      s->stepRunning = m_round.Running();
      s->rounds = m_nRounds;
      s->lastPayout = m_nLastPayout;
      s->lastStaked = m_nLastStaked;
      s->refills = m_nRefills;
      s->lastText = m_nLastText;
      s->moneyCents = m_nCentsAccount;
      s->freeCents = m_nFreeCents;
      s->moneyText = m_Money.AmountText();
      s->errors = m_nErrors;
      s->shoeFrame = m_ShoeAnim.FrameCount() ? m_ShoeAnim.CurrentFrame() : -1;
      s->shuffleFrames = m_ShuffleAnim.FrameCount();
      s->shuffleShown = m_ShuffleAnim.m_hWnd && m_ShuffleAnim.IsWindowVisible();
      return 1;
    }
    default:
      break;
  }
  return CGameCtrl::WindowProc(message, wParam, lParam);
}

void COmbrelCtrl::OnDraw(CDC* dc, const CRect&, const CRect& invalid) {
  if (!m_Background.Section()) {
    dc->FillSolidRect(&invalid, RGB(0, 96, 0));
    return;
  }
  // Through a memory DC: the picture's own coordinates, whichever way its rows are stored.
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Background.Section());
  m_Background.UsePalette(dc, m_nPaletteMode);
  dc->BitBlt(invalid.left, invalid.top, invalid.Width(), invalid.Height(), &mem, invalid.left, invalid.top, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}

CASINO_CONTROL_CLASS(COmbrelCtrl, kOmbrelProgId, "{4B1E9C20-7A3D-4E58-9F61-2C8D0A7B5E14}", "Ombrel Control");
