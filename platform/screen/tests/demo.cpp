// A small program on the platform's windows: a frame with a button, an 8-bit picture and
// text, so either screen can be tried before the floor exists. A click on "Deal" counts
// in the line below it; closing the window ends the program.
#include <cmath>
#include <cstdio>

#include "platform/gfx/Gdi.h"
#include "platform/ui/App.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Wnd.h"

namespace {

// The automation test looks for these numbers in the dumped window tree, and OnCommand tells the
// button by the first.
constexpr int kDealId = 1001;
constexpr int kStatusId = 1002;

// A push button drawn by hand (the standard controls live elsewhere).
class DemoButton : public CWnd {
 public:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, pressed_ ? RGB(96, 96, 160) : RGB(64, 64, 200));
    CBrush edge;
    edge.CreateSolidBrush(RGB(255, 255, 255));
    dc.FrameRect(&r, &edge);
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 0));
    dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // OnPaint fills the whole client area, so erasing first would only add flicker.
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT, CPoint) override {
    pressed_ = true;
    // With the capture the release arrives here even when the mouse has left the button; without
    // it pressed_ could stay set.
    SetCapture();
    Invalidate(FALSE);
  }
  void OnLButtonUp(UINT, CPoint p) override {
    if (!pressed_) return;
    pressed_ = false;
    ReleaseCapture();
    Invalidate(FALSE);
    CRect r;
    GetClientRect(&r);
    // Letting go outside the button cancels the click. The command is posted, so the parent
    // handles it after this handler has returned; OnCommand unpacks the id from the low word and
    // BN_CLICKED from the high one.
    if (r.PtInRect(p)) GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), LPARAM(m_hWnd));
  }

 private:
  bool pressed_ = false;
};

// A line of text whose window text is what it shows (so scripts can wait for it).
class DemoLabel : public CWnd {
 public:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 64, 0));
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

class DemoFrame : public CWnd {
 public:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CWnd::OnCreate(cs) == -1) return -1;
    deal_.Create(nullptr, "Deal", WS_CHILD | WS_VISIBLE, CRect(40, 260, 160, 300), this, kDealId);
    status_.Create(nullptr, "Clicks: 0", WS_CHILD | WS_VISIBLE, CRect(40, 320, 360, 344), this, kStatusId);
    MakePicture();
    return 0;
  }
  void OnPaint() override {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 96, 0));  // the table's felt
    // The 8-bit picture through a memory DC.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&picture_);
    dc.BitBlt(40, 40, 256, 192, &mem, 0, 0, SRCCOPY);
    // picture_ must leave the memory DC before mem is destroyed, and is then free to be selected
    // again at the next paint.
    mem.SelectObject(old);
    CFont font;
    font.CreateFont(18, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect text(320, 40, r.right - 20, 240);
    dc.DrawText("Platform demonstration: an 8-bit picture, a button and this text.", &text,
                DT_LEFT | DT_WORDBREAK);
    dc.SelectObject(oldFont);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnCommand(WPARAM w, LPARAM) override {
    if (LOWORD(w) == kDealId && HIWORD(w) == BN_CLICKED) {
      CString text;
      // Counts before formatting, so the first click shows "Clicks: 1", the text the automation
      // script waits for.
      text.Format("Clicks: %i", ++clicks_);
      status_.SetWindowText(text);
      status_.Invalidate(FALSE);
      return TRUE;
    }
    return FALSE;
  }
  void OnDestroy() override {
    CWnd::OnDestroy();
    // Ends CWinApp::Run; the 0 becomes the program's exit code.
    PostQuitMessage(0);
  }

 private:
  // 256 x 192, 8 bits: a colour wheel of 256 table entries drawn as rings.
  void MakePicture() {
    // BITMAPINFO declares a single colour entry; this layout puts room for all 256 straight after
    // the header, where CreateDIBSection reads them.
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colours[256];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 256;
    info.h.biHeight = 192;
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    info.h.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
      // Entry i is an angle around the full turn, and the three channels follow cosines a third of
      // a turn apart, each from 0 to 254. Entry 0 gives red 254, green 63, blue 63.
      double a = i / 256.0 * 6.2831853;
      info.colours[i].rgbRed = BYTE(127 + 127 * std::cos(a));
      info.colours[i].rgbGreen = BYTE(127 + 127 * std::cos(a - 2.094));
      info.colours[i].rgbBlue = BYTE(127 + 127 * std::cos(a + 2.094));
    }
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!h || !bits) return;
    auto* p = static_cast<BYTE*>(bits);
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 256; ++x) {
        double dx = x - 128, dy = y - 96;
        // Distance and angle from the centre add up to the table index, wrapped to 0..255: ten
        // pixels right of the centre gives 10 * 3 + 0 = 30. Rows are 256 bytes, a multiple of
        // four, so they need no padding.
        p[y * 256 + x] = BYTE(int(std::sqrt(dx * dx + dy * dy) * 3 + std::atan2(dy, dx) * 40) & 0xFF);
      }
    picture_.Attach(h);
  }

  DemoButton deal_;
  DemoLabel status_;
  CBitmap picture_;
  int clicks_ = 0;
};

class DemoApp : public CWinApp {
 public:
  DemoApp() : CWinApp("Platform demo") {}
  BOOL InitInstance() override {
    auto* frame = new DemoFrame;
    if (!frame->CreateEx(0, nullptr, "Casino platform demo", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 60,
                         40, 680, 420, nullptr, nullptr)) {
      std::fprintf(stderr, "demo: the window could not be made\n");
      // frame_ is still null here, so ExitInstance, which runs after a failed InitInstance too,
      // does not touch the deleted frame.
      delete frame;
      return FALSE;
    }
    frame_ = frame;
    m_pMainWnd = frame;
    return TRUE;
  }
  int ExitInstance() override {
    if (frame_ && frame_->m_hWnd) frame_->DestroyWindow();  // the quit came from outside
    delete frame_;
    frame_ = nullptr;
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
  }

 private:
  DemoFrame* frame_ = nullptr;
};

// Its constructor runs before main and registers it as the application that AfxWinMain looks up.
DemoApp theApp;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
