// wing32.dll over the platform's drawing: the off-screen bitmap is a DIB section, the copies
// are the platform's blits (nearest pixel when stretching).
#include <cstddef>
#include <cstring>
#include <vector>

#include "outside/wing/WinG.h"

// Gives the entry points C linkage and default visibility, so a lookup by plain name finds them
// even in a build that hides its symbols. A caller takes the recommended format, puts its own size
// in the header, creates the bitmap and writes pixels through the returned pointer; once the
// bitmap is selected into a device context, the colour-table calls and blits work on it. No state
// is kept here, so the graphics objects belong to the caller.
#define WING_API extern "C" __attribute__((visibility("default")))

WING_API HDC WinGCreateDC() { return CreateCompatibleDC(nullptr); }

// 8 bits, top-down, no compression: the renderer's rows in order.
WING_API BOOL WinGRecommendDIBFormat(BITMAPINFO* info) {
  if (!info) return FALSE;
  // Clears the header only; a colour table behind it stays as the caller left it.
  info->bmiHeader = BITMAPINFOHEADER{};
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // One pixel is a placeholder for the caller's size. The sign of the height carries the row
  // order, so 480 top-down lines must be written as -480.
  info->bmiHeader.biWidth = 1;
  info->bmiHeader.biHeight = -1;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  info->bmiHeader.biCompression = BI_RGB;
  return TRUE;
}

WING_API HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits) {
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(dc, info, DIB_RGB_COLORS, &p, nullptr, 0);
  // The pixels belong to the bitmap, so the pointer is good only until the bitmap is deleted.
  if (bits) *bits = b ? p : nullptr;
  return b;
}

WING_API void* WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO* info) {
  DIBSECTION ds;
  if (GetObject(bitmap, sizeof ds, &ds) != int(sizeof ds)) return nullptr;
  if (info) info->bmiHeader = ds.dsBmih;
  return ds.dsBm.bmBits;
}

WING_API UINT WinGGetDIBColorTable(HDC dc, UINT first, UINT count, RGBQUAD* colours) {
  return GetDIBColorTable(dc, first, count, colours);
}

WING_API UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours) {
  return SetDIBColorTable(dc, first, count, colours);
}

// A 6 x 6 x 6 colour cube between black and white.
WING_API HPALETTE WinGCreateHalftonePalette() {
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  PALETTEENTRY e[256];
  // Red changes slowest and blue fastest, in steps of 51 so that level 5 reaches 255. For i = 100
  // the levels are 2, 4 and 4, which puts (102, 204, 204) in entry 120.
  for (int i = 0; i < 216; ++i)
    e[i + 20] = PALETTEENTRY{BYTE(i / 36 * 51), BYTE(i / 6 % 6 * 51), BYTE(i % 6 * 51), 0};
  e[255] = PALETTEENTRY{255, 255, 255, 0};
  std::memcpy(reinterpret_cast<BYTE*>(lp) + offsetof(LOGPALETTE, palPalEntry), e, sizeof e);
  return CreatePalette(lp);
}

WING_API HBRUSH WinGCreateHalftoneBrush(HDC, COLORREF colour, int) { return CreateSolidBrush(colour); }

WING_API BOOL WinGBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy) {
  return BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
}

WING_API BOOL WinGStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
}
