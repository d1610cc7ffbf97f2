#include "games/roulette/RouletteFieldWnd.h"

#include "games/roulette/RouletteField.h"
#include "games/roulette/RouletteLayout.h"

namespace casino::roulette {

CRouletteFieldWnd::CRouletteFieldWnd() : CFieldWnd(RouletteFieldBuild()) {}

BOOL CRouletteFieldWnd::Create(CWnd* control, CDibBitmap* background) {
  return CFieldWnd::Create(control, 323, 44, 720, 434, background);
}

SpotAmounts CRouletteFieldWnd::Amounts() const {
  SpotAmounts a{};
  for (int i = 0; i < kSpotCount; ++i) a[std::size_t(i)] = GetSpotAmount(i);
  return a;
}

long long CRouletteFieldWnd::FreeGamePayout(int number) const { return roulette::FreeGamePayout(Amounts(), number); }

std::string CRouletteFieldWnd::BetQuery() const { return roulette::BetQuery(Amounts()); }

int StraightUpSpot(int number) {
  for (int i = 0; i < kSpotCount; ++i)
    if (SpotAt(i).count == 1 && SpotAt(i).covered[0] == number) return i;
  return -1;
}

bool CRouletteFieldWnd::MarkWinner(int number) {
  CDibBitmap cone;
  const bool loaded = cone.LoadBitmapA("Bitmaps\\Games\\Roul\\Cone.bmp") != 0;
  if (!m_Back.Section()) return loaded;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = ::SelectObject(mem.GetSafeHdc(), m_Back.Section());
  {
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(mem.GetSafeHdc(), red.m_hObject);
    HGDIOBJ oldBrush = ::SelectObject(mem.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    for (int i = 0; i < kSpotCount; ++i)
      if (GetSpotAmount(i) != 0 && Covers(SpotAt(i), number)) {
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
  if (marker.right > marker.left) casino::framework::BlitDib(m_Back, marker.left, marker.top, marker.right - marker.left,
                                                               marker.bottom - marker.top, cone, 0, 0, SRCPAINT);
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
  return loaded;
}

}  // namespace casino::roulette
