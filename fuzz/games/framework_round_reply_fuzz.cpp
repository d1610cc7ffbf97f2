// A game round's replies as the framework's round thread and the blackjack table read them:
// "iOk" through the client's reader, then the deal and each play step applied to the table.
// Whatever the reply, the table shows only cards 1 to 52 in hands it has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "games/blackjack/OmbrelRules.h"
#include "services/Reply.h"

using namespace casino::blackjack;

namespace {
void Check(const Round& round, const StepResult& r) {
  for (const CardEvent& c : r.cards) {
    if (c.card < 0 || c.card > 52 || c.index < 0 || c.hand < 0 || c.hand > 2) __builtin_trap();
  }
  if (round.player.Count() < 1 || round.player.Count() > 3 || round.dealer.size() > Round::kMaxDealerCards + 2)
    __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int ok = 0;
  tavrin::ReadIntValue(text, "iOk", &ok, 1252);
  tavrin::ReadIntValue(text, "iOk", &ok, 932);
  std::string balance;
  if (tavrin::ReadTextValue(text, "sDbalance", &balance, 1252)) ParseBalance(balance);

  // Each step's reply is the next part of the input ("~" between them).
  Round round;
  round.playMode = 1;
  if (!round.StartDeal(10)) return 0;
  std::size_t at = 0;
  static const int kPresses[] = {ID_INSURANCE, ID_SPLIT, ID_HIT, ID_DOUBLE, ID_STAY, ID_HIT, ID_STAY, ID_STAY};
  for (int step = 0; step < 9 && at <= text.size(); ++step) {
    std::size_t end = text.find('~', at);
    if (end == std::string::npos) end = text.size();
    StepResult r = round.ApplyReply(Reply(text.substr(at, end - at)));
    Check(round, r);
    at = end + 1;
    if (r.bad || r.settle || step == 8) break;
    bool started = false;
    for (int press : kPresses)
      if ((started = round.StartPlay(press))) break;
    if (!started) break;
  }
  return 0;
}
