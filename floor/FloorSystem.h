#pragma once
// The identity's values as plain data, for the floor's sources that do not include the
// identity's header.
#include <string>

#include "platform/base/Types.h"

typedef struct HFONT__* HFONT;

namespace halvane {

// The installation identity's public key of signed downloads (32 bytes), empty without one.
std::string DownloadKey();
std::string IdentityFullName();
std::string IdentityAbbr();

// One of the identity's three text styles, as plain values.
struct StyleValuesOf {
  HFONT font = nullptr;
  DWORD charMask = 0;
  COLORREF colour = 0;
  int charSet = 0;
  DWORD paraMask = 0;
  int alignment = 0;
};
StyleValuesOf IdentityStyle(int style);
// The module in front: its id and name.
void SetIdentityModule(int id, const char* name);
// The start-up dialog writes its text colour into style 1 (the identity keeps it).
void SetStyle1Colour(COLORREF colour);

}  // namespace halvane
