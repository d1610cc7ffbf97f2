// Temporary: shapes, text and fonts land next.
#include "platform/gfx/Dc.h"
#include "platform/gfx/Font.h"

namespace platform::gfx {
// The position is still tracked here and in LineTo, so the old point returned is right although
// nothing is drawn.
POINT Dc::MoveTo(int x, int y) { POINT old = pos_; pos_ = POINT{x, y}; return old; }
bool Dc::LineTo(int x, int y) { pos_ = POINT{x, y}; return true; }
// The drawing calls from here to TextOut report success without touching the target.
bool Dc::Polyline(const POINT*, int) { return true; }
bool Dc::FillRect(const RECT&, const Brush&) { return true; }
bool Dc::FrameRect(const RECT&, const Brush&) { return true; }
bool Dc::InvertRect(const RECT&) { return true; }
bool Dc::Rectangle(int, int, int, int) { return true; }
bool Dc::Ellipse(int, int, int, int) { return true; }
bool Dc::Polygon(const POINT*, int, int) { return true; }
bool Dc::Pie(int, int, int, int, int, int, int, int) { return true; }
bool Dc::TextOut(int, int, std::string_view) { return true; }
SIZE Dc::TextExtent(std::string_view) const { return SIZE{}; }
// Returns a height of zero and leaves the rectangle as it was, even when asked to measure.
int Dc::DrawText(std::string_view, RECT&, UINT) { return 0; }
// Callers must be ready for a null font.
std::shared_ptr<const Font> Font::Default() { return nullptr; }
Font::~Font() = default;
}  // namespace platform::gfx
