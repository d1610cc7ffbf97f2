#pragma once
// A drawing target: a bitmap seen through an origin offset and a clip, with the
// current pen, brush, font and text settings. Memory DCs draw into the bitmap
// selected into them; a window DC draws into its top-level window's 32-bit surface,
// its origin at the window's client area and its clip the window's visible part.
//
// Every blit first converts the source into the destination's format (colour
// indices through the source's table, colours to indices through the destination
// table's inverse map, a straight copy when the tables agree) and then applies the
// raster operation to the destination's stored values, so AND/OR masks on 8-bit
// pictures work on indices. Everything is clipped: nothing is read or written
// outside either bitmap.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GdiDefs.h"

namespace platform::gfx {

class Font;
class Palette;

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct Brush {
  int style = BS_SOLID;
  COLORREF colour = 0xFFFFFF;
};

class PLATFORM_API Dc {
 public:
  Dc();
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // A memory DC: draws into `bitmap` (may be null: then nothing is drawn).
  void SelectBitmap(BitmapPtr bitmap);
  // A view of `surface`: logical (0, 0) at `origin`, drawing limited to `clip`
  // (surface coordinates; the union of the rectangles, intersected with the surface).
  void SetSurface(BitmapPtr surface, POINT origin, std::vector<RECT> clip);
  const BitmapPtr& Target() const { return target_; }
  POINT Origin() const { return origin_; }

  // Further clipping by the drawing code, in logical coordinates.
  void IntersectClip(const RECT& logical);
  void ResetClip();                             // back to the whole target / window
  void SetClip(const std::vector<RECT>& logical);  // replaces the drawing code's clip
  RECT ClipBox() const;                         // logical bounds of what can be drawn
  bool Visible(int x, int y) const;             // logical point inside the clip

  // Blits. Source coordinates are the source DC's logical ones.
  bool BitBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, DWORD rop);
  bool Blit(int x, int y, int w, int h, const Bitmap* src, int sx, int sy, DWORD rop);
  // Nearest-neighbour stretch; negative extents mirror.
  bool StretchBlt(int x, int y, int w, int h, const Dc* src, int sx, int sy, int sw, int sh, DWORD rop);
  bool StretchBlit(int x, int y, int w, int h, const Bitmap* src, int sx, int sy, int sw, int sh, DWORD rop);
  bool PatBlt(int x, int y, int w, int h, DWORD rop);

  // Drawing state.
  void SetPen(const Pen& p) { pen_ = p; }
  const Pen& GetPen() const { return pen_; }
  void SetBrush(const Brush& b) { brush_ = b; }
  const Brush& GetBrush() const { return brush_; }
  void SetFont(std::shared_ptr<const Font> f) { font_ = std::move(f); }
  std::shared_ptr<const Font> GetFont() const;  // the selected font, or the default one
  COLORREF SetTextColour(COLORREF c);
  COLORREF TextColour() const { return textColour_; }
  COLORREF SetBkColour(COLORREF c);
  COLORREF BkColour() const { return bkColour_; }
  int SetBkMode(int mode);
  int BkMode() const { return bkMode_; }
  UINT SetTextAlign(UINT align);
  UINT TextAlign() const { return textAlign_; }
  void SetPalette(std::shared_ptr<Palette> p) { palette_ = std::move(p); }
  const std::shared_ptr<Palette>& GetPalette() const { return palette_; }

  // Shapes. Rectangles exclude their right and bottom edges; lines their end point.
  COLORREF SetPixel(int x, int y, COLORREF c);  // the colour actually stored, or CLR_INVALID
  COLORREF GetPixel(int x, int y) const;        // CLR_INVALID outside the clip
  POINT MoveTo(int x, int y);                   // the previous position
  POINT Position() const { return pos_; }
  bool LineTo(int x, int y);
  bool Polyline(const POINT* pts, int count);
  bool FillRect(const RECT& r, const Brush& b);
  bool FrameRect(const RECT& r, const Brush& b);
  bool InvertRect(const RECT& r);
  bool Rectangle(int l, int t, int r, int b);
  bool Ellipse(int l, int t, int r, int b);
  bool Polygon(const POINT* pts, int count, int fillMode = ALTERNATE);
  bool Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);

  // Text in the process's code page.
  bool TextOut(int x, int y, std::string_view text);
  SIZE TextExtent(std::string_view text) const;
  // Returns the height of the text drawn (or measured, with DT_CALCRECT, which also
  // sets the rectangle's right and bottom).
  int DrawText(std::string_view text, RECT& rect, UINT format);

  // For the text and shape code: one pixel value into the clip (target coordinates).
  void PutClipped(int tx, int ty, DWORD value);
  void SpanClipped(int ty, int tx0, int tx1, DWORD value);  // [tx0, tx1)
  void MarkChanged(const RECT& targetArea);

 private:
  void Rebuild();
  template <typename Inside>
  void FillShape(const RECT& bounds, Inside inside, DWORD value);
  template <typename Inside>
  void FillAndOutline(const RECT& bounds, Inside inside);
  void StampPen(int x, int y, DWORD value);

  BitmapPtr target_;
  POINT origin_{};
  std::vector<RECT> base_;   // target coordinates
  bool userClip_ = false;
  std::vector<RECT> user_;   // logical coordinates
  std::vector<RECT> clip_;   // effective, target coordinates
  RECT clipBounds_{};
  Pen pen_;
  Brush brush_;
  std::shared_ptr<const Font> font_;
  std::shared_ptr<Palette> palette_;
  COLORREF textColour_ = 0;
  COLORREF bkColour_ = 0xFFFFFF;
  int bkMode_ = OPAQUE;
  UINT textAlign_ = 0;
  POINT pos_{};
  int penStep_ = 0;
};

// A DC drawing into a top-level window's 32-bit surface: logical (0, 0) at
// `originInSurface` (the client area's top-left in surface coordinates), drawing limited to
// `clipRect` (surface coordinates: the window's visible part). The ui side makes one
// for GetDC/BeginPaint and drops it on ReleaseDC/EndPaint.
PLATFORM_API std::unique_ptr<Dc> MakeWindowDc(BitmapPtr surface, POINT originInSurface, const RECT& clipRect);
PLATFORM_API std::unique_ptr<Dc> MakeWindowDc(BitmapPtr surface, POINT originInSurface, std::vector<RECT> clipRects);

}  // namespace platform::gfx
