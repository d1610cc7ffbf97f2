#pragma once
// The identity object for tests that also see the rich-edit formats (the two declare
// structures of the same names, so the object is made in a file of its own).
#include "platform/gfx/Gdi.h"

class CCIDObj;

namespace wtest {
CCIDObj* MakeIdentity();
void FreeIdentity(CCIDObj* identity);
void SetModule(CCIDObj* identity, int id, const char* name);
void SetStyle2Font(CCIDObj* identity, HFONT font);
}  // namespace wtest
