// A control built on the framework alone, for the tests: the framework's start-up, toolbar,
// log-in, chips rack, betting field with one spot, money display, message line and round
// steps. Its game button plays a round of the server's test game "flip" through the round
// worker (a free round is flipped here). Private messages let a test in the same process
// see the table's state, start steps and hand over fake dialogs.
#include <cstdlib>
#include <string>

#include "games/framework/GameCtrl.h"
#include "games/framework/GameModule.h"
#include "platform/base/Thread.h"
#include "platform/controls/Controls.h"
#include "platform/res/Resources.h"
#include "services/ClientMessage.h"
#include "services/ClientMoney.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"

#include "games/framework/tests/TestControl.h"

using namespace casino::framework;

namespace {

CGameModule theApp;

const GameInfo kInfo{2,
                     "FrameTest",
                     "B",
                     "iOmbrelMin",
                     "iOmbrelMax",
                     false,
                     "Bitmaps\\Shared\\Toolbar\\",
                     0x2006B,
                     kDollarChips,
                     {0, 0, 800, 600}};

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

class CFrameTestCtrl : public CGameCtrl {
 public:
  CFrameTestCtrl() : CGameCtrl(kInfo), money_(std::make_unique<CClientMoney>()) {
    CRect line(0, 530, 800, 555);
    message_ = std::make_unique<CClientMessage>(46, &line);
  }

  int OnCreate(LPCREATESTRUCT cs) override {
    if (CGameCtrl::OnCreate(cs) == -1) return -1;
    // The blackjack table's picture: its spot and rack lie where the framework's builds put them.
    background_.LoadBitmapA("Bitmaps//Games//Ombrel//Ombrel.bmp");
    CDibBitmap* bg = background_.Section() ? &background_ : nullptr;
    m_Chips.Create(this, 572, 234, 818, 480, bg);
    m_Field.Create(this, 368, 228, 426, 300, bg);
    m_Chips.SetField(&m_Field);
    m_Field.SetChipsWindow(m_Chips.m_hWnd);
    m_Limits.Create(this, 142, 4, 227, 52, bg);
    CreateMoneyDisplay(money_.get(), CRect(702, 6, 800, 45), bg);  // on the table's top-right panel
    CreateMessageLine(message_.get(), "Bitmaps\\Shared\\Fonts\\MsgFont.bmp", bg);
    play_.Create(WC_BUTTON, "Play", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(352, 310, 442, 340), this,
                 kPlayButton);
    play_.EnableWindow(FALSE);
    ShowLine("Table open", kYellow);
    return 0;
  }

  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override {
    if (!background_.Section()) return CGameCtrl::OnDraw(dc, bounds, invalid);
    background_.StretchBitmap(dc, invalid.left, invalid.top, invalid.Width(), invalid.Height(), invalid.left,
                              invalid.top, invalid.Width(), invalid.Height());
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kPlayButton && HIWORD(wParam) == BN_CLICKED) {
      m_nStage = kPlayButton;
      Play();
      return TRUE;
    }
    return CGameCtrl::OnCommand(wParam, lParam);
  }

  // ---- the round ----------------------------------------------------------------------------

  void OnBetChanged(WPARAM wParam, LPARAM lParam) {
    if (wParam == 0) {
      // The first chips fix the kind of the round.
      if (m_Field.GetBetState() == 3) {
        const bool money = int(lParam) > 0;
        m_Field.SetBetState(money ? 1 : 2);
        m_Chips.SetPlayMode(money ? 1 : 2);
      }
      if (!m_round.Running()) play_.EnableWindow(m_Field.GetTotalBet() != 0);
    } else if (m_Field.GetTotalBet() == 0) {
      play_.EnableWindow(FALSE);
      m_Field.SetBetState(3);
      m_Chips.SetPlayMode(0);
    }
  }

  void SetRoundButtons(BOOL enable) {
    for (int id : {ID_TOOLBAR_BUY, ID_TOOLBAR_CASHOUT, ID_TOOLBAR_EXIT, ID_TOOLBAR_LOGIN, ID_TOOLBAR_CONTACT})
      EnableToolbarButton(id, enable);
    if (enable) EnableToolbarButton(ID_TOOLBAR_CASHOUT, m_Chips.GetValue(1) > 0 && !m_strUser.IsEmpty());
  }

