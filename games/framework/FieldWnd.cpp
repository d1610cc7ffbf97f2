/*
 * Keeps the bets lying on a table's spots and shows them as chip pictures. The amounts live in
 * m_Model and the pictures in m_Chips under the same spot index, so a change to one needs the
 * matching change to the other. A dropped chip goes through PlaceBet: the checks, then Draw, then
 * the model, then a posted WM_BET_CHANGED; AddToSpot is the shorter way for chips the game adds. A
 * click goes the other way: OnLButtonDown empties the spot and queues the amount, which
 * TakePickedUp hands out. Drawing goes into m_Back, and invalidating the window brings it to the
 * screen.
 */
#include "games/framework/FieldWnd.h"

#include <climits>
#include <cstdlib>

#include "games/framework/GameStartBlock.h"
#include "games/framework/HalrixIds.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

using namespace casino::framework;

namespace casino::framework {

// Copies the blank chip into `out` and writes the label's glyphs over it. For 125 dollars the
// label is "125" with first x 10 and advance 6, so the digits land at x 10, 16 and 22. False means
// an empty label or a bitmap that failed.
bool MakeChipPicture(CDibBitmap& out, int amount, bool cents) {
  ChipLabel label = cents ? CentsChipLabelFor(amount) : ChipLabelFor(amount);
  if (label.digits.empty()) return false;
  CDibBitmap chip, font;
  if (!chip.LoadBitmapA("Bitmaps//Shared//Chips//ChipGeneric.bmp")) return false;
  if (!font.LoadBitmapA(cents ? "Bitmaps\\Shared\\Fonts\\Symb3_yif.bmp" : "Bitmaps//Shared//Fonts//symb6_yi.bmp")) return false;
  int w = int(chip.Width()), h = int(chip.Height());
  if (!out.CreateCompatibleBitmap(w, h, &chip)) return false;
  out.DirectMaskBlt(0, 0, w, h, &chip, 0, 0, kPlainCopy);
  // A cents font holds 13 glyphs: the ten digits and three fractions, which the label writes as
  // the characters after '9', so c - '0' finds them as 10 to 12.
  int glyph = int(font.Width()) / (cents ? 13 : 10);
  int x = label.firstX;
  for (char c : label.digits) {
    BlitDib(out, x, 6, glyph, int(font.Height()), font, (c - '0') * glyph, 0, SRCCOPY);
    x += label.advance;
  }
  return true;
}

}  // namespace casino::framework

CFieldWnd::CFieldWnd(const FieldBuild& build) : m_build(build), m_Model(build.spots, build.maxRule) {
  m_Chips.resize(m_Model.Spots().size());
}

BOOL CFieldWnd::Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background) {
  return CreateTableWnd(control, RECT{left, top, right, bottom}, background, m_build.caption) ? 1 : 0;
}

// With the spot in the notice, the amount is cut to a signed 16-bit word; a receiver must read the
// high word as a short to see free chips as negative.
LPARAM CFieldWnd::Notice(int spot, int amount) const {
  return m_build.spotInNotice ? LPARAM(MAKELPARAM(WORD(spot), WORD(short(amount)))) : LPARAM(amount);
}

// Centres the picture on the chip point. Right and bottom are counted from left and top, so an odd
// width of 41 still spans 41 pixels (20 left, 21 right). Without a picture the rectangle is empty.
RECT CFieldWnd::ChipRect(int spot) const {
  const SpotRecord& s = m_Model.Spots()[size_t(spot)];
  const CDibBitmap* chip = m_Chips[size_t(spot)].get();
  int w = chip ? int(const_cast<CDibBitmap*>(chip)->Width()) : 0;
  int h = chip ? int(const_cast<CDibBitmap*>(chip)->Height()) : 0;
  return RECT{s.chipX - w / 2, s.chipY - h / 2, s.chipX - w / 2 + w, s.chipY - h / 2 + h};
}

void CFieldWnd::DrawSpot(int spot) {
  if (m_fnDrawSpot && m_fnDrawSpot(spot)) return;
  CDibBitmap* chip = m_Chips[size_t(spot)].get();
  if (!chip) return;
  RECT r = ChipRect(spot);
  m_Back.DirectMaskBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, chip, 0, 0, 0x000000);
  if (m_hWnd) InvalidateRect(&r, FALSE);
}

bool CFieldWnd::Draw(int spot, int amount) {
  auto picture = std::make_unique<CDibBitmap>();
  // The model does not hold the new chips yet, so they are added here. Free chips count negative:
  // -3 on the spot and -2 dropped draws a chip of 5.
  int total = std::abs(m_Model.GetSpotAmount(spot) + amount);
  if (!MakeChipPicture(*picture, total, m_bCents)) return false;
  // The old picture is replaced only once the new one is complete, so a failure leaves the spot as
  // it was.
  m_Chips[size_t(spot)] = std::move(picture);
  DrawSpot(spot);
  return true;
}

