/*
 * Holds constant tables only: where the pieces stand, which pictures they use and which ids they
 * answer to. kSlotsDefinition ties the coins and the buttons together for the framework, while
 * kSlotsMachine describes the credit and bet meters, the coin switches and the falling coin.
 */
#include "games/slots/SlotsTable.h"

#include "games/slots/SlotsIds.h"

namespace casino::slots {

using namespace casino::framework;

const ChipsBuild kSlotsCoins{
    .values = kCentsChips,
    .stacks = {{200, 201}, {140, 201}, {80, 201}, {10, 201}},
    .files = {"Bitmaps//Shared//Chips//GameSet2//Chip1_4.bmp", "Bitmaps//Shared//Chips//GameSet2//Chip1.bmp",
              "Bitmaps//Shared//Chips//GameSet2//Chip5.bmp", "Bitmaps//Shared//Chips//GameSet2//ChipFree.bmp"},
    .initialFree = 27,
    .caption = "Slots Chips Window",
};

// The order here is not the order on the screen: Collect stands left of Spin, and BetMax left of
// BetOne.
const GameButtonDef kSlotsButtons[4] = {
    {ID_SPIN, {189, 430}, "Bitmaps//Games//Slots//Spin.bmp", 'S'},
    {ID_COLLECT, {117, 430}, "Bitmaps//Shared//GameSet2//COut.bmp", 'O'},
    {ID_BETONE, {332, 430}, "Bitmaps//Shared//GameSet2//BetOne.bmp", 'N'},
    {ID_BETMAX, {263, 430}, "Bitmaps//Shared//GameSet2//BetMax.bmp", 'M'},
};

// The message line and the pause area span 61 to 537, the same columns as kMachineRect, so they
// have to move with the machine. buttonCount must match the length of kSlotsButtons.
const GameDefinition kSlotsDefinition{
    .moduleId = 8,
    .moduleName = "Slots",
    .loginLetter = "S",
    .minKey = nullptr,
    .maxKey = nullptr,
    .centsLimits = false,
    .tableMin = 0,
    .tableMax = 0,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\GameSet2\\",
    .helpContext = 0x20069,
    .chips = &kSlotsCoins,
    .field = nullptr,
    .limits = nullptr,
    .tablePicture = "Bitmaps//Games//Slots//Slots.bmp",
    .rackRect = {543, 282, 794, 517},
    .fieldRect = {0, 0, 0, 0},
    .plaqueRect = {0, 0, 0, 0},
    .moneyRect = {700, 0, 800, 50},
    .messageLine = {.chars = 50, .rect = {61, 545, 537, 570}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {61, 200, 537, 600},
    .buttons = kSlotsButtons,
    .buttonCount = 4,
    .closesMciDevices = false,
};

// The switch ids and places run in parallel, from the right: 25c at 702, then 654 and 606. One bet
// digit is enough for a bet of at most 3.
const casino::coinmachine::CoinMachineBuild kSlotsMachine{
    .machine = kMachineRect,
    .kindSetting = "SlotsType",
    .switchIds = {ID_SWITCH25C, ID_SWITCH1, ID_SWITCH5},
    .switchAt = {{702, 156}, {654, 156}, {606, 156}},
    .indicatorAt = {20, 218},
    .creditsAt = {452, 268},
    .creditsDigits = 4,
    .betAt = {452, 340},
    .betDigits = 1,
    .meterFont = "Bitmaps\\Shared\\GameSet2\\Digit2B.bmp",
    .coinFallAt = {kCoinFallRect.left, kCoinFallRect.top},
};

}  // namespace casino::slots
