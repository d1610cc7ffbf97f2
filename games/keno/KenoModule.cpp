// The keno control library: its module object, which binds the common pack and the keno
// pack (this one in front), and the control class it registers.
#include "games/framework/GameModule.h"
#include "games/keno/KenoCtrl.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CKenoCtrl, kKenoProgId, "{3E8B5C27-91D4-4A6F-B2E0-7C15D9A4F861}", "Keno Control");
