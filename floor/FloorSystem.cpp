/*
 * Copies values out of the shared g_pIdentity object as plain strings and structs, and writes the
 * module and one text colour back into it. Each function tests the pointer first, so without an
 * identity the getters give empty or default values and the setters do nothing.
 */
#include "floor/FloorSystem.h"

#include "outside/identity/CIDObj.h"
#include "services/Globals.h"

namespace halvane {

std::string DownloadKey() { return g_pIdentity ? g_pIdentity->GetDownloadKey() : std::string(); }
std::string IdentityFullName() { return g_pIdentity ? g_pIdentity->GetFullName() : ""; }
std::string IdentityAbbr() { return g_pIdentity ? g_pIdentity->GetAbbr() : ""; }

StyleValuesOf IdentityStyle(int style) {
  StyleValuesOf v;
  if (!g_pIdentity) return v;
  const CHARFORMAT* cf = nullptr;
  const PARAFORMAT* pf = nullptr;
  if (style == 1) {
    v.font = g_pIdentity->m_TextStyle1.hFont;
    cf = &g_pIdentity->m_TextStyle1.cf;
    pf = &g_pIdentity->m_TextStyle1.pf;
  } else if (style == 2) {
    v.font = g_pIdentity->m_TextStyle2.hFont;
    cf = &g_pIdentity->m_TextStyle2.cf;
    pf = &g_pIdentity->m_TextStyle2.pf;
  } else {
    // Any style other than 1 or 2 lands here; pf stays null, so paraMask and alignment keep their
    // zero defaults.
    v.font = g_pIdentity->m_TextStyle3.hFont;
    cf = &g_pIdentity->m_TextStyle3.cf;
  }
  v.charMask = cf->dwMask;
  v.colour = cf->crTextColor;
  v.charSet = cf->bCharSet;
  if (pf) {
    v.paraMask = pf->dwMask;
    v.alignment = pf->wAlignment;
  }
  return v;
}

void SetIdentityModule(int id, const char* name) {
  if (!g_pIdentity) return;
  g_pIdentity->SetModuleID(id);
  g_pIdentity->SetModuleName(name);
}

void SetStyle1Colour(COLORREF colour) {
  if (g_pIdentity) g_pIdentity->m_TextStyle1.cf.crTextColor = colour;
}

}  // namespace halvane
