/*
 * Joins the roulette spots to a betting field window: makes the window, copies its chips out and
 * marks the winning number on it. The window, SpotAt and PlaceAt are read by one index, so their
 * orders must agree. MarkWinner draws into the field's back buffer first and repaints the window
 * at the end.
 */
#include "games/roulette/RouletteFieldWnd.h"

#include "games/roulette/RouletteField.h"
#include "games/roulette/RouletteLayout.h"

namespace casino::roulette {

BOOL CreateRouletteField(CFieldWnd& field, CWnd* control, CDibBitmap* background) {
  const RECT& r = kRouletteFieldRect;
  return field.Create(control, r.left, r.top, r.right, r.bottom, background);
}

SpotAmounts FieldAmounts(const CFieldWnd& field) {
  SpotAmounts a{};
  for (int i = 0; i < kSpotCount; ++i) a[std::size_t(i)] = field.GetSpotAmount(i);
  return a;
}

int StraightUpSpot(int number) {
  for (int i = 0; i < kSpotCount; ++i)
    if (SpotAt(i).count == 1 && SpotAt(i).covered[0] == number) return i;
  return -1;
}

bool MarkWinner(CFieldWnd& field, int number) {
  CDibBitmap cone;
  const bool loaded = cone.LoadBitmapA("Bitmaps\\Games\\Roul\\Cone.bmp") != 0;
  CDibBitmap& back = field.BackBuffer();
  if (!back.Section()) return loaded;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = ::SelectObject(mem.GetSafeHdc(), back.Section());
  {
    // The old pen must be selected back before red is destroyed at the end of this block, because
    // a GDI pen should not be deleted while a DC holds it.
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(mem.GetSafeHdc(), red.m_hObject);
    HGDIOBJ oldBrush = ::SelectObject(mem.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    // The test is for nonzero, so free chips, held as negative amounts, get a ring too.
    for (int i = 0; i < kSpotCount; ++i)
      if (field.GetSpotAmount(i) != 0 && Covers(SpotAt(i), number)) {
        const SpotPlace& p = PlaceAt(i);
        mem.Ellipse(p.x - 9, p.y - 8, p.x + 11, p.y + 6);
      }
    ::SelectObject(mem.GetSafeHdc(), oldPen);
    ::SelectObject(mem.GetSafeHdc(), oldBrush);
  }
  RECT marker{};
  const int spot = StraightUpSpot(number);
  if (loaded && spot >= 0) {
    const SpotPlace& p = PlaceAt(spot);
    const int w = int(cone.Width()), h = int(cone.Height());
    const int l = p.x - w / 2, t = p.y - 7 - h / 2;
    marker = RECT{l, t, l + w, t + h};
    // ORing keeps the picture's colours only over black, so the cone's body and head are blackened
    // first. Their offsets from l and t are fixed, so a picture of another shape needs new ones.
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush fill(RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(mem.GetSafeHdc(), black.m_hObject);
    HGDIOBJ oldBrush = ::SelectObject(mem.GetSafeHdc(), fill.m_hObject);
    const POINT body[4] = {{l, t + 32}, {l + 10, t + 9}, {l + 12, t + 9}, {l + 25, t + 32}};
    mem.Polygon(body, 4);
    mem.Ellipse(l + 7, t, l + 15, t + 8);
    ::SelectObject(mem.GetSafeHdc(), oldPen);
    ::SelectObject(mem.GetSafeHdc(), oldBrush);
  }
  ::SelectObject(mem.GetSafeHdc(), oldBitmap);
  // marker stays empty when the picture or the spot is missing, and then no cone is drawn.
  if (marker.right > marker.left) casino::framework::BlitDib(back, marker.left, marker.top, marker.right - marker.left,
                                                               marker.bottom - marker.top, cone, 0, 0, SRCPAINT);
  if (field.m_hWnd) {
    field.Invalidate(FALSE);
    field.UpdateWindow();
  }
  return loaded;
}

}  // namespace casino::roulette
