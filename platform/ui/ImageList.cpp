// Image lists and the process's one drag image.
#include "platform/ui/ImageList.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/Dc.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Core.h"
#include "platform/ui/Wnd.h"

using namespace platform::ui::detail;
namespace gfx = platform::gfx;

namespace {

// Cuts strip bitmaps into equal-sized 32-bit cells, keeps them under handles, and draws them pixel
// by pixel or lends one to the screen's overlay as a drag image. Handles are looked up in one
// process-wide map, so an unknown one fails instead of being followed. Transparency is settled
// when images are added, as a colour key per image that drawing compares against. A drag is begun,
// entered, moved, left and ended, and takes its own copy of the image at the start. CImageList
// owns one handle and forwards to the free functions.
constexpr COLORREF kKey = RGB(255, 0, 255);

struct Image {
  gfx::BitmapPtr pixels;  // 32-bit, top-down; transparent pixels hold `key`
  bool keyed = false;
  // A COLORREF, so it goes through Value() before being compared with pixels in this file.
  COLORREF key = kKey;
};

struct List {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  std::vector<Image> images;
};

// The map is allocated once and never deleted, so a CImageList destroyed during static teardown
// can still erase its entry.
std::map<HIMAGELIST, std::unique_ptr<List>>& Lists() {
  static auto* lists = new std::map<HIMAGELIST, std::unique_ptr<List>>;
  return *lists;
}

List* ListOf(HIMAGELIST h) {
  auto it = Lists().find(h);
  return it == Lists().end() ? nullptr : it->second.get();
}

// Swaps red and blue: a COLORREF has red in its low byte, while the 32-bit pixels have blue there.
// RGB(254, 0, 255) becomes 0xFE00FF.
DWORD Value(COLORREF c) { return DWORD(GetBValue(c)) | (DWORD(GetGValue(c)) << 8) | (DWORD(GetRValue(c)) << 16); }

struct Drag {
  bool active = false;
  Image image;
  POINT hot{};
  HWND lock = nullptr;
  bool entered = false;
  bool shown = true;
  POINT pos{};  // relative to the lock window
};
// Has no lock of its own; the ImageList drag functions turn away callers that are not on the UI
// thread.
Drag g_drag;

// Top-left corner of the image on the screen. With the lock window at (100, 50), pos (30, 20) and
// hot spot (8, 8) the result is (122, 62). Without a lock window, or if its rectangle can't be
// read, pos counts as screen coordinates.
POINT ScreenPos() {
  POINT origin{0, 0};
  if (g_drag.lock) {
    RECT r{};
    if (GetWindowRect(g_drag.lock, &r)) origin = POINT{r.left, r.top};
  }
  return POINT{origin.x + g_drag.pos.x - g_drag.hot.x, origin.y + g_drag.pos.y - g_drag.hot.y};
}

// Recomputes the overlay from the whole drag state, so callers change a flag first and then call
// this. The image shows only while all three flags hold; otherwise the overlay is cleared.
void ShowDrag() {
  if (g_drag.active && g_drag.entered && g_drag.shown)
    platform::screen::SetOverlay(g_drag.image.pixels, g_drag.image.keyed, g_drag.image.key, ScreenPos());
  else
    platform::screen::SetOverlay(nullptr, false, 0, POINT{});
}

// Returns the index of the first image added, or -1. A colour key takes precedence over a mask
// bitmap.
int AddImages(List* list, HBITMAP image, bool keyed, COLORREF maskColour, HBITMAP maskBitmap) {
  gfx::BitmapPtr src = gfx::BitmapFromHandle(image);
  if (!list || !src || list->cx <= 0 || list->cy <= 0) return -1;
  gfx::BitmapPtr mask = maskBitmap ? gfx::BitmapFromHandle(maskBitmap) : nullptr;
  // A 70-pixel strip with cx 16 gives 4 images and its last 6 pixels are ignored; a strip narrower
  // than cx still gives one.
  int count = std::max(1, src->Width() / list->cx);
  int first = int(list->images.size());
  for (int i = 0; i < count; ++i) {
    Image img;
    img.pixels = gfx::Bitmap::Create(list->cx, list->cy, 32, nullptr, 0, true);
    if (!img.pixels) return -1;
    gfx::Dc dc;
    dc.SelectBitmap(img.pixels);
    dc.Blit(0, 0, list->cx, list->cy, src.get(), i * list->cx, 0, SRCCOPY);
    if (keyed) {
      img.keyed = true;
      img.key = maskColour;
    } else if (mask) {
      gfx::BitmapPtr m = gfx::Bitmap::Create(list->cx, list->cy, 32, nullptr, 0, true);
      gfx::Dc mdc;
      mdc.SelectBitmap(m);
      mdc.Blit(0, 0, list->cx, list->cy, mask.get(), i * list->cx, 0, SRCCOPY);
      img.keyed = true;
      img.key = kKey;
      for (int y = 0; y < list->cy; ++y) {
        auto* p = reinterpret_cast<DWORD*>(img.pixels->Row(y));
        auto* q = reinterpret_cast<const DWORD*>(m->Row(y));
        for (int x = 0; x < list->cx; ++x) {
          // White in the mask means transparent. The top byte is masked off in these comparisons
          // because it carries no colour.
          if ((q[x] & 0xFFFFFF) == 0xFFFFFF) p[x] = Value(kKey);
          else if ((p[x] & 0xFFFFFF) == Value(kKey)) p[x] = Value(RGB(254, 0, 255));  // keeps opaque pixels opaque
        }
      }
    }
    list->images.push_back(std::move(img));
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto list = std::make_unique<List>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // The List's own address is the handle, taken before the move empties the pointer; the map entry
  // then keeps the List at that address.
  auto h = reinterpret_cast<HIMAGELIST>(list.get());
  Lists()[h] = std::move(list);
  return h;
}

BOOL ImageList_Destroy(HIMAGELIST list) { return Lists().erase(list) ? TRUE : FALSE; }

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  List* l = ListOf(list);
  if (!l) return -1;
  // Without ILC_MASK the mask is dropped and the images are added fully opaque.
  return AddImages(l, image, false, 0, (l->flags & ILC_MASK) ? mask : nullptr);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
  List* l = ListOf(list);
  if (!l) return -1;
  return AddImages(l, image, (l->flags & ILC_MASK) != 0 && maskColour != CLR_NONE, maskColour, nullptr);
}

int ImageList_GetImageCount(HIMAGELIST list) {
  List* l = ListOf(list);
  return l ? int(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  List* l = ListOf(list);
  if (!l) return FALSE;
  if (cx) *cx = l->cx;
  if (cy) *cy = l->cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
  List* l = ListOf(list);
  gfx::Dc* dc = gfx::DcFromHandle(hdc);
  if (!l || !dc || index < 0 || index >= int(l->images.size())) return FALSE;
  const Image& img = l->images[std::size_t(index)];
  // Both add functions set keyed only in ILC_MASK lists, so a keyed image skips its key colour
  // whatever the style says.
  bool transparent = img.keyed && (style & ILD_TRANSPARENT || l->flags & ILC_MASK);
  DWORD key = Value(img.key);
  for (int yy = 0; yy < l->cy; ++yy) {
    const auto* row = reinterpret_cast<const DWORD*>(img.pixels->Row(yy));
    for (int xx = 0; xx < l->cx; ++xx) {
      DWORD v = row[xx] & 0xFFFFFF;
      if (transparent && v == key) continue;
      dc->SetPixel(x + xx, y + yy, RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v)));
    }
  }
  return TRUE;
}

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY) {
  if (!OnUiThread()) return FALSE;
  List* l = ListOf(list);
  // Checked before the running drag is ended, so a bad list or index leaves that drag untouched.
  if (!l || index < 0 || index >= int(l->images.size())) return FALSE;
  if (g_drag.active) ImageList_EndDrag();  // one drag image at a time
  g_drag = Drag{};
  g_drag.active = true;
  g_drag.image = l->images[std::size_t(index)];  // the list may go before the drag ends
  g_drag.hot = POINT{hotX, hotY};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  if (!OnUiThread() || !g_drag.active) return FALSE;
  // A null or dead window makes x and y screen coordinates.
  g_drag.lock = lock && IsWindow(lock) ? lock : nullptr;
  g_drag.pos = POINT{x, y};
  g_drag.entered = true;
  ShowDrag();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  if (!OnUiThread() || !g_drag.active) return FALSE;
  // Stored even while the image is hidden, so it reappears at the latest position.
  g_drag.pos = POINT{x, y};
  if (g_drag.entered && g_drag.shown) platform::screen::MoveOverlay(ScreenPos());
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  if (!OnUiThread() || !g_drag.active) return FALSE;
  // The drag stays active and keeps its image, so a later DragEnter can show it again.
  g_drag.entered = false;
  ShowDrag();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  if (!OnUiThread() || !g_drag.active) return FALSE;
  g_drag.shown = show != FALSE;
  ShowDrag();
  return TRUE;
}

