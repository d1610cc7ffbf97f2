/*
 * Implements the GDI-style C calls as a thin layer over Dc, Bitmap and Font, with one process-wide
 * table that maps each handle value to a reference-counted object. The create calls build an
 * object and enter it through Add; the drawing calls turn the HDC back into a Dc with
 * DcFromHandle, return a failure value when that gives null, and otherwise forward their
 * arguments. A DC is tracked twice: DcObject remembers which handles are selected, so the select
 * calls can return the previous one, while the Dc holds the state used for drawing. One mutex
 * guards the table, its stock slots, the screen size and the hooks, but not the contents of the
 * objects. It is not recursive, so nothing that calls Add, Find or a hook may hold it.
 */
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Font.h"

namespace platform::gfx {

// The entry list behind a palette handle. Its size is what GetObject, GetPaletteEntries and
// RealizePalette report.
class Palette {
 public:
  std::vector<PALETTEENTRY> entries;
};

namespace {

enum class Kind { Dc, Bitmap, Pen, Brush, Font, Palette };

// Base of everything a handle can name. The virtual destructor lets the table drop an object
// through a base pointer, and the constructors of the derived types fix the kind, which the static
// casts below rely on.
struct Object {
  virtual ~Object() = default;
  Kind kind;
  // Stock objects are shared by all callers, so DeleteObject leaves them in the table and still
  // reports success.
  bool stock = false;
  explicit Object(Kind k) : kind(k) {}
};

struct BitmapObject : Object {
  BitmapPtr bitmap;
  BitmapObject() : Object(Kind::Bitmap) {}
};
struct PenObject : Object {
  Pen pen;
  PenObject() : Object(Kind::Pen) {}
};
struct BrushObject : Object {
  Brush brush;
  BrushObject() : Object(Kind::Brush) {}
};
// Holds the font used for drawing next to the LOGFONT that describes it, because GetObject answers
// from the LOGFONT and not from the Font.
struct FontObject : Object {
  std::shared_ptr<const Font> font;
  LOGFONT log;
  FontObject() : Object(Kind::Font) {}
};
struct PaletteObject : Object {
  std::shared_ptr<Palette> palette;
  PaletteObject() : Object(Kind::Palette) {}
};
// Owns the Dc and records the selected handles. A recorded handle does not keep its object in the
// table: after DeleteObject it can still be returned as the previous selection, but selecting it
// again then fails.
struct DcObject : Object {
  std::unique_ptr<Dc> dc;
  // What SelectObject hands back.
  HGDIOBJ bitmap = nullptr, pen = nullptr, brush = nullptr, font = nullptr;
  HPALETTE palette = nullptr;
  DcObject() : Object(Kind::Dc) {}
};

// Handle values count up and are never reused, so a stale handle is refused.
struct Table {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
  // Starts above zero, so a null handle finds nothing.
  std::uintptr_t next = 0x10000;
  // One slot for each stock number from 0 to 17, null until Stock first fills it.
  HGDIOBJ stock[18] = {};
  int screenWidth = 800, screenHeight = 600;
  std::vector<void (*)(HGDIOBJ)> deleteHooks;
};

Table& Objects() {
  static Table* t = new Table();  // lives as long as the process: handles may be freed at exit
  return *t;
}

// Takes the lock itself, so callers must not hold it. Values step by 4: the first handles are
// 0x10000, 0x10004 and 0x10008.
HGDIOBJ Add(std::shared_ptr<Object> o) {
  Table& t = Objects();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t h = t.next;
  t.next += 4;
  t.objects.emplace(h, std::move(o));
  return reinterpret_cast<HGDIOBJ>(h);
}

// Returns a shared reference, not a raw pointer, so the object outlives the lock even if its
// handle is deleted before the caller is done.
std::shared_ptr<Object> Find(HGDIOBJ h) {
  Table& t = Objects();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(h));
  return it == t.objects.end() ? nullptr : it->second;
}

// T and k must name the same type, since the cast is static and the kind test is its only check. A
// live handle of another kind gives null, just like an unknown one.
template <typename T>
std::shared_ptr<T> FindAs(HGDIOBJ h, Kind k) {
  auto o = Find(h);
  if (!o || o->kind != k) return nullptr;
  return std::static_pointer_cast<T>(o);
}

std::shared_ptr<DcObject> FindDc(HDC h) { return FindAs<DcObject>(h, Kind::Dc); }

HGDIOBJ MakeStock(int which);

// Creates a stock object on first use and returns the same handle from then on. Numbers outside 0
// to 17 give null before the array is touched.
HGDIOBJ Stock(int which) {
  Table& t = Objects();
  if (which < 0 || which > 17) return nullptr;
  {
    std::lock_guard lock(t.mutex);
    if (t.stock[which]) return t.stock[which];
  }
  // Made with the lock released, because MakeStock ends in Add, which takes the same mutex and
  // would deadlock.
  HGDIOBJ h = MakeStock(which);
  std::lock_guard lock(t.mutex);
  // Tested again because another thread may have filled the slot in between; the first handle
  // stored wins, so every caller gets the same one.
  if (!t.stock[which]) t.stock[which] = h;
  return t.stock[which];
}

// The stock flag is set before Add publishes the object, so no handle to it can be deleted as an
// ordinary brush. StockPen keeps the same order.
HGDIOBJ StockBrush(COLORREF c, int style = BS_SOLID) {
  auto b = std::make_shared<BrushObject>();
  b->brush = Brush{style, c};
  b->stock = true;
  return Add(b);
}

HGDIOBJ StockPen(COLORREF c, int style = PS_SOLID) {
  auto p = std::make_shared<PenObject>();
  p->pen = Pen{style, 1, c};
  p->stock = true;
  return Add(p);
}

HGDIOBJ MakeStock(int which) {
  switch (which) {
    case WHITE_BRUSH: return StockBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return StockBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return StockBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return StockBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return StockBrush(RGB(0, 0, 0));
    case NULL_BRUSH: return StockBrush(0, BS_NULL);
    case WHITE_PEN: return StockPen(RGB(255, 255, 255));
    case BLACK_PEN: return StockPen(RGB(0, 0, 0));
    case NULL_PEN: return StockPen(0, PS_NULL);
    case DEFAULT_PALETTE: {
      auto p = std::make_shared<PaletteObject>();
      p->palette = std::make_shared<Palette>();
      p->stock = true;
      return Add(p);
    }
    case 9: {  // the 1 x 1 bitmap a new memory DC starts with
      auto b = std::make_shared<BitmapObject>();
      b->bitmap = Bitmap::Create(1, 1, 32);
      b->stock = true;
      return Add(b);
    }
    // The remaining numbers, 10 to 14, 16 and 17, are fonts. For example, DEFAULT_GUI_FONT gets
    // height 13 and weight 400, while SYSTEM_FONT gets height 16 and weight 700.
    default: {
      if (which < OEM_FIXED_FONT || which == DEFAULT_PALETTE) return nullptr;
      auto f = std::make_shared<FontObject>();
      const bool fixed = which == OEM_FIXED_FONT || which == ANSI_FIXED_FONT || which == SYSTEM_FIXED_FONT;
      FontSpec spec;
      spec.face = fixed ? "Liberation Mono" : "";
      spec.height = which == DEFAULT_GUI_FONT || which == ANSI_VAR_FONT ? 13 : 16;
      spec.weight = which == SYSTEM_FONT || which == DEVICE_DEFAULT_FONT ? 700 : 400;
      f->font = Font::Create(spec);
      f->log.lfHeight = spec.height;
      f->log.lfWeight = spec.weight;
      // Copies at most 31 characters into a zero-filled array of 32, so the name stays terminated.
      std::strncpy(f->log.lfFaceName, fixed ? "Liberation Mono" : "Liberation Sans", LF_FACESIZE - 1);
      f->stock = true;
      return Add(f);
    }
  }
}

constexpr int kStockBitmap = 9;

}  // namespace

