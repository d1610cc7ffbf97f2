/*
 * Describes the blackjack table as constant data: places, pictures, limits and buttons.
 * kOmbrelDefinition ties most of it together by address, and the field reaches its spots the same
 * way; kOmbrelHands is not linked from it and has to be used by its own name. The header's extern
 * declarations give these const objects external linkage, so it must stay included here.
 */
#include "games/blackjack/OmbrelTable.h"

#include "games/blackjack/OmbrelIds.h"

namespace casino::blackjack {

using namespace casino::framework;

const ChipsBuild kOmbrelChips{
    .values = kDollarChips,
    .stacks = {{145, 113}, {103, 155}, {60, 189}, {10, 218}},
    .files = {"Bitmaps//Shared//Chips//chip1.bmp", "Bitmaps//Shared//Chips//chip5.bmp",
              "Bitmaps//Shared//Chips//chip10.bmp", "Bitmaps//Shared//Chips//chipFree.bmp"},
    .initialFree = 10,
    .caption = "Ombrel Chips Window",
};

// The 58 and 72 of the first record equal the width and height of fieldRect in kOmbrelDefinition.
const SpotRecord kOmbrelSpots[2] = {
    {28, 42, 0, 0, 58, 72, 65281, {0, 0, 0, 0}, 0, nullptr, 0},
    {-1, -1, -1, -1, -1, -1, 255, {0, 0, 0, 0}, 0, nullptr, -1},
};

const FieldBuild kOmbrelField{
    .spots = kOmbrelSpots,
    .caption = "Ombrel Field Window",
    .maxRule = MaxRule::Total,
    .spotInNotice = false,
};

const LimitsBuild kOmbrelLimits{
    .box = {0, 0, 67, 46},
    .minAt = {60, 20},
    .maxAt = {56, 31},
    .caption = "Ombrel Score Window",
    .font = "Bitmaps\\Shared\\Fonts\\Symb3_wi.bmp",
    .glyphs = 10,
};

const CardHandBuild kOmbrelHands{
    .numbering = CardNumbering::Row,
    .cardTop = 14,
    .frameHeight = 98,
    .caption = "Card Hand Window",
};

// The buttons stand in one row, 68 apart. Each letter is used once: Deal has D and Stay has S, so
// Double takes O and Split takes P.
const GameButtonDef kOmbrelButtons[6] = {
    {ID_DEAL, {206, 482}, "Bitmaps//Games//Ombrel//Deal.bmp", 'D'},
    {ID_SPLIT, {274, 482}, "Bitmaps//Games//Ombrel//Split.bmp", 'P'},
    {ID_HIT, {342, 482}, "Bitmaps//Games//Ombrel//Hit.bmp", 'H'},
    {ID_STAY, {410, 482}, "Bitmaps//Games//Ombrel//Stay.bmp", 'S'},
    {ID_DOUBLE, {478, 482}, "Bitmaps//Games//Ombrel//Double.bmp", 'O'},
    {ID_INSURANCE, {546, 482}, "Bitmaps//Games//Ombrel//Insurance.bmp", 'I'},
};

// buttonCount must match the length of kOmbrelButtons. Designated initializers have to keep the
// order in which the members are declared.
const GameDefinition kOmbrelDefinition{
    .moduleId = 1,
    .moduleName = "Ombrel",
    .loginLetter = "B",
    .minKey = "iOmbrelMin",
    .maxKey = "iOmbrelMax",
    .centsLimits = false,
    .tableMin = 5,
    .tableMax = 100,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\",
    .helpContext = 0x2006B,
    .chips = &kOmbrelChips,
    .field = &kOmbrelField,
    .limits = &kOmbrelLimits,
    .tablePicture = "Bitmaps//Games//Ombrel//Ombrel.bmp",
    .rackRect = {572, 234, 818, 480},
    .fieldRect = {368, 228, 426, 300},
    .plaqueRect = {142, 4, 227, 52},
    .moneyRect = {700, 0, 800, 50},
    .messageLine = {.chars = 46, .rect = {0, 530, 800, 555}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {0, 0, 800, 600},
    .buttons = kOmbrelButtons,
    .buttonCount = 6,
    .closesMciDevices = true,
};

}  // namespace casino::blackjack
