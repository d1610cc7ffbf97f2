// A control library as far as resources go: the framework's module start-up, which joins
// the common pack and then the game's pack (here Tambrel) to the control's chain.
#include "games/framework/GameModule.h"
#include "platform/res/Resources.h"

CGameModule theApp;

extern "C" __attribute__((visibility("default"))) platform::res::Module* TambrelTestControlStart() {
  platform::res::ModuleScope scope(platform::res::ThisModule());
  return theApp.InitInstance() ? platform::res::ThisModule() : nullptr;
}
