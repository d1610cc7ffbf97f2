/*
 * Describes the table as constant data, with no code of its own to run. kStudDefinition is the
 * root and points to the chips, the field, the buttons and Let It Ride's limits, so a change to
 * those limits reaches this table too. The rows of kStudSpots are found by position through
 * kAnteSpot, kPlaySpot and kSideBetSpot, and a row of -1 follows them. Chips picked up from the
 * play spot send the control no notice, so Play stays enabled.
 */
#include "games/caribbeanstud/StudTable.h"

#include "games/caribbeanstud/StudIds.h"
#include "games/letitride/RideTable.h"

namespace casino::stud {

using namespace casino::framework;

const ChipsBuild kStudChips{
    .values = kDollarChips,
    .stacks = {{145, 113}, {103, 155}, {60, 189}, {10, 218}},
    .files = {"Bitmaps\\Shared\\Chips\\Chip1.bmp", "Bitmaps\\Shared\\Chips\\Chip5.bmp",
              "Bitmaps\\Shared\\Chips\\Chip10.bmp", "Bitmaps\\Shared\\Chips\\ChipFree.bmp"},
    .initialFree = 10,
    .caption = "Kastrel Chips Window",
};

// Ante, play bet and the side bet: chip point, then the hit rectangle (inclusive).
const SpotRecord kStudSpots[4] = {
    {58, 81, 15, 61, 90, 110, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {58, 138, 30, 117, 85, 157, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {71, 45, 30, 22, 105, 60, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {-1, -1, -1, -1, -1, -1, 255, {0, 0, 0, 0}, 0, nullptr, -1},
};

// The maximum limits the ante only: the play bet is twice it and the side bet one dollar.
const FieldBuild kStudField{
    .spots = kStudSpots,
    .caption = "Kastrel Field Window",
    .maxRule = MaxRule::FirstSpot,
    .spotInNotice = true,
    .silentPickup = kPlaySpot,
};

// Each row ties a command id to a place and a picture; buttonCount in kStudDefinition must follow
// the number of rows.
const GameButtonDef kStudButtons[3] = {
    {ID_DEAL, {295, 468}, "Bitmaps\\Games\\Kastrel\\Deal.bmp", 'D'},
    {ID_PLAY, {363, 468}, "Bitmaps\\Games\\Kastrel\\Play.bmp", 'P'},
    {ID_FOLD, {431, 468}, "Bitmaps\\Games\\Kastrel\\Fold.bmp", 'F'},
};

// Spot points count from the field's corner, not the table's: the ante's chip point (58, 81) lies
// at (393, 276) on the table with this fieldRect. Moving the field therefore needs no change to
// the spots.
const GameDefinition kStudDefinition{
    .moduleId = 3,
    .moduleName = "Kastrel",
    .loginLetter = "C",
    .minKey = "iStudMin",
    .maxKey = "iStudMax",
    .centsLimits = false,
    .tableMin = 5,
    .tableMax = 100,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\",
    .helpContext = kStudHelp,
    .chips = &kStudChips,
    .field = &kStudField,
    .limits = &casino::letitride::kRideLimits,
    .tablePicture = "Bitmaps\\Games\\Kastrel\\Kastrel.bmp",
    .rackRect = {572, 234, 818, 480},
    .fieldRect = {335, 195, 448, 350},
    .plaqueRect = {141, 5, 215, 45},
    .moneyRect = {700, 0, 800, 50},
    .messageLine = {.chars = 46, .rect = {0, 522, 800, 547}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {0, 0, 800, 600},
    .buttons = kStudButtons,
    .buttonCount = 3,
    .closesMciDevices = false,
};

}  // namespace casino::stud
