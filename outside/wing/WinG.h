#pragma once
// The fast-blit library wing32.dll: an 8-bit top-down off-screen bitmap with its own colour
// table whose pixels a renderer writes directly, and plain or stretched copies of it to a
// window. The ten entry points are resolved by name; these are their types.
#include "platform/gfx/Gdi.h"

extern "C" {
using WinGCreateDCFn = HDC (*)();
using WinGRecommendDIBFormatFn = BOOL (*)(BITMAPINFO*);
using WinGCreateBitmapFn = HBITMAP (*)(HDC, const BITMAPINFO*, void**);
using WinGGetDIBPointerFn = void* (*)(HBITMAP, BITMAPINFO*);
using WinGGetDIBColorTableFn = UINT (*)(HDC, UINT, UINT, RGBQUAD*);
using WinGSetDIBColorTableFn = UINT (*)(HDC, UINT, UINT, const RGBQUAD*);
using WinGCreateHalftonePaletteFn = HPALETTE (*)();
using WinGCreateHalftoneBrushFn = HBRUSH (*)(HDC, COLORREF, int);
using WinGBitBltFn = BOOL (*)(HDC, int, int, int, int, HDC, int, int);
using WinGStretchBltFn = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int);
}
