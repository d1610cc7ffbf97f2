/*
 * Plays one round of keno per request: it checks the session, bet type, stake and marked numbers,
 * draws 20 balls, works out the return and settles both amounts in the ledger. The free functions
 * hold the rules and take their randomness as a callback, so they run without a request or a
 * ledger. The reply is filled with the draw only after the ledger reports Ok. Requests share only
 * the stacked numbers and each account's place in them.
 */
#include "outside/server/src/Keno.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "games/keno/KenoRules.h"

namespace casino::server {
namespace keno {

using Below = std::function<unsigned long long(unsigned long long)>;

std::vector<int> Draw(const Below& below) {
  // The first 20 places of a shuffle of the 80 numbers.
  int numbers[casino::keno::kNumbers];
  for (int i = 0; i < casino::keno::kNumbers; ++i) numbers[i] = i + 1;
  for (int i = 0; i < casino::keno::kDrawnBalls; ++i) {
    // j runs from i to 79, so places already filled are never touched again and no number comes
    // twice. At i = 19, below(61) gives 0 to 60 and j is 19 to 79.
    int j = i + int(below(unsigned(casino::keno::kNumbers - i)));
    std::swap(numbers[i], numbers[j]);
  }
  return std::vector<int>(numbers, numbers + casino::keno::kDrawnBalls);
}

std::vector<int> StackedDraw(const std::vector<int>& stack, size_t& at, const Below& below) {
  bool taken[casino::keno::kNumbers + 1] = {};
  std::vector<int> out;
  // tries limits one draw to a single pass over the stack, so a stack of repeats still ends. An
  // empty stack skips the loop, and with it the modulo by zero. The caller's at keeps counting and
  // wraps by the modulo.
  for (size_t tries = 0; out.size() < size_t(casino::keno::kDrawnBalls) && tries < stack.size(); ++tries) {
    int n = stack[at++ % stack.size()];
    if (n < 1 || n > casino::keno::kNumbers || taken[n]) continue;
    taken[n] = true;
    out.push_back(n);
  }
  while (out.size() < size_t(casino::keno::kDrawnBalls)) {
    int n = int(below(casino::keno::kNumbers)) + 1;
    if (!taken[n]) {
      taken[n] = true;
      out.push_back(n);
    }
  }
  return out;
}

long long Return(int requestCode, const std::vector<int>& marks, const std::vector<int>& drawn, long long stakeCents) {
  int commandId = 0;
  for (const casino::keno::BetType& t : casino::keno::BetTypes)
    if (t.requestCode == requestCode) commandId = t.commandId;
  bool isDrawn[casino::keno::kNumbers + 1] = {};
  int top = 0, bottom = 0;
  for (int n : drawn) {
    if (n < 1 || n > casino::keno::kNumbers) continue;
    isDrawn[n] = true;
    (n <= 40 ? top : bottom) += 1;
  }
  int catches = 0;
  for (int m : marks)
    if (m >= 1 && m <= casino::keno::kNumbers && isDrawn[m]) ++catches;
  long long r = casino::keno::FreeGamePayout(commandId, int(marks.size()), catches, top, bottom, stakeCents);
  // Rounds down to quarters: 1290 leaves 15 over and gives 1275.
  return r - r % 25;
}

}  // namespace keno

namespace {

// A limit of the establish reply in dollars with cents ("0.50"), or the fallback in cents.
long long LimitCents(const GameContext& ctx, const char* key, long long fallback) {
  const std::string* v = ctx.config.EstablishValue(key);
  std::optional<long long> c = v ? ParseCents(*v) : std::nullopt;
  return c ? *c : fallback;
}

class Keno : public GameModule {
 public:
  explicit Keno(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"keno"}; }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    auto type = ctx.Number("iBtype", 1, 5, reply);
    if (!type) return;
    // A configured minimum under a quarter is raised to 25 cents, the smallest stake the quarter
    // check below lets through.
    const long long lo = std::max(25LL, LimitCents(ctx, "iKenoMin", 100));
    const long long hi = LimitCents(ctx, "iKenoMax", 1000);
    auto stake = ctx.Cents("iAmount", lo, hi, reply);
    if (!stake) return;
    if (*stake % 25) {
      reply = Refusal("The bet must be made of quarters.");
      return;
    }
    std::vector<int> marks;
    bool marked[casino::keno::kNumbers + 1] = {};
    for (const auto& [name, value] : ctx.query.params) {
      if (name.size() < 3 || name[0] != 'i' || name[1] != 'X') continue;
      int n = 0;
      // Stops once n passes 80, so a long run of digits cannot overflow; a character that is no
      // digit makes n 1000, which is refused below. "iX7" and "iX07" both give 7, and the second
      // counts as a duplicate.
      for (size_t i = 2; i < name.size() && n <= casino::keno::kNumbers; ++i)
        n = name[i] >= '0' && name[i] <= '9' ? n * 10 + (name[i] - '0') : 1000;
      if (n < 1 || n > casino::keno::kNumbers || marked[n] || value != "1") {
        reply = Refusal("The numbers marked are not valid.");
        return;
      }
      marked[n] = true;
      marks.push_back(n);
    }
    const casino::keno::BetType* bet = nullptr;
    for (const casino::keno::BetType& t : casino::keno::BetTypes)
      if (t.requestCode == *type) bet = &t;
    // Type 5 is played without marks; the other types need a table entry that allows this count of
    // marks.
    const bool allowed = *type == 5 ? marks.empty() : bet && casino::keno::BetTypeAllowed(bet->commandId, int(marks.size()));
    if (!allowed) {
      reply = Refusal("This bet cannot be played with the numbers marked.");
      return;
    }
    // Drawn after the checks above, so a bet they refuse does not use up stacked numbers.
    std::vector<int> drawn = DrawFor(session->account);
    const long long back = keno::Return(int(*type), marks, drawn, *stake);
    std::string note = "iBtype=" + std::to_string(*type) + " marks";
    for (int m : marks) note += " " + std::to_string(m);
    note += " drawn";
    for (int n : drawn) note += " " + std::to_string(n);
    long long balance = 0, round = 0;
    // The stake is taken before the return is paid, in one transaction, so winnings cannot cover a
    // stake the player lacks.
    LedgerResult r = ctx.ledger.Settle(session->account, *stake, back, "keno", note, &balance, &round);
    if (r == LedgerResult::Insufficient) {
      reply = Refusal("Not enough money in your account.");
      return;
    }
    if (r != LedgerResult::Ok) {
      reply = Refusal("The draw could not be recorded. Please try again.");
      return;
    }
    reply = Reply().Int("iOk", 1);
    for (size_t i = 0; i < drawn.size(); ++i) reply.Int("iX" + std::to_string(i + 1), drawn[i]);
    // What this draw gives back, stake included and 0 for a loss, not the account's balance.
    reply.Int("iDbalance", back);
  }

 private:
  std::vector<int> DrawFor(long long account) {
    auto below = [](unsigned long long n) { return RandomBelow(n); };
    if (stacked_.empty()) return keno::Draw(below);
    // Held through the whole draw: at_[account] may insert, starting a new account at 0, and
    // StackedDraw advances that entry by reference.
    std::lock_guard<std::mutex> lock(mutex_);
    return keno::StackedDraw(stacked_, at_[account], below);
  }

  std::vector<int> stacked_;
  std::mutex mutex_;
  std::unordered_map<long long, size_t> at_;  // each player's place in the stack
};

}  // namespace

std::unique_ptr<GameModule> MakeKeno(std::vector<int> stackedDraws) {
  return std::make_unique<Keno>(std::move(stackedDraws));
}

}  // namespace casino::server
