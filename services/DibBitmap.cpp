/*
 * Keeps a picture as a DIB section, so that GDI can draw on it and the code can reach its pixels
 * directly through m_pBits. Loading and creating both start from CleanUp, then set up header,
 * colour table and palette before MakeSection allocates the pixels. Whether m_pColorTable is set
 * tells the pixel routines if a pixel is one index byte or three colour bytes. Rows are stored
 * bottom-up, and RowFromTop hides that from code that counts from the top. CClientBackground at
 * the end wraps one such picture loaded from a resource.
 */
#include "services/DibBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/Files.h"
#include "platform/res/Resources.h"
#include "services/BmpFormat.h"
#include "services/ClientBackground.h"

namespace {

// Header and colour table as the platform's calls take them. The table always carries
// 256 entries for 8 bits, so a pixel index past the picture's own colours stays inside.
std::vector<BYTE> MakeInfo(const BITMAPINFOHEADER& header, const RGBQUAD* table, int entries) {
  // At least one table entry is reserved, so the buffer is never smaller than a BITMAPINFO, even
  // for 24 bits.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::size_t(std::max(entries, 1)));
  BITMAPINFOHEADER h = header;
  h.biClrUsed = DWORD(entries);
  std::memcpy(info.data(), &h, sizeof h);
  if (table && entries) std::memcpy(info.data() + sizeof h, table, sizeof(RGBQUAD) * std::size_t(entries));
  return info;
}

// The bytes are copied because a header inside a raw buffer need not be aligned for the structure.
void ReadHeader(const BYTE* p, BITMAPINFOHEADER* h) { std::memcpy(h, p, sizeof *h); }

}  // namespace

CDibBitmap::CDibBitmap() = default;

CDibBitmap::~CDibBitmap() { CleanUp(); }

// Returns the object to its empty state and can be called repeatedly. The pixels go with the
// section, and m_pLoadedBits is merely reset because it points either into a resource or at
// m_pBits.
void CDibBitmap::CleanUp() {
  if (m_hPalette) ::DeleteObject(m_hPalette);
  if (m_hSection) ::DeleteObject(m_hSection);
  // Header and table are always the object's own (a resource's are copied, see LoadBitmapA).
  delete m_pHeader;
  delete[] m_pColorTable;
  m_pColorTable = nullptr;
  m_hSection = nullptr;
  m_pBits = nullptr;
  m_pHeader = nullptr;
  m_dwImageSize = 0;
  m_pLoadedBits = nullptr;
  m_nWidth = m_nHeight = m_nColors = 0;
  m_hPalette = nullptr;
  m_bOwnsMemory = FALSE;
}

void CDibBitmap::ComputePaletteSize(int bitCount) {
  // A colour count in the header takes precedence over the one implied by the depth.
  if (m_pHeader && m_pHeader->biClrUsed) {
    m_nColors = int(m_pHeader->biClrUsed);
    return;
  }
  switch (bitCount) {
    case 1: m_nColors = 2; break;
    case 4: m_nColors = 16; break;
    case 8: m_nColors = 256; break;
    default: m_nColors = 0; break;
  }
}

// Rows are padded to four bytes: 10 pixels of 8 bits give (80 + 31) / 32 = 3 words or 12 bytes,
// and 10 pixels of 24 bits give 8 words or 32 bytes, each times the height.
void CDibBitmap::ComputeMetrics() {
  if (!m_pHeader) return;
  // Always the computed size: a larger biSizeImage must not make a read run past the section.
  m_dwImageSize = DWORD(((m_pHeader->biBitCount * m_pHeader->biWidth + 31) / 32) * 4 * m_pHeader->biHeight);
}

BOOL CDibBitmap::MakePalette() {
  // A picture without a table reports FALSE. The two loaders ignore that result, while CopyPalette
  // returns before calling when there is no table.
  if (m_nColors == 0 || !m_pColorTable) return FALSE;
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hPalette = nullptr;
  // LOGPALETTE already contains one entry, so the buffer has room for one more than is used.
  std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(m_nColors));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = WORD(m_nColors);
  for (int i = 0; i < m_nColors; ++i) {
    lp->palPalEntry[i].peRed = m_pColorTable[i].rgbRed;
    lp->palPalEntry[i].peGreen = m_pColorTable[i].rgbGreen;
    lp->palPalEntry[i].peBlue = m_pColorTable[i].rgbBlue;
    lp->palPalEntry[i].peFlags = 0;
  }
  m_hPalette = ::CreatePalette(lp);
  return m_hPalette ? TRUE : FALSE;
}

