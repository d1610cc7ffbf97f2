#pragma once
// A table test's client side, as the floor leaves it before it opens the table: either on a
// casino-server of its own, connected and with a player, or with no connection (free chips
// only). A test fixture derives from it and reaches `game`, `process`, `network`, `account`
// and `logins` as its own members.
#include <memory>
#include <string>

#include "games/framework/GameCtrl.h"
#include "games/framework/testing/TestKit.h"

namespace fwtest {

// The installation folder as the working folder (a table finds its pictures from it), and the
// client's wait for a silent server cut to `stallMs` when that is not 0. False when the folder
// cannot be entered.
bool EnterInstall(const std::string& install, long stallMs = 0);
// The options of a table's own server: the installation's identity data and no test game.
GameServer::Options TableServer(const std::string& install);
// The table made as the floor makes it: the control module at `module` opened and registered,
// the host's frame made, the control `progId` created in it over 800 x 600 and handed
// `dialogs`. False when a step failed.
bool OpenTable(const std::string& module, const char* progId, TableHost& frame, CWnd& site,
               casino::framework::AccountDialogs& dialogs);
// The screen with the table painted as it stands, into `folder`/`name`.
bool TableShot(CWnd& site, const std::string& folder, const std::string& name);

// The floor's settings root: a table reads its settings and the saved log-in under it.
inline constexpr const char* kFloorRoot = "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino";

struct TableSeat {
  // ConnectToServer (ServerLogin.h) under the floor's settings root: the server started with
  // `options`, the client connected, "ann" (password "secret1") with $200, the start-up block
  // marked established, and the log-in and establish of `dialogs` going to this server
  // (log-ins counted in `logins`). Empty when all went well, else what failed.
  std::string SeatOnServer(const GameServer::Options& options, casino::framework::AccountDialogs& dialogs);
  // No connection: the establish of `dialogs` fails, the block is not established.
  void SeatAlone(casino::framework::AccountDialogs& dialogs);
  // The process's objects, then the server (the client may still talk to it while it goes).
  void Leave();

  std::unique_ptr<GameServer> game;
  std::unique_ptr<ClientProcess> process;
  CClientNetwork* network = nullptr;
  long long account = 0;
  int logins = 0;
};

}  // namespace fwtest
