// The baccarat control library: its module object, which binds the common pack and the
// baccarat pack (this one in front), and the control class it registers.
#include "games/baccarat/SarvelCtrl.h"
#include "games/framework/GameModule.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CSarvelCtrl, kSarvelProgId, "{9D2C6E41-3B7A-4F0E-8C15-6A4E2B9F7D03}", "Sarvel Control");
