#pragma once
// Image lists and their drag image: one drag image for the whole process, drawn by the
// screen above every window until the drag ends (it stays through sleeps and redraws).
#include "platform/Export.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/GdiClasses.h"
#include "platform/ui/Messages.h"

class CWnd;
typedef struct IMAGELIST__* HIMAGELIST;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

PLATFORM_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
PLATFORM_API BOOL ImageList_Destroy(HIMAGELIST list);
// Each image is cx wide: a wider bitmap adds several. Returns the first index, or -1.
PLATFORM_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);  // mask: white is transparent
PLATFORM_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
PLATFORM_API int ImageList_GetImageCount(HIMAGELIST list);
PLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
PLATFORM_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// The drag image: its hot spot at the drag position; positions are relative to the
// window's top-left corner (the lock window of DragEnter; the desktop for none).
PLATFORM_API BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY);
PLATFORM_API BOOL ImageList_DragEnter(HWND lock, int x, int y);
PLATFORM_API BOOL ImageList_DragMove(int x, int y);
PLATFORM_API BOOL ImageList_DragLeave(HWND lock);
PLATFORM_API BOOL ImageList_DragShowNolock(BOOL show);
PLATFORM_API void ImageList_EndDrag();

class PLATFORM_API CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColour);
  int GetImageCount() const;
  BOOL Draw(CDC* dc, int index, POINT pt, UINT style);

  BOOL BeginDrag(int index, CPoint hotSpot);
  static BOOL DragEnter(CWnd* lock, CPoint point);
  static BOOL DragMove(CPoint point);
  static BOOL DragLeave(CWnd* lock);
  static BOOL DragShowNolock(BOOL show);
  static void EndDrag();
};