// Takes ownership of the Dc and gives it a handle. Only the handle records are set to the stock
// objects; the Dc's own drawing state is left as it came. These records are what the first
// SelectObject of each kind returns, so a caller can put them back later.
HDC NewDcHandle(std::unique_ptr<Dc> dc) {
  // Other functions use the Dc of a DcObject without a null test, so an empty one must not get a
  // handle.
  if (!dc) return nullptr;
  auto o = std::make_shared<DcObject>();
  o->dc = std::move(dc);
  o->bitmap = Stock(kStockBitmap);
  o->pen = Stock(BLACK_PEN);
  o->brush = Stock(WHITE_BRUSH);
  o->font = Stock(SYSTEM_FONT);
  o->palette = static_cast<HPALETTE>(Stock(DEFAULT_PALETTE));
  return static_cast<HDC>(Add(o));
}

// Removes the handle first, then runs the hooks, then destroys the Dc as keep goes out of scope.
// During a hook the handle no longer resolves, although the Dc still exists. A handle of another
// kind is refused and left alone.
bool FreeDcHandle(HDC hdc) {
  Table& t = Objects();
  std::shared_ptr<Object> keep;  // destroyed after the lock is released
  std::vector<void (*)(HGDIOBJ)> hooks;
  {
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(hdc));
    if (it == t.objects.end() || it->second->kind != Kind::Dc) return false;
    keep = std::move(it->second);
    t.objects.erase(it);
    // Copied so the hooks run without the lock; a hook may then look up, create or delete handles
    // without deadlocking.
    hooks = t.deleteHooks;
  }
  for (auto hook : hooks) hook(hdc);
  return true;
}

