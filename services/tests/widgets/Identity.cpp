/*
 * Makes, fills and frees the identity object behind plain functions, so callers need no more than
 * its forward declaration.
 */
#include "Identity.h"

#include "outside/identity/CIDObj.h"

namespace wtest {
CCIDObj* MakeIdentity() { return new CCIDObj; }
void FreeIdentity(CCIDObj* identity) { delete identity; }
void SetModule(CCIDObj* identity, int id, const char* name) {
  identity->SetModuleID(id);
  identity->SetModuleName(name);
}
void SetStyle2Font(CCIDObj* identity, HFONT font) { identity->m_TextStyle2.hFont = font; }
}  // namespace wtest
