#pragma once
// The platform's drawing functions and handles, as the system's code calls them, over
// platform::gfx. Handles are counted, never reused: a deleted or made-up handle is refused.
// Used on the UI thread.
#include <memory>

#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiDefs.h"

typedef struct HDC__* HDC;
typedef struct HBITMAP__* HBITMAP;
typedef struct HPEN__* HPEN;
typedef struct HBRUSH__* HBRUSH;
typedef struct HFONT__* HFONT;
typedef struct HPALETTE__* HPALETTE;
typedef void* HGDIOBJ;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

#define LF_FACESIZE 32
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
using LOGFONTA = LOGFONT;

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};

struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  std::uintptr_t lbHatch = 0;
};

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Font values.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0

// Device capabilities.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define RC_BITBLT 1
#define RC_PALETTE 0x0100
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
#define SYSPAL_ERROR 0
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2

#define COLORONCOLOR 3
#define HALFTONE 4
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// Device contexts.
PLATFORM_API HDC CreateCompatibleDC(HDC hdc);
PLATFORM_API BOOL DeleteDC(HDC hdc);
PLATFORM_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
PLATFORM_API HGDIOBJ GetStockObject(int which);
PLATFORM_API int GetObject(HGDIOBJ object, int size, LPVOID out);
PLATFORM_API int GetDeviceCaps(HDC hdc, int index);
PLATFORM_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int GetClipBox(HDC hdc, LPRECT rect);

// Bitmaps.
PLATFORM_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                      DWORD offset);
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
PLATFORM_API UINT SetDIBColorTable(HDC hdc, UINT first, UINT count, const RGBQUAD* colours);
PLATFORM_API UINT GetDIBColorTable(HDC hdc, UINT first, UINT count, RGBQUAD* colours);
PLATFORM_API BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
PLATFORM_API BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                             DWORD rop);
PLATFORM_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
PLATFORM_API int SetStretchBltMode(HDC hdc, int mode);
// Source rectangles of bottom-up DIBs count from the bottom row, as the platform does.
PLATFORM_API int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                               const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
PLATFORM_API int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan,
                                   UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Pens, brushes, shapes.
PLATFORM_API HPEN CreatePen(int style, int width, COLORREF colour);
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour);
PLATFORM_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
PLATFORM_API COLORREF GetPixel(HDC hdc, int x, int y);
PLATFORM_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
PLATFORM_API BOOL LineTo(HDC hdc, int x, int y);
PLATFORM_API BOOL Polyline(HDC hdc, const POINT* points, int count);
PLATFORM_API BOOL Polygon(HDC hdc, const POINT* points, int count);
PLATFORM_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
PLATFORM_API int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
PLATFORM_API int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
PLATFORM_API BOOL InvertRect(HDC hdc, const RECT* rect);

// Text.
PLATFORM_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                              DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                              DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
PLATFORM_API HFONT CreateFontIndirect(const LOGFONT* font);
PLATFORM_API COLORREF SetTextColor(HDC hdc, COLORREF colour);
PLATFORM_API COLORREF GetTextColor(HDC hdc);
PLATFORM_API COLORREF SetBkColor(HDC hdc, COLORREF colour);
PLATFORM_API COLORREF GetBkColor(HDC hdc);
PLATFORM_API int SetBkMode(HDC hdc, int mode);
PLATFORM_API int GetBkMode(HDC hdc);
PLATFORM_API UINT SetTextAlign(HDC hdc, UINT align);
PLATFORM_API UINT GetTextAlign(HDC hdc);
PLATFORM_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length);
PLATFORM_API BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size);
PLATFORM_API int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);

// Palettes: bookkeeping only (the screen is true colour); counts are returned as the
// platform returns them.
PLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* palette);
PLATFORM_API HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
PLATFORM_API UINT RealizePalette(HDC hdc);
PLATFORM_API UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries);
PLATFORM_API UINT GetSystemPaletteUse(HDC hdc);
PLATFORM_API UINT GetSystemPaletteEntries(HDC hdc, UINT first, UINT count, PALETTEENTRY* entries);

namespace platform::gfx {

// Handles for DCs made by the window side (GetDC/BeginPaint): the handle owns the Dc
// until FreeDcHandle (ReleaseDC/EndPaint). DeleteDC frees memory DCs the same way.
PLATFORM_API HDC NewDcHandle(std::unique_ptr<Dc> dc);
PLATFORM_API bool FreeDcHandle(HDC hdc);
PLATFORM_API Dc* DcFromHandle(HDC hdc);
// The pixel store behind a bitmap handle (null if the handle is not a live bitmap).
PLATFORM_API BitmapPtr BitmapFromHandle(HBITMAP bitmap);
PLATFORM_API HBITMAP NewBitmapHandle(BitmapPtr bitmap);
// The bitmap selected into a DC, as a handle (the stock one when none was selected).
PLATFORM_API HBITMAP SelectedBitmap(HDC hdc);
// The desktop size GetDeviceCaps reports (the screen sets it).
PLATFORM_API void SetScreenSize(int width, int height);
// Calls hook with each handle that is deleted or freed (the class library drops its
// wrappers so); a hook is added once.
PLATFORM_API void AddDeleteHook(void (*hook)(HGDIOBJ));

}  // namespace platform::gfx