// The raw pointer is meant for use within one call. It dangles once FreeDcHandle or DeleteDC has
// removed the handle, so don't store it across either.
Dc* DcFromHandle(HDC hdc) {
  auto o = FindDc(hdc);
  return o ? o->dc.get() : nullptr;  // the table keeps it alive until freed
}

BitmapPtr BitmapFromHandle(HBITMAP bitmap) {
  auto o = FindAs<BitmapObject>(bitmap, Kind::Bitmap);
  return o ? o->bitmap : nullptr;
}

HBITMAP NewBitmapHandle(BitmapPtr bitmap) {
  // GetObject dereferences the bitmap without a test, so a null one gets no handle.
  if (!bitmap) return nullptr;
  auto o = std::make_shared<BitmapObject>();
  o->bitmap = std::move(bitmap);
  return static_cast<HBITMAP>(Add(o));
}

HBITMAP SelectedBitmap(HDC hdc) {
  auto o = FindDc(hdc);
  return o ? static_cast<HBITMAP>(o->bitmap) : nullptr;
}

void SetScreenSize(int width, int height) {
  Table& t = Objects();
  std::lock_guard lock(t.mutex);
  t.screenWidth = width;
  t.screenHeight = height;
}

void AddDeleteHook(void (*hook)(HGDIOBJ)) {
  Table& t = Objects();
  std::lock_guard lock(t.mutex);
  // Null is ignored here because the delete paths call each hook unchecked.
  if (hook && std::find(t.deleteHooks.begin(), t.deleteHooks.end(), hook) == t.deleteHooks.end())
    t.deleteHooks.push_back(hook);
}

}  // namespace platform::gfx

using namespace platform::gfx;

// The DC argument is ignored, so null or a stale handle works as well as a live one.
HDC CreateCompatibleDC(HDC) { return NewDcHandle(std::make_unique<Dc>()); }

BOOL DeleteDC(HDC hdc) { return FreeDcHandle(hdc) ? TRUE : FALSE; }

// The kind of the object decides which slot changes. The handle record and the Dc must change
// together, or SelectedBitmap and the returned handle would disagree with what is drawn. If either
// handle is unknown, nothing changes and null is returned.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto d = FindDc(hdc);
  auto o = Find(object);
  if (!d || !o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case Kind::Bitmap:
      old = d->bitmap;
      d->bitmap = object;
      d->dc->SelectBitmap(static_cast<BitmapObject&>(*o).bitmap);
      break;
    case Kind::Pen:
      old = d->pen;
      d->pen = object;
      d->dc->SetPen(static_cast<PenObject&>(*o).pen);
      break;
    case Kind::Brush:
      old = d->brush;
      d->brush = object;
      d->dc->SetBrush(static_cast<BrushObject&>(*o).brush);
      break;
    case Kind::Font:
      old = d->font;
      d->font = object;
      d->dc->SetFont(static_cast<FontObject&>(*o).font);
      break;
    // DCs and palettes can't be selected here; palettes go through SelectPalette.
    default: return nullptr;
  }
  return old;
}

