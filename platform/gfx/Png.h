#pragma once
// PNG pictures of bitmaps (screenshots, test evidence).
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/gfx/Bitmap.h"

namespace platform::gfx {

// Writes the bitmap as an 8-bit RGB PNG (colour-table pictures through their table).
// False when the file cannot be written; a partly written file is removed.
PLATFORM_API bool WritePng(const Bitmap& bitmap, const std::string& path);
// The same PNG in memory (empty on failure).
PLATFORM_API std::vector<BYTE> EncodePng(const Bitmap& bitmap);

}  // namespace platform::gfx
