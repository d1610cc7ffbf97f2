#pragma once
// A log-in dialog for in-process tests: logs "ann" in on the test's server through the
// network client, as the real dialog does once the player pressed Log In; and a table's client
// connected to the test's server as the floor leaves it.
#include <functional>
#include <memory>
#include <string>

#include "games/framework/GameCtrl.h"
#include "games/framework/testing/TestKit.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Reply.h"

namespace fwtest {

// `counter`, when given, counts the log-ins asked for.
inline auto ServerLogin(CClientNetwork* net, int* counter = nullptr) {
  return [net, counter](int* balanceCents, CString* user, CString*, int*, const char* letter, int) {
    if (counter) ++*counter;
    // The game's letter names the table logging in.
    const std::string query = std::string("open&sUsername=ann&cPwd=secret1&i") + (letter ? letter : "B") + "type=-1";
    if (net->DoQuery(query.c_str(), 0) != 1) return 0;
    int ok = 0, dollars = 0, cents = 0;
    CString conn;
    if (!net->GetVariable("iOk", &ok) || ok != 1 || !net->GetVariable("sConn", &conn)) return 0;
    net->GetVariable("iAmount", &dollars);
    net->GetVariable("iCents", &cents);
    if (dollars < 0 || dollars > casino::framework::kMaxReplyCents / 100 || cents < 0 || cents > 99) return 0;
    net->SetConnID(&conn);
    *balanceCents = dollars * 100 + cents;
    *user = "ann";
    return 1;
  };
}

// casino-server started with `options`, the process's client-services objects (registry root
// `root`) pointed at it by its hand-shake address with the establish reply saved, "ann" with
// $200 bought, and the log-in (counting into `logins`) and establish dialogs that use them.
// Empty when all is ready, else what failed.
inline std::string ConnectToServer(const GameServer::Options& options, const char* root,
                                   std::unique_ptr<GameServer>& game, std::unique_ptr<ClientProcess>& process,
                                   long long* account, casino::framework::AccountDialogs& dialogs, int* logins) {
  game = std::make_unique<GameServer>();
  if (std::string error = game->Start(options); !error.empty()) return error;
  process = std::make_unique<ClientProcess>(root);
  if (!process->identity->IsLoaded()) return "no identity";
  CClientNetwork* network = process->network.get();
  std::string hand = game->Base() + "/hand";
  tavrin::Substitute(hand, process->identity->GetCryptMap(0));
  process->settings->SetSetting("Misc", "HAND", hand.c_str(), 1);
  if (network->EstablishConnection() != 0) return "not established";
  network->SaveResponse();
  *account = game->CreatePlayer("ann", "secret1", 20000);
  if (*account == 0) return "no player";
  process->block.bEstablished = 1;
  dialogs.login = ServerLogin(network, logins);
  dialogs.establish = [network] {
    if (network->EstablishConnection() != 0) return 2;
    network->SaveResponse();
    return 1;
  };
  return std::string();
}

}  // namespace fwtest
