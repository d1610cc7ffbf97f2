/*
 * Shows the player's chips as four stacks and lets the mouse drag them to the field or the control
 * and back. m_Rack holds the true counts and the chips in the hand; the stacks are pictures that
 * Sync brings into line after a change. A press picks chips from the rack and starts a drag image,
 * and the release offers them to the field, then to the control, and otherwise returns them. The
 * field can start the same drag through OnCommand when placed chips are picked up. While a drag
 * lasts the rack's hand must be settled by Placed or Return.
 */
#include "games/framework/ChipsWnd.h"

#include <cstdlib>
#include <string>

#include "games/framework/GameStartBlock.h"
#include "games/framework/HalrixIds.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientStack.h"
#include "services/Globals.h"

using namespace casino::framework;

namespace {
int g_bFirstFreePress = 1;  // once per library: the first press on the free stack explains it
}

CChipsWnd::CChipsWnd(const ChipsBuild& build) : m_build(build), m_Rack(build.values) {}

CChipsWnd::~CChipsWnd() {
  // Ends a drag that is still open before the image list is destroyed with its owner.
  if (m_pDrag) CImageList::EndDrag();
}

BOOL CChipsWnd::Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background) {
  if (!CreateTableWnd(control, RECT{left, top, right, bottom}, background, m_build.caption)) return FALSE;
  return TRUE;
}

int CChipsWnd::OnCreate(LPCREATESTRUCT cs) {
  int r = CTableWnd::OnCreate(cs);
  for (int s = 0; s < 4; ++s) {
    m_Stacks[s] = std::make_unique<CClientStack>(m_build.stacks[s].x, m_build.stacks[s].y, m_build.files[s],
                                                 0xFF00FF, 5, 10, 0);  // every stack counts what it does not draw
    m_Stacks[s]->SetBackgroundDIB(&m_Back);
  }
  m_Rack.SetChipCounts(-1, -1, -1, m_build.initialFree, 0);
  m_CountFont.LoadBitmapA("Bitmaps//Shared//Fonts//symb2_ws.bmp");
  // Pushes the starting chips onto the new stacks.
  Sync();
  return r;
}

HCURSOR CChipsWnd::DragCursor() {
  // Looked up on first use; a null result is tried again at the next call.
  if (!m_hDragCursor) m_hDragCursor = HandCursor();
  return m_hDragCursor;
}

void CChipsWnd::ShowDragCursor() {
  // A second call would save the drag cursor itself as the one to restore.
  if (m_bCursorShown || !DragCursor()) return;
  m_hPrevCursor = ::SetCursor(m_hDragCursor);
  m_bCursorShown = true;
}

void CChipsWnd::RestoreCursor() {
  if (!m_bCursorShown) return;
  ::SetCursor(m_hPrevCursor);
  m_bCursorShown = false;
}

void CChipsWnd::ShowHoverCount(int stack, int chips) {
  CClientStack* st = m_Stacks[stack].get();
  const int gw = int(m_CountFont.Width()) / 10, gh = int(m_CountFont.Height());
  // The digits are centred: 12 chips in 8-pixel digits is 16 wide, so x is the centre minus 8.
  // Chips count from the top, so with a density of 5 a count of 3 sits 10 below the stack's top.
  const std::string digits = std::to_string(chips);
  // Centred on the stack, at the level of the lowest chip counted.
  const int x = st->GetXCenter() - gw * int(digits.size()) / 2;
  const int y = st->GetYTop() + (chips - 1) * st->GetDensity();
  // Nothing moved or changed, so redrawing would just flicker.
  if (m_nHoverCount == chips && m_ptHover.x == x && m_ptHover.y == y) return;
  EraseHoverCount();
  // Recorded before the checks below, so HoverAt and HoverCount answer even when nothing can be
  // painted.
  m_ptHover = POINT{x, y};
  m_nHoverCount = chips;
  m_rcHover = RECT{x, y, x + gw * int(digits.size()), y + gh};
  if (gw <= 0 || !m_hWnd || !m_CountFont.Section()) return;
  CClientDC screen(this);
  CDC font;
  font.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(font.GetSafeHdc(), m_CountFont.Section());
  for (const DigitPlacement& d : LayoutDigits(digits, x, gw))
    if (d.digit >= 0) screen.BitBlt(d.x, y, gw, gh, &font, d.digit * gw, 0, SRCPAINT);
  ::SelectObject(font.GetSafeHdc(), old);
}

