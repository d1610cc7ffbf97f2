// A message pane with 100 KB of text opening: the text set into a word-wrapping rich edit
// and every character's position asked, as the message box sizes itself (the goal: a few
// milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/controls/Afx.h"

namespace {

std::string LongMessage(std::size_t bytes) {
  const std::string words[] = {"Your ", "balance ", "has ", "been ", "updated; ", "thank ", "you ", "for ", "playing. "};
  std::string text;
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    text += words[i % 9];
    if (i % 97 == 96) text += "\r\n";
  }
  text.resize(bytes);
  return text;
}

void LongMessagePane(benchmark::State& state) {
  platform::controls::RegisterControlClasses();
  CWnd host;
  host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 480, nullptr, nullptr);
  HFONT font = CreateFont(20, 22, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const std::string text = LongMessage(std::size_t(state.range(0)));
  for (auto _ : state) {
    CRichEditCtrl pane;
    pane.Create(0x50B00004, CRect(11, 25, 550, 440), &host, 0);
    pane.SendMessage(WM_SETFONT, WPARAM(font), TRUE);
    pane.SetWindowText(text.c_str());
    const int lines = pane.GetLineCount();
    int lastY = pane.GetCharPos(pane.LineIndex(std::max(lines - 1, 0))).y;
    int widest = 0;
    const long length = pane.GetWindowTextLength();
    for (long i = 0; i <= length; ++i) widest = std::max(widest, int(pane.GetCharPos(i).x));
    benchmark::DoNotOptimize(lastY + widest);
    pane.DestroyWindow();
  }
  DeleteObject(font);
  host.DestroyWindow();
}

}  // namespace

BENCHMARK(LongMessagePane)->Arg(1000)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
