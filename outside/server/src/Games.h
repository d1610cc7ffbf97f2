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
  // Run by "open" once the password is right (the server sets it): every game ends what the
  // player left unfinished and returns what to tell the player about it.
  std::function<std::string(long long account)> loggedIn;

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
  // A player logs in: the client starts with an empty table, so a round of this game that the
  // player left unfinished is ended now, before the balance is read. Returns a sentence for the
  // player about it, or nothing.
  virtual std::string LoggedIn(GameContext& ctx, long long account) {
    (void)ctx;
    (void)account;
    return "";
  }
};

// The card deck and random source every game draws from: Deck and RandomBelow (Random.h).

// A game of chance for tests only (--test-game): "flip" with "sConn" and "iAmount" (cents):
// the stake is lost or paid back double, settled in one ledger transaction.
std::unique_ptr<GameModule> MakeTestGame();

}  // namespace casino::server