  void Play() {
    const int total = m_Field.GetTotalBet();
    const bool free = m_Chips.GetPlayMode() == 2;
    if (total == 0 || m_round.Running() || (!free && !m_bConnected)) return;
    m_Field.SetBetState(0);
    m_Field.EnableWindow(FALSE);
    play_.EnableWindow(FALSE);
    SetRoundButtons(FALSE);
    m_nLastBet = total;
    auto step = std::make_shared<RoundStep>();
    step->freeRound = free;
    if (!free) {
      CString* conn = g_pNetwork ? g_pNetwork->GetConnID() : nullptr;
      step->query = "flip&sConn=" + (conn ? conn->str() : std::string()) + "&iAmount=" + std::to_string(total * 100);
      step->retry = true;
    }
    step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
    ShowLine("Flipping...", kRed);
    if (!StartRoundStep(step)) {
      Settle(kResultNoReply, nullptr);
      return;
    }
    playing_ = true;
    current_ = step;
    // The coin's moment on the table; the result is shown after it.
    HWND self = m_hWnd;
    AnimationDelay(300, 0, 0);
    if (::IsWindow(self)) step->animationDone = 1;
  }

  int ReplyInt(RoundStep* step, const char* name, int fallback) {
    if (!step || !g_pNetwork) return fallback;
    CString reply(step->reply.c_str());
    int value = fallback;
    return g_pNetwork->GetVariable(CString(name), &value, &reply) ? value : fallback;
  }

  void Settle(int status, RoundStep* step) {
    const int stake = m_Field.GetTotalBet();
    m_Field.ClearBets();  // the stake leaves the spot
    lastWin_ = 0;
    if (status == kResultFree) {
      if (std::rand() % 2) lastWin_ = -2 * stake;
      if (lastWin_) m_Chips.AddChips(-lastWin_);
      ShowLine(lastWin_ ? CString(("Free chips won: " + std::to_string(lastWin_)).c_str()) : CString("No win"),
               kRed);
    } else if (status == kResultGood) {
      const int win = ReplyInt(step, "iWin", 0), balance = ReplyInt(step, "iBalance", -1);
      lastWin_ = win / 100;
      if (balance >= 0) {
        m_nMoneyShown = balance;
        if (m_pMoney && m_pMoney->m_hWnd) m_pMoney->InitWindow(double(balance));
      }
      if (lastWin_) m_Chips.AddChips(lastWin_);
      // The rack holds the whole dollars the server says the player has.
      if (balance >= 0 && m_Chips.GetValue(1) != balance / 100) {
        m_Chips.SetChipCounts(0, 0, 0, -1, 0);
        m_Chips.AddChips(balance / 100);
      }
      if (m_pMoney && m_pMoney->m_hWnd) m_pMoney->UpdateWindow(m_Chips.GetValue(1));
      ShowLine(lastWin_ ? CString(("You win $" + std::to_string(lastWin_)).c_str()) : CString("No win"), kRed);
    } else {
      // Refused: the server took nothing, the stake comes back. No reply: what the server
      // booked is unknown, so the player logs in again and the rack is the balance.
      if (status == kResultRefused) m_Chips.AddChips(stake);
      CString message, reply(step ? step->reply.c_str() : "");
      if (!g_pNetwork || !g_pNetwork->GetVariable(CString("sMsg"), &message, &reply) || message.IsEmpty())
        message = Text(10025).c_str();
      ++boxes_;
      ShowMessage(message, CString(Text(10016).c_str()), MB_ICONEXCLAMATION);
      if (status != kResultRefused) DoLogin(1, 0);
    }
    ++rounds_;
    m_Field.EnableWindow(TRUE);
    m_Field.SetBetState(3);
    m_Chips.SetPlayMode(0);
    SetRoundButtons(TRUE);
    play_.EnableWindow(FALSE);
  }

  void OnGameResult(int status, LPARAM, RoundStep* step) override {
    ++results_;
    lastStatus_ = status;
    if (step) stepQueries_ = step->queries.load();
    // Steps started by a test message are only counted; the game button's are settled. The
    // round keeps its own mark: the stage word also takes the toolbar's commands.
    if (playing_) {
      playing_ = false;
      Settle(status, step);
    }
  }

