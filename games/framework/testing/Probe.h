#pragma once
// How a test reaches a game's table without a door in the shipped control: the test builds
// its own copy of the control (the same sources) as CProbe<TheControl>, which answers these
// messages in the same process. Shipped controls answer none of them.
#include <cstdlib>
#include <memory>
#include <string>

#include "games/framework/GameCtrl.h"
#include "platform/ui/Messages.h"
#include "services/DibBitmapButton.h"

namespace fwtest {

constexpr UINT kProbeSetDialogs = WM_USER + 301;  // lParam: an AccountDialogs to copy
constexpr UINT kProbeBet = WM_USER + 302;         // wParam: dollars from the rack onto spot 0, lParam 1 free chips; 1 placed
constexpr UINT kProbeTable = WM_USER + 303;       // lParam: a TableState to fill
constexpr UINT kProbeGame = WM_USER + 304;        // lParam: the game's own state (its probe says which)
// wParam the spot, lParam the signed amount (negative free chips): chips from the rack onto
// that spot as a drop does; 1 placed.
constexpr UINT kProbeSpotBet = WM_USER + 305;

// What every table shows.
struct TableState {
  bool enabled = false;
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false, loginEnabled = false,
       contactEnabled = false;
  std::string user;
  int connected = 0;
  int tableMin = 0, tableMax = 0;
  casino::framework::ChipCounts chips;
  int betState = -1, maxBet = 0, fieldTotal = 0, playMode = -1;
  bool stepRunning = false;
  int moneyShown = -1;
  std::string line;       // the message line's last text
  std::string moneyText;  // what the money display's digits show
  std::string fault;      // why the definition makes no table
};

template <class Ctrl>
class CProbe : public Ctrl {
 public:
  using Ctrl::Ctrl;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kProbeSetDialogs:
        this->SetDialogs(*reinterpret_cast<const casino::framework::AccountDialogs*>(lParam));
        return 1;
      case kProbeBet: {
        // As a drop from the rack: the chips leave the rack when the spot takes them.
        const int amount = lParam ? -int(wParam) : int(wParam);
        if (!this->HasField()) return 0;
        if (this->Chips().GetValue(lParam ? casino::framework::kPlayFree : casino::framework::kPlayMoney) <
            int(wParam))
          return 0;
        std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(int(wParam)));
        if (!this->Field().PlaceBet(0, image.get(), amount)) return 0;
        this->Chips().TakeChips(amount);
        return 1;
      }
      case kProbeSpotBet: {
        const int amount = int(lParam);
        if (this->Chips().GetValue(amount < 0 ? casino::framework::kPlayFree : casino::framework::kPlayMoney) <
            std::abs(amount))
          return 0;
        std::unique_ptr<CImageList> image(CChipsWnd::MakeChipImage(std::abs(amount)));
        if (!this->Field().PlaceBet(int(wParam), image.get(), amount)) return 0;
        this->Chips().TakeChips(amount);
        return 1;
      }
      case kProbeTable:
        Fill(*reinterpret_cast<TableState*>(lParam));
        return 1;
      default:
        return Ctrl::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void Fill(TableState& s) {
    auto on = [this](int id) {
      CDibBitmapButton* b = this->ToolbarButton(id);
      return b && b->IsWindowEnabled();
    };
    s.enabled = this->IsWindowEnabled();
    s.buyEnabled = on(ID_TOOLBAR_BUY);
    s.exitEnabled = on(ID_TOOLBAR_EXIT);
    s.cashoutEnabled = on(ID_TOOLBAR_CASHOUT);
    s.loginEnabled = on(ID_TOOLBAR_LOGIN);
    s.contactEnabled = on(ID_TOOLBAR_CONTACT);
    s.user = this->User().str();
    s.connected = this->Connected();
    s.tableMin = this->TableMin();
    s.tableMax = this->TableMax();
    this->Chips().GetChipCounts(&s.chips.ones, &s.chips.fives, &s.chips.tens, &s.chips.free);
    s.betState = this->Field().GetBetState();
    s.maxBet = this->Field().GetMaxBet();
    s.fieldTotal = this->Field().GetTotalBet();
    s.playMode = this->Chips().GetPlayMode();
    s.stepRunning = this->RoundRunning();
    s.moneyShown = this->MoneyShown();
    s.line = this->LastLine().str();
    s.moneyText = this->Money().AmountText();
    s.fault = this->DefinitionFault();
  }
};

}  // namespace fwtest
