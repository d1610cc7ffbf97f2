#pragma once
// The identity's text styles for code that also sees the rich-edit control's formats: the
// two declare structures of the same names, so they never meet in one file. Plain copies.
#include "platform/base/Types.h"
#include "services/Export.h"

typedef struct HFONT__* HFONT;

namespace widgets {

struct StyleFormat {
  HFONT font = nullptr;
  // Character format.
  DWORD charMask = 0;
  DWORD effects = 0;
  LONG height = 0;
  LONG offset = 0;
  COLORREF colour = 0;
  BYTE charSet = 0;
  BYTE pitchAndFamily = 0;
  char face[32] = {};
  // Paragraph format.
  DWORD paraMask = 0;
  WORD alignment = 0;
};

// Style 1, 2 or 3 of the shared identity object; false without one.
TAVRIN_API bool GetIdentityStyle(int which, StyleFormat* out);
// Writes the text colour into the shared style's character format (it stays there).
TAVRIN_API void SetIdentityStyleColour(int which, COLORREF colour);
TAVRIN_API int IdentityModuleID();

}  // namespace widgets
