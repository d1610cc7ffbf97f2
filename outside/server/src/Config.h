#pragma once
// The server's configuration file: "key = value" lines, "#" comments (README.md lists the keys).
#include <string>
#include <utility>
#include <vector>

namespace casino::server {

struct Config {
  // Pairs added to the "establish" reply in file order ("establish.NAME = VALUE"): the table
  // limits, "sFriend", the jackpot, patch and new-button variables. "{base}" in a value stands
  // for the server's own address, as the port is chosen at start.
  std::vector<std::pair<std::string, std::string>> establish;
  std::string welcome = "Welcome to the casino.";  // "message.welcome"
  std::string chatUrl;                              // "handshake.chat": "sChurl" when set
  std::string packagesUrl = "{base}/files/";        // "handshake.packages": "sDlurl", the packages' address
  int sessionTimeout = 900;                         // "session.timeout", seconds
  int passwordRounds = 0;                           // "password.rounds": 0 = the ledger's standard

  const std::string* EstablishValue(const std::string& name) const;
  // An integer establish value (a table limit), or the fallback when missing or not a number.
  long long EstablishInt(const std::string& name, long long fallback) const;
};

bool LoadConfig(const std::string& path, Config& out, std::string& error);
bool ParseConfig(const std::string& text, Config& out, std::string& error);

}  // namespace casino::server
