/*
 * Holds the constant records from which the framework builds the Let It Ride table, and the
 * calculation that places a card within a hand. kRideDefinition ties the records together by
 * pointing at the rack, field, limits and buttons. Chip and spot points count from the corner of
 * their own window, while the window rectangles count from the table's corner.
 */
#include "games/letitride/RideTable.h"

#include <algorithm>

#include "games/letitride/RideIds.h"

namespace casino::letitride {

using namespace casino::framework;

// Stacks and files run in the same order, $1, $5, $10 and free, so a change to one list has to be
// matched in the other.
const ChipsBuild kRideChips{
    .values = kDollarChips,
    .stacks = {{150, 75}, {112, 118}, {72, 153}, {19, 182}},
    .files = {"Bitmaps\\Shared\\Chips\\Chip1.bmp", "Bitmaps\\Shared\\Chips\\Chip5.bmp",
              "Bitmaps\\Shared\\Chips\\Chip10.bmp", "Bitmaps\\Shared\\Chips\\ChipFree.bmp"},
    .initialFree = 25,
    .caption = "Ride Chips Window",
};

// Bet 1, bet 2, bet 3 and the side bet: chip point, then the hit rectangle (inclusive).
const SpotRecord kRideSpots[5] = {
    {246, 71, 207, 52, 282, 93, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {173, 79, 135, 58, 210, 99, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {102, 73, 64, 53, 139, 94, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {178, 20, 145, 5, 211, 42, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {-1, -1, -1, -1, -1, -1, 255, {0, 0, 0, 0}, 0, nullptr, -1},
};

// The array goes in without a count; its fifth row, with -1 for every coordinate, lies past the
// four spots that take bets.
const FieldBuild kRideField{
    .spots = kRideSpots,
    .caption = "Ride Field Window",
    .maxRule = MaxRule::EachSpot,
    .spotInNotice = true,
};

const LimitsBuild kRideLimits{
    .box = {0, 0, 67, 46},
    .minAt = {52, 16},
    .maxAt = {47, 27},
    .caption = "Kastrel Score Window",
    .font = "Bitmaps\\Shared\\Fonts\\Symb3_wi.bmp",
    .glyphs = 10,
};

const CardHandBuild kRideHands{
    .numbering = CardNumbering::Poker,
    .cardTop = 0,
    .frameHeight = 0,
    .caption = "Card Hand Window",
};

const GameButtonDef kRideButtons[3] = {
    {ID_DEAL, {255, 458}, "Bitmaps\\Games\\Ride\\Deal.bmp", 'D'},
    {ID_LETITRIDE, {361, 458}, "Bitmaps\\Games\\Ride\\Play.bmp", 'L'},
    {ID_BETBACK, {466, 458}, "Bitmaps\\Games\\Ride\\BetBack.bmp", 'B'},
};

// A spot's place on the table is its chip point plus fieldRect's corner: bet 1 at 246,71 lies at
// 480,292.
const GameDefinition kRideDefinition{
    .moduleId = 5,
    .moduleName = "Ride",
    .loginLetter = "L",
    .minKey = "iRideMin",
    .maxKey = "iRideMax",
    .centsLimits = false,
    .tableMin = 5,
    .tableMax = 100,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\",
    .helpContext = kRideHelp,
    .chips = &kRideChips,
    .field = &kRideField,
    .limits = &kRideLimits,
    .tablePicture = "Bitmaps\\Games\\Ride\\LetItRide.bmp",
    .rackRect = {570, 257, 792, 514},
    .fieldRect = {234, 221, 566, 325},
    .plaqueRect = {150, 4, 225, 45},
    .moneyRect = {700, 0, 800, 50},
    .messageLine = {.chars = 40, .rect = {0, 515, 800, 540}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {0, 0, 800, 600},
    .buttons = kRideButtons,
    .buttonCount = 3,
    .closesMciDevices = false,
};

POINT RideCardPlace(const RECT& layout, int n, int index) {
  // An empty hand is laid out as one card, which keeps the division below from dividing by zero.
  if (n < 1) n = 1;
  // The gap goes negative when the cards don't fit side by side, and they then overlap. Three
  // cards in kPlayerDealt have (100 - 10) / 3 = 30 each, so they start at 82, 112 and 142.
  const int gap = std::min(45, (layout.right - layout.left - 10) / n - kCardWidth);
  return POINT{layout.left + (gap + kCardWidth) * index + 10, layout.top};
}

}  // namespace casino::letitride
