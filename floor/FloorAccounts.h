#pragma once
// The lobby's account commands: the statement of the last player and the options dialog.
#include "platform/ui/Wnd.h"

void RunStatement();
void RunOptions();
