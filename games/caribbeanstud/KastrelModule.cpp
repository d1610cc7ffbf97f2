// The Caribbean stud control library: its module object, which binds the common pack and the
// stud pack (this one in front), and the control class it registers.
#include "games/caribbeanstud/KastrelCtrl.h"
#include "games/framework/GameModule.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CKastrelCtrl, kKastrelProgId, "{DE6C9463-545B-4532-89F0-50707DA8B5FD}", "Kastrel Control");
