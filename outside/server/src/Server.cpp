/*
 * Answers requests by path: the hand-shake, the framed account and game requests, and the download
 * folder. Start loads identity, configuration, ledger, files and sessions, registers the games and
 * only then begins to serve, so the handlers find that state complete. The HTTP layer calls Serve,
 * which gets an Answer from Handle, alters it by the configured faults and passes it on. The game
 * list and request map are read without a lock, so they must not change while serving.
 */
#include "outside/server/src/Server.h"

#include <arpa/inet.h>

#include <chrono>
#include <thread>

#include "outside/server/src/Baccarat.h"
#include "outside/server/src/Keno.h"
#include "outside/server/src/Roulette.h"
#include "outside/server/src/Blackjack.h"
#include "outside/server/src/Cashier.h"
#include "outside/server/src/Ride.h"
#include "outside/server/src/Stud.h"
#include "outside/server/src/Slots.h"
#include "outside/server/src/VideoPoker.h"

namespace casino::server {

bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr a{};
  return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

namespace {

// Rebuilds a reply without the pairs of that exact name. The character after the name must be "=",
// so removing "iOk" from "iOk=1|iOkay=2" leaves "iOkay=2".
std::string WithoutPair(const std::string& reply, std::string_view name) {
  std::string out;
  size_t start = 0;
  while (start <= reply.size()) {
    size_t end = reply.find('|', start);
    std::string pair = reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!(pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 && pair[name.size()] == '=')) {
      if (!out.empty()) out += '|';
      out += pair;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

struct CasinoServer::Http {
  HttpServer server;
};

// Constructor and destructor are defined here because the unique_ptr to Http needs the complete
// type to delete it.
CasinoServer::CasinoServer() = default;

// The serving callback holds `this`, so serving must be stopped before the members are destroyed.
CasinoServer::~CasinoServer() { Stop(); }

// The map keeps plain pointers while games_ owns the modules; growing the vector moves the owners,
// not the modules, so the pointers stay valid. A later module that claims the same request name
// takes it over.
void CasinoServer::AddGame(std::unique_ptr<GameModule> game) {
  for (const auto& name : game->Requests()) gameByRequest_[name] = game.get();
  games_.push_back(std::move(game));
}

std::string CasinoServer::Base() const {
  std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
  return "http://" + host + ":" + std::to_string(port_);
}

std::string CasinoServer::HandleHandshake(std::string_view path, std::string_view raw) {
  Query q;
  std::string error;
  Reply r;
  if (!DecodeQuery(raw, identity_.decode.data(), q, error)) {
    r = Refusal("Malformed query: " + error);
  } else if (options_.redirect && path == "/hand") {
    // Flag 1 sends the client to shake hands again at "/hand2". That path fails the test above and
    // gets the final reply with flag 0, so the redirect happens once.
    r.Int("iFlag", 1).Text("sUrl", Base() + "/hand2");
  } else {
    std::string packages = config_.packagesUrl;
    // Replaces every "{base}". The loop ends because Base() holds only a loopback host and a port
    // and cannot bring the marker back.
    for (size_t at; (at = packages.find("{base}")) != std::string::npos;) packages.replace(at, 6, Base());
    r.Int("iFlag", 0).Text("sUrl", Base() + "/casino").Text("sDlurl", packages);
    if (!config_.chatUrl.empty()) r.Text("sChurl", config_.chatUrl);
  }
  // Only this reply travels scrambled: the client decodes it with the decode table.
  return identity::Apply(identity_.encode, r.str());
}

std::string CasinoServer::HandleRequest(std::string_view raw, const std::string& peer, std::string& what) {
  Query q;
  std::string error;
  if (!DecodeQuery(raw, identity_.decode.data(), q, error)) return Refusal("Malformed query: " + error).str();
  if (q.handshake) return Refusal("Malformed query: no request").str();
  // Set only after the query decodes, so a malformed request keeps the caller's "?" as its name
  // for the faults.
  what = q.request;
  GameContext ctx(q, ledger_, *sessions_, config_);
  ctx.peer = peer;
  ctx.guards = &guards_;
  // Lets every game add its news at log-in. The callback refers to this local context, so it must
  // not be kept beyond the request.
  ctx.loggedIn = [this, &ctx](long long account, LogInNews& news) {
    for (auto& g : games_) g->LoggedIn(ctx, account, news);
  };
  Reply reply;
  // Account requests are tried first, so a game that registers one of their names is never reached
  // by it.
  if (HandleAccountRequest(q.request, ctx, Base(), reply)) return reply.str();
  auto game = gameByRequest_.find(q.request);
  if (game == gameByRequest_.end()) return Refusal("Unknown request.").str();
  game->second->Handle(ctx, reply);
  // A module must set "iOk" itself; a reply without it is discarded for a refusal.
  if (!reply.Has("iOk")) return Refusal("The game gave no answer.").str();
  return reply.str();
}

Answer CasinoServer::Handle(std::string_view path, std::string_view raw, const std::string& peer) {
  Answer a;
  if (path == "/hand" || path == "/hand2") {
    a.what = "handshake";
    a.body = HandleHandshake(path, raw);
  } else if (path == "/casino") {
    a.what = "?";
    a.body = HandleRequest(raw, peer, a.what);
  } else if (path.rfind("/files/", 0) == 0) {
    a.what = "files";
    // The prefix "/files/" is seven characters long, so "/files/a.zip" is looked up as "a.zip".
    Files::Answer f = haveFiles_ ? files_.Lookup(path.substr(7)) : Files::Answer{};
    switch (f.kind) {
      case Files::Kind::File: a.file = f.path; break;
      case Files::Kind::Text: a.body = f.text; break;
      case Files::Kind::Refused: a.status = 403; a.body = "Forbidden"; break;
      case Files::Kind::NotFound: a.status = 404; a.body = "Not found"; break;
    }
  } else {
    a.status = 404;
    a.body = "Not found";
  }
  return a;
}

// Each failing step returns false with its reason in `error`. The order matters: the configuration
// supplies the password rounds and session timeout used further down, and the identity supplies
// the cashier's site.
bool CasinoServer::Start(const ServerOptions& options, std::string& error) {
  options_ = options;
  if (!IsLoopback(options_.host)) {
    error = "the server listens on a loopback address only, not " + options_.host;
    return false;
  }
  if (!identity::Load(options_.identity, identity_, error)) return false;
  if (!options_.config.empty() && !LoadConfig(options_.config, config_, error)) return false;
  if (!ledger_.Open(options_.db, options_.fullSync, error)) return false;
  ledger_.SetPasswordRounds(config_.passwordRounds);
  if (!options_.files.empty()) {
    if (!files_.Open(options_.files, options_.signingKey, error)) return false;
    haveFiles_ = true;
  }
  sessions_ = std::make_unique<Sessions>(std::chrono::seconds(config_.sessionTimeout));
  if (options_.testGame) AddGame(MakeTestGame());
  // The cashier and the games, unless a caller gave its own before Start.
  if (!gameByRequest_.count("buy")) AddGame(MakeCashier(identity_.site));
  // One request name stands for a whole module: a caller's game that answers "black" keeps the
  // built-in blackjack out altogether.
  if (!gameByRequest_.count("black")) AddGame(MakeBlackjack(options_.testShoe));
  if (!gameByRequest_.count("sarvel")) AddGame(MakeBaccarat(options_.testShoe));
  if (!gameByRequest_.count("draw")) AddGame(MakeVideoPoker(options_.testShoe));
  if (!gameByRequest_.count("ride")) AddGame(MakeRide(options_.testDeck));
  if (!gameByRequest_.count("keno")) AddGame(MakeKeno(options_.testDraws.empty() ? options_.testShoe : options_.testDraws));
  if (!gameByRequest_.count("stud")) AddGame(MakeStud(options_.testDeck));
  if (!gameByRequest_.count("bet")) AddGame(MakeRoulette(options_.testSpins));
  if (!gameByRequest_.count("pull")) AddGame(MakeSlots(options_.testReels));

  // One counter per fault, in the same order as the options, set to zero before request threads
  // can touch them.
  faultSeen_ = std::make_unique<std::atomic<int>[]>(options_.faults.size());
  for (size_t i = 0; i < options_.faults.size(); ++i) faultSeen_[i] = 0;
  http_ = std::make_unique<Http>();
  HttpLimits limits;
  limits.threads = options_.threads > 0 ? options_.threads : 32;
  // Binding comes before serving because port 0 is resolved only then, and port_ must be set
  // before a first request can build a URL from Base(). On failure http_ becomes null again, so
  // Stop has nothing to do.
  if (!http_->server.Listen(options_.host, options_.port, error)) {
    http_.reset();
    return false;
  }
  port_ = http_->server.Port();
  http_->server.Serve(limits, [this](const HttpRequest& req, HttpResponse& res) { Serve(req, res); });
  return true;
}

// Faults apply in their listed order, each to what the one before left; Drop ends the work at
// once.
void CasinoServer::Serve(const HttpRequest& req, HttpResponse& res) {
  Answer a = Handle(req.path, req.query(), req.peer);
  for (size_t i = 0; i < options_.faults.size(); ++i) {
    const Fault& f = options_.faults[i];
    if (!f.Applies(a.what)) continue;
    // fetch_add returns the earlier count, so adding 1 gives this request's place among those the
    // fault names: with nth 3 only the third is hit. An nth of 0 hits all of them.
    if (f.nth > 0 && faultSeen_[i].fetch_add(1) + 1 != f.nth) continue;
    switch (f.kind) {
      case Fault::Kind::Delay: std::this_thread::sleep_for(std::chrono::milliseconds(f.arg)); break;
      case Fault::Kind::Drop: res.send = HttpResponse::Send::Nothing; return;
      case Fault::Kind::Http:
        a.status = f.arg;
        // A file would be sent in place of the body, so it is cleared for the error page to show.
        a.file.clear();
        a.body = "<html><body><h1>Error " + std::to_string(f.arg) + "</h1></body></html>";
        break;
      case Fault::Kind::Malformed:
        a.file.clear();
        a.body = "<html><body>Service temporarily unavailable</body></html>";
        break;
      case Fault::Kind::NoOk:
        if (a.what == "handshake") {
          // The hand-shake body is already scrambled, so it is decoded, edited and encoded again;
          // the pair could not be found otherwise.
          std::string plain = identity::Apply(identity_.decode, a.body);
          a.body = identity::Apply(identity_.encode, WithoutPair(plain, "iFlag"));
        } else {
          a.body = WithoutPair(a.body, "iOk");
        }
        break;
      case Fault::Kind::Pair:
        // The old pair goes first so the name appears once: "iOk=1|iOutcome=5" with iOk set to 0
        // becomes "iOutcome=5|iOk=0".
        a.body = WithoutPair(a.body, f.name) + "|" + f.name + "=" + f.value;
        break;
      case Fault::Kind::Truncate:
        a.file.clear();
        res.send = HttpResponse::Send::Half;
        break;
    }
  }
  res.status = a.status;
  res.body = std::move(a.body);
  res.file = std::move(a.file);
}

void CasinoServer::Stop() {
  // A null http_ means not serving, so Stop may be called before Start or twice, as when the
  // destructor follows an explicit call.
  if (!http_) return;
  http_->server.Stop();
  http_.reset();
}

}  // namespace casino::server
