// Drawing costs the tables rely on: sprite masks, a line of text, a full frame to the screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/Ratio.h"

#include "platform/gfx/Dc.h"
#include "platform/gfx/Font.h"

using namespace platform::gfx;

namespace {

std::vector<RGBQUAD> Table() {
  std::vector<RGBQUAD> t(256);
  for (int i = 0; i < 256; ++i) t[i] = RGBQUAD{BYTE(i * 7), BYTE(i * 3), BYTE(i), 0};
  return t;
}

BitmapPtr Filled(int w, int h, const std::vector<RGBQUAD>& t) {
  auto b = Bitmap::Create(w, h, 8, t.data(), 256);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Row(y)[x] = BYTE((x * 31 + y * 17) & 0xFF);
  return b;
}

// A 55 x 74 card put on an 800 x 600 table through its mask (AND, then OR).
void MaskedCard(benchmark::State& state) {
  const auto t = Table();
  auto table = Filled(800, 600, t);
  auto card = Filled(55, 74, t);
  auto mask = Filled(55, 74, t);
  Dc dst, c, m;
  dst.SelectBitmap(table);
  c.SelectBitmap(card);
  m.SelectBitmap(mask);
  for (auto _ : state) {
    dst.BitBlt(300, 200, 55, 74, &m, 0, 0, SRCAND);
    dst.BitBlt(300, 200, 55, 74, &c, 0, 0, SRCPAINT);
    benchmark::DoNotOptimize(table->Bits());
  }
}
BENCHMARK(MaskedCard);

// Its anchor: the same rows of the same pictures, memcpy'd twice.
void MaskedCardAnchor(benchmark::State& state) {
  const auto t = Table();
  auto table = Filled(800, 600, t);
  auto card = Filled(55, 74, t);
  auto mask = Filled(55, 74, t);
  for (auto _ : state) {
    for (int y = 0; y < 74; ++y) std::memcpy(table->Row(200 + y) + 300, mask->Row(y), 55);
    for (int y = 0; y < 74; ++y) std::memcpy(table->Row(200 + y) + 300, card->Row(y), 55);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MaskedCardAnchor);

// Anchors for whole frames: a memcpy and a memset of one 800 x 600 32-bit frame.
BENCHMARK(bench::FrameMemcpy)->Name("FrameMemcpy")->Unit(benchmark::kMicrosecond);

void FrameMemset(benchmark::State& state) {
  std::vector<BYTE> a(800 * 600 * 4);
  for (auto _ : state) {
    std::memset(a.data(), 0x40, a.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FrameMemset)->Unit(benchmark::kMicrosecond);

void LineOfText(benchmark::State& state) {
  const auto t = Table();
  auto table = Filled(800, 600, t);
  Dc dst;
  dst.SelectBitmap(table);
  FontSpec spec;
  spec.face = "Arial";
  spec.height = 18;
  spec.width = 14;
  dst.SetFont(Font::Create(spec));
  dst.SetBkMode(TRANSPARENT);
  dst.SetTextColour(RGB(255, 255, 0));
  for (auto _ : state) {
    dst.TextOut(10, 500, "Place your bets: table minimum $5, maximum $500");
    benchmark::DoNotOptimize(table->Bits());
  }
}
BENCHMARK(LineOfText);

// An 800 x 600 8-bit picture onto a 32-bit window surface: one full frame.
void FullFrameEightToThirtyTwo(benchmark::State& state) {
  const auto t = Table();
  auto picture = Filled(800, 600, t);
  auto surface = Bitmap::Create(800, 600, 32);
  auto dst = MakeWindowDc(surface, POINT{0, 0}, RECT{0, 0, 800, 600});
  Dc src;
  src.SelectBitmap(picture);
  for (auto _ : state) {
    dst->BitBlt(0, 0, 800, 600, &src, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(surface->Bits());
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(FullFrameEightToThirtyTwo)->Unit(benchmark::kMicrosecond);

// A screen area grabbed back into an 8-bit work picture (colour to index).
void FullFrameThirtyTwoToEight(benchmark::State& state) {
  const auto t = Table();
  auto picture = Filled(800, 600, t);
  auto surface = Bitmap::Create(800, 600, 32);
  Dc s, p;
  s.SelectBitmap(surface);
  p.SelectBitmap(picture);
  s.BitBlt(0, 0, 800, 600, &p, 0, 0, SRCCOPY);
  auto work = Bitmap::Create(800, 600, 8, t.data(), 256);
  Dc w;
  w.SelectBitmap(work);
  for (auto _ : state) {
    w.BitBlt(0, 0, 800, 600, &s, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(work->Bits());
  }
}
BENCHMARK(FullFrameThirtyTwoToEight)->Unit(benchmark::kMicrosecond);

// A window's background erased: one brush over its whole 32-bit client area.
void EraseWindow(benchmark::State& state) {
  auto surface = Bitmap::Create(800, 600, 32);
  auto dc = MakeWindowDc(surface, POINT{0, 0}, RECT{0, 0, 800, 600});
  for (auto _ : state) {
    dc->FillRect(RECT{0, 0, 800, 600}, Brush{BS_SOLID, RGB(0, 128, 0)});
    benchmark::DoNotOptimize(surface->Bits());
  }
}
BENCHMARK(EraseWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"window erase (800 x 600, 32 bits)", "EraseWindow", "FrameMemset", 2},
                               {"masked card (AND + OR rows, 55 x 74)", "MaskedCard", "MaskedCardAnchor", 4},
                               {"32-to-8-bit grab (800 x 600)", "FullFrameThirtyTwoToEight", "FrameMemcpy", 8}});
}
