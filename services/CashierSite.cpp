// Apart from the dialogs: the identity's header and the rich-edit formats declare
// structures of the same names.
#include "outside/identity/CIDObj.h"
#include "services/Export.h"
#include "services/Globals.h"

namespace cashier {
TAVRIN_API int SiteNumber() { return g_pIdentity ? g_pIdentity->GetID() : 0; }
}  // namespace cashier
