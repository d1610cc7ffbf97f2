#pragma once
// What the framework's table windows share: a back buffer and a clean copy of the table
// background under the window, painted with the palette mode.
#include "platform/ui/Wnd.h"
#include "services/DibBitmap.h"

namespace casino::framework {

constexpr DWORD kPlainCopy = 0xFFFFFFFFu;  // DirectMaskBlt without a key

// Copies part of one picture into another with a raster operation.
void BlitDib(CDibBitmap& to, int x, int y, int w, int h, CDibBitmap& from, int sx, int sy, DWORD rop);

class CTableWnd : public CWnd {
 public:
  // Takes the background under rect into both buffers and creates the child window (id 1).
  BOOL CreateTableWnd(CWnd* parent, const RECT& rect, CDibBitmap* background, const char* caption);
  void SetBackgroundMode(int mode);
  int BackgroundMode() const { return m_nPaletteMode; }
  CDibBitmap& BackBuffer() { return m_Back; }
  CDibBitmap& CleanCopy() { return m_Clean; }
  // The rack's and the field's hand cursor (resource 180 of the module's chain), null when
  // the chain has none.
  static HCURSOR HandCursor();

 protected:
  void OnPaint() override;
  // The clean background back into the buffer under r (window coordinates).
  void Restore(const RECT& r);

  CDibBitmap m_Back;
  CDibBitmap m_Clean;
  CWnd* m_pParent = nullptr;
  RECT m_rcWindow{};
  int m_nPaletteMode = 0;
};

}  // namespace casino::framework
