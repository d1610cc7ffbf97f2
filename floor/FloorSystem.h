#pragma once
// What the floor needs of the system that the platform layer does not offer yet, and the
// identity's values for the sources that cannot include the identity's header (it and the
// rich edit both declare the character and paragraph formats).
#include <string>

#include "platform/base/Types.h"

typedef struct HFONT__* HFONT;

namespace halvane {

// Gives a verified download (native path) the owner's execute permission.
bool MakeExecutable(const std::string& nativePath);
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
