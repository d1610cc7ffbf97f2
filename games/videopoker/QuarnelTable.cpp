/*
 * Constant tables that describe this machine to the framework; no logic runs here. The definition
 * points at the coin window and the button list above it, while the coin machine's places form a
 * table of their own. Machine, message line and pause area share the left and right edges 57 and
 * 533, so moving one concerns the others.
 */
#include "games/videopoker/QuarnelTable.h"

#include "games/videopoker/QuarnelIds.h"

namespace casino::videopoker {

using namespace casino::framework;

// The 27 free coins count as quarters, 675 cents of play.
const ChipsBuild kQuarnelCoins{
    .values = kCentsChips,
    .stacks = {{200, 201}, {140, 201}, {80, 201}, {10, 201}},
    .files = {"Bitmaps//Shared//Chips//GameSet2//Chip1_4.bmp", "Bitmaps//Shared//Chips//GameSet2//Chip1.bmp",
              "Bitmaps//Shared//Chips//GameSet2//Chip5.bmp", "Bitmaps//Shared//Chips//GameSet2//ChipFree.bmp"},
    .initialFree = 27,
    .caption = "Quarnel Chips Window",
};

// The hold buttons stand 65 pixels apart, with consecutive ids from ID_HOLD1 and the keys 1 to 5
// in the same order as the cards. The header does not declare this list, so other code reaches it
// through the definition, whose buttonCount must change along with the array's size.
const GameButtonDef kQuarnelButtons[9] = {
    {ID_DEAL, {185, 430}, "Bitmaps//Games//Quarnel//Deal.bmp", 'D'},
    {ID_COLLECT, {113, 430}, "Bitmaps//Shared//GameSet2//COut.bmp", 'O'},
    {ID_BETONE, {328, 430}, "Bitmaps//Shared//GameSet2//BetOne.bmp", 'N'},
    {ID_BETMAX, {259, 430}, "Bitmaps//Shared//GameSet2//BetMax.bmp", 'M'},
    {ID_HOLD1 + 0, {150, 386}, "Bitmaps//Games//Quarnel//Hold.bmp", '1'},
    {ID_HOLD1 + 1, {215, 386}, "Bitmaps//Games//Quarnel//Hold.bmp", '2'},
    {ID_HOLD1 + 2, {280, 386}, "Bitmaps//Games//Quarnel//Hold.bmp", '3'},
    {ID_HOLD1 + 3, {345, 386}, "Bitmaps//Games//Quarnel//Hold.bmp", '4'},
    {ID_HOLD1 + 4, {410, 386}, "Bitmaps//Games//Quarnel//Hold.bmp", '5'},
};

const GameDefinition kQuarnelDefinition{
    .moduleId = 9,
    .moduleName = "Quarnel",
    .loginLetter = "Vp",
    .minKey = nullptr,
    .maxKey = nullptr,
    .centsLimits = false,
    .tableMin = 0,
    .tableMax = 0,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\GameSet2\\",
    .helpContext = 0x2006A,
    .chips = &kQuarnelCoins,
    .field = nullptr,
    .limits = nullptr,
    .tablePicture = "Bitmaps//Games//Quarnel//Quarnel.bmp",
    .rackRect = {543, 282, 794, 517},
    .fieldRect = {0, 0, 0, 0},
    .plaqueRect = {0, 0, 0, 0},
    .moneyRect = {700, 0, 800, 50},
    .messageLine = {.chars = 50, .rect = {57, 545, 533, 570}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {57, 200, 533, 554},
    .buttons = kQuarnelButtons,
    .buttonCount = 9,
    .closesMciDevices = false,
};

// switchIds and switchAt pair up by index: the quarter's switch is at x 702, the $1 switch at 654
// and the $5 switch at 606.
const coinmachine::CoinMachineBuild kQuarnelMachine{
    .machine = {57, 0, 533, 554},
    .kindSetting = "QuarnelType",
    .switchIds = {ID_SWITCH25C, ID_SWITCH1, ID_SWITCH5},
    .switchAt = {{702, 160}, {654, 160}, {606, 160}},
    .indicatorAt = {77, 218},
    .creditsAt = {211, 246},
    .creditsDigits = 4,
    .betAt = {418, 246},
    .betDigits = 2,
    .meterFont = "Bitmaps//Shared//GameSet2//Digit2b.bmp",
    .coinFallAt = {263, 496},
};

}  // namespace casino::videopoker
