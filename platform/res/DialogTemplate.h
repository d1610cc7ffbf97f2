#pragma once
// A dialog template as the dialog code consumes it: the dialog's frame and its items,
// texts already in the code page of the module that holds the template. Rectangles
// are in dialog units; the dialog code maps them to pixels with the dialog's font.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::res {

// The window class of an item. Custom keeps the class name the template gave.
enum class ItemKind : std::uint32_t {
  Button = 0,     // push, default, check, radio, group and owner-drawn buttons (style decides)
  Edit = 1,
  Static = 2,     // text, frames and pictures
  ListBox = 3,
  ScrollBar = 4,
  ComboBox = 5,
  UpDown = 6,     // "msctls_updown32"
  Progress = 7,   // "msctls_progress32"
  Animation = 8,  // "SysAnimate32"
  RichEdit = 9,   // "RichEdit20A", "RICHEDIT"
  Custom = 10,
};

struct DialogItem {
  ItemKind kind = ItemKind::Static;
  std::string className;  // as written in the source ("Button", "msctls_updown32", ...)
  int id = 0;             // -1 for IDC_STATIC
  std::string text;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE included unless the source removed them
  DWORD exStyle = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  // Font: pointSize 0 when the template names none (DS_SETFONT clear).
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string face;
  std::vector<DialogItem> items;

  // The item with this id, or null.
  const DialogItem* Item(int itemId) const {
    for (const DialogItem& item : items)
      if (item.id == itemId) return &item;
    return nullptr;
  }
};

// The stored form (what FindResource with RT_DIALOG returns) and back. Decoding
// checks every length; a damaged record gives nothing.
PLATFORM_API std::string EncodeDialogTemplate(const DialogTemplate& dialog);
PLATFORM_API std::optional<DialogTemplate> DecodeDialogTemplate(const void* data, std::size_t size);

// A cursor as the window code needs it: straight-alpha ARGB pixels, rows top-down.
struct CursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, width * height
};

PLATFORM_API std::string EncodeCursorImage(const CursorImage& cursor);
PLATFORM_API std::optional<CursorImage> DecodeCursorImage(const void* data, std::size_t size);

}  // namespace platform::res
