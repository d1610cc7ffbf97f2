/*
 * Plays one "pull": the type gives machine and coin value, the bet is checked, three weighted
 * reels are drawn, and their win is priced and settled in one ledger call. Bets and wins are
 * counted in coins and turned into cents only for the ledger. The reels are sent only if the
 * ledger answers Ok.
 */
#include "outside/server/src/Slots.h"

#include <atomic>
#include <string>

#include "games/slots/SlotsRules.h"
#include "outside/server/src/Random.h"
#include "outside/server/src/Reply.h"

namespace casino::server {
namespace slots {

// The quotient by 4 is the machine and the remainder picks the coin value in cents: type 6 is
// machine 1 with a 100-cent coin. Remainder 1 has no coin, so types 1, 5 and 9 give nothing.
std::optional<PullType> DecodeType(long long type) {
  if (type < 0 || type > 11) return std::nullopt;
  static const int values[4] = {25, 0, 100, 500};
  const int value = values[type % 4];
  if (!value) return std::nullopt;
  return PullType{int(type / 4), value};
}

// Returns of 95.40 %, 93.62 % (93.74 % at three coins) and 91.80 % (92.00 %, 92.95 %).
const int HouseWeights[3][7] = {
    {1, 2, 4, 5, 8, 7, 37},
    {1, 8, 4, 2, 7, 21, 21},
    {1, 6, 9, 6, 7, 14, 21},
};

// Gives the win category for machines 1 and 2. The counts ignore reel order, and symbol 6 belongs
// to no group, so one of them anywhere means no win.
int CategoryOf(int machine, const Reels& r) {
  const int a = r[0], b = r[1], c = r[2];
  auto count = [&](auto pred) { return int(pred(a)) + int(pred(b)) + int(pred(c)); };
  const int fives = count([](int s) { return s == 5; });
  if (machine == 1) {
    const int low = count([](int s) { return s >= 0 && s <= 3; });
    // Three alike of symbols 0 to 4 use the symbol's own number as category.
    if (a == b && b == c && a <= 4) return a;
    if (a == b && b == c && a == 5) return 6;
    if (count([](int s) { return s == 4; }) == 1 && low == 2) return 5;
    if (fives == 2 && low == 1) return 7;
    if (fives == 1 && low == 2) return 8;
    return casino::slots::kNoWin;
  }
  if (machine == 2) {
    const int zeros = count([](int s) { return s == 0; });
    const int upTo4 = count([](int s) { return s >= 0 && s <= 4; });
    if (a == b && b == c && a <= 3) return a;
    if (zeros == 2 && count([](int s) { return s >= 1 && s <= 4; }) == 1) return 4;
    if (a == b && b == c && a == 4) return 5;
    if (a == b && b == c && a == 5) return 6;
    if (fives == 2 && upTo4 == 1) return 7;
    // Two zeros beside a five are left out: 0, 0, 5 wins nothing here, while 0, 1, 5 is category
    // 8.
    if (fives == 1 && upTo4 == 2 && zeros < 2) return 8;
  }
  return casino::slots::kNoWin;
}

long long CoinsWon(int machine, const Reels& reels, int bet) {
  casino::slots::Spin spin;
  for (int i = 0; i < 3; ++i) spin.reels[i] = reels[std::size_t(i)];
  // Machine 0 is priced without a category from here; its spin carries just the reels.
  if (machine != 0) spin.category = CategoryOf(machine, reels);
  // The table in quarters is the table in coins of any value.
  return casino::slots::FreeGamePayout(machine, spin, bet, 25) / 25;
}

Reels DrawReels(int machine) {
  Reels r{};
  for (int& s : r) {
    // Subtracts weights until the number falls inside one. On machine 0, 5 goes to 4, then 2,
    // which is below the weight 4, so symbol 2 comes up. Each row of weights adds up to 64; a draw
    // of 64 or more would run past the row.
    int u = int(RandomBelow(kReelWeight));
    s = 0;
    while (u >= HouseWeights[machine][s]) u -= HouseWeights[machine][s++];
  }
  return r;
}

}  // namespace slots

namespace {

class Slots : public GameModule {
 public:
  explicit Slots(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"pull"}; }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    auto type = ctx.Number("iType", 0, 11, reply);
    if (!type) return;
    auto pull = slots::DecodeType(*type);
    if (!pull) {
      reply = Refusal("This machine does not take that coin.");
      return;
    }
    auto cents = ctx.Cents("iAmount", pull->coinValue, 3LL * pull->coinValue, reply);
    if (!cents) return;
    // The range check still lets part coins through, such as 150 cents on a 100-cent machine.
    if (*cents % pull->coinValue) {
      reply = Refusal("The bet must be one to three whole coins.");
      return;
    }
    const int bet = int(*cents / pull->coinValue);
    slots::Reels reels = slots::DrawReels(pull->machine);
    if (stacked_.size() >= 3) {
      // Takes whole triples and wraps at the last complete one: with seven entries the pulls start
      // at 0, 3, 0, and the seventh is never read.
      const std::size_t at = (next_.fetch_add(1) * 3) % (stacked_.size() / 3 * 3);
      for (std::size_t i = 0; i < 3; ++i) reels[i] = stacked_[at + i];
    }
    const long long coins = slots::CoinsWon(pull->machine, reels, bet);
    const std::string note = "machine " + std::to_string(pull->machine) + ", " + std::to_string(bet) + " x " +
                             std::to_string(pull->coinValue) + "c, reels " + std::to_string(reels[0]) + " " +
                             std::to_string(reels[1]) + " " + std::to_string(reels[2]);
    long long balance = 0, round = 0;
    // The ledger gets cents, but "iDbalance" is the win in coins with the stake not taken off: 4
    // coins of 25 cents are paid as 100 and reported as 4.
    LedgerResult r =
        ctx.ledger.Settle(session->account, *cents, coins * pull->coinValue, "slots", note, &balance, &round);
    if (r == LedgerResult::Insufficient) reply = Refusal("Not enough money in your account.");
    else if (r != LedgerResult::Ok) reply = Refusal("The pull could not be recorded. Please try again.");
    else
      reply.Int("iOk", 1).Int("iReel1", reels[0]).Int("iReel2", reels[1]).Int("iReel3", reels[2]).Int("iDbalance", coins);
  }

 private:
  std::vector<int> stacked_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace

std::unique_ptr<GameModule> MakeSlots(std::vector<int> stackedReels) {
  for (int s : stackedReels)
    if (s < 0 || s > 6) stackedReels.clear();
  return std::make_unique<Slots>(std::move(stackedReels));
}

}  // namespace casino::server