// DC handles are refused, as they belong to DeleteDC. For a stock object the call returns TRUE
// without removing it or running the hooks. Otherwise the order is the same as in FreeDcHandle:
// erase under the lock, call the hooks unlocked, then drop the table's reference.
BOOL DeleteObject(HGDIOBJ object) {
  Table& t = Objects();
  std::shared_ptr<Object> keep;
  std::vector<void (*)(HGDIOBJ)> hooks;
  {
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(object));
    if (it == t.objects.end() || it->second->kind == Kind::Dc) return FALSE;
    if (it->second->stock) return TRUE;
    // A DC that still has the object selected keeps using its own reference.
    keep = std::move(it->second);
    t.objects.erase(it);
    hooks = t.deleteHooks;
  }
  for (auto hook : hooks) hook(object);
  return TRUE;
}

HGDIOBJ GetStockObject(int which) { return Stock(which); }

// Returns the number of bytes written, or the size needed when out is null. An unknown handle, a
// DC or too small a buffer gives 0, except that fonts allow a partial copy.
int GetObject(HGDIOBJ object, int size, LPVOID out) {
  auto o = Find(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Bitmap: {
      const Bitmap& b = *static_cast<BitmapObject&>(*o).bitmap;
      DIBSECTION ds;
      ds.dsBm.bmWidth = b.Width();
      ds.dsBm.bmHeight = b.Height();
      ds.dsBm.bmWidthBytes = b.Stride();
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = WORD(b.BitCount());
      ds.dsBm.bmBits = const_cast<BYTE*>(b.Bits());
      ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
      ds.dsBmih.biWidth = b.Width();
      // The header's height carries the row order: a top-down picture 100 rows high reports -100
      // here, while bmHeight above stays 100.
      ds.dsBmih.biHeight = b.TopDown() ? -b.Height() : b.Height();
      ds.dsBmih.biPlanes = 1;
      ds.dsBmih.biBitCount = WORD(b.BitCount());
      ds.dsBmih.biSizeImage = DWORD(b.ImageSize());
      ds.dsBmih.biClrUsed = DWORD(b.TableSize());
      // A null buffer is told the size of BITMAP, although a caller with room for a DIBSECTION
      // gets the larger structure, whichever call made the bitmap.
      if (!out) return int(sizeof(BITMAP));
      if (size >= int(sizeof(DIBSECTION))) {
        std::memcpy(out, &ds, sizeof(DIBSECTION));
        return int(sizeof(DIBSECTION));
      }
      if (size >= int(sizeof(BITMAP))) {
        std::memcpy(out, &ds.dsBm, sizeof(BITMAP));
        return int(sizeof(BITMAP));
      }
      return 0;
    }
    case Kind::Font: {
      if (!out) return int(sizeof(LOGFONT));
      // A short buffer gets the leading bytes of the LOGFONT. The test below stops a negative size
      // from becoming a huge std::size_t.
      const int n = std::min<int>(size, int(sizeof(LOGFONT)));
      if (n <= 0) return 0;
      std::memcpy(out, &static_cast<FontObject&>(*o).log, std::size_t(n));
      return n;
    }
    case Kind::Palette: {
      // A null buffer asks for the size, whatever size was passed; a real buffer of fewer than two
      // bytes gets 0.
      if (!out || size < int(sizeof(WORD))) return out ? 0 : int(sizeof(WORD));
      // The result is the number of entries, not the entries themselves. CreatePalette allows at
      // most 256, so it fits a WORD.
      const WORD n = WORD(static_cast<PaletteObject&>(*o).palette->entries.size());
      std::memcpy(out, &n, sizeof(WORD));
      return int(sizeof(WORD));
    }
    case Kind::Pen: {
      const Pen& p = static_cast<PenObject&>(*o).pen;
      LOGPEN lp;
      lp.lopnStyle = UINT(p.style);
      lp.lopnWidth = POINT{p.width, 0};
      lp.lopnColor = p.colour;
      if (!out) return int(sizeof(LOGPEN));
      if (size < int(sizeof(LOGPEN))) return 0;
      std::memcpy(out, &lp, sizeof(LOGPEN));
      return int(sizeof(LOGPEN));
    }
    case Kind::Brush: {
      const Brush& b = static_cast<BrushObject&>(*o).brush;
      LOGBRUSH lb;
      lb.lbStyle = UINT(b.style);
      lb.lbColor = b.colour;
      if (!out) return int(sizeof(LOGBRUSH));
      if (size < int(sizeof(LOGBRUSH))) return 0;
      std::memcpy(out, &lb, sizeof(LOGBRUSH));
      return int(sizeof(LOGBRUSH));
    }
    default: return 0;
  }
}

