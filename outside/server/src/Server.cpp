#include "outside/server/src/Server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "outside/server/src/Blackjack.h"
#include "outside/server/src/Cashier.h"

namespace casino::server {

bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr a{};
  return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

namespace {

// Without a way to abort a connection in the HTTP library, a dropped reply shuts down the socket
// that carries this request: the one whose ends are the request's two addresses.
void ShutdownConnection(const httplib::Request& req) {
  DIR* d = opendir("/proc/self/fd");
  if (!d) return;
  while (dirent* e = readdir(d)) {
    int fd = std::atoi(e->d_name);
    if (fd <= 2) continue;
    sockaddr_storage local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0)
      continue;
    auto port = [](const sockaddr_storage& s) {
      if (s.ss_family == AF_INET) return int(ntohs(reinterpret_cast<const sockaddr_in&>(s).sin_port));
      if (s.ss_family == AF_INET6) return int(ntohs(reinterpret_cast<const sockaddr_in6&>(s).sin6_port));
      return -1;
    };
    if (port(local) == req.local_port && port(peer) == req.remote_port) {
      shutdown(fd, SHUT_RDWR);
      break;
    }
  }
  closedir(d);
}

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
  httplib::Server server;
  std::thread thread;
};

CasinoServer::CasinoServer() = default;

CasinoServer::~CasinoServer() { Stop(); }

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
    r.Int("iFlag", 1).Text("sUrl", Base() + "/hand2");
  } else {
    r.Int("iFlag", 0).Text("sUrl", Base() + "/casino").Text("sDlurl", Base() + "/files/");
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
  what = q.request;
  GameContext ctx(q, ledger_, *sessions_, config_);
  ctx.peer = peer;
  ctx.guards = &guards_;
  ctx.loggedIn = [this, &ctx](long long account) {
    std::string said;
    for (auto& g : games_) {
      std::string m = g->LoggedIn(ctx, account);
      if (!m.empty()) said += (said.empty() ? "" : " ") + m;
    }
    return said;
  };
  Reply reply;
  if (HandleAccountRequest(q.request, ctx, Base(), reply)) return reply.str();
  auto game = gameByRequest_.find(q.request);
  if (game == gameByRequest_.end()) return Refusal("Unknown request.").str();
  game->second->Handle(ctx, reply);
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
  if (!gameByRequest_.count("black")) AddGame(MakeBlackjack(options_.testShoe));

  faultSeen_ = std::make_unique<std::atomic<int>[]>(options_.faults.size());
  for (size_t i = 0; i < options_.faults.size(); ++i) faultSeen_[i] = 0;
  http_ = std::make_unique<Http>();
  auto& srv = http_->server;
  int threads = options_.threads > 0 ? options_.threads : 32;
  srv.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  srv.set_tcp_nodelay(true);  // small replies go out at once, not after the peer's delayed ack
  // An idle kept-alive connection holds a worker; let it go soon so waiting clients get one.
  srv.set_keep_alive_timeout(2);
  srv.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    size_t q = req.target.find('?');
    std::string_view raw = q == std::string::npos ? std::string_view() : std::string_view(req.target).substr(q + 1);
    Answer a = Handle(req.path, raw, req.remote_addr);
    for (size_t i = 0; i < options_.faults.size(); ++i) {
      const Fault& f = options_.faults[i];
      if (!f.Applies(a.what)) continue;
      if (f.nth > 0 && faultSeen_[i].fetch_add(1) + 1 != f.nth) continue;
      switch (f.kind) {
        case Fault::Kind::Delay: std::this_thread::sleep_for(std::chrono::milliseconds(f.arg)); break;
        case Fault::Kind::Drop: ShutdownConnection(req); return;
        case Fault::Kind::Http:
          a.status = f.arg;
          a.file.clear();
          a.body = "<html><body><h1>Error " + std::to_string(f.arg) + "</h1></body></html>";
          break;
        case Fault::Kind::Malformed:
          a.file.clear();
          a.body = "<html><body>Service temporarily unavailable</body></html>";
          break;
        case Fault::Kind::NoOk:
          if (a.what == "handshake") {
            std::string plain = identity::Apply(identity_.decode, a.body);
            a.body = identity::Apply(identity_.encode, WithoutPair(plain, "iFlag"));
          } else {
            a.body = WithoutPair(a.body, "iOk");
          }
          break;
        case Fault::Kind::Truncate: {
          auto full = std::make_shared<std::string>(a.body);
          res.status = a.status;
          res.set_content_provider(full->size(), "text/plain",
                                   [full](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(full->data(), full->size() / 2);
                                     return false;  // the rest never comes
                                   });
          return;
        }
      }
    }
    res.status = a.status;
    if (!a.file.empty()) {
      auto in = std::make_shared<std::ifstream>(a.file, std::ios::binary);
      if (!*in) {
        res.status = 404;
        res.set_content("Not found", "text/plain");
        return;
      }
      in->seekg(0, std::ios::end);
      size_t size = static_cast<size_t>(in->tellg());
      in->seekg(0);
      res.set_content_provider(size, "application/octet-stream",
                               [in](size_t offset, size_t length, httplib::DataSink& sink) {
                                 char buf[16384];
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(buf, static_cast<std::streamsize>(std::min(length, sizeof buf)));
                                 std::streamsize got = in->gcount();
                                 return got > 0 && sink.write(buf, static_cast<size_t>(got));
                               });
      return;
    }
    res.set_content(a.body, "text/plain");
  });
  int port = options_.port == 0 ? srv.bind_to_any_port(options_.host) : (srv.bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port <= 0) {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    http_.reset();
    return false;
  }
  port_ = port;
  http_->thread = std::thread([this] { http_->server.listen_after_bind(); });
  for (int i = 0; i < 5000 && !http_->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!http_->server.is_running()) {
    error = "the server did not start";
    Stop();
    return false;
  }
  return true;
}

void CasinoServer::Stop() {
  if (!http_) return;
  http_->server.stop();
  if (http_->thread.joinable()) http_->thread.join();
  http_.reset();
}

}  // namespace casino::server
