#pragma once
// The games interface: each game's requests are one module of the server. A module is handed
// every request it names, with the caller's checked session, the shared ledger, random source
// and configuration. It decides the outcome on the server side: amounts are checked against the
// balance and the table limits here, never taken from the client.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/server/src/Config.h"
#include "outside/server/src/Guards.h"
#include "outside/server/src/Ledger.h"
#include "outside/server/src/Query.h"
#include "outside/server/src/Random.h"
#include "outside/server/src/Reply.h"
#include "outside/server/src/Sessions.h"

namespace casino::server {

// What the games add to a player's log-in ("open").
struct LogInNews {
  std::string said;  // sentences for the player, after the welcome in "sMsg"
  Reply pairs;       // variables the games' controls read from the log-in reply
};

class GameContext {
 public:
  GameContext(const Query& q, Ledger& ledger, Sessions& sessions, const Config& config)
      : query(q), ledger(ledger), sessions(sessions), config(config) {}

  const Query& query;
  Ledger& ledger;
  Sessions& sessions;
  const Config& config;
  std::string peer;          // the client's address
  Guards* guards = nullptr;  // the server's limits; none: unlimited
  // Run by "open" once the password is right (the server sets it): every game's LoggedIn.
  std::function<void(long long account, LogInNews& news)> loggedIn;

  // The session named by "sConn"; it must not have expired and, when the request names a user
  // ("sUsername"), must be that user's. Otherwise the reply becomes the refusal and the result
  // is empty.
  std::optional<Session> RequireSession(Reply& reply);

  // A log-in with name and password, limited per account and per address: after too many
  // failures the check waits (Waiting), the right password too, so passwords cannot be tried
  // at speed. Wrong covers an unknown name and a wrong password alike.
  enum class LogInResult { Ok, Wrong, Waiting, Failed };
  LogInResult LogIn(const std::string& user, const std::string& password, Account* out);
  static const char* LogInRefusal(LogInResult r);

  // A whole number parameter in [min, max]; otherwise the reply becomes a refusal.
  std::optional<long long> Number(const char* name, long long min, long long max, Reply& reply) const;
  // An amount in dollars with at most two decimals ("12", "12.5", "12.50") as cents, in
  // [minCents, maxCents]; otherwise the reply becomes a refusal.
  std::optional<long long> Cents(const char* name, long long minCents, long long maxCents, Reply& reply) const;

  // The table limits of a game from the "establish" configuration, in whole dollars.
  long long Limit(const std::string& key, long long fallback) const { return config.EstablishInt(key, fallback); }
};

class GameModule {
 public:
  virtual ~GameModule() = default;
  // The request names this module answers ("black", "ride", ...).
  virtual std::vector<std::string> Requests() const = 0;
  // Fills the reply ("iOk" and the game's variables). Called on the server's worker threads, at
  // the same time for different players: a module guards its own state.
  virtual void Handle(GameContext& ctx, Reply& reply) = 0;
  // A player logs in ("open", before the balance is read into the reply). A game whose
  // control starts with an empty table ends the round the player left unfinished here and says
  // so in `news.said`; one whose control restores an unfinished round keeps it open and adds
  // the restore block to `news.pairs` (the request's own parameters, ctx.query, tell which
  // game's control logs in); any game may add variables of its own (a jackpot).
  virtual void LoggedIn(GameContext& ctx, long long account, LogInNews& news) {
    (void)ctx;
    (void)account;
    (void)news;
  }
};

// The card deck and random source every game draws from: Deck and RandomBelow (Random.h).

// A game of chance for tests only (--test-game): "flip" with "sConn" and "iAmount" (cents):
// the stake is lost or paid back double, settled in one ledger transaction.
std::unique_ptr<GameModule> MakeTestGame();

}  // namespace casino::server
