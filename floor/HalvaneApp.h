#pragma once
// The floor program's application object: it owns the five shared objects and the game list.
#include "platform/ui/App.h"

class CCIDObj;
class CClientNetwork;
class CClientMultimedia;
class CClientSettings;
class CChatInterface;

extern CCIDObj* g_pFloorIdentity;
extern CClientNetwork* g_pFloorNetwork;
extern CClientMultimedia* g_pFloorMultimedia;
extern CClientSettings* g_pFloorSettings;
extern CChatInterface* g_pFloorChat;

class CHalvaneApp : public CWinApp {
 public:
  CHalvaneApp();
  ~CHalvaneApp() override;
  BOOL InitInstance() override;
  int ExitInstance() override;
};

extern CHalvaneApp theApp;
