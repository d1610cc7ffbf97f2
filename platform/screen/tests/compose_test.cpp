// The compositor against a pixel-by-pixel reference: each desktop pixel of a presented area
// is the topmost 32-bit layer over it, else the desktop colour; outside the area nothing changes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/screen/Screen.h"

using namespace platform;

namespace {

// Records what it is asked to show; one that shows nothing has the frame composed when read.
struct Recorder : screen::Backend {
  std::vector<RECT>* shown;
  bool shows;
  Recorder(std::vector<RECT>* s, bool showing) : shown(s), shows(showing) {}
  const char* Name() const override { return "recorder"; }
  bool Shows() const override { return shows; }
  void Show(const gfx::Bitmap&, const std::vector<RECT>& dirty) override {
    shown->insert(shown->end(), dirty.begin(), dirty.end());
  }
  void Pump(screen::InputSink&) override {}
  void Wait(std::unique_lock<std::mutex>&, std::condition_variable&, DWORD, const std::function<bool()>&,
            screen::InputSink&) override {}
  void Wake() override {}
};

DWORD Pixel(const gfx::Bitmap& b, int x, int y) {
  DWORD v;
  std::memcpy(&v, b.Row(y) + std::size_t(x) * 4, 4);
  return v;
}

gfx::BitmapPtr Surface(int w, int h, int bits, DWORD seed) {
  auto b = gfx::Bitmap::Create(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->PutValue(x, y, (seed * 0x010101u + DWORD(x) * 7 + DWORD(y) * 131) & 0xFFFFFF);
  return b;
}

}  // namespace

TEST(Compose, TopmostLayerElseTheDesktopWithinThePresentedAreasOnly) {
  for (bool shows : {true, false}) {
    SCOPED_TRACE(shows ? "a backend that shows" : "a backend that shows nothing");
    std::vector<RECT> shown;
    screen::UseBackendForTesting(std::make_unique<Recorder>(&shown, shows), SIZE{64, 48});
    screen::Present({}, {RECT{0, 0, 64, 48}});
    const DWORD desktop = Pixel(screen::Frame(), 0, 0);
    auto a = Surface(40, 30, 32, 1), b = Surface(30, 30, 32, 2), c = Surface(12, 10, 32, 3),
         odd = Surface(20, 20, 24, 4);
    // Bottom to top: a, b overlapping it, c inside b, a 24-bit surface (never shown) on top,
    // one hanging over the desktop's edge.
    const std::vector<screen::Layer> layers{{a, RECT{2, 3, 42, 33}},
                                            {b, RECT{20, 10, 50, 40}},
                                            {c, RECT{25, 15, 37, 25}},
                                            {odd, RECT{0, 0, 20, 20}},
                                            {c, RECT{58, 40, 70, 50}}};
    struct Case {
      std::vector<RECT> dirty;
    } cases[] = {{{RECT{0, 0, 64, 48}}}, {{RECT{10, 5, 30, 20}, RECT{40, 30, 64, 48}}}, {{RECT{24, 14, 26, 16}}}};
    for (const Case& k : cases) {
      // Something else first, so that what is not presented shows up as stale.
      std::vector<screen::Layer> none;
      screen::Present(none, {RECT{0, 0, 64, 48}});
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(Pixel(screen::Frame(), x, y), desktop);
      shown.clear();
      screen::Present(layers, k.dirty);
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          bool inArea = false;
          for (const RECT& r : k.dirty) inArea |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          DWORD want = desktop;
          if (inArea)
            for (const screen::Layer& l : layers)
              if (l.surface->BitCount() == 32 && x >= l.rect.left && x < l.rect.right && y >= l.rect.top &&
                  y < l.rect.bottom)
                want = Pixel(*l.surface, x - l.rect.left, y - l.rect.top);
          ASSERT_EQ(Pixel(screen::Frame(), x, y), want) << x << "," << y;
        }
      EXPECT_EQ(shown.empty(), !shows);
    }
  }
  screen::UseBackendForTesting(nullptr, SIZE{800, 600});
}
