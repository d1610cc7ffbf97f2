// A full frame on the desktop: an 8-bit 800 x 600 table drawn into its window and the
// desktop composited onto the 32-bit screen (the goal: under 1 ms on one core).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/Ratio.h"

#include "platform/gfx/Gdi.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {

HBITMAP Table8(int w, int h) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[256];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = w;
  info.h.biHeight = h;
  info.h.biPlanes = 1;
  info.h.biBitCount = 8;
  info.h.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{BYTE(i * 7), BYTE(i * 3), BYTE(i), 0};
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<BYTE*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * ((w + 3) & ~3) + x] = BYTE((x * 31 + y * 17) & 0xFF);
  return b;
}

struct Desk {
  HWND frame = nullptr;
  HWND child = nullptr;
  HDC memory = nullptr;
  Desk() {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "BenchWindow";
    RegisterClass(&wc);
    frame = CreateWindowEx(0, "BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                           nullptr);
    child = CreateWindowEx(0, "BenchWindow", "", WS_CHILD | WS_VISIBLE, 323, 44, 397, 390, frame, nullptr, nullptr,
                           nullptr);
    memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, Table8(800, 600));
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
};

Desk& TheDesk() {
  static Desk* d = new Desk;
  return *d;
}

// The whole table blitted from 8 bits into the frame's surface, then shown.
void FullFrame(benchmark::State& state) {
  Desk& d = TheDesk();
  for (auto _ : state) {
    HDC dc = GetDC(d.frame);
    BitBlt(dc, 0, 0, 800, 600, d.memory, 0, 0, SRCCOPY);
    ReleaseDC(d.frame, dc);
    UpdateWindow(d.frame);  // composites the changed area and presents it
    benchmark::DoNotOptimize(platform::screen::Frame().Bits());
  }
}
BENCHMARK(FullFrame)->Unit(benchmark::kMicrosecond);

// Compositing alone: the whole desktop again from the window surfaces.
void CompositeOnly(benchmark::State& state) {
  Desk& d = TheDesk();
  for (auto _ : state) {
    InvalidateRect(d.frame, nullptr, FALSE);
    HDC dc = GetDC(d.child);  // a child's small change beside it
    PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
    ReleaseDC(d.child, dc);
    SetWindowPos(d.frame, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ValidateRect(d.frame, nullptr);
    ShowWindow(d.frame, SW_HIDE);
    ShowWindow(d.frame, SW_SHOWNA);  // the whole window area is composed again
    ValidateRect(d.frame, nullptr);
    ValidateRect(d.child, nullptr);
    UpdateWindow(d.frame);
    benchmark::DoNotOptimize(platform::screen::Frame().Bits());
  }
}
BENCHMARK(CompositeOnly)->Unit(benchmark::kMicrosecond);

// The compositor alone: the lobby's frame over the whole desktop and a dialog above it,
// the whole desktop composed again.
void ComposeDesktop(benchmark::State& state) {
  TheDesk();
  auto frame = platform::gfx::Bitmap::Create(800, 600, 32);
  auto dialog = platform::gfx::Bitmap::Create(400, 300, 32);
  std::memset(frame->Bits(), 0x55, frame->ImageSize());
  std::memset(dialog->Bits(), 0x77, dialog->ImageSize());
  const std::vector<platform::screen::Layer> layers{{frame, RECT{0, 0, 800, 600}},
                                                    {dialog, RECT{200, 150, 600, 450}}};
  for (auto _ : state) {
    platform::screen::Present(layers, {RECT{0, 0, 800, 600}});
    benchmark::DoNotOptimize(platform::screen::Frame().Bits());
  }
}
BENCHMARK(ComposeDesktop)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::FrameMemcpy)->Name("FrameMemcpy")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("CASINO_SCREEN", "headless", 1);
  return bench::RunWithRatios(argc, argv,
                              {{"full 800 x 600 composite", "ComposeDesktop", "FrameMemcpy", 2},
                               {"full composite through the window layer", "CompositeOnly", "FrameMemcpy", 2}});
}
