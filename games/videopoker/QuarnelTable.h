#pragma once
// The video poker machine Quarnel as the framework builds it: its definition (no betting
// field: coins go onto the machine), its coin window and the coin machine's places.
#include "games/coinmachine/CoinMachineCtrl.h"
#include "games/framework/GameDefinition.h"

namespace casino::videopoker {

extern const framework::ChipsBuild kQuarnelCoins;
extern const framework::GameDefinition kQuarnelDefinition;
extern const coinmachine::CoinMachineBuild kQuarnelMachine;

}  // namespace casino::videopoker