// The display is a true-colour screen: no palette device.
int GetDeviceCaps(HDC, int index) {
  Table& t = Objects();
  switch (index) {
    case HORZRES: {
      std::lock_guard lock(t.mutex);
      return t.screenWidth;
    }
    case VERTRES: {
      std::lock_guard lock(t.mutex);
      return t.screenHeight;
    }
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    // RC_PALETTE is left out, which matches the zero SIZEPALETTE and tells callers not to expect a
    // hardware palette.
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

// The clip can only shrink here. The result is judged from the bounding box alone, so
// COMPLEXREGION is never reported; 0 means a bad handle.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = DcFromHandle(hdc);
  if (!dc) return 0;
  dc->IntersectClip(RECT{left, top, right, bottom});
  return IsEmpty(dc->ClipBox()) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC hdc, LPRECT rect) {
  Dc* dc = DcFromHandle(hdc);
  if (!dc || !rect) return 0;
  *rect = dc->ClipBox();
  return IsEmpty(*rect) ? NULLREGION : SIMPLEREGION;
}

namespace {

// The colour table of a bitmap info: biClrUsed entries, or all 256 for 8 bits.
TablePtr TableOf(const BITMAPINFO* info) {
  const auto& h = info->bmiHeader;
  // Only 8-bit pictures carry a table. For them biClrUsed of 0 gives 256 entries, 16 gives 16 and
  // 300 is cut to 256. The caller's info must really hold that many, as they are read straight
  // from bmiColors.
  if (h.biBitCount != 8) return nullptr;
  const int count = h.biClrUsed ? int(std::min<DWORD>(h.biClrUsed, 256)) : 256;
  std::vector<RGBQUAD> entries(info->bmiColors, info->bmiColors + count);
  return std::make_shared<ColourTable>(std::move(entries));
}

// Gate for the calls that read a BITMAPINFO; it must pass before TableOf or any negation of
// biHeight. The lowest LONG is refused because its negation does not fit a LONG. Palette-index
// tables, compressed data and depths other than 8, 24 and 32 are refused too.
bool Supported(const BITMAPINFO* info, UINT usage) {
  if (!info || usage != DIB_RGB_COLORS) return false;
  const auto& h = info->bmiHeader;
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0 &&
         h.biHeight != LONG(0x80000000u) && (h.biBitCount == 8 || h.biBitCount == 24 || h.biBitCount == 32);
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before any check, so a failed call leaves the caller with null instead of an old
  // pointer.
  if (bits) *bits = nullptr;
  if (!Supported(info, usage) || section) return nullptr;
  const auto& h = info->bmiHeader;
  const bool topDown = h.biHeight < 0;
  auto b = Bitmap::Create(h.biWidth, topDown ? -h.biHeight : h.biHeight, h.biBitCount, TableOf(info), topDown);
  if (!b) return nullptr;
  // Must be read before b is moved into the handle. The pointer leads into the bitmap's pixels, so
  // it is good only while the bitmap lives.
  if (bits) *bits = b->Bits();
  return NewBitmapHandle(std::move(b));
}

// Compatible with the DC's selected bitmap: the same format and colour table for a
// picture with a table, otherwise the screen's 32 bits.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  Dc* dc = DcFromHandle(hdc);
  if (!dc) return nullptr;
  const BitmapPtr& t = dc->Target();
  BitmapPtr b;
  // The size test leaves out a one-pixel target. An 8-bit target of 640 x 480 gives an 8-bit
  // bitmap with its table, while an 8-bit target of 1 x 1, or no target, gives 32 bits.
  if (t && t->BitCount() == 8 && t->Width() * t->Height() > 1)
    b = Bitmap::Create(width, height, 8, t->Table());
  else
    b = Bitmap::Create(width, height, 32);
  return b ? NewBitmapHandle(std::move(b)) : nullptr;
}

UINT SetDIBColorTable(HDC hdc, UINT first, UINT count, const RGBQUAD* colours) {
  Dc* dc = DcFromHandle(hdc);
  if (!dc || !dc->Target() || dc->Target()->BitCount() != 8) return 0;
  // The count is limited before the cast, since a very large UINT would turn negative as an int.
  return UINT(dc->Target()->SetTableEntries(int(first), int(std::min<UINT>(count, 256)), colours));
}

UINT GetDIBColorTable(HDC hdc, UINT first, UINT count, RGBQUAD* colours) {
  Dc* dc = DcFromHandle(hdc);
  if (!dc || !dc->Target() || dc->Target()->BitCount() != 8 || !colours) return 0;
  const auto& table = dc->Target()->Table();
  UINT n = 0;
  // Stops at the end of the table or at count, whichever comes first: with 256 entries, first 250
  // and count 10, six are copied. A first beyond the end copies none.
  for (UINT i = first; i < UINT(table->Size()) && n < count; ++i, ++n) colours[n] = table->Entries()[i];
  return n;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  Dc* d = DcFromHandle(dst);
  if (!d) return FALSE;
  // A null source is allowed, for raster operations that need none. A source handle that is given
  // but not live fails the call, so it isn't mistaken for no source.
  Dc* s = src ? DcFromHandle(src) : nullptr;
  if (src && !s) return FALSE;
  return d->BitBlt(x, y, w, h, s, sx, sy, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  Dc* d = DcFromHandle(dst);
  if (!d) return FALSE;
  Dc* s = src ? DcFromHandle(src) : nullptr;
  if (src && !s) return FALSE;
  return d->StretchBlt(x, y, w, h, s, sx, sy, sw, sh, rop) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  Dc* d = DcFromHandle(hdc);
  return d && d->PatBlt(x, y, w, h, rop) ? TRUE : FALSE;
}

// Stretching is always nearest-pixel: the mode is recorded only.
int SetStretchBltMode(HDC hdc, int) { return DcFromHandle(hdc) ? COLORONCOLOR : 0; }

// Views the caller's pixels as a temporary Bitmap and stretches from that. The const_cast is there
// because Wrap takes a non-const pointer.
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  Dc* d = DcFromHandle(hdc);
  if (!d || !bits || !Supported(info, usage)) return 0;
  const auto& hd = info->bmiHeader;
  const bool topDown = hd.biHeight < 0;
  const int height = topDown ? -hd.biHeight : hd.biHeight;
  auto src = Bitmap::Wrap(hd.biWidth, height, hd.biBitCount, const_cast<void*>(bits), TableOf(info), topDown);
  if (!src) return 0;
  // A bottom-up picture's source rectangle is given from its bottom row.
  const int top = topDown ? sy : height - sy - sh;
  // Blitting counts rows from the top, hence the converted value. For a bottom-up picture of 100
  // rows with sy 10 and sh 20, top is 100 - 10 - 20 = 70: rows 70 to 89 from the top are rows 10
  // to 29 from the bottom.
  if (!d->StretchBlit(x, y, w, h, src.get(), sx, top, sw, sh, rop)) return 0;
  // Returns the height of the source rectangle as asked for, made positive when a negative sh
  // requests a flip.
  return sh < 0 ? -sh : sh;
}

// Draws one band of a picture without scaling, so a caller can deliver a large picture in pieces.
// The destination and source arguments describe the whole picture in every call; only startScan,
// lines and bits change from band to band.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  Dc* d = DcFromHandle(hdc);
  if (!d || !bits || !Supported(info, usage) || lines == 0) return 0;
  const auto& hd = info->bmiHeader;
  const bool topDown = hd.biHeight < 0;
  const int height = topDown ? -hd.biHeight : hd.biHeight;
  if (startScan >= UINT(height)) return 0;
  lines = std::min<UINT>(lines, UINT(height) - startScan);
  auto src = Bitmap::Wrap(hd.biWidth, int(lines), hd.biBitCount, const_cast<void*>(bits), TableOf(info), topDown);
  if (!src) return 0;
  // The buffer holds scan lines startScan .. startScan + lines - 1 of the whole picture.
  const int top = topDown ? sy - int(startScan) : int(startScan + lines) - sy - int(h);
  d->Blit(x, y, int(w), int(h), src.get(), sx, top, SRCCOPY);
  return int(lines);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto p = std::make_shared<PenObject>();
  // Widths of zero or less become one pixel. The mask keeps the three colour bytes and drops the
  // top byte, which Win32 uses to mark palette-relative colours.
  p->pen = Pen{style, std::max(1, width), colour & 0xFFFFFF};
  return static_cast<HPEN>(Add(p));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto b = std::make_shared<BrushObject>();
  b->brush = Brush{BS_SOLID, colour & 0xFFFFFF};
  return static_cast<HBRUSH>(Add(b));
}

