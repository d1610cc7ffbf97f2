#pragma once
// The casino's help: a topic of the help file, found by its context number, shown in a
// small modal window of the floor's own.
#include <string>

#include "platform/ui/Wnd.h"

// Shows the topic (or a line saying there is none) until the player presses OK.
int OpenHelp(CWnd* parent, const char* helpFile, unsigned long context);
