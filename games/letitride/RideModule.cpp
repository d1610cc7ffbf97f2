// The Let It Ride control library: its module object, which binds the common pack and the
// Let It Ride pack (this one in front), and the control class it registers.
#include "games/framework/GameModule.h"
#include "games/letitride/RideCtrl.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CRideCtrl, kRideProgId, "{7D2A5C31-8E4B-4F60-A1C7-3B9E0D6F2A58}", "Ride Control");
