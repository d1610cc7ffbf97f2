/*
 * Prepares the client side of a table test and takes it down again. A test enters the installation
 * folder, sits down with SeatOnServer or SeatAlone, and then opens the table, which relies on the
 * process objects made there.
 */
#include "games/framework/testing/TableSeat.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "games/framework/testing/Probe.h"
#include "games/framework/tests/ServerLogin.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"

namespace fwtest {

bool EnterInstall(const std::string& install, long stallMs) {
  // The variable stays set for the rest of the test process; 0 leaves an earlier value alone.
  if (stallMs) ::setenv("CASINO_NET_STALL_TIMEOUT_MS", std::to_string(stallMs).c_str(), 1);
  return ::chdir(install.c_str()) == 0;
}

GameServer::Options TableServer(const std::string& install) {
  GameServer::Options o;
  o.identity = install + "/identity.dat";
  o.testGame = false;
  return o;
}

bool OpenTable(const std::string& module, const char* progId, TableHost& frame, CWnd& site,
               casino::framework::AccountDialogs& dialogs) {
  if (!OpenControlModule(module) || !frame.CreateHost()) return false;
  if (!platform::com::CreateControl(site, progId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1)) return false;
  // SendMessage returns after the control has handled the message, so the dialogs are in place
  // before the test goes on. Only a control built as a CProbe takes them.
  site.SendMessage(kProbeSetDialogs, 0, LPARAM(&dialogs));
  return true;
}

bool TableShot(CWnd& site, const std::string& folder, const std::string& name) {
  ::UpdateWindow(site.m_hWnd);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return platform::screen::WriteScreenshot(folder + "/" + name);
}

std::string TableSeat::SeatOnServer(const GameServer::Options& options, casino::framework::AccountDialogs& dialogs) {
  std::string error = ConnectToServer(options, kFloorRoot, game, process, &account, dialogs, &logins);
  // A borrowed pointer into process, null when the connection failed before the process was made.
  network = process ? process->network.get() : nullptr;
  return error;
}

void TableSeat::SeatAlone(casino::framework::AccountDialogs& dialogs) {
  process = std::make_unique<ClientProcess>();
  process->block.bEstablished = 0;
  // Answers at once without a window, so no test waits on a modal dialog.
  dialogs.establish = [] { return 2; };
}

void TableSeat::Leave() {
  // Cleared first, since the object it points to goes with process.
  network = nullptr;
  process.reset();
  game.reset();
}

}  // namespace fwtest
