#pragma once
// What the server's tests share: a temporary folder, the client's framing of a query (written
// from the protocol as the client must follow it), a reply reader and a server on its own port.
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/identity/IdentityData.h"
#include "outside/server/src/Server.h"

namespace casino::server::test {

inline std::string InstallDir() {
  const char* d = std::getenv("CASINO_DIR");
  return d && *d ? d : CASINO_DIR_FALLBACK;
}

struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/casino-server-test-XXXXXX";
    path = mkdtemp(t) ? t : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The client's query: "request=" + request + "&" (nothing for the hand-shake), the request id
// (seconds "_" random sum, reversed), the fixed parameters in their order, then every byte
// through the encode table and escaped: letters and digits stay, the rest "%XX".
inline std::string Frame(const std::string& request, const unsigned char* encode,
                         const std::string& clientId = "_A_B", long seconds = 1000, int randomSum = 25) {
  std::string q = request.empty() ? "" : "request=" + request + "&";
  char id[64];
  std::snprintf(id, sizeof id, "%ld_%i", seconds, randomSum);
  std::string rid = id;
  std::reverse(rid.begin(), rid.end());
  q += "iId=" + rid + "&sLang=ENG&sClientID=" + clientId + "&sAdvid=AD1&sVer=3.2.1";
  std::string out;
  for (char c : q) {
    if (c == '\0') break;
    unsigned char b = encode[static_cast<unsigned char>(c)];
    bool keep = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", b);
    out += keep ? std::string(1, static_cast<char>(b)) : std::string(hex);
  }
  return out;
}

// The reply's pairs (the first of a name wins, as the client finds the first).
inline std::map<std::string, std::string> Pairs(const std::string& reply) {
  std::map<std::string, std::string> m;
  size_t start = 0;
  while (start < reply.size()) {
    size_t end = reply.find('|', start);
    std::string pair = reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t eq = pair.find('=');
    if (eq != std::string::npos) m.emplace(pair.substr(0, eq), pair.substr(eq + 1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return m;
}

class TestServer {
 public:
  // Games given here are added before the server's own (a cashier of another site, a stacked
  // shoe); a database named in the options is used in place of a new one.
  explicit TestServer(ServerOptions o = {}, std::vector<std::unique_ptr<GameModule>> games = {}) {
    if (o.db.empty()) o.db = dir.path + "/ledger.db";
    if (o.config.empty()) {
      // Password hashes of a few rounds, so that log-ins are quick.
      o.config = dir.path + "/test.conf";
      std::ofstream(o.config) << "password.rounds = 1000\n";
    }
    for (auto& g : games) server.AddGame(std::move(g));
    o.identity = InstallDir() + "/identity.dat";
    o.testGame = true;
    o.fullSync = false;
    std::string error;
    started = server.Start(o, error);
    this->error = error;
    if (started) {
      client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
      // Not the client library's 5 s: a loaded or sanitized run may take that long to answer.
      client->set_read_timeout(60);
      client->set_write_timeout(60);
    }
  }
  const unsigned char* encode() const { return server.identity().encode.data(); }

  // One framed request (request text as the caller builds it: name, then "&name=value"...).
  std::map<std::string, std::string> Request(const std::string& request, std::string* raw = nullptr) {
    auto res = client->Get(("/casino?" + Frame(request, encode())).c_str());
    std::string body = res ? res->body : "";
    if (raw) *raw = body;
    return Pairs(body);
  }
  std::string Handshake(const std::string& path) {
    auto res = client->Get((path + "?" + Frame("", encode())).c_str());
    return res ? identity::Apply(server.identity().decode, res->body) : "";
  }
  // A player with money brought in from outside, logged in; returns the session.
  std::string Player(const std::string& user, long long cents) {
    Request("newuser&sUsername=" + user + "&cPwd=secret1&sEmail=" + user + "@example.org");
    Account a;
    if (cents > 0 && server.ledger().Find(user, &a)) server.ledger().Transfer(Ledger::kBank, a.id, cents, "credit", "");
    return Request("open&sUsername=" + user + "&cPwd=secret1&iBtype=-1")["sConn"];
  }

  TempDir dir;
  CasinoServer server;
  bool started = false;
  std::string error;
  std::unique_ptr<httplib::Client> client;
};

}  // namespace casino::server::test
