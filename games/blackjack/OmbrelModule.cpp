// The blackjack control library: its module object, which binds the common pack and the
// blackjack pack (this one in front), and the control class it registers.
#include "games/blackjack/OmbrelCtrl.h"
#include "games/framework/GameModule.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(COmbrelCtrl, kOmbrelProgId, "{4B1E9C20-7A3D-4E58-9F61-2C8D0A7B5E14}", "Ombrel Control");