// CLR_INVALID marks a bad handle here and in the other colour calls, as it can't be confused with
// a plain RGB value.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->SetPixel(x, y, colour) : CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->GetPixel(x, y) : CLR_INVALID;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  Dc* d = DcFromHandle(hdc);
  if (!d) return FALSE;
  const POINT old = d->MoveTo(x, y);
  // The old position is optional for the caller; the move has already happened by then.
  if (previous) *previous = old;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Dc* d = DcFromHandle(hdc);
  return d && d->LineTo(x, y) ? TRUE : FALSE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  Dc* d = DcFromHandle(hdc);
  return d && d->Polyline(points, count) ? TRUE : FALSE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  Dc* d = DcFromHandle(hdc);
  return d && d->Polygon(points, count) ? TRUE : FALSE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* d = DcFromHandle(hdc);
  return d && d->Rectangle(left, top, right, bottom) ? TRUE : FALSE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Dc* d = DcFromHandle(hdc);
  return d && d->Ellipse(left, top, right, bottom) ? TRUE : FALSE;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  Dc* d = DcFromHandle(hdc);
  return d && d->Pie(left, top, right, bottom, x1, y1, x2, y2) ? TRUE : FALSE;
}

// Paints with the brush behind the given handle and leaves the DC's selected brush alone, so
// nothing has to be restored. FrameRect works the same way.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* d = DcFromHandle(hdc);
  auto b = FindAs<BrushObject>(brush, Kind::Brush);
  if (!d || !rect || !b) return 0;
  return d->FillRect(*rect, b->brush) ? 1 : 0;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* d = DcFromHandle(hdc);
  auto b = FindAs<BrushObject>(brush, Kind::Brush);
  if (!d || !rect || !b) return 0;
  return d->FrameRect(*rect, b->brush) ? 1 : 0;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  Dc* d = DcFromHandle(hdc);
  return d && rect && d->InvertRect(*rect) ? TRUE : FALSE;
}

