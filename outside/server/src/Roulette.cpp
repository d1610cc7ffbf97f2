/*
 * Plays one "bet" request: ReadBets turns the query into an amount per spot, then Handle checks
 * the total against the table limits, picks the outcome, works out the return and settles stake
 * and return in one ledger call. Amounts stay in whole dollars until that call, which takes cents.
 * A refusal before it leaves the account untouched, and the outcome is sent only once the ledger
 * has answered Ok.
 */
#include "outside/server/src/Roulette.h"

#include <atomic>
#include <cstdlib>

#include "outside/server/src/Query.h"
#include "outside/server/src/Random.h"

namespace casino::server {
namespace roulette {

using casino::roulette::kSpotCount;
using casino::roulette::SpotAmounts;

std::optional<SpotAmounts> ReadBets(const Query& query, long long most, std::string& error) {
  SpotAmounts amounts{};
  for (const auto& [name, value] : query.params) {
    // Names without the leading "x" are passed over as other parameters; one that has it must name
    // a valid spot or the whole request is refused.
    if (name.empty() || name[0] != 'x') continue;
    // "x" and the index in plain decimal: no sign, no leading zero, no blanks.
    const std::string digits = name.substr(1);
    // Three digits at most keep atoi in range, and barring leading zeros gives each spot one
    // spelling: "x7" is spot 7, while "x07" becomes index -1 and is refused.
    const bool plain = !digits.empty() && digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos &&
                       (digits.size() == 1 || digits[0] != '0');
    const int index = plain ? std::atoi(digits.c_str()) : -1;
    if (index < 0 || index >= kSpotCount) {
      error = "There is no betting spot " + name + ".";
      return std::nullopt;
    }
    // Twelve digits always fit a long long, so atoll cannot overflow. Text that is not a plain
    // number becomes 0 and fails the range test below.
    const bool whole = !value.empty() && value.size() <= 12 && value.find_first_not_of("0123456789") == std::string::npos;
    const long long dollars = whole ? std::atoll(value.c_str()) : 0;
    if (dollars < 1 || dollars > most) {
      error = "A bet must be a whole number of dollars up to the table maximum.";
      return std::nullopt;
    }
    // An accepted amount is at least 1, so a non-zero entry means this spot was already named.
    if (amounts[std::size_t(index)] != 0) {
      error = "A spot was bet twice.";
      return std::nullopt;
    }
    amounts[std::size_t(index)] = int(dollars);
  }
  return amounts;
}

}  // namespace roulette

namespace {

class Roulette : public GameModule {
 public:
  explicit Roulette(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"bet"}; }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) {
      // The table lets the ball land without a result and logs in again.
      reply.Clear();
      reply.Int("iOk", 2).Text("sMsg", "Your session has ended. Please log in again.");
      return;
    }
    const long long lo = ctx.Limit("iRoulMin", 5), hi = ctx.Limit("iRoulMax", 100);
    std::string error;
    auto bets = roulette::ReadBets(ctx.query, hi, error);
    if (!bets) {
      reply = Refusal(error);
      return;
    }
    long long total = 0;
    std::string note;
    for (int i = 0; i < casino::roulette::kSpotCount; ++i) {
      const int a = (*bets)[std::size_t(i)];
      if (!a) continue;
      total += a;
      note += "x" + std::to_string(i) + "=" + std::to_string(a) + " ";
    }
    // ReadBets limits each spot alone; this limits their sum. With a maximum of $100, two spots of
    // $60 pass there but are refused here at $120.
    if (total < lo || total > hi) {
      reply = Refusal("The bets must add up to between $" + std::to_string(lo) + " and $" + std::to_string(hi) + ".");
      return;
    }
    // The atomic counter gives simultaneous spins different entries, and the remainder wraps it:
    // three stacked outcomes are used as 0, 1, 2, 0.
    const int outcome = stacked_.empty() ? int(RandomBelow(casino::roulette::kPockets))
                                         : stacked_[next_++ % stacked_.size()];
    const long long back = casino::roulette::SpinReturn(*bets, outcome);
    note += "outcome=" + std::to_string(outcome);
    long long balance = 0, round = 0;
    // The ledger gets the gross stake and return, but the reply carries the net in dollars: a $10
    // total that returns nothing settles as 1000 and 0 cents and answers -10.
    LedgerResult r = ctx.ledger.Settle(session->account, total * 100, back * 100, "roulette", note, &balance, &round);
    if (r == LedgerResult::Insufficient) reply = Refusal("Not enough money in your account.");
    else if (r != LedgerResult::Ok) reply = Refusal("The spin could not be recorded. Please try again.");
    else reply.Int("iOk", 1).Int("iOutcome", outcome).Int("iDbalance", back - total);
  }

 private:
  std::vector<int> stacked_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace

std::unique_ptr<GameModule> MakeRoulette(std::vector<int> stackedOutcomes) {
  return std::make_unique<Roulette>(std::move(stackedOutcomes));
}

}  // namespace casino::server
