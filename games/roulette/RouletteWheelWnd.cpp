/*
 * Turns each tick into one finished picture: the wheel advances by a fixed angle, the ball by the
 * elapsed time, and the result goes from m_Back to the window. The timer and WM_WHEEL_FRAME both
 * end in DrawFrame, so a frame asked for by message moves the game on just as a tick does. The
 * wheel's angle is moved before the ball steps, so both are placed by the same angle. Events leave
 * last, once the frame is drawn.
 */
#include "games/roulette/RouletteWheelWnd.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "games/roulette/RouletteGlyphs.h"
#include "games/roulette/RouletteSpots.h"
#include "games/roulette/RouletteWheelOrder.h"
#include "platform/base/Time.h"

namespace casino::roulette {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 128, 0), kYellow = RGB(255, 255, 0),
                   kGray = RGB(128, 128, 128), kLightGray = RGB(192, 192, 192), kDarkGray = RGB(64, 64, 64),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

POINT Pt(BallPoint p) { return {p.x, p.y}; }

void Disc(CDC& dc, int radius) {
  dc.Ellipse(kWheelCentre - radius, kWheelCentre - radius, kWheelCentre + radius, kWheelCentre + radius);
}

// Selects a pen and a brush for a scope of drawing.
class Tools {
 public:
  // Without an outline the pen is PS_NULL, and without a fill the stock null brush is selected, so
  // brush_ stays unused.
  Tools(CDC& dc, COLORREF pen, COLORREF brush, bool outline = true, bool fill = true)
      : dc_(dc), pen_(outline ? PS_SOLID : PS_NULL, 0, pen), brush_(brush) {
    oldPen_ = ::SelectObject(dc.GetSafeHdc(), pen_.m_hObject);
    oldBrush_ = ::SelectObject(dc.GetSafeHdc(), fill ? brush_.m_hObject : ::GetStockObject(NULL_BRUSH));
  }
  // The old objects go back before pen_ and brush_ are destroyed, since GDI does not delete an
  // object still selected in a device context.
  ~Tools() {
    ::SelectObject(dc_.GetSafeHdc(), oldPen_);
    ::SelectObject(dc_.GetSafeHdc(), oldBrush_);
  }

 private:
  CDC& dc_;
  CPen pen_;
  CBrush brush_;
  HGDIOBJ oldPen_, oldBrush_;
};

}  // namespace

CRouletteWheelWnd::CRouletteWheelWnd(UINT tick, int restingPocket, std::function<DWORD()> clock)
    : m_tick(tick), m_clock(clock ? std::move(clock) : std::function<DWORD()>([] { return ::timeGetTime(); })),
      m_ball(restingPocket) {}

BOOL CRouletteWheelWnd::Create(CWnd* control, CDibBitmap* background) {
  if (!CreateTableWnd(control, RECT{0, 0, kWheelSize, kWheelSize}, background, "Roulette Roulette Window")) return FALSE;
  SetTimer(1, m_tick);
  return TRUE;
}

void CRouletteWheelWnd::OnDestroy() {
  KillTimer(1);
  CTableWnd::OnDestroy();
}

LRESULT CRouletteWheelWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WHEEL_FRAME) {
    DrawFrame();
    return 0;
  }
  return CTableWnd::WindowProc(message, wParam, lParam);
}

void CRouletteWheelWnd::OnTimer(UINT_PTR id) {
  if (id == 1) DrawFrame();
}

// Before the first frame the picture holds no wheel yet, so it is drawn once here with the ball at
// rest; after that m_drawn leaves the picture to DrawFrame.
void CRouletteWheelWnd::OnPaint() {
  if (!m_drawn && m_Back.Section()) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Back.Section());
    DrawWheel(mem);
    const BallPoint p = m_ball.Position();
    DrawBall(mem, p.x, p.y);
    ::SelectObject(mem.GetSafeHdc(), old);
    m_drawn = true;
  }
  CTableWnd::OnPaint();
}

void CRouletteWheelWnd::DrawFrame() {
  const DWORD now = m_clock();
  // 40 ms count as one nominal frame: 100 ms give 2.5. The first frame has no predecessor and
  // takes 1.0. The unsigned difference stays right when the millisecond counter wraps.
  const double factor = m_havePrevious ? double(now - m_previous) * 0.025 : 1.0;
  m_previous = now;
  m_havePrevious = true;
  m_wheelDegrees += kWheelStepDegrees;
  if (m_wheelDegrees > 360) m_wheelDegrees -= 360;
  // Without a picture the ball does not step and no event is sent, though the clock and the wheel
  // have already moved.
  if (!m_Back.Section()) return;

  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Back.Section());
  DrawWheel(mem);
  m_drawn = true;
  const std::vector<WheelEvent> events = m_ball.Step(factor, m_wheelDegrees);
  BallPoint p = m_ball.Position();
  // A slight tremble of the ball.
  p.x -= (std::rand() & 1) ? 0 : 1;
  // Only the drawn point trembles; the motion in m_ball is untouched.
  p.y -= (std::rand() & 1) ? 0 : 1;
  const bool inside = m_ball.Radius() < kWheelRadius - 7;
  if (inside) DrawBall(mem, p.x, p.y);

  if (m_hWnd) {
    CDC* dc = GetDC();
    if (dc) {
      m_Back.UsePalette(dc, m_nPaletteMode);
      // Inside the rim the ball is already in the picture, so copying the middle part is enough.
      // On the rim the whole picture is copied, which also wipes the ball last drawn on the
      // window.
      if (inside) {
        dc->BitBlt(22, 20, 245, 244, &mem, 22, 20, SRCCOPY);
      } else {
        // On the rim the ball may lie outside the wheel's picture: it goes on the window.
        dc->BitBlt(0, 0, kWheelSize, kWheelSize, &mem, 0, 0, SRCCOPY);
        DrawBall(*dc, p.x, p.y);
      }
      ReleaseDC(dc);
    }
  }
  ::SelectObject(mem.GetSafeHdc(), old);
  // Posted, not sent: the control handles the events after this frame has returned, in the order
  // Step gave them.
  if (m_pParent && m_pParent->m_hWnd)
    for (const WheelEvent& e : events) m_pParent->PostMessage(WM_WHEEL_EVENT, WPARAM(e.kind), LPARAM(e.value));
}

