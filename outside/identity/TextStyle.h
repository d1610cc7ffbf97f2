#pragma once
// The text styles the identity object carries for the floor: a font handle, a rich-edit
// character format and a paragraph format. Plain data; the identity never reads them.
// The formats are declared here until the platform's rich edit declares its own; a module that
// includes that header first defines CASINO_RICHEDIT_FORMATS and the platform's are used.
#include "platform/base/Types.h"

typedef struct HFONT__* HFONT;

#ifndef CASINO_RICHEDIT_FORMATS
struct CHARFORMAT {
  UINT cbSize = sizeof(CHARFORMAT);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  char szFaceName[32] = {};
};
struct PARAFORMAT {
  UINT cbSize = sizeof(PARAFORMAT);
  DWORD dwMask = 0;
  WORD wAlignment = 0;
};
#endif

struct CIDTextStyle {
  HFONT hFont = nullptr;
  CHARFORMAT cf;
  PARAFORMAT pf;
};

struct CIDTextStyle3 {
  HFONT hFont = nullptr;
  CHARFORMAT cf;
};
