#pragma once
// The control library's module object: its start-up binds the common language pack and the
// game's own pack into the control's resource chain, the game's pack in front, so the
// game's language code (11000) and toolbar layout (11002) win over the common ones.
//
// A game declares `CGameModule theApp;` (or a class derived from it) in its control source
// and links the common pack Halrix (through casino_framework) and its own pack, built with
// `BINDING_CLASS CInitLangD`.
#include "platform/base/Types.h"
#include "platform/com/Server.h"
#include "platform/res/PackBinding.h"

class CGameModule : public COleControlModule {
 public:
  // The base start-up; on success the common pack and then the game's pack join the chain.
  BOOL InitInstance() override;
};