// The header and, for 8 bits, the colour table have to be ready first, because the section takes
// its colours at creation. MakeInfo then reads 256 entries, so m_pColorTable must never be shorter
// than that for an 8-bit picture.
BOOL CDibBitmap::MakeSection(const BITMAPINFOHEADER& header) {
  const int entries = header.biBitCount == 8 ? 256 : 0;
  std::vector<BYTE> info = MakeInfo(header, m_pColorTable, entries);
  void* bits = nullptr;
  m_hSection = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                  nullptr, 0);
  m_pBits = static_cast<BYTE*>(bits);
  return m_hSection && m_pBits ? TRUE : FALSE;
}

BOOL CDibBitmap::LoadBitmapA(UINT resourceId) {
  CleanUp();
  // The calling module's own resources first, then the libraries of its chain.
  platform::res::Resource r = platform::res::FindBitmap(resourceId & 0xFFFF);
  widgets::BmpView view;
  if (!r || !widgets::CheckBmpResource(r.data, r.size, &view)) return FALSE;
  // The header and table are copied rather than pointed at, so the table can carry all 256
  // entries; the pixels as loaded stay inside the resource.
  m_pHeader = new BITMAPINFOHEADER;
  ReadHeader(r.data, m_pHeader);
  m_bOwnsMemory = TRUE;
  ComputePaletteSize(m_pHeader->biBitCount);
  // The count from the checked layout replaces the one just computed, so the table copy below
  // stays within what was checked.
  m_nColors = view.layout.colours;
  if (view.layout.tableEntries) {
    // The trailing parentheses zero the table, so entries beyond the picture's own colours are
    // black.
    m_pColorTable = new RGBQUAD[std::size_t(view.layout.tableEntries)]();
    std::memcpy(m_pColorTable, r.data + view.tableOffset, std::size_t(m_nColors) * 4);
  } else {
    m_nColors = 0;
  }
  ComputeMetrics();
  m_nWidth = view.layout.width;
  m_nHeight = view.layout.height;
  MakePalette();
  if (!MakeSection(*m_pHeader)) {
    CleanUp();
    return FALSE;
  }
  // Drawing changes only the section's copy; m_pLoadedBits still shows the pixels as they came
  // from the resource.
  m_pLoadedBits = const_cast<BYTE*>(r.data + view.pixelOffset);
  std::memcpy(m_pBits, m_pLoadedBits, m_dwImageSize);
  return TRUE;
}

// Reads header, table and pixels in one forward pass without seeking, so the pixels have to follow
// the colour table directly. Every failure leaves the object empty.
BOOL CDibBitmap::LoadBitmapA(const char* path) {
  CleanUp();
  if (!path) return FALSE;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(platform::base::OpenFile(path, "rb"), &std::fclose);
  if (!f) return FALSE;
  BYTE head[widgets::kFileHeaderSize + widgets::kInfoHeaderSize];
  if (std::fread(head, 1, sizeof head, f.get()) != sizeof head) return FALSE;
  widgets::BmpLayout layout;
  if (!widgets::CheckInfoHeader(head + widgets::kFileHeaderSize, &layout)) return FALSE;
  m_bOwnsMemory = TRUE;
  m_pHeader = new BITMAPINFOHEADER;
  ReadHeader(head + widgets::kFileHeaderSize, m_pHeader);
  std::vector<RGBQUAD> table(std::size_t(layout.colours));
  if (layout.colours &&
      std::fread(table.data(), 4, std::size_t(layout.colours), f.get()) != std::size_t(layout.colours)) {
    CleanUp();
    return FALSE;
  }
  if (layout.tableEntries) {
    m_nColors = layout.colours;
    m_pColorTable = new RGBQUAD[std::size_t(layout.tableEntries)]();
    std::copy(table.begin(), table.end(), m_pColorTable);
  }
  ComputeMetrics();
  MakePalette();
  m_nWidth = layout.width;
  m_nHeight = layout.height;
  // A file that ends before the last row counts as a failed load, and the partly filled picture is
  // dropped.
  if (!MakeSection(*m_pHeader) || std::fread(m_pBits, 1, m_dwImageSize, f.get()) != m_dwImageSize) {
    CleanUp();
    return FALSE;
  }
  // Unlike a resource picture, a file picture has no separate original: later drawing changes
  // these bytes too.
  m_pLoadedBits = m_pBits;
  return TRUE;
}

