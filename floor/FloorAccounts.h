#pragma once
// The lobby's account commands, kept apart from the identity's header (both declare the
// rich edit's formats): the statement of the last player and the options dialog.
#include "platform/ui/Wnd.h"

void RunStatement();
void RunOptions();
