/*
 * Copies a text style of the shared identity object into a plain structure, and writes a text
 * colour back into it. Both go through one lookup that yields null without an identity object or
 * for a number other than 1 to 3; the copy then returns false with the output untouched, and the
 * colour write does nothing.
 */
#include "services/IdentityStyle.h"

#include <cstring>

#include "outside/identity/CIDObj.h"
#include "services/Globals.h"

namespace widgets {
namespace {

CHARFORMAT* CharFormat(int which) {
  if (!g_pIdentity) return nullptr;
  switch (which) {
    case 1: return &g_pIdentity->m_TextStyle1.cf;
    case 2: return &g_pIdentity->m_TextStyle2.cf;
    case 3: return &g_pIdentity->m_TextStyle3.cf;
    default: return nullptr;
  }
}

}  // namespace

bool GetIdentityStyle(int which, StyleFormat* out) {
  CHARFORMAT* cf = CharFormat(which);
  if (!cf) return false;
  StyleFormat s;
  s.font = which == 1 ? g_pIdentity->m_TextStyle1.hFont
           : which == 2 ? g_pIdentity->m_TextStyle2.hFont
                        : g_pIdentity->m_TextStyle3.hFont;
  s.charMask = cf->dwMask;
  s.effects = cf->dwEffects;
  s.height = cf->yHeight;
  s.offset = cf->yOffset;
  s.colour = cf->crTextColor;
  s.charSet = cf->bCharSet;
  s.pitchAndFamily = cf->bPitchAndFamily;
  std::memcpy(s.face, cf->szFaceName, sizeof s.face);
  s.face[sizeof s.face - 1] = 0;
  // Style 3 gets no paragraph format: its mask and alignment stay 0.
  if (which == 1 || which == 2) {
    const PARAFORMAT& pf = which == 1 ? g_pIdentity->m_TextStyle1.pf : g_pIdentity->m_TextStyle2.pf;
    s.paraMask = pf.dwMask;
    s.alignment = pf.wAlignment;
  }
  *out = s;
  return true;
}

void SetIdentityStyleColour(int which, COLORREF colour) {
  if (CHARFORMAT* cf = CharFormat(which)) cf->crTextColor = colour;
}

// 9999 is the answer while no identity object is set.
int IdentityModuleID() { return g_pIdentity ? g_pIdentity->GetModuleID() : 9999; }

}  // namespace widgets
