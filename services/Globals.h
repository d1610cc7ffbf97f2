#pragma once
// The five shared service objects of the process, as the library reaches them. The floor
// owns the objects; SetGlobalClasses (the floor at start-up, each control when it starts)
// points the library at them. Written on the UI thread before any worker uses them.
#include "services/Export.h"

class CClientNetwork;
class CClientMultimedia;
class CClientSettings;
class CCIDObj;
class CChatInterface;

// Replaces all five; the last call wins.
TAVRIN_API void SetGlobalClasses(CClientNetwork* network, CClientMultimedia* multimedia, CClientSettings* settings,
                                 CCIDObj* identity, CChatInterface* chat);

TAVRIN_API extern CClientNetwork* g_pNetwork;
TAVRIN_API extern CClientMultimedia* g_pMultimedia;
TAVRIN_API extern CClientSettings* g_pSettings;
TAVRIN_API extern CCIDObj* g_pIdentity;
TAVRIN_API extern CChatInterface* g_pChat;
