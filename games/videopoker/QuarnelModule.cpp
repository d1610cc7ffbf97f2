// The video poker control library: its module object, which binds the common pack and the
// video poker pack (this one in front), and the control class it registers.
#include "games/framework/GameModule.h"
#include "games/videopoker/QuarnelCtrl.h"

namespace {
CGameModule theApp;
}  // namespace

CASINO_CONTROL_CLASS(CQuarnelCtrl, kQuarnelProgId, "{3B8E1F52-6C0A-4D7B-9E24-A15C7D3F8B61}", "Quarnel Control");