void CRouletteWheelWnd::DrawBall(CDC& dc, int x, int y) {
  {
    Tools t(dc, kLightGray, kLightGray, false);
    dc.Ellipse(x - 6, y - 6, x + 6, y + 6);
  }
  Tools t(dc, kWhite, kWhite, false);
  dc.Ellipse(x - 1, y - 1, x + 2, y + 2);
}

// Paints from the back to the front, each layer covering the inner part of the one before;
// reordering the blocks would hide some of them.
void CRouletteWheelWnd::DrawWheel(CDC& dc) {
  const double base = m_wheelDegrees * kPi / 180;
  auto boundary = [&](int k, double r) { return Pt(PocketBoundary(k, m_wheelDegrees, r)); };
  auto pocket = [&](int k) {
    POINT tri[3] = {{kWheelCentre, kWheelCentre}, boundary(k, kWheelRadius), boundary(k + 1, kWheelRadius)};
    dc.Polygon(tri, 3);
  };
  {
    Tools t(dc, kBlack, kBlack);
    Disc(dc, kWheelRadius + 1);
  }
  {
    Tools t(dc, kRed, kRed);
    // The odd pockets are not painted: the black disc beneath shows through. Position 0 is left to
    // the green block, which also covers 19.
    for (int k = 2; k < kPockets; k += 2)
      pocket(k);
  }
  {
    Tools t(dc, kGreen, kGreen);
    pocket(0);
    pocket(19);
  }
  {
    Tools t(dc, kBlack, kDarkGray);
    Disc(dc, kRingRadius);
  }
  {
    Tools t(dc, kGray, kGray);
    for (int k = 0; k < kPockets; ++k) {
      const POINT b = boundary(k, kRingRadius);
      dc.MoveTo(kWheelCentre, kWheelCentre);
      dc.LineTo(b.x, b.y);
    }
  }
  {
    // The cone, its cross and two lighter quarters that turn with it.
    POINT p[8];
    // Eight points 45 degrees apart, running clockwise on the screen from the bottom when base is
    // 0. Points four apart face each other, so 0-4 and 3-7 are diameters.
    for (int i = 0; i < 8; ++i) {
      const double a = base + i * kPi / 4;
      p[i] = {kWheelCentre + int(std::lround(std::sin(-a) * kConeRadius)),
              kWheelCentre + int(std::lround(std::cos(-a) * kConeRadius))};
    }
    {
      Tools t(dc, kGreen, kGray);
      Disc(dc, kConeRadius);
      dc.MoveTo(p[0].x, p[0].y);
      dc.LineTo(p[4].x, p[4].y);
      dc.MoveTo(p[3].x, p[3].y);
      dc.LineTo(p[7].x, p[7].y);
    }
    Tools t(dc, kGreen, kLightGray);
    const int l = kWheelCentre - kConeRadius, r = kWheelCentre + kConeRadius;
    // Pie runs counter-clockwise from its first point to its second, so p[2] to p[1] is the
    // 45-degree slice; swapped, it would fill the other 315 degrees.
    dc.Pie(l, l, r, r, p[2].x, p[2].y, p[1].x, p[1].y);
    dc.Pie(l, l, r, r, p[6].x, p[6].y, p[5].x, p[5].y);
  }
  {
    Tools t(dc, kGray, kYellow);
    Disc(dc, kHubRadius);
  }
  {
    // The highlight jumps by one pixel at random, so it glints from frame to frame.
    const int j = std::rand() & 1;
    Tools t(dc, kWhite, kWhite, false);
    dc.Ellipse(kWheelCentre - j + 4, kWheelCentre - j - 4, kWheelCentre - j + 18, kWheelCentre - j + 8);
  }
  Tools t(dc, kWhite, kWhite, true, false);
  for (int k = 0; k < kPockets; ++k) {
    const char* label = WheelLabel(k);
    const std::size_t n = std::strlen(label);
    // Characters sit at fractions of the pocket's angle: a single one at 1/2, two at 1/2.4 and
    // 2/2.4, about 0.42 and 0.83.
    const double at = base + k * kPocketAngle, spacing = n == 2 ? 2.4 : 2.0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::vector<BallPoint> glyph = GlyphOnWheel(label[i] - '0', at + double(i + 1) * kPocketAngle / spacing);
      std::vector<POINT> pts;
      for (BallPoint q : glyph) pts.push_back(Pt(q));
      dc.Polyline(pts.data(), int(pts.size()));
    }
  }
}

}  // namespace casino::roulette
