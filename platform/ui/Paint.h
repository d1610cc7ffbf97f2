#pragma once
// Device contexts of windows. Each top-level window has one 32-bit surface; a window's
// DC draws into it through the window's visible part (its children too unless the
// window has WS_CLIPCHILDREN; overlapping siblings above it never). What is drawn shows
// at the next present: when the UI thread blocks, sleeps, calls UpdateWindow, or at most
// 16 ms later from a PeekMessage or tick read.
#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/GdiClasses.h"
#include "platform/ui/Messages.h"

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // TRUE: the background was not erased, the painter must
  RECT rcPaint{};
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

PLATFORM_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
PLATFORM_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
PLATFORM_API HDC GetDC(HWND hwnd);        // client area; null window: a reference DC of the screen's format
PLATFORM_API HDC GetWindowDC(HWND hwnd);  // the whole window, frame included
PLATFORM_API int ReleaseDC(HWND hwnd, HDC hdc);

// System colours (for class brushes given as COLOR_xxx + 1).
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DFACE COLOR_BTNFACE
PLATFORM_API COLORREF GetSysColor(int index);
PLATFORM_API HBRUSH GetSysColorBrush(int index);

class CWnd;

// The class library's DCs of windows.
class PLATFORM_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd = nullptr;
};

class PLATFORM_API CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

class PLATFORM_API CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
