#include "games/framework/GameModule.h"

#include "platform/res/Resources.h"

BOOL CGameModule::InitInstance() {
  BOOL ok = COleControlModule::InitInstance();
  if (ok) {
    // Joined last is searched first: the game's pack in front of the common one. The
    // temporaries go; their chain entries stay.
    CInitD common(1);
    CInitLangD pack(1);
  }
  return ok;
}
