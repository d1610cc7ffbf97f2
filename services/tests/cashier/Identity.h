#pragma once
// The identity object for the dialog tests, made in a file of its own: its header and the
// rich-edit control's declare structures of the same names.
#include "platform/gfx/Gdi.h"

class CCIDObj;

namespace ctest {
CCIDObj* MakeIdentity();
void FreeIdentity(CCIDObj* identity);
void SetModule(CCIDObj* identity, int id, const char* name);
void SetFonts(CCIDObj* identity, HFONT font);
}  // namespace ctest