void CChipsWnd::EraseHoverCount() {
  // A negative x means that no count is shown.
  if (m_ptHover.x < 0) return;
  // The count was drawn on the screen only: the back buffer paints it away.
  if (m_hWnd) InvalidateRect(&m_rcHover, FALSE);
  m_ptHover = POINT{-1, -1};
  m_nHoverCount = 0;
}

namespace {
// A memory context with the rack's picture selected: the stacks draw their counts through it.
class PictureDc {
 public:
  // Without a picture or a context ok_ stays false and get() returns null, so callers pass a null
  // context on.
  explicit PictureDc(CDibBitmap& picture) {
    if (!picture.Section() || !dc_.CreateCompatibleDC(nullptr)) return;
    old_ = ::SelectObject(dc_.GetSafeHdc(), picture.Section());
    ok_ = true;
  }
  ~PictureDc() {
    // Frees the picture for other contexts, since a bitmap can be selected into one at a time.
    if (ok_) ::SelectObject(dc_.GetSafeHdc(), old_);
  }
  CDC* get() { return ok_ ? &dc_ : nullptr; }

 private:
  CDC dc_;
  HGDIOBJ old_ = nullptr;
  bool ok_ = false;
};
}  // namespace

void CChipsWnd::Sync() {
  // Pushes or pops the difference between the rack and what a stack shows: with 3 fives in the
  // rack and 5 shown, 2 are popped. A second call with no change moves no chips.
  ChipCounts c = m_Rack.Counts();
  int want[4] = {c.ones, c.fives, c.tens, c.free};
  PictureDc picture(m_Back);
  for (int s = 0; s < 4; ++s) {
    // The stacks do not exist until OnCreate; the rack still keeps its counts until then.
    if (!m_Stacks[s]) continue;
    int shown = m_Stacks[s]->GetItemsCount();
    RECT changed{};
    if (want[s] > shown) m_Stacks[s]->Push(picture.get(), &changed, want[s] - shown, 0);
    if (want[s] < shown) m_Stacks[s]->Pop(picture.get(), &changed, shown - want[s]);
  }
  if (m_hWnd) Invalidate(FALSE);
  UpdateMoneyDisplay();
}

void CChipsWnd::UpdateMoneyDisplay() {
  if (!m_fnMoney || !m_pParent || !::IsWindow(m_pParent->m_hWnd)) return;
  // A cents build's rack holds the cents as chips and is shown alone.
  if (IsCentsBuild(m_build.values)) {
    // 250 cents are shown as 2.50.
    m_fnMoney(GetValue(1) / 100.0);
    return;
  }
  // Chips worth 12 with 75 in the cents account are shown as 12.75.
  m_fnMoney(double(GetValue(1)) + (m_pCentsAccount ? *m_pCentsAccount : 0) / 100.0);
}

void CChipsWnd::AddChips(int amount) {
  m_Rack.AddChips(amount);
  Sync();
}

void CChipsWnd::TakeChips(int amount) {
  m_Rack.TakeChips(amount);
  Sync();
}

void CChipsWnd::GetChipCounts(int* ones, int* fives, int* tens, int* free) {
  ChipCounts c = m_Rack.Counts();
  // A null pointer skips that count.
  if (ones) *ones = c.ones;
  if (fives) *fives = c.fives;
  if (tens) *tens = c.tens;
  if (free) *free = c.free;
}

void CChipsWnd::SetChipCounts(int ones, int fives, int tens, int free, int add) {
  m_Rack.SetChipCounts(ones, fives, tens, free, add);
  Sync();
}

// Mode 2 lays the free-game picture over the rack, mode 1 hides the free stack, and other modes
// show all four. StackUnder follows the same modes, so what can be picked matches what is shown.
void CChipsWnd::SetPlayMode(int mode) {
  int was = m_nPlayMode;
  m_nPlayMode = mode;
  RECT changed{};
  PictureDc picture(m_Back);
  CDC* dc = picture.get();
  if (mode == 2) {
    // Mode 1 had hidden the free stack, and here it is the one that can be used.
    if (was == 1 && m_Stacks[3]) m_Stacks[3]->Show(dc, &changed);
    CDibBitmap overlay;
    if (overlay.LoadBitmapA("Bitmaps\\Shared\\FreeGame.bmp")) {
      m_Back.DirectMaskBlt(1, 1, int(overlay.Width()), int(overlay.Height()), &overlay, 0, 0, 0x000000);
    }
  } else {
    if (was == 2) {
      // The overlay is part of the back buffer, so the stacks come off, the background is restored
      // and the stacks are drawn again on top.
      for (auto& s : m_Stacks)
        if (s) s->Hide(dc, &changed);
      const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
      Restore(RECT{0, 0, w, h});
      for (auto& s : m_Stacks)
        if (s) s->Show(dc, &changed);
    }
    if (was == 1 && m_Stacks[3]) m_Stacks[3]->Show(dc, &changed);
    if (mode == 1 && m_Stacks[3]) m_Stacks[3]->Hide(dc, &changed);
  }
  if (m_hWnd) Invalidate(mode == 2);
}

