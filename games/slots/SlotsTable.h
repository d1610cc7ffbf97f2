#pragma once
// The slot machine's table as the framework builds it: the coin window beside the machine (no
// betting field: coins go onto the machine itself), the money display, the message line under
// the machine, and the machine's game buttons; and where the machine's own pieces stand.
#include "games/coinmachine/CoinMachineCtrl.h"
#include "games/framework/GameDefinition.h"

namespace casino::slots {

extern const casino::framework::ChipsBuild kSlotsCoins;
extern const casino::framework::GameButtonDef kSlotsButtons[4];
extern const casino::framework::GameDefinition kSlotsDefinition;
extern const casino::coinmachine::CoinMachineBuild kSlotsMachine;

// The machine picture is drawn at its origin; coins dropped inside its rectangle are inserted.
constexpr POINT kMachineOrigin{61, 0};
constexpr RECT kMachineRect{61, 0, 537, 554};
constexpr RECT kHandleRect{537, 90, 592, 282};
constexpr POINT kReelAt[3] = {{140, 242}, {245, 242}, {348, 242}};
// The falling coin's frames are 64 wide; its window stops at the message line.
constexpr RECT kCoinFallRect{267, 496, 331, 545};
constexpr int kCoinFallFrame = 64;

}  // namespace casino::slots
