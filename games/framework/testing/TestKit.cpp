/*
 * Runs a casino server and the client's service objects inside the test's own process.
 * GameServer::Start comes first, because ConnectClient needs the server's address; ClientProcess
 * must exist by then to hold the settings and the network. While a test waits, the pump functions
 * dispatch window messages, and TableHost plays the window that owns the table and answers its
 * message boxes.
 */
#include "games/framework/testing/TestKit.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Module.h"
#include "platform/com/Control.h"
#include "platform/base/Thread.h"
#include "platform/base/Time.h"
#include "platform/registry/Registry.h"
#include "services/Globals.h"
#include "services/Reply.h"

namespace fs = std::filesystem;

namespace fwtest {

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp writes the chosen name into its argument, hence the writable copy with a closing zero.
  // On failure the path stays empty, which the destructor and GameServer::Start check for.
  if (::mkdtemp(name.data())) path_ = name.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void Pump(int milliseconds) {
  // The unsigned difference stays right when the millisecond counter wraps round to 0.
  const DWORD start = timeGetTime();
  MSG msg;
  while (timeGetTime() - start < DWORD(milliseconds)) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    Sleep(5);
  }
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  const DWORD start = timeGetTime();
  MSG msg;
  // The condition is tested before the clock, so one that already holds succeeds even with a wait
  // of 0, and one met during the last round still counts.
  while (!done()) {
    if (timeGetTime() - start > DWORD(milliseconds)) return false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    Sleep(5);
  }
  return true;
}

bool TableHost::CreateHost() {
  return CreateEx(0, nullptr, "Floor", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr) != FALSE;
}

LRESULT TableHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && onTimer) {
    onTimer();
    return 0;
  }
  if (message == WM_FLOOR_GAMECLOSED) {
    ++closeRequests;
    return 0;
  }
  // A message box sends this to its owner when its queue is empty, with its own handle in lParam.
  // Closing it from here lets a test get past a modal box with nobody to click.
  if (message == WM_ENTERIDLE && wParam == MSGF_MESSAGEBOX) {
    ++boxes;
    if (HWND game = destroyOnBox) {
      // Cleared before the window is destroyed, so that a further idle message during the
      // destruction does not destroy it twice.
      destroyOnBox = nullptr;
      ::DestroyWindow(game);
      return 0;
    }
    ::PostMessage(reinterpret_cast<HWND>(lParam), WM_CLOSE, 0, 0);
    return 0;
  }
  if (onMessage) onMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

ClientProcess::ClientProcess(const char* settingsRoot) {
  // The memory store is in place before the settings object is made, so tests leave the user's
  // real settings alone.
  platform::registry::UseStore(platform::registry::NewMemoryStore());
  identity = std::make_unique<CCIDObj>();
  // The identity is published by itself first so that it can be reached while the other objects
  // are being constructed; the second call adds those.
  SetGlobalClasses(nullptr, nullptr, nullptr, identity.get(), nullptr);
  network = std::make_unique<CClientNetwork>();
  settings = std::make_unique<CClientSettings>(settingsRoot);
  multimedia = std::make_unique<CClientMultimedia>();
  SetGlobalClasses(network.get(), multimedia.get(), settings.get(), identity.get(), nullptr);
  block.dwMagic = kGameStartMagic;
  block.cbSize = sizeof block;
  block.pApp = &app;
  block.pMultimedia = multimedia.get();
  block.pNetwork = network.get();
  block.pSettings = settings.get();
  block.pCCIDObj = identity.get();
}

ClientProcess::~ClientProcess() {
  // The globals are cleared before the objects go, so none of them points at a destroyed object.
  SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
  multimedia.reset();
  network.reset();
  settings.reset();
  identity.reset();
}

bool ConnectClient(GameServer& server, ClientProcess& process) {
  std::string hand = server.Base() + "/hand";
  tavrin::Substitute(hand, process.identity->GetCryptMap(0));
  // The address must be stored before EstablishConnection; it is first transformed in place with
  // the identity's map, the form in which this setting is kept.
  process.settings->SetSetting("Misc", "HAND", hand.c_str(), 1);
  if (process.network->EstablishConnection() != 0) return false;
  process.network->SaveResponse();
  return true;
}

bool OpenControlModule(const std::string& path) {
  std::error_code ec;
  // Gives an absolute path and fails for a missing file, so that case returns false before any
  // loading.
  const fs::path full = fs::canonical(path, ec);
  if (ec) return false;
  auto* module = platform::base::OpenModule(full.string());
  if (!module) return false;
  auto reg = platform::base::ModuleFunction<HRESULT (*)()>(module, "DllRegisterServer");
  return reg && reg() == S_OK;
}

// Returns an empty string on success, otherwise the reason. The checks of the folder and the fault
// specs come before the server starts, so a bad spec ends the call with nothing running.
std::string GameServer::Start(const Options& options) {
  dir_ = std::make_unique<TempDir>("game-server");
  if (dir_->Path().empty()) return "no temporary folder";
  casino::server::ServerOptions o;
  o.db = *dir_ / "ledger.db";
  o.files = *dir_ / "files";
  fs::create_directory(o.files);
  const char* install = std::getenv("CASINO_DIR");
  // The given path wins, then CASINO_DIR, then the working folder: with neither set it is
  // "./identity.dat".
  o.identity = !options.identity.empty() ? options.identity : std::string(install ? install : ".") + "/identity.dat";
  o.testGame = options.testGame;
  if (!options.config.empty()) {
    o.config = *dir_ / "server.conf";
    // The unnamed stream closes at the end of this statement, so the file is complete when the
    // server starts.
    std::ofstream(o.config) << options.config;
  }
  o.testShoe = options.testShoe;
  o.testDeck = options.testDeck;
  o.testSpins = options.testSpins;
  o.testReels = options.testReels;
  std::string error;
  for (const std::string& spec : options.faults) {
    casino::server::Fault f;
    if (!casino::server::ParseFault(spec, f, error)) return error;
    o.faults.push_back(f);
  }
  if (!server_.Start(o, error)) return error.empty() ? "the server did not start" : error;
  // Test players' passwords need no real work factor: a loaded machine would make the
  // log-in outlast a short time-out of a fault test.
  server_.ledger().SetPasswordRounds(1000);
  setenv("CASINO_SERVER_URL", server_.Base().c_str(), 1);
  return {};
}

// A destructor's body runs before the members are destroyed, so the server has stopped by the time
// its temporary folder is removed.
GameServer::~GameServer() { server_.Stop(); }

// Returns 0 when the account cannot be created. The opening balance is booked as a transfer from
// the bank, so it appears among the account's movements as a "buy".
long long GameServer::CreatePlayer(const std::string& name, const std::string& password, long long cents) {
  long long id = 0;
  if (server_.ledger().CreateAccount(name, password, name + "@example.org", &id) != casino::server::LedgerResult::Ok)
    return 0;
  if (cents > 0) server_.ledger().Transfer(casino::server::Ledger::kBank, id, cents, "buy", "");
  return id;
}

long long GameServer::Cents(long long account) {
  // An unknown account gives -1, which keeps it apart from an empty one at 0.
  casino::server::Account a;
  return server_.ledger().Get(account, &a) ? a.balance : -1;
}

int GameServer::StakesBooked(long long account, const std::string& kind) {
  int n = 0;
  // Only movements out of the account count, so money paid to it under the same kind is left out.
  for (const auto& m : server_.ledger().Movements(account, 1000))
    if (m.kind == kind && m.from == account) ++n;
  return n;
}

}  // namespace fwtest