CImageList* CChipsWnd::MakeChipImage(int amount, bool cents) {
  CDibBitmap picture;
  if (!MakeChipPicture(picture, amount, cents)) return nullptr;
  // Owned here until release, so the early returns free it.
  auto list = std::make_unique<CImageList>();
  if (!list->Create(int(picture.Width()), int(picture.Height()), ILC_MASK, 1, 2)) return nullptr;
  // Black is the mask colour, so the black parts of the picture are transparent when dragged.
  if (list->Add(CBitmap::FromHandle(picture.Section()), RGB(0, 0, 0)) < 0) return nullptr;
  return list.release();
}

CPoint CChipsWnd::ToControl(CPoint p) {
  POINT pt{p.x, p.y};
  // Without a parent the point is returned unchanged.
  if (m_pParent) ::MapWindowPoints(m_hWnd, m_pParent->m_hWnd, &pt, 1);
  return CPoint(pt.x, pt.y);
}

// Returns the first usable stack under the point, or -1, and writes chips on a hit alone.
// moneyOnly leaves out the free stack.
int CChipsWnd::StackUnder(CPoint p, bool moneyOnly, int* chips) {
  for (int s = 0; s < 4; ++s) {
    if (!m_Stacks[s]) continue;
    if (m_nPlayMode == 2 && s != 3) continue;
    if (m_nPlayMode == 1 && s == 3) continue;
    if (moneyOnly && s == 3) continue;
    int onCount = 0;
    int n = m_Stacks[s]->HitTest(p.x, p.y, &onCount);
    // A hit on the stack's count gives the stack with 0 chips, which is why callers also test the
    // number.
    if (n > 0 || onCount) {
      if (chips) *chips = n;
      return s;
    }
  }
  return -1;
}

void CChipsWnd::BeginDrag(CPoint inThis) {
  // The rack must already hold the chips in its hand, since their amount makes the image. On
  // failure m_pDrag stays null, and callers check that to put the chips back.
  m_pDrag.reset(MakeChipImage(m_Rack.InHand(), IsCentsBuild(m_build.values)));
  if (!m_pDrag) return;
  m_pDrag->BeginDrag(0, CPoint(15, 16));
  // The image is locked to the parent and not to this window, so it can travel over the table;
  // points must be converted to match.
  CImageList::DragEnter(m_pParent, ToControl(inThis));
  m_bSuspended = false;
  ShowDragCursor();
  // Brings the release here even when it happens outside this window.
  SetCapture();
}

void CChipsWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_Rack.Dragging()) return;  // a release that never came: the chips in the hand decide first
  if (m_pParent && m_pParent->m_hWnd) {
    // Climbs to the topmost parent and activates it, so a press on the rack brings the whole
    // program forward.
    HWND top = m_pParent->m_hWnd;
    while (HWND up = ::GetParent(top)) top = up;
    ::SetActiveWindow(top);
  }
  int n = 0;
  int s = StackUnder(point, false, &n);
  if (s < 0 || n <= 0) return;
  EraseHoverCount();
  if (s < 3) {
    // Money chips need the control's consent: an answer of 1 refuses the press.
    if (m_pParent && ::SendMessage(m_pParent->m_hWnd, WM_CHECK_CONNECTION, 0, 0) == 1) return;
  } else if (g_bFirstFreePress) {
    // Cleared before the box opens, so a press during it is not explained again. This press
    // explains and picks nothing up.
    g_bFirstFreePress = 0;
    if (m_fnInform) m_fnInform(kTextFreeChips, kTextFreeChipsCaption);
    return;
  }
  if (m_Rack.Pick(s, n) == 0) return;
  // Takes the picked chips off their stack before the drag image appears.
  Sync();
  BeginDrag(point);
  if (!m_pDrag) {
    MessageBeep(0);
    // With no image there is no drag: the chips go back, with -1 naming no stack.
    m_Rack.Return(-1);
    Sync();
  }
}

