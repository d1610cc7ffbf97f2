// The slot machine control library: its module object, which binds the common pack and the
// slots pack (this one in front), and the control class it registers.
#include "games/framework/GameModule.h"
#include "games/slots/SlotsCtrl.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CSlotsCtrl, kSlotsProgId, "{5B8E2D17-4C9A-4E63-A1F0-7D3B6C2E9A45}", "Slots Control");
