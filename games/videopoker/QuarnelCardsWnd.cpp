/*
 * Draws cards, HELD marks and hatching into the m_Back bitmap, then invalidates the window.
 * ShowCards either draws every place at once or starts a timer, whose ticks reveal one place each
 * and end by posting WM_CARDS_SHOWN if asked. Clicks on a place go to the parent as commands.
 */
#include "games/videopoker/QuarnelCardsWnd.h"

#include "games/framework/HalrixIds.h"
#include "games/videopoker/QuarnelCardsLayout.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

using casino::framework::BlitDib;
using namespace casino::videopoker;

BOOL CQuarnelCardsWnd::Create(CWnd* parent) {
  // Only this bitmap's failure stops creation, because the window takes its size from it.
  if (!m_Back.LoadBitmapA("Bitmaps//Games//Quarnel//CardsBack.bmp")) return FALSE;
  m_Parts.LoadBitmapA("Bitmaps//Games//Quarnel//CardsCmp.bmp");
  m_CardBack.LoadBitmapA("Bitmaps//Games//Quarnel//CardBack.bmp");
  m_Held.LoadBitmapA("Bitmaps//Games//Quarnel//Held.bmp");
  m_Hatch.LoadBitmapA("Bitmaps//Games//Quarnel//CrdHatch.bmp");
  m_pParent = parent;
  m_rcWindow = RECT{m_x, m_y, m_x + int(m_Back.Width()), m_y + int(m_Back.Height())};
  return CWnd::Create(nullptr, "Video Poker Cards Window", WS_CHILD | WS_VISIBLE, m_rcWindow, parent, 1);
}

void CQuarnelCardsWnd::FillWhite(const RECT& r) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // GDI fills the bitmap through a device context; the old object goes back before dc is
  // destroyed, which releases the bitmap for other contexts.
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_Back.Section());
  CBrush white;
  white.CreateSolidBrush(RGB(255, 255, 255));
  dc.FillRect(&r, &white);
  ::SelectObject(dc.GetSafeHdc(), old);
}

// Returns the place's rectangle even when nothing was drawn, so the result can go straight to
// Refresh.
RECT CQuarnelCardsWnd::DrawCard(int place, int card) {
  const RECT r = CardPlace(place);
  if (!m_Back.Section()) return r;
  if (card == kCardBackFace) {
    BlitDib(m_Back, r.left, r.top, kCardW, kCardH, m_CardBack, 0, 0, SRCCOPY);
  } else if (card >= 0 && card < 52) {
    FillWhite(r);
    const FaceLayout f = CardFaceLayout(card);
    for (const FacePart& p : {f.rank, f.suit, f.centre})
      BlitDib(m_Back, r.left + p.dx, r.top + p.dy, p.w, p.h, m_Parts, p.sx, p.sy, SRCCOPY);
  } else {
    return r;
  }
  m_bMarked[place] = false;  // the face or back covers the mark's place
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_Back.Section());
  // Right and bottom are exclusive, hence the -1: place 0 gets corners at x 4 and 60, y 3 and 102.
  for (POINT p : {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
                  POINT{r.right - 1, r.bottom - 1}})
    dc.SetPixel(p.x, p.y, kMachineColour);
  ::SelectObject(dc.GetSafeHdc(), old);
  return r;
}

void CQuarnelCardsWnd::Refresh(const RECT& r) {
  if (!m_hWnd) return;
  InvalidateRect(&r, FALSE);
  // Paints now instead of when the queue empties, so each card appears on its own tick.
  UpdateWindow();
}

void CQuarnelCardsWnd::ShowCards(int c1, int c2, int c3, int c4, int c5, int notify, int period) {
  const int cards[5] = {c1, c2, c3, c4, c5};
  for (int i = 0; i < kPlaces; ++i) m_Show[i] = cards[i];
  m_bNotify = notify;
  m_nNext = 0;
  // With a period, drawing is left to OnTimer; without one, no message is posted.
  if (period > 0) {
    if (m_hWnd) *m_pTimer = int(SetTimer(kRevealTimer, UINT(period)));
    return;
  }
  for (int i = 0; i < kPlaces; ++i)
    if (m_Show[i] != -1) DrawCard(i, m_Show[i]);
  if (m_hWnd) Invalidate(FALSE);
}

// One place a tick (an unchanged place takes its tick too); the tick after the fifth ends it.
void CQuarnelCardsWnd::OnTimer(UINT_PTR id) {
  // KillTimer leaves queued WM_TIMER messages in place, so a late tick is recognised by the -1.
  if (id != kRevealTimer || m_pTimer->load() == -1) return;
  if (m_nNext >= 0 && m_nNext < kPlaces) {
    if (m_Show[m_nNext] != -1) {
      if (g_pMultimedia) g_pMultimedia->PlayResourceSound(casino::framework::kSoundCard, 0, 1);
      Refresh(DrawCard(m_nNext, m_Show[m_nNext]));
    }
    ++m_nNext;
    return;
  }
  KillTimer(kRevealTimer);
  *m_pTimer = -1;
  if (m_bNotify) {
    // Cleared before posting, so one ShowCards call gives at most one message.
    m_bNotify = 0;
    if (m_pParent) m_pParent->PostMessage(WM_CARDS_SHOWN, 0, 0);
  }
}

void CQuarnelCardsWnd::SetHeldMark(int place, int on) {
  if (place < 0 || place >= kPlaces || !m_Back.Section()) return;
  // Clearing an unmarked place would paint white over a card back.
  if (!on && !m_bMarked[place]) return;
  m_bMarked[place] = on != 0;
  const RECT r = HeldMarkRect(place);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (on) {
    BlitDib(m_Back, r.left, r.top, w, h, m_Held, 0, 0, SRCCOPY);
  } else {
    // White restores a face: the mark starts 38 pixels into the card, right of the rank glyph, and
    // ends at 43, above the picture at 48.
    FillWhite(r);
  }
  Refresh(r);
}

void CQuarnelCardsWnd::HatchCards() {
  for (int i = 0; i < kPlaces; ++i) {
    const RECT r = CardPlace(i);
    // SRCAND keeps the card under white hatch pixels and blackens it under black ones.
    BlitDib(m_Back, r.left, r.top, kCardW, kCardH, m_Hatch, 0, 0, SRCAND);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CQuarnelCardsWnd::OnLButtonUp(UINT flags, CPoint point) {
  const int place = CardPlaceAt(point.x, point.y);
  // Places 0 to 4 become commands kHoldFirst to kHoldFirst + 4; a click in a gap posts nothing.
  if (place >= 0 && m_pParent) m_pParent->PostMessage(WM_COMMAND, MAKEWPARAM(WORD(kHoldFirst + UINT(place)), 1), 0);
  CWnd::OnLButtonUp(flags, point);
}
