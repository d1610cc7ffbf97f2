#pragma once
// What the games' tests share: a folder of their own under TMPDIR, waits that pump the
// message queue, the floor's frame as a table's host, the process's client-services objects
// with the start-up block the floor sends, a control module opened and registered, and
// casino-server in the process with its faults.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/framework/GameStartBlock.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Server.h"
#include "platform/ui/Wnd.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"

namespace fwtest {

// A folder made under TMPDIR (else /tmp), removed with everything in it at destruction.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Dispatches every queued message for `milliseconds`.
void Pump(int milliseconds);
// Dispatches until `done` holds; false when `milliseconds` passed first.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 60000);

// The floor's frame: counts what the game asks of it and closes message boxes as they wait
// (or, with destroyOnBox, destroys that window instead). onTimer runs inside the table's own
// waits too.
class TableHost : public CWnd {
 public:
  bool CreateHost();  // a visible 800 x 600 popup
  int closeRequests = 0;
  int boxes = 0;
  HWND destroyOnBox = nullptr;
  std::function<void()> onTimer;
  std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> onMessage;  // every other message
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class GameServer;

// The process's client-services objects, as the floor makes them, in a memory registry;
// `block` is the start-up block the floor sends with them.
struct ClientProcess {
  explicit ClientProcess(const char* settingsRoot = "SOFTWARE\\T\\T");
  ~ClientProcess();
  CWinApp app{"Halvane"};
  std::unique_ptr<CCIDObj> identity;
  std::unique_ptr<CClientNetwork> network;
  std::unique_ptr<CClientSettings> settings;
  std::unique_ptr<CClientMultimedia> multimedia;
  GameStartBlock block;
};

// What the floor has done before it opens a table on the server: the process's network client
// sent to the server's hand-over address and connected, its establish reply saved. False
// when the connection failed.
bool ConnectClient(GameServer& server, ClientProcess& process);

// Opens a control module by its path and registers it (DllRegisterServer); false on failure.
bool OpenControlModule(const std::string& path);

// casino-server in the process on a free loopback port, its ledger in a folder of its own,
// with the faults given ("drop@flip"...). Its address is the one the client-services
// library asks (CASINO_SERVER_URL): start it before the identity object is made.
class GameServer {
 public:
  struct Options {
    std::vector<std::string> faults;
    std::vector<int> testShoe;
    std::vector<int> testDeck;  // the poker tables' stacked deck
    std::vector<int> testSpins;  // roulette's outcomes in turn
    std::vector<int> testReels;  // the slot machines' symbols, three a pull
    bool testGame = true;
    std::string identity;  // the identity data file; empty: $CASINO_DIR/identity.dat
    std::string config;    // the configuration file's text ("establish.sFriend = 1" ...)
  };
  // The error when it could not start (empty: running).
  std::string Start(const Options& options);
  ~GameServer();
  casino::server::CasinoServer& server() { return server_; }
  casino::server::Ledger& ledger() { return server_.ledger(); }
  std::string Base() { return server_.Base(); }
  // A player's account id, with `cents` bought from the bank; 0 on failure.
  long long CreatePlayer(const std::string& name, const std::string& password, long long cents);
  long long Cents(long long account);
  // How many stakes of `kind` the server took from the account.
  int StakesBooked(long long account, const std::string& kind);

 private:
  std::unique_ptr<TempDir> dir_;
  casino::server::CasinoServer server_;
};

}  // namespace fwtest
