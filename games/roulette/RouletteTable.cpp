/*
 * Gives the framework the roulette table's settings and judges the server's reply to a spin. The
 * settings are constant records that kRouletteDefinition ties together by pointer. JudgeSpinReply
 * checks the reply against the stake before it hands out the net result.
 */
#include "games/roulette/RouletteTable.h"

#include "games/framework/ReplyReader.h"
#include "games/framework/RoundWorker.h"
#include "games/roulette/RouletteField.h"
#include "games/roulette/RouletteFieldWnd.h"
#include "games/roulette/RouletteIds.h"

namespace casino::roulette {

using namespace casino::framework;

const LimitsBuild kRouletteLimits{
    .box = {0, 0, 32, 24},
    .minAt = {6, 1},
    .maxAt = {2, 12},
    .caption = "Roulette Score Window",
    .font = "Bitmaps//Shared//Fonts//Symb3_wi.bmp",
    .glyphs = 10,
};

const ChipsBuild kRouletteChips{
    .values = kDollarChips,
    .stacks = {{160, 180}, {110, 180}, {60, 180}, {10, 180}},
    .files = {"Bitmaps//Shared//Chips//Chip1.bmp", "Bitmaps//Shared//Chips//Chip5.bmp",
              "Bitmaps//Shared//Chips//Chip10.bmp", "Bitmaps//Shared//Chips//ChipFree.bmp"},
    .initialFree = 10,
    .caption = "Roulette Chips Window",
};

// The chips and limits are held by address, so they must live as long as this record. The field
// build comes from a function that makes it at the first call, so the order in which files
// initialise their statics does not matter.
const GameDefinition kRouletteDefinition{
    .moduleId = 6,
    .moduleName = "Roul",
    .loginLetter = "R",
    .minKey = "iRoulMin",
    .maxKey = "iRoulMax",
    .centsLimits = false,
    .tableMin = 5,
    .tableMax = 100,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\",
    .helpContext = kRouletteHelp,
    .chips = &kRouletteChips,
    .field = &RouletteFieldBuild(),
    .limits = &kRouletteLimits,
    .tablePicture = "Bitmaps//Games//Roul//Roulette.bmp",
    .rackRect = {0, 370, 218, 570},
    .fieldRect = kRouletteFieldRect,
    .plaqueRect = kRoulettePlaqueRect,
    .moneyRect = {44, 301, 144, 351},
    .messageLine = {.chars = 33, .rect = {275, 533, 770, 558}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {0, 25, 1030, 600},
    .buttons = nullptr,
    .buttonCount = 0,
    .closesMciDevices = false,
};

int JudgeSpinReply(const std::string& reply, long long stake, long long* net) {
  const ReplyReader r(reply);
  const std::optional<int> ok = r.Int("iOk");
  if (ok == 2) return kResultNoReply;
  // A reply without iOk ends here too, as an empty optional is unequal to 1.
  if (ok != 1) return kResultRefused;
  if (!r.IntIn("iOutcome", 0, 37)) return kResultUnusable;
  const std::optional<int> d = r.Int("iDbalance");
  // The worst spin loses the whole stake; the best has it all on one number and returns 36 times
  // the stake, 35 net. A stake of 10 thus allows -10 to 350. On failure net is left as it was.
  if (!d || *d < -stake || *d > 35 * stake) return kResultUnusable;
  *net = *d;
  return kResultGood;
}

}  // namespace casino::roulette