  // ---- the tests' view -----------------------------------------------------------------------

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_BET_CHANGED:
        OnBetChanged(wParam, lParam);
        return 0;
      case kAskSetDialogs:
        m_dialogs = *reinterpret_cast<const AccountDialogs*>(lParam);
        return 1;
      case kAskState: {
        auto* s = reinterpret_cast<TestControlState*>(lParam);
        s->enabled = IsWindowEnabled();
        s->connected = m_bConnected;
        s->tableMin = m_nTableMin;
        s->tableMax = m_nTableMax;
        s->user = m_strUser.str();
        m_Chips.GetChipCounts(&s->chips.ones, &s->chips.fives, &s->chips.tens, &s->chips.free);
        s->betState = m_Field.GetBetState();
        s->maxBet = m_Field.GetMaxBet();
        s->moneyShown = m_nMoneyShown;
        s->results = results_;
        s->lastStatus = lastStatus_;
        s->roundRunning = m_round.Running();
        s->line = m_strLine.str();
        s->moneyWindow = m_pMoney && m_pMoney->m_hWnd;
        s->moneyCents = m_pMoney ? m_pMoney->CentsFraction() : -1;
        s->fieldTotal = m_Field.GetTotalBet();
        s->playMode = m_Chips.GetPlayMode();
        s->playEnabled = play_.m_hWnd && play_.IsWindowEnabled();
        s->rounds = rounds_;
        s->lastWin = lastWin_;
        if (auto step = current_.lock()) stepQueries_ = step->queries.load();
        s->stepQueries = stepQueries_;
        s->boxes = boxes_;
        return 1;
      }
      case kAskText: {
        std::string* out = reinterpret_cast<std::string*>(lParam);
        return platform::res::LoadText(UINT(wParam), *out) ? 1 : 0;
      }
      case kAskChain: {
        auto* out = reinterpret_cast<std::vector<std::string>*>(lParam);
        for (const platform::res::Module* m : platform::res::Chain(platform::res::ThisModule()))
          out->push_back(platform::res::ModuleName(m));
        return 1;
      }
      case kAskStartStep: {
        auto step = std::make_shared<RoundStep>();
        step->freeRound = wParam == 0;
        step->query = "black&sConn=x";
        step->retry = wParam == 2;
        step->ready = [](const RoundStep& s) { return s.animationDone.load() != 0; };
        if (!StartRoundStep(step)) return 0;
        current_ = step;
        return 1;
      }
      case kAskAnimationDone:
        if (auto s = current_.lock()) s->animationDone = 1;
        return 1;
      case kAskBet: {
        // As a drop from the rack: the chips leave the rack when the spot takes them.
        const int amount = lParam ? -int(wParam) : int(wParam);
        if (m_Chips.GetValue(lParam ? 2 : 1) < int(wParam)) return 0;
        if (!m_Field.PlaceBet(0, nullptr, amount)) return 0;
        m_Chips.TakeChips(amount);
        return 1;
      }
      case kAskFly: {
        CDibBitmap picture;
        if (!picture.LoadBitmapA(reinterpret_cast<const char*>(lParam))) return 2;
        CImageList* left = FlySprite(POINT{0, 0}, POINT{int(wParam), 0}, &picture, 12, RGB(0, 255, 0), 10, this, 1, 1);
        if (left) return 3;
        return IsWindowEnabled() ? 1 : 4;
      }
      case kAskKey:
        return HandleKey(UINT(wParam), 1, lParam != 0) ? 1 : 0;
      default:
        return CGameCtrl::WindowProc(message, wParam, lParam);
    }
  }

 private:
  int results_ = 0;
  int lastStatus_ = 99;
  int rounds_ = 0;
  int lastWin_ = 0;
  int stepQueries_ = 0;
  int boxes_ = 0;
  bool playing_ = false;
  std::weak_ptr<RoundStep> current_;
  CDibBitmap background_;
  CWnd play_;
  std::unique_ptr<CClientMoney> money_;
  std::unique_ptr<CClientMessage> message_;
};

}  // namespace

CASINO_CONTROL_CLASS(CFrameTestCtrl, kFrameTestProgId, "{7D3E5A10-2C4B-4F6E-8A91-B0C2D4E6F813}",
                     "Framework Test Control");