BOOL CDibBitmap::CopyPalette(CDibBitmap* source) {
  m_nColors = source ? source->m_nColors : 0;
  // A source without a table is no error here; CreateBitmap decides whether the requested depth
  // can do without one.
  if (!source || !source->m_pColorTable || m_nColors == 0) {
    m_nColors = 0;
    return TRUE;
  }
  // Allocated without freeing an earlier table, so the object has to be cleaned up beforehand, as
  // CreateCompatibleBitmap does.
  m_pColorTable = new RGBQUAD[256]();
  for (int i = 0; i < m_nColors && i < 256; ++i) {
    m_pColorTable[i] = source->m_pColorTable[i];
    m_pColorTable[i].rgbReserved = 0;
  }
  return MakePalette();
}

BOOL CDibBitmap::CreateBitmap(int width, int height, int planes, int bitCount) {
  if (width < 1 || height < 1 || width > widgets::kMaxPictureSide || height > widgets::kMaxPictureSide) return FALSE;
  if (bitCount != 8 && bitCount != 24) return FALSE;
  if (bitCount == 8 && !m_pColorTable) return FALSE;  // an 8-bit picture needs its table
  if (bitCount == 24 && m_pColorTable) {
    // A 24-bit source has no table to take over.
    delete[] m_pColorTable;
    m_pColorTable = nullptr;
  }
  m_pHeader = new BITMAPINFOHEADER;
  m_pHeader->biSize = 40;
  m_pHeader->biWidth = width;
  m_pHeader->biHeight = height;
  m_pHeader->biPlanes = WORD(planes ? planes : 1);
  m_pHeader->biBitCount = WORD(bitCount);
  m_nWidth = width;
  m_nHeight = height;
  const int kept = m_nColors;
  ComputePaletteSize(bitCount);
  if (bitCount == 8 && kept && kept < m_nColors) m_nColors = kept;  // the source's own colours only
  if (bitCount != 8) m_nColors = 0;
  ComputeMetrics();
  if (!MakeSection(*m_pHeader)) return FALSE;
  // The new picture starts as zero bytes: black in 24 bits, table entry 0 in 8 bits.
  std::memset(m_pBits, 0, m_dwImageSize);
  return TRUE;
}

// The source has to be a different object, because CleanUp runs before it is read. The palette is
// copied before CreateBitmap, which refuses 8 bits without a table.
BOOL CDibBitmap::CreateCompatibleBitmap(int width, int height, CDibBitmap* source) {
  CleanUp();
  m_bOwnsMemory = TRUE;
  if (!source || !source->m_pHeader || !CopyPalette(source) ||
      !CreateBitmap(width, height, source->m_pHeader->biPlanes, source->m_pHeader->biBitCount)) {
    CleanUp();
    return FALSE;
  }
  return TRUE;
}

