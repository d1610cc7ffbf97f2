#pragma once
// casino-server: the stand-in game server on a loopback address.
//   /hand, /hand2   the hand-shake (its reply scrambled with the encode table)
//   /casino         framed requests ("establish", "open", "newuser", ... and the games')
//   /files/NAME     the download folder
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/identity/IdentityData.h"
#include "outside/server/src/Config.h"
#include "outside/server/src/Faults.h"
#include "outside/server/src/Files.h"
#include "outside/server/src/Games.h"
#include "outside/server/src/Http.h"
#include "outside/server/src/Ledger.h"
#include "outside/server/src/Sessions.h"

namespace casino::server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;              // 0: a free port, reported by Port()
  std::string db;            // ledger database
  std::string identity;      // identity data file
  std::string config;        // configuration file; empty = defaults
  std::string files;         // download folder; empty = none
  std::string signingKey;    // signing key of downloads; empty = unsigned
  int threads = 32;          // one per open connection (keep-alive holds one)
  bool redirect = false;     // "/hand" redirects to "/hand2"
  bool testGame = false;     // the "flip" game for tests
  bool fullSync = false;     // see Ledger::Open
  std::vector<int> testShoe; // blackjack, baccarat and video poker deal these cards in order (tests); empty = shuffled shoes
  std::vector<int> testSpins; // roulette's outcomes in turn (tests; 0 to 37); empty = random spins
  std::vector<int> testDraws; // keno's numbers in order (tests; 1 to 80); empty = testShoe, else drawn
  std::vector<int> testReels; // the slot machines' symbols, three a pull (tests; 0 to 6); empty = drawn
  std::vector<int> testDeck; // Let It Ride deals these poker cards in order (tests); empty = shuffled
  std::vector<Fault> faults;
};

// What one request is answered with, before HTTP.
struct Answer {
  int status = 200;
  std::string body;
  std::string file;  // a file to send in place of the body
  std::string what;  // "handshake", "files", or the request name: where faults apply
};

class CasinoServer {
 public:
  CasinoServer();
  ~CasinoServer();
  CasinoServer(const CasinoServer&) = delete;
  CasinoServer& operator=(const CasinoServer&) = delete;

  // Games join before Start.
  void AddGame(std::unique_ptr<GameModule> game);
  // Opens the ledger, reads identity and configuration, binds and starts serving.
  bool Start(const ServerOptions& options, std::string& error);
  int Port() const { return port_; }
  std::string Base() const;  // "http://HOST:PORT"
  void Stop();

  // One request as the HTTP layer passes it (path, raw query text, the client's address),
  // without faults.
  Answer Handle(std::string_view path, std::string_view rawQuery, const std::string& peer = "127.0.0.1");

  Ledger& ledger() { return ledger_; }
  Sessions& sessions() { return *sessions_; }
  const identity::Identity& identity() const { return identity_; }

 private:
  struct Http;
  void Serve(const HttpRequest& req, HttpResponse& res);
  std::string HandleHandshake(std::string_view path, std::string_view raw);
  std::string HandleRequest(std::string_view raw, const std::string& peer, std::string& what);

  ServerOptions options_;
  identity::Identity identity_;
  Config config_;
  Guards guards_;
  Ledger ledger_;
  std::unique_ptr<Sessions> sessions_;
  Files files_;
  bool haveFiles_ = false;
  std::vector<std::unique_ptr<GameModule>> games_;
  std::map<std::string, GameModule*, std::less<>> gameByRequest_;
  std::unique_ptr<Http> http_;
  // Per fault, how many requests it named so far (for "#N").
  std::unique_ptr<std::atomic<int>[]> faultSeen_;
  int port_ = 0;
};

// The account requests ("establish", "open", "newuser", "statement", "contact", "saf").
// Returns false when the name is none of them.
bool HandleAccountRequest(const std::string& name, GameContext& ctx, const std::string& base, Reply& reply);

bool IsLoopback(const std::string& host);

}  // namespace casino::server