// Turns the LOGFONT into a FontSpec for Font::Create and keeps a copy for GetObject. The height
// goes through with its sign, a negative width is made positive, and weight 0 (FW_DONTCARE)
// becomes 400.
HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  FontSpec spec;
  // The length is bounded because a name that fills all 32 bytes may have no terminator.
  spec.face.assign(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
  spec.height = lf->lfHeight;
  spec.width = lf->lfWidth < 0 ? -lf->lfWidth : lf->lfWidth;
  spec.weight = lf->lfWeight == 0 ? 400 : lf->lfWeight;
  spec.italic = lf->lfItalic != 0;
  spec.underline = lf->lfUnderline != 0;
  spec.strikeOut = lf->lfStrikeOut != 0;
  spec.charSet = lf->lfCharSet;
  auto f = std::make_shared<FontObject>();
  f->font = Font::Create(spec);
  if (!f->font) return nullptr;
  // The copy keeps the caller's own values, so a weight given as 0 is read back as 0 and not as
  // 400. Only the last byte of the name is forced to zero.
  f->log = *lf;
  f->log.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Add(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeOut);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  // LOGFONT starts zero-filled, so copying at most 31 characters keeps the terminator, and a null
  // face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->SetTextColour(c) : CLR_INVALID;
}
COLORREF GetTextColor(HDC hdc) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->TextColour() : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->SetBkColour(c) : CLR_INVALID;
}
COLORREF GetBkColor(HDC hdc) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->BkColour() : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->SetBkMode(mode) : 0;
}
int GetBkMode(HDC hdc) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->BkMode() : 0;
}
// Returns all bits set for a bad handle, because 0 is a valid alignment.
UINT SetTextAlign(HDC hdc, UINT align) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->SetTextAlign(align) : 0xFFFFFFFFu;
}
UINT GetTextAlign(HDC hdc) {
  Dc* d = DcFromHandle(hdc);
  return d ? d->TextAlign() : 0xFFFFFFFFu;
}