void CDibBitmap::CopyBitmap(int x, int y, int width, int height, CDC* source, int sx, int sy) {
  if (!m_hSection || !source) return;
  HDC mem = ::CreateCompatibleDC(source->GetSafeHdc());
  if (!mem) return;
  HGDIOBJ old = ::SelectObject(mem, m_hSection);
  // BitBlt matches the source colours against the section's table, so the picture's own colours
  // are set there first.
  if (m_pColorTable && m_nColors) ::SetDIBColorTable(mem, 0, UINT(m_nColors), m_pColorTable);
  ::BitBlt(mem, x, y, width, height, source->GetSafeHdc(), sx, sy, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

// The section still belongs to this object, so the wrapper must not be used to delete it.
CBitmap* CDibBitmap::GetCBitmap() { return m_hSection ? CBitmap::FromHandle(m_hSection) : nullptr; }

int CDibBitmap::UsePalette(CDC* dc, int background) {
  // A picture without a table needs no palette and returns 1, whereas a table whose palette could
  // not be made returns 0. Otherwise the result is the RealizePalette count.
  if (!m_hPalette) return m_pColorTable ? 0 : 1;
  if (!dc) return 0;
  ::SelectPalette(dc->GetSafeHdc(), m_hPalette, background);
  return int(::RealizePalette(dc->GetSafeHdc()));
}

BOOL CDibBitmap::StretchBitmap(CDC* dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
  if (!dc || !m_pHeader || !m_pBits) return FALSE;
  std::vector<BYTE> info = MakeInfo(*m_pHeader, m_pColorTable, m_pColorTable ? 256 : 0);
  return ::StretchDIBits(dc->GetSafeHdc(), dx, dy, dw, dh, sx, sy, sw, sh, m_pBits,
                         reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY) != 0
             ? TRUE
             : FALSE;
}

BYTE* CDibBitmap::RowFromTop(int y) const {
  if (!m_pBits || y < 0 || y >= m_nHeight) return nullptr;
  // In a picture 10 rows high, row 0 from the top is the tenth row in memory.
  return m_pBits + std::size_t(m_nHeight - 1 - y) * std::size_t(Stride());
}

// Copies pixel by pixel and leaves out those whose colour equals key. A copy clipped away
// completely still counts as success; FALSE means missing pixels or a 24-bit source for an 8-bit
// destination, for which no colour matching is done.
BOOL CDibBitmap::DirectMaskBlt(int dx, int dy, int w, int h, CDibBitmap* src, int sx, int sy, DWORD key) {
  if (!src || !m_pBits || !src->m_pBits) return dx >= m_nWidth || dy >= m_nHeight ? TRUE : FALSE;
  const int dbpp = m_pColorTable ? 1 : 3;
  const int sbpp = src->m_pColorTable ? 1 : 3;
  if (dx >= m_nWidth || dy >= m_nHeight) return TRUE;
  if (sbpp == 3 && dbpp == 1) return FALSE;
  if (dx + w > m_nWidth) w = m_nWidth - dx;
  if (dy + h > m_nHeight) h = m_nHeight - dy;
  // Also clipped at the left and top and against the source, so a pile near the edge or a
  // stray frame number never writes or reads outside either picture.
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  // Cutting one side moves the start on the other side by the same amount, so the remaining pixels
  // keep their places. For example, dy = -5 with h = 20 and sy = 0 becomes dy = 0, h = 15 and sy =
  // 5.
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (sx + w > src->m_nWidth) w = src->m_nWidth - sx;
  if (sy + h > src->m_nHeight) h = src->m_nHeight - sy;
  if (w <= 0 || h <= 0) return TRUE;
  const RGBQUAD* table = src->m_pColorTable;
  for (int row = 0; row < h; ++row) {
    BYTE* d = RowFromTop(dy + row);
    const BYTE* s = src->RowFromTop(sy + row);
    // Columns run from right to left, so when a picture is copied onto itself, as PaintButton
    // does, a shift to the right within a row reads each pixel before overwriting it.
    for (int col = w - 1; col >= 0; --col) {
      const BYTE* sp = s + std::size_t(sx + col) * std::size_t(sbpp);
      BYTE* dp = d + std::size_t(dx + col) * std::size_t(dbpp);
      if (sbpp == 1) {
        const RGBQUAD& e = table[*sp];
        // The key is compared with the colour and not the index, so every table entry of that
        // colour is transparent.
        if (RGB(e.rgbRed, e.rgbGreen, e.rgbBlue) == key) continue;
        // Between two 8-bit pictures the bare index is copied, which keeps the colours only if
        // both tables agree.
        if (dbpp == 1) {
          *dp = *sp;
        } else {
          dp[0] = e.rgbBlue;
          dp[1] = e.rgbGreen;
          dp[2] = e.rgbRed;
        }
      } else {
        if (RGB(sp[2], sp[1], sp[0]) == key) continue;
        dp[0] = sp[0];
        dp[1] = sp[1];
        dp[2] = sp[2];
      }
    }
  }
  return TRUE;
}

void CDibBitmap::Flip() {
  if (!m_pBits || m_nHeight < 2) return;
  const std::size_t stride = std::size_t(Stride());
  std::vector<BYTE> row(stride);
  // With an odd height the middle row stays: of 5 rows, 0 and 4 change places, then 1 and 3.
  for (int i = 0; i < m_nHeight / 2; ++i) {
    BYTE* a = m_pBits + std::size_t(i) * stride;
    BYTE* b = m_pBits + std::size_t(m_nHeight - 1 - i) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

void CDibBitmap::Mirror() {
  if (!m_pBits) return;
  const int bpp = m_pColorTable ? 1 : 3;
  for (int y = 0; y < m_nHeight; ++y) {
    BYTE* r = RowFromTop(y);
    // Whole pixels are swapped, so the blue, green and red bytes keep their order; an odd width
    // leaves the middle column alone.
    for (int j = 0; j < m_nWidth / 2; ++j)
      std::swap_ranges(r + std::size_t(j) * bpp, r + std::size_t(j + 1) * bpp,
                       r + std::size_t(m_nWidth - 1 - j) * bpp);
  }
}

CClientBackground::CClientBackground(UINT resourceId) : m_Info(), m_pBitmap(new CDibBitmap) {
  // If the resource does not load, m_Info stays zeroed and the empty picture is kept, so m_pBitmap
  // is never null.
  if (m_pBitmap->LoadBitmapA(resourceId)) ::GetObject(m_pBitmap->Section(), sizeof m_Info, &m_Info);
}

CClientBackground::~CClientBackground() { delete m_pBitmap; }
