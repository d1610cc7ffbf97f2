#pragma once
// The text styles the identity object carries for the floor: a font handle, a rich-edit
// character format and a paragraph format. Plain data; the identity never reads them. The
// formats are the platform's rich edit's own, so the styles can be handed to a rich edit as
// they are, and one source can use both the identity and the dialogs.
#include "platform/base/Types.h"
#include "platform/controls/Controls.h"

typedef struct HFONT__* HFONT;

struct CIDTextStyle {
  HFONT hFont = nullptr;
  CHARFORMAT cf;
  PARAFORMAT pf;
};

struct CIDTextStyle3 {
  HFONT hFont = nullptr;
  CHARFORMAT cf;
};
