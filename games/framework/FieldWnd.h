#pragma once
// The betting field: the spots chips are laid on, each showing one chip with its total.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/framework/TableModel.h"
#include "games/framework/TableWnd.h"

#define CN_PICKUP_CHIPS 0x408

namespace casino::framework {
// The chip picture with an amount written on it (the chip and digit pictures of the rack):
// dollars, or in a cents build cents with the quarter glyphs.
bool MakeChipPicture(CDibBitmap& out, int amount, bool cents = false);
}  // namespace casino::framework

class CFieldWnd : public casino::framework::CTableWnd {
 public:
  explicit CFieldWnd(const casino::framework::FieldBuild& build);

  BOOL Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background);
  void SetMaxBet(int dollars) { m_Model.SetMaxBet(dollars); }
  int HitTest(int x, int y) const { return m_Model.HitTest(x, y); }
  // A closed spot refuses chips and clicks (ClearBets opens every spot again).
  void SetSpotOpen(int spot, bool open) { m_Model.SetSpotOpen(spot, open); }
  bool SpotOpen(int spot) const { return m_Model.SpotOpen(spot); }
  // The spot's chips off the table without a notice (a bet the game takes back itself).
  void EraseSpot(int spot);
  // A picture of the game's own into the field at `x`, `y` (a light over a spot).
  void ShowPicture(CDibBitmap& picture, int x, int y);
  int GetBetState() const { return m_Model.GetBetState(); }
  int GetMaxBet() const { return m_Model.GetMaxBet(); }
  void SetBetState(int state) { m_Model.SetBetState(state); }
  // Chips dropped by the player: 1 placed, 0 refused.
  int PlaceBet(int spot, void* image, int amount);
  // Chips the control adds itself (no maximum); WM_BET_CHANGED only when not silent.
  int AddToSpot(int spot, void* image, int amount, int silent);
  int GetTotalBet() const { return m_Model.GetTotalBet(); }
  int GetSpotAmount(int spot) const { return m_Model.GetSpotAmount(spot); }
  void ClearBets();
  // The window the chips picked from a spot go to (the rack).
  void SetChipsWindow(HWND chips) { m_hChips = chips; }
  // The spots of a cents build count cents and label their chips so.
  void SetCentsChips(bool cents) { m_bCents = cents; }
  // The amount of the oldest pick-up from a spot not yet taken by the rack (0 none): the
  // notice's word cannot hold a large free bet, so the rack reads the whole amount here.
  int TakePickedUp();
  // Shows a warning on the table's message line (text 10008 with the maximum).
  std::function<void(const std::string&)> m_fnWarn;
  // A game's own rule for chips dropped on a spot, before the field's (false refuses: the
  // game has said why).
  std::function<bool(int spot, int amount)> m_fnAccept;
  // A spot the game draws itself (true: drawn), in place of the chip picture.
  std::function<bool(int spot)> m_fnDrawSpot;

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;
  // Over a spot's chips (while bets are open) the hand cursor, with the mouse captured so
  // that leaving is seen; elsewhere the arrow.
  void OnMouseMove(UINT flags, CPoint point) override;

  // Draws the spot's chip picture into the back buffer (a colour-key copy at the spot's chip
  // point); a game whose chips lie differently draws them its own way.
  virtual void DrawSpot(int spot);
  RECT ChipRect(int spot) const;
  std::vector<std::unique_ptr<CDibBitmap>> m_Chips;  // the picture each spot shows

 private:
  bool Draw(int spot, int amount);
  LPARAM Notice(int spot, int amount) const;

  casino::framework::FieldBuild m_build;
  casino::framework::BetField m_Model;
  HWND m_hChips = nullptr;
  bool m_bCents = false;
  std::deque<int> m_Picked;
};