void CChipsWnd::OnMouseMove(UINT, CPoint point) {
  // During a drag the hover count is left alone, and a suspended image is not moved.
  if (m_pDrag) {
    if (!m_bSuspended) CImageList::DragMove(ToControl(point));
    return;
  }
  RECT client{};
  GetClientRect(&client);
  // While the mouse is captured, moves outside the window arrive here too.
  const bool inside = ::PtInRect(&client, POINT{point.x, point.y});
  int n = 0;
  const int s = inside ? StackUnder(point, false, &n) : -1;
  if (s >= 0 && n > 0) {
    ShowHoverCount(s, n);
    ShowDragCursor();
    if (::GetCapture() != m_hWnd) SetCapture();  // so that leaving the window is seen
    return;
  }
  EraseHoverCount();
  RestoreCursor();
  if (!inside && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CChipsWnd::OnLButtonUp(UINT, CPoint point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!m_Rack.Dragging()) return;
  // A suspended drag has already been taken off the screen.
  if (m_pDrag && !m_bSuspended) {
    CImageList::DragLeave(m_pParent);
    CImageList::EndDrag();
  }
  m_bSuspended = false;
  RestoreCursor();
  bool placed = false;
  if (m_pField && m_pField->m_hWnd) {
    POINT pt{point.x, point.y};
    ::MapWindowPoints(m_hWnd, m_pField->m_hWnd, &pt, 1);
    int spot = m_pField->HitTest(pt.x, pt.y);
    // The amount is negative for chips from the free stack, so the field can tell the two kinds
    // apart.
    if (spot >= 0) placed = m_pField->PlaceBet(spot, m_pDrag.get(), m_Rack.SignedInHand()) == 1;
  }
  // An empty value means the point was not the control's; 0 means it was but took nothing, and
  // then the whole hand goes back.
  std::optional<int> taken;
  if (!placed && m_fnDropOnControl) taken = m_fnDropOnControl(ToControl(point), m_Rack.SignedInHand());
  if (taken) {
    // Read before Placed settles the hand. Dragging -50 with -30 taken leaves 20, and
    // AddChips(-20) returns them to the free stack.
    const int dragged = m_Rack.SignedInHand(), rest = m_Rack.InHand() - std::abs(*taken);
    m_Rack.Placed();
    if (rest > 0) m_Rack.AddChips(dragged < 0 ? -rest : rest);
  } else if (placed) {
    m_Rack.Placed();
  } else {
    // Passes the money stack under the pointer, or -1 when there is none.
    m_Rack.Return(StackUnder(point, true, nullptr));
    if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundChips, 0, 1);
    // A cents table with nothing left on the field is open to either kind of chips again.
    if (IsCentsBuild(m_build.values) && m_pField && m_pField->GetTotalBet() == 0) {
      SetPlayMode(kPlayNone);
      m_pField->SetBetState(kBetOpen);
    }
  }
  Sync();
  // Kept until now because PlaceBet is given the image.
  m_pDrag.reset();
}

BOOL CChipsWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != CN_PICKUP_CHIPS) return CTableWnd::OnCommand(wParam, lParam);
  // The field keeps the whole amount: the notice's word would cut a large free bet.
  int amount = m_pField ? m_pField->TakePickedUp() : short(LOWORD(wParam));
  if (m_Rack.Dragging()) {  // the hand is full: the chips go back to the rack, not lost
    m_Rack.AddChips(amount);
    Sync();
    return TRUE;
  }
  m_Rack.PickFromField(amount);
  // The casts keep the sign: a word of 65531 is -5, a point left of or above the field's corner.
  POINT pt{short(LOWORD(lParam)), short(HIWORD(lParam))};
  if (m_pField) ::MapWindowPoints(m_pField->m_hWnd, m_hWnd, &pt, 1);
  BeginDrag(CPoint(pt.x, pt.y));
  if (!m_pDrag) {
    m_Rack.Return(-1);
    Sync();
  }
  return TRUE;
}

// Takes the image off while m_pDrag and the chips in the hand stay, so the drag can go on later.
// Repeating the current state does nothing.
void CChipsWnd::SuspendDrag(int suspend) {
  if (!m_pDrag || (suspend != 0) == m_bSuspended) return;
  m_bSuspended = suspend != 0;
  if (suspend) {
    CImageList::DragLeave(m_pParent);
    CImageList::EndDrag();
  } else {
    // The pointer may have moved meanwhile, so the image comes back where it is now.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (m_pParent) ::ScreenToClient(m_pParent->m_hWnd, &cursor);
    m_pDrag->BeginDrag(0, CPoint(15, 16));
    CImageList::DragEnter(m_pParent, CPoint(cursor.x, cursor.y));
  }
}
