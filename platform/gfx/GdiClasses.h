/*
 * Declares wrappers that forward, mostly inline, to the global drawing functions with the handle
 * they hold. Create methods of the drawing objects make the new handle first and pass it to
 * Attach, which replaces the old one or, given null, returns FALSE and changes nothing. CDC is the
 * side that draws: it takes the handles out of the other objects and hands back earlier selections
 * as non-owning wrappers. Colours, modes and the current position live behind the handle, not in
 * the C++ object, so two CDC objects on one handle share them.
 */
#pragma once
// The class library's drawing objects over the platform's handles: CDC, CBitmap, CPen,
// CBrush, CFont, CPalette. Objects own their handle (deleted with the object) unless
// detached; FromHandle gives a wrapper that does not own it, valid while the handle lives.
#include "platform/Export.h"
#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gfx/Gdi.h"

// Holds one handle, null when empty. Copying is disabled because two owners would delete the same
// handle.
class PLATFORM_API CGdiObject {
 public:
  CGdiObject() = default;
  // Virtual because cached wrappers of derived types are destroyed through a CGdiObject pointer.
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Lends the handle without giving it up, so the result must not be used after this object is
  // destroyed or given another handle.
  operator HGDIOBJ() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  // Passes ownership to the caller, who must then delete the handle.
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // The :: is needed, since the plain name would find this method inside the class.
  int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
  BOOL CreateStockObject(int which);
  static CGdiObject* FromHandle(HGDIOBJ object);
};

class PLATFORM_API CBitmap : public CGdiObject {
 public:
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  // Writing class CDC here declares the type ahead of its definition further down.
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  int GetBitmap(BITMAP* out) const { return ::GetObject(m_hObject, sizeof(BITMAP), out); }
  static CBitmap* FromHandle(HBITMAP bitmap);
};

class PLATFORM_API CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor cannot return FALSE, so a failed creation shows as a null m_hObject.
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
  static CPen* FromHandle(HPEN pen);
};

class PLATFORM_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // Explicit, so a plain colour number is not silently turned into a brush object.
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
  static CBrush* FromHandle(HBRUSH brush);
};

class PLATFORM_API CFont : public CGdiObject {
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                               charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
  BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }
  int GetLogFont(LOGFONT* out) const { return ::GetObject(m_hObject, sizeof(LOGFONT), out); }
  static CFont* FromHandle(HFONT font);
};

class PLATFORM_API CPalette : public CGdiObject {
 public:
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT first, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), first, count, entries);
  }
  static CPalette* FromHandle(HPALETTE palette);
};

// A device context. The destructor deletes a DC it owns (CreateCompatibleDC, Attach);
// window DCs (CPaintDC, CClientDC on the window side) detach first.
class PLATFORM_API CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  // Kept equal to m_hDC by Attach, Detach and FromHandle; the methods declared here draw and query
  // through m_hDC.
  HDC m_hAttribDC = nullptr;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC hdc);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  static CDC* FromHandle(HDC hdc);

  // The overload follows the pointer's static type, so the old object comes back in the matching
  // class. A literal nullptr is ambiguous between the overloads, and a CPalette pointer would land
  // in this generic one; palettes have SelectPalette.
  CGdiObject* SelectObject(CGdiObject* object);
  CBitmap* SelectObject(CBitmap* bitmap);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  // Returns a generic wrapper because the kind of object depends on which.
  CGdiObject* SelectStockObject(int which);
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  // The overloads that pass r's four sides read r directly, so it must not be null.
  int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }

  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    // A null src passes a null DC, which suits operations that read no source, such as PATCOPY or
    // BLACKNESS.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
  // Returns the position before the move, or (0, 0) if the call fills in none.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
  BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
  BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2);
  }
  BOOL Pie(LPCRECT r, POINT start, POINT end) {
    return ::Pie(m_hDC, r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  // The cast runs CBrush's handle conversion, giving both branches of the conditional a handle
  // type; a null brush passes a null handle.
  void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? (HBRUSH)*brush : nullptr); }
  void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? (HBRUSH)*brush : nullptr); }
  void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
  // Does nothing for a null r or a handle the platform does not know.
  void FillSolidRect(LPCRECT r, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);

  // The setters return the earlier value, which a caller can keep to restore the state later.
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
  // The CString passes as a character pointer through its own conversion, with the length taken
  // from the same object.
  BOOL TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }
  CSize GetTextExtent(LPCSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  // With DT_CALCRECT the rectangle is measured and written back rather than drawn in, so rect must
  // be writable.
  int DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, length, rect, format);
  }
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, text.GetLength(), rect, format);
  }
};

namespace platform::gfx {
// The class library's wrapper for a handle that is not owned by any object, kept until the
// handle is deleted (what FromHandle returns).
PLATFORM_API CGdiObject* TemporaryObject(HGDIOBJ object, int kind);
}  // namespace platform::gfx
