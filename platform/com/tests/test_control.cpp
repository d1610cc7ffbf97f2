// A small control library for the tests: one control class, a module object, and
// answers to private messages that tell the test what the control saw. Built a second
// time as a library whose start-up fails.
#include "platform/com/Control.h"
#include "platform/res/Resources.h"

namespace {

constexpr UINT kAskStartedInOwnModule = WM_USER + 1;  // 1: InitInstance ran, its module current
constexpr UINT kAskInOwnModule = WM_USER + 2;         // 1: the procedure runs with its module current
constexpr UINT kAskText = WM_USER + 3;                // the length of string wParam, 0 when missing
constexpr UINT kAskDraws = WM_USER + 4;               // OnDraw calls so far
constexpr UINT kAskModal = WM_USER + 5;               // runs the modal bracket; see below

int g_started = 0;

class CComTestApp : public COleControlModule {
 public:
  BOOL InitInstance() override {
    g_started = platform::res::CurrentModule() == platform::res::ThisModule() ? 1 : 2;
#ifdef COM_TEST_FAILING_START
    return FALSE;  // a library whose start-up fails
#else
    return COleControlModule::InitInstance();
#endif
  }
};
CComTestApp theApp;

class CComTestCtrl : public COleControl {
 public:
  CComTestCtrl() { InitializeIIDs(nullptr, nullptr); }

  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override {
    ++draws_;
    dc->FillSolidRect(&invalid, RGB(0, 128, 0));
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kAskStartedInOwnModule: return g_started == 1;
      case kAskInOwnModule: return platform::res::CurrentModule() == platform::res::ThisModule();
      case kAskText: {
        std::string text;
        return platform::res::LoadText(UINT(wParam), text) ? LRESULT(text.size()) : 0;
      }
      case kAskDraws: return draws_;
      case kAskModal: {
        // wParam 1: open a bracket, 2: close one; the answer is the frame's state after.
        HWND frame = GetParent()->m_hWnd;
        if (wParam == 1) PreModalDialog();
        if (wParam == 2) PostModalDialog();
        return ::IsWindowEnabled(frame);
      }
      default: return COleControl::WindowProc(message, wParam, lParam);
    }
  }

 private:
  int draws_ = 0;
};

}  // namespace

#ifdef COM_TEST_FAILING_START
CASINO_CONTROL_CLASS(CComTestCtrl, "ComFail.ComFailCtrlZelq.1", "{9E4B2D17-3A5C-4F60-8B7E-1C2D3E4F5A6B}",
                     "ComFail Control");
#else
CASINO_CONTROL_CLASS(CComTestCtrl, "ComTest.ComTestCtrlZelq.1", "{3F2A9C41-7B6D-4E8A-B1C5-9D0E2F4A6B83}",
                     "ComTest Control");
#endif
