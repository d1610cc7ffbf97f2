// A control built on the framework alone, for the tests: the framework's start-up, toolbar,
// log-in and round steps, with private messages that let a test see the table's state and
// start steps. Its dialogs are the library's own until a test hands over fakes (same process only).
#include "games/framework/GameCtrl.h"
#include "games/framework/GameModule.h"
#include "platform/base/Thread.h"
#include "platform/res/Resources.h"
#include "services/ClientMessage.h"
#include "services/ClientMoney.h"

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

class CFrameTestCtrl : public CGameCtrl {
 public:
  CFrameTestCtrl() : CGameCtrl(kInfo), money_(std::make_unique<CClientMoney>()) {
    CRect line(0, 530, 800, 555);
    message_ = std::make_unique<CClientMessage>(46, &line);
  }

  int OnCreate(LPCREATESTRUCT cs) override {
    if (CGameCtrl::OnCreate(cs) == -1) return -1;
    CreateMoneyDisplay(money_.get(), CRect(600, 500, 760, 530), nullptr);
    CreateMessageLine(message_.get(), "Bitmaps\\Shared\\Fonts\\MsgFont.bmp", nullptr);
    ShowLine("Table open", RGB(255, 255, 0));
    return 0;
  }

  void OnGameResult(int status, LPARAM, RoundStep*) override {
    ++results_;
    lastStatus_ = status;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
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
        step->query = "black&sConn=";
        step->query += g_connId();
        step->retry = false;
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
        return CGameCtrl::WindowProc(message, wParam, lParam);
    }
  }

 private:
  static std::string g_connId() { return "x"; }
  int results_ = 0;
  int lastStatus_ = 99;
  std::weak_ptr<RoundStep> current_;
  std::unique_ptr<CClientMoney> money_;
  std::unique_ptr<CClientMessage> message_;
};

}  // namespace

CASINO_CONTROL_CLASS(CFrameTestCtrl, kFrameTestProgId, "{7D3E5A10-2C4B-4F6E-8A91-B0C2D4E6F813}",
                     "Framework Test Control");
