/*
 * Holds the request checks that game modules share, and a small coin-flip game that uses them. The
 * checks return an empty optional after writing a refusal into the reply, so a handler can simply
 * return; LogIn instead reports a result that the caller words with LogInRefusal. TestGame shows
 * the usual order: session, stake, ledger, reply.
 */
#include "outside/server/src/Games.h"

#include <charconv>

namespace casino::server {

// The user name is passed along with the token, as null when the request has none. A missing or
// empty token is refused without asking the session store.
std::optional<Session> GameContext::RequireSession(Reply& reply) {
  const std::string* conn = query.Get("sConn");
  const std::string* user = query.Get("sUsername");
  std::optional<Session> s;
  if (conn && !conn->empty()) s = sessions.Use(*conn, user);
  if (!s) reply = Refusal("Your session has ended. Please log in again.");
  return s;
}

GameContext::LogInResult GameContext::LogIn(const std::string& user, const std::string& password, Account* out) {
  std::string account;
  // Lower-cased so that "Anna" and "ANNA" share one count of failures. The ledger still gets the
  // name as it was typed.
  for (char c : user) account += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // Asked before the password is checked, so during the wait even the right password gives
  // Waiting. Without guards there is no limit.
  if (guards && (!guards->failedByAccount.Allowed(account) || !guards->failedByAddress.Allowed(peer)))
    return LogInResult::Waiting;
  // An empty name or password skips the ledger but still counts as a failed try.
  LedgerResult r = user.empty() || password.empty() ? LedgerResult::NoAccount : ledger.CheckPassword(user, password, out);
  if (r == LedgerResult::Ok) return LogInResult::Ok;
  // Trouble in the ledger is not the player's mistake, so it returns before the failure is
  // counted.
  if (r == LedgerResult::Failed) return LogInResult::Failed;
  if (guards) {
    guards->failedByAccount.Add(account);
    guards->failedByAddress.Add(peer);
  }
  return LogInResult::Wrong;
}

const char* GameContext::LogInRefusal(LogInResult r) {
  switch (r) {
    case LogInResult::Waiting: return "Too many failed log-ins. Please wait a few minutes and try again.";
    case LogInResult::Failed: return "The casino cannot check your account now. Please try again later.";
    // An unknown name and a wrong password read the same, so the answer does not show which
    // accounts exist.
    default: return "Wrong user name or password.";
  }
}

// The whole text must be an integer from min to max, both included; "25.00" is refused. A failure
// replaces the entire reply, so a caller with its own wording has to overwrite it afterwards.
std::optional<long long> GameContext::Number(const char* name, long long min, long long max, Reply& reply) const {
  const std::string* v = query.Get(name);
  long long n = 0;
  if (v) {
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec == std::errc() && end == v->data() + v->size() && !v->empty() && n >= min && n <= max) return n;
  }
  reply = Refusal(std::string("The value of ") + name + " is missing or out of range.");
  return std::nullopt;
}

std::optional<long long> GameContext::Cents(const char* name, long long minCents, long long maxCents,
                                            Reply& reply) const {
  const std::string* v = query.Get(name);
  std::optional<long long> total = v ? ParseCents(*v) : std::nullopt;
  if (total && *total >= minCents && *total <= maxCents) return total;
  reply = Refusal(std::string("The amount ") + name + " is missing or out of range.");
  return std::nullopt;
}

namespace {

class TestGame : public GameModule {
 public:
  std::vector<std::string> Requests() const override { return {"flip"}; }
  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    auto stake = ctx.Number("iAmount", 1, 100000, reply);
    if (!stake) return;
    // The win is twice the stake or nothing: a stake of 500 gives 1000 or 0.
    long long win = RandomBelow(2) ? 2 * *stake : 0;
    long long balance = 0, round = 0;
    // Stake and win go to the ledger in one call, and the player hears the outcome only once it is
    // recorded.
    LedgerResult r = ctx.ledger.Settle(session->account, *stake, win, "flip", "", &balance, &round);
    if (r == LedgerResult::Insufficient) {
      reply = Refusal("Not enough money in your account.");
      return;
    }
    if (r != LedgerResult::Ok) {
      reply = Refusal("The round could not be recorded.");
      return;
    }
    reply.Int("iOk", 1).Int("iWin", win).Int("iBalance", balance).Int("iRound", round);
  }
};

}  // namespace

std::unique_ptr<GameModule> MakeTestGame() { return std::make_unique<TestGame>(); }

}  // namespace casino::server
