// The skeleton game, for the tests: a definition on the framework alone (the framework's
// start-up, toolbar, log-in, chips rack, betting field with one spot, money display, message
// line and round steps) and one plain button that plays a round of the server's test game
// "flip" through the round worker (a free round is flipped here). Private messages let a test
// in the same process see the table's state, start steps and hand over fake dialogs. Built a
// second time without its spot table (SKELETON_WITHOUT_SPOTS), it must refuse to start; built
// a third time without any betting field (SKELETON_WITHOUT_FIELD), as the coin machines are, it
// plays on without one.
#include <cstdlib>
#include <string>

#include "games/blackjack/OmbrelTable.h"
#include "games/framework/GameCtrl.h"
#include "games/framework/GameModule.h"
#include "games/framework/ReplyReader.h"
#include "games/framework/testing/Probe.h"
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

// A field build that lacks its spot table.
const FieldBuild kFieldWithoutSpots{nullptr, "FrameNoSpots Field Window", MaxRule::Total, false};

// The blackjack table without its game: its picture, rack, spot and plaque, the money
// display on the picture's top-right panel and no game buttons (Play is a plain button).
const GameDefinition kDefinition = [] {
  GameDefinition d = casino::blackjack::kOmbrelDefinition;
  d.moduleId = 2;
  d.moduleName = "FrameTest";
  d.moneyRect = {702, 6, 800, 45};
  d.buttons = nullptr;
  d.buttonCount = 0;
#ifdef SKELETON_WITHOUT_SPOTS
  d.moduleName = "FrameNoSpots";
  d.field = &kFieldWithoutSpots;
#endif
#ifdef SKELETON_WITHOUT_FIELD
  d.moduleName = "FrameNoField";
  d.field = nullptr;
  d.fieldRect = {0, 0, 0, 0};
#endif
  return d;
}();

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

std::string Text(UINT id) {
  std::string text;
  platform::res::LoadText(id, text);
  return text;
}

class CFrameTestCtrl : public fwtest::CProbe<CGameCtrl> {
 public:
  CFrameTestCtrl() : CProbe(kDefinition) {}

  int OnCreateTable() override {
    play_.Create(WC_BUTTON, "Play", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(352, 310, 442, 340), this,
                 kPlayButton);
    play_.EnableWindow(FALSE);
    ShowLine("Table open", kYellow);
    return 0;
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
      FixRoundKind(lParam);
      if (!m_round.Running()) play_.EnableWindow(m_Field.GetTotalBet() != 0);
    } else if (m_Field.GetTotalBet() == 0) {
      play_.EnableWindow(FALSE);
      m_Field.SetBetState(kBetOpen);
      m_Chips.SetPlayMode(kPlayNone);
    }
  }

  void Play() {
    const int total = m_Field.GetTotalBet();
    const bool free = m_Chips.GetPlayMode() == kPlayFree;
    if (total == 0 || m_round.Running() || (!free && !m_bConnected)) return;
    m_Field.SetBetState(kBetClosed);
    m_Field.EnableWindow(FALSE);
    play_.EnableWindow(FALSE);
    LockRound();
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
      const ReplyReader reply(step ? step->reply : std::string());
      const int win = reply.IntIn("iWin", 0, kMaxReplyCents).value_or(0);
      const int balance = reply.IntIn("iBalance", 0, kMaxReplyCents).value_or(-1);
      lastWin_ = win / 100;
      if (balance >= 0) ShowBalance(balance);
      if (lastWin_) m_Chips.AddChips(lastWin_);
      // The rack holds the whole dollars the server says the player has.
      if (balance >= 0 && m_Chips.GetValue(1) != balance / 100) {
        m_Chips.SetChipCounts(0, 0, 0, -1, 0);
        m_Chips.AddChips(balance / 100);
      }
      if (m_Money.m_hWnd) m_Money.UpdateWindow(m_Chips.GetValue(kPlayMoney));
      ShowLine(lastWin_ ? CString(("You win $" + std::to_string(lastWin_)).c_str()) : CString("No win"), kRed);
    } else {
      // Refused: the server took nothing, the stake comes back. No reply: what the server
      // booked is unknown, so the player logs in again and the rack is the balance.
      if (status == kResultRefused) m_Chips.AddChips(stake);
      std::string message = ReplyReader(step ? step->reply : std::string()).Text("sMsg").value_or("");
      if (message.empty()) message = Text(kTextBadReply);
      ++boxes_;
      ShowMessage(CString(message.c_str()), CString(Text(kTextErrorCaption).c_str()), MB_ICONEXCLAMATION);
      if (status != kResultRefused) DoLogin(1, 0);
    }
    ++rounds_;
    m_Field.EnableWindow(TRUE);
    m_Field.SetBetState(kBetOpen);
    m_Chips.SetPlayMode(kPlayNone);
    UnlockRound();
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
        s->moneyWindow = m_Money.m_hWnd != nullptr;
        s->moneyCents = m_Money.CentsFraction();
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
        return CProbe::WindowProc(message, wParam, lParam);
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
  CWnd play_;
};

}  // namespace

#if defined(SKELETON_WITHOUT_SPOTS)
CASINO_CONTROL_CLASS(CFrameTestCtrl, kFrameNoSpotsProgId, "{7D3E5A10-2C4B-4F6E-8A91-B0C2D4E6F814}",
                     "Framework Test Control Without Spots");
#elif defined(SKELETON_WITHOUT_FIELD)
CASINO_CONTROL_CLASS(CFrameTestCtrl, kFrameNoFieldProgId, "{7D3E5A10-2C4B-4F6E-8A91-B0C2D4E6F815}",
                     "Framework Test Control Without A Field");
#else
CASINO_CONTROL_CLASS(CFrameTestCtrl, kFrameTestProgId, "{7D3E5A10-2C4B-4F6E-8A91-B0C2D4E6F813}",
                     "Framework Test Control");
#endif