int CFieldWnd::PlaceBet(int spot, void*, int amount) {
  if (!m_Model.SpotOpen(spot)) return 0;
  if (m_fnAccept && !m_fnAccept(spot, amount)) return 0;
  // INT_MIN marks a spot the maximum does not cover: only the kind of chips is tested then, and
  // the value never reaches the std::abs in CheckPlaceBet.
  const int counted = m_Model.Counted(spot);
  PlaceResult check = counted == INT_MIN ? CheckAddToSpot(m_Model.GetBetState(), amount)
                                         : CheckPlaceBet(m_Model.GetBetState(), counted, amount, m_Model.GetMaxBet());
  if (check == PlaceResult::OverMaximum) {
    CString text;
    std::string format;
    platform::res::LoadText(kTextOverMaximum, format);
    text.Format(format.c_str(), m_bCents ? m_Model.GetMaxBet() * 0.01 : double(m_Model.GetMaxBet()));
    if (m_fnWarn) m_fnWarn(text.str());
    return 0;
  }
  if (check != PlaceResult::Placed) return 0;
  // Drawing comes before counting, so chips whose picture cannot be made are refused with the
  // model unchanged.
  if (!Draw(spot, amount)) return 0;
  m_Model.PlaceBet(spot, amount);
  if (g_pMultimedia && !m_build.quietPlace) g_pMultimedia->PlayResourceSound(kSoundChips, 0, 1);
  if (m_pParent && m_pParent->m_hWnd) ::PostMessage(m_pParent->m_hWnd, WM_BET_CHANGED, 0, Notice(spot, amount));
  return 1;
}

// Tests the spot's range itself and asks neither SpotOpen nor m_fnAccept, so the game can add
// chips to a spot closed to the player.
int CFieldWnd::AddToSpot(int spot, void*, int amount, int silent) {
  if (spot < 0 || spot >= SpotCount(m_Model.Spots().data())) return 0;
  if (CheckAddToSpot(m_Model.GetBetState(), amount) != PlaceResult::Placed) return 0;
  if (!Draw(spot, amount)) return 0;
  m_Model.AddToSpot(spot, amount);
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundChips, 0, 1);
  if (!silent && m_pParent && m_pParent->m_hWnd) ::PostMessage(m_pParent->m_hWnd, WM_BET_CHANGED, 0, Notice(spot, amount));
  return 1;
}

void CFieldWnd::EraseSpot(int spot) {
  if (m_Model.GetSpotAmount(spot) == 0) return;
  if (m_Chips[size_t(spot)]) {
    // ChipRect takes its size from the picture, so the background must be restored before the
    // picture is dropped.
    RECT r = ChipRect(spot);
    Restore(r);
    if (m_hWnd) InvalidateRect(&r, FALSE);
  }
  m_Chips[size_t(spot)].reset();
  m_Model.Erase(spot);
  if (m_hWnd) UpdateWindow();
}

void CFieldWnd::ShowPicture(CDibBitmap& picture, int x, int y) {
  const int w = int(picture.Width()), h = int(picture.Height());
  m_Back.DirectMaskBlt(x, y, w, h, &picture, 0, 0, kPlainCopy);
  RECT r{x, y, x + w, y + h};
  if (m_hWnd) InvalidateRect(&r, FALSE);
}

int CFieldWnd::TakePickedUp() {
  // First in, first out, matching the order in which the pick-up messages were posted.
  if (m_Picked.empty()) return 0;
  int amount = m_Picked.front();
  m_Picked.pop_front();
  return amount;
}

void CFieldWnd::ClearBets() {
  m_Model.ClearBets();
  for (auto& c : m_Chips) c.reset();
  const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  Restore(RECT{0, 0, w, h});
  if (m_hWnd) Invalidate(FALSE);
}

void CFieldWnd::OnMouseMove(UINT, CPoint point) {
  RECT client{};
  GetClientRect(&client);
  // While the mouse is captured, points outside the window arrive too; the client test turns them
  // into "no spot", which leads to the release below.
  const int spot = ::PtInRect(&client, POINT{point.x, point.y}) ? m_Model.HitTest(point.x, point.y) : -1;
  if (m_Model.GetBetState() != kBetClosed && spot >= 0 && m_Chips[size_t(spot)]) {
    if (::GetCapture() != m_hWnd) SetCapture();
    if (HCURSOR hand = HandCursor()) ::SetCursor(hand);
    return;
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CFieldWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_pParent && m_pParent->m_hWnd) {
    HWND top = m_pParent->m_hWnd;
    while (HWND up = ::GetParent(top)) top = up;
    ::SetActiveWindow(top);
  }
  if (m_Model.GetBetState() == 0) return;
  int spot = m_Model.HitTest(point.x, point.y);
  // A closed spot's chips are in the round: a click leaves them.
  if (spot < 0 || m_Model.GetSpotAmount(spot) == 0 || !m_Model.SpotOpen(spot)) return;
  // The rectangle has to be worked out while the picture still exists. Restoring it may also wipe
  // parts of the neighbours, which are redrawn below.
  if (m_Chips[size_t(spot)]) Restore(ChipRect(spot));
  m_Chips[size_t(spot)].reset();
  int old = m_Model.TakeBack(spot);
  // Neighbouring chips may overlap the one taken away.
  int n = SpotCount(m_Model.Spots().data());
  if (spot > 0) DrawSpot(spot - 1);
  if (spot + 1 < n) DrawSpot(spot + 1);
  Invalidate(FALSE);
  UpdateWindow();
  if (m_hChips) {
    // Queued before the message is posted, because the message word holds only 16 bits: 40000
    // would arrive there as -25536.
    m_Picked.push_back(old);
    ::PostMessage(m_hChips, WM_COMMAND, MAKEWPARAM(WORD(short(old)), CN_PICKUP_CHIPS),
                  MAKELPARAM(WORD(point.x), WORD(point.y)));
  }
  // Sent, not posted, so the parent has dealt with the removal before this returns. The 1 in
  // wParam tells a pick-up from the 0 of a placed bet.
  if (spot != m_build.silentPickup && m_pParent && m_pParent->m_hWnd)
    ::SendMessage(m_pParent->m_hWnd, WM_BET_CHANGED, 1, LPARAM(old));
}
