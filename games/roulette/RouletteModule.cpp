// The roulette control library: its module object, which binds the common pack and the
// roulette pack Tambrel (this one in front), and the control class it registers.
#include "games/framework/GameModule.h"
#include "games/roulette/RouletteCtrl.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CRouletteCtrl, kRouletteProgId, "{B3D57829-7067-4C9C-998C-280141F5D7FF}", "Roulette Control");