namespace {
// A negative length means the text ends at its NUL; otherwise length counts bytes and no
// terminator is needed. Null text gives an empty view whatever the length, so nothing is read
// through it.
std::string_view TextArg(LPCSTR text, int length) {
  if (!text) return {};
  return length < 0 ? std::string_view(text) : std::string_view(text, std::size_t(length));
}
}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
  Dc* d = DcFromHandle(hdc);
  // A negative length is refused here and in GetTextExtentPoint32, so only DrawText reaches the
  // NUL-terminated case of TextArg.
  if (!d || length < 0) return FALSE;
  return d->TextOut(x, y, TextArg(text, length)) ? TRUE : FALSE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  Dc* d = DcFromHandle(hdc);
  if (!d || !size || length < 0) return FALSE;
  *size = d->TextExtent(TextArg(text, length));
  return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  Dc* d = DcFromHandle(hdc);
  if (!d || !rect) return 0;
  return d->DrawText(TextArg(text, length), *rect, format);
}

// Accepts 1 to 256 entries. palPalEntry is declared with one element, so the caller must have
// allocated room for palNumEntries of them in a row.
HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0 || lp->palNumEntries > 256) return nullptr;
  auto p = std::make_shared<PaletteObject>();
  p->palette = std::make_shared<Palette>();
  p->palette->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(Add(p));
}

// The palette counterpart of SelectObject, which refuses palettes. The background flag is ignored.
// The first call on a DC returns the stock palette's handle.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  auto d = FindDc(hdc);
  auto p = FindAs<PaletteObject>(palette, Kind::Palette);
  if (!d || !p) return nullptr;
  HPALETTE old = d->palette;
  d->palette = palette;
  d->dc->SetPalette(p->palette);
  return old;
}

// Every entry of the selected palette counts as realised; the default palette has none.
UINT RealizePalette(HDC hdc) {
  Dc* d = DcFromHandle(hdc);
  if (!d) return 0xFFFFFFFFu;
  // A Dc without a palette gives 0, which stays distinct from the all-bits-set value for a bad
  // handle.
  return d->GetPalette() ? UINT(d->GetPalette()->entries.size()) : 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY* entries) {
  auto p = FindAs<PaletteObject>(palette, Kind::Palette);
  if (!p) return 0;
  const auto& e = p->palette->entries;
  // Without a buffer the call reports how many entries there are, ignoring first and count. With
  // one, 16 entries, first 12 and count 10 copy four.
  if (!entries) return UINT(e.size());
  UINT n = 0;
  for (UINT i = first; i < e.size() && n < count; ++i, ++n) entries[n] = e[i];
  return n;
}

UINT GetSystemPaletteUse(HDC hdc) { return DcFromHandle(hdc) ? SYSPAL_STATIC : SYSPAL_ERROR; }

// Agrees with GetDeviceCaps, which reports a system palette of size 0; the buffer is left
// untouched.
UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) { return 0; }