void ImageList_EndDrag() {
  if (!OnUiThread()) return;
  // Clearing the state first makes ShowDrag take its branch that removes the overlay; this also
  // drops the drag's hold on the image.
  g_drag = Drag{};
  ShowDrag();
}

CImageList::~CImageList() { DeleteImageList(); }
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // The old list goes first, so it is lost even when the new size is rejected.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList ? TRUE : FALSE;
}
BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  // Cleared so that a second call, or the destructor after an explicit delete, finds nothing to
  // destroy.
  m_hImageList = nullptr;
  return TRUE;
}
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  if (!image) return -1;
  return ImageList_Add(m_hImageList, static_cast<HBITMAP>(image->m_hObject),
                       mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}
int CImageList::Add(CBitmap* image, COLORREF maskColour) {
  if (!image) return -1;
  return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(image->m_hObject), maskColour);
}
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style) {
  return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, pt.x, pt.y, style) : FALSE;
}
BOOL CImageList::BeginDrag(int index, CPoint hotSpot) { return ImageList_BeginDrag(m_hImageList, index, hotSpot.x, hotSpot.y); }
BOOL CImageList::DragEnter(CWnd* lock, CPoint point) {
  return ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, point.x, point.y);
}
BOOL CImageList::DragMove(CPoint point) { return ImageList_DragMove(point.x, point.y); }
BOOL CImageList::DragLeave(CWnd* lock) { return ImageList_DragLeave(lock ? lock->m_hWnd : nullptr); }
BOOL CImageList::DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
void CImageList::EndDrag() { ImageList_EndDrag(); }
