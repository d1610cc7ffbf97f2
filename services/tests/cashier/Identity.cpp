/*
 * Creates, fills and frees the identity object behind plain functions, so callers need only its
 * forward declaration; a pointer from MakeIdentity must go back through FreeIdentity.
 */
#include "Identity.h"

#include "outside/identity/CIDObj.h"

namespace ctest {
CCIDObj* MakeIdentity() { return new CCIDObj; }
void FreeIdentity(CCIDObj* identity) { delete identity; }
void SetModule(CCIDObj* identity, int id, const char* name) {
  identity->SetModuleID(id);
  identity->SetModuleName(name);
}
void SetFonts(CCIDObj* identity, HFONT font) {
  identity->m_TextStyle1.hFont = font;
  identity->m_TextStyle2.hFont = font;
  identity->m_TextStyle1.pf.dwMask = 0x00000008;  // PFM_ALIGNMENT
  identity->m_TextStyle1.pf.wAlignment = 3;       // centred
}
}  // namespace ctest
