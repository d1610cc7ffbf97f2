#pragma once
// A top-level window on the headless screen that records the commands its children post.
#include <string>
#include <vector>

#include "platform/base/Time.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace wtest {

struct Command {
  UINT id;
  UINT code;
};

class Host : public CWnd {
 public:
  std::vector<Command> commands;
  std::vector<UINT_PTR> timers;
  BOOL OnCommand(WPARAM w, LPARAM) override {
    commands.push_back({UINT(LOWORD(w)), UINT(HIWORD(w))});
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override { timers.push_back(id); }
  void OnPaint() override {
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 60, 0));
  }
  bool Open(int x, int y, int w, int h) {
    return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(x, y, x + w, y + h), nullptr, 0) != FALSE;
  }
};

inline void Drain() {
  MSG m;
  for (int round = 0; round < 3; ++round)
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
}

inline COLORREF ScreenPixel(int x, int y) {
  Drain();
  ::Sleep(1);
  DWORD v = reinterpret_cast<const DWORD*>(platform::screen::Frame().Row(y))[x];
  return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
}

// Screenshots go beside the tests in the build folder, for a person to look at.
inline std::string Shot(const std::string& name) {
  Drain();
  ::Sleep(1);  // presents what was drawn
  const char* dir = std::getenv("CASINO_DIR");
  std::string path = std::string(dir ? dir : ".") + "/../screenshots";
  std::system(("mkdir -p '" + path + "'").c_str());
  path += "/" + name + ".png";
  platform::screen::WriteScreenshot(path);
  return path;
}

}  // namespace wtest
