#pragma once
// The image type of the system: a device-independent bitmap in a DIB section with its own
// colour table and a logical palette made from it. 8-bit pictures hold colour indices
// (pictures composed together share one table); 24-bit pictures blue, green, red.
#include "platform/gfx/GdiClasses.h"
#include "services/Export.h"

class TAVRIN_API CDibBitmap {
 public:
  CDibBitmap();
  ~CDibBitmap();
  CDibBitmap(const CDibBitmap&) = delete;
  CDibBitmap& operator=(const CDibBitmap&) = delete;

  BOOL LoadBitmapA(UINT resourceId);
  BOOL LoadBitmapA(const char* path);
  BOOL CreateCompatibleBitmap(int width, int height, CDibBitmap* paletteSource);
  void CopyBitmap(int x, int y, int width, int height, CDC* source, int sx, int sy);
  CBitmap* GetCBitmap();
  int UsePalette(CDC* dc, int background);
  UINT Width() { return UINT(m_nWidth); }
  UINT Height() { return UINT(m_nHeight); }
  BOOL StretchBitmap(CDC* dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
  BOOL DirectMaskBlt(int dx, int dy, int w, int h, CDibBitmap* source, int sx, int sy, DWORD key);
  void Flip();
  void Mirror();

  // Read access for the library's widgets and tests.
  RGBQUAD* ColorTable() const { return m_pColorTable; }
  BYTE* Bits() const { return m_pBits; }
  HBITMAP Section() const { return m_hSection; }
  HPALETTE Palette() const { return m_hPalette; }
  int ColorCount() const { return m_nColors; }
  DWORD ImageSize() const { return m_dwImageSize; }
  int Stride() const { return m_nHeight ? int(m_dwImageSize / DWORD(m_nHeight)) : 0; }
  int BitCount() const { return m_pHeader ? m_pHeader->biBitCount : 0; }
  BOOL OwnsMemory() const { return m_bOwnsMemory; }
  // Row y counted from the top (rows are stored bottom-up); null outside the picture.
  BYTE* RowFromTop(int y) const;

 protected:
  void CleanUp();
  void ComputePaletteSize(int bitCount);
  void ComputeMetrics();
  BOOL MakePalette();
  BOOL CopyPalette(CDibBitmap* source);
  BOOL CreateBitmap(int width, int height, int planes, int bitCount);

 private:
  BOOL MakeSection(const BITMAPINFOHEADER& header);

  RGBQUAD* m_pColorTable = nullptr;
  HBITMAP m_hSection = nullptr;
  BYTE* m_pBits = nullptr;
  BITMAPINFOHEADER* m_pHeader = nullptr;
  DWORD m_dwImageSize = 0;
  BYTE* m_pLoadedBits = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nColors = 0;
  HPALETTE m_hPalette = nullptr;
  BOOL m_bOwnsMemory = FALSE;
};
