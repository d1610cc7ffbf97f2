#pragma once
// The skinned message box, kept apart from the identity's header (both declare the rich
// edit's formats).
#include "platform/ui/Wnd.h"

int FloorMessageBox(CWnd* parent, const char* text, const char* caption, UINT flags);
