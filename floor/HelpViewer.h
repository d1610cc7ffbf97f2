#pragma once
// The casino's help: a topic of the help file, found by its context number, shown in a
// small modal window of the floor's own.
#include <string>

#include "platform/ui/Wnd.h"

// The floor's own topic: the lobby's Help.
constexpr unsigned long kLobbyHelpTopic = 0x2006E;

// The room a topic's text has in the viewer (its pane less the pane's margins of 6 and 4);
// the viewer does not scroll, so every topic must fit.
constexpr int kHelpTextWidth = 684, kHelpTextHeight = 320;

// Shows the topic (or a line saying there is none) until the player presses OK.
int OpenHelp(CWnd* parent, const char* helpFile, unsigned long context);
