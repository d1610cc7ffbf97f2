// casino-server: the stand-in game server (README.md: command line, files, protocol).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "outside/server/src/Options.h"
#include "outside/server/src/Server.h"

using namespace casino::server;

namespace {

int Usage() {
  std::cerr << "usage: casino-server [--host H] [--port P] [--db FILE] [--identity FILE] [--config FILE]\n"
               "                     [--files DIR] [--signing-key FILE] [--threads N] [--sync full|normal]\n"
               "                     [--redirect] [--test-game] [--test-shoe CARD,CARD,...] [--test-deck CARD,...] [--test-spins N,...]\n"
               "                     [--test-reels S,S,S,...] [--test-draws N,...]\n"
               "                     [--fault KIND[=ARG][@WHERE]]...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ProgramDir();
  ServerOptions o;
  std::vector<std::string> faults;  // as given
  // These two paths are set whether or not the files exist. The three below are set only when
  // found, and otherwise keep the value ServerOptions starts with.
  o.db = dir + "server/ledger.db";
  o.identity = dir + "identity.dat";
  if (Exists(dir + "server/casino-server.conf")) o.config = dir + "server/casino-server.conf";
  if (Exists(dir + "server/files")) o.files = dir + "server/files";
  if (Exists(dir + "../server-keys/download.key")) o.signingKey = dir + "../server-keys/download.key";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it. With nothing left it
    // returns false, and the option falls through to Usage at the end of the loop.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // The name is tested first, so an argument is used up only by the option it belongs to.
    if (a == "--host" && value(o.host)) continue;
    if (a == "--db" && value(o.db)) continue;
    if (a == "--identity" && value(o.identity)) continue;
    if (a == "--config" && value(o.config)) continue;
    if (a == "--files" && value(o.files)) continue;
    if (a == "--signing-key" && value(o.signingKey)) continue;
    if (a == "--redirect") { o.redirect = true; continue; }
    if (a == "--test-game") { o.testGame = true; continue; }
    if ((a == "--port" || a == "--threads") && value(v)) {
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // "80x" leaves text at end and is refused. The same limits serve both the port and the
      // thread count.
      if (*end || n < 0 || n > 65535) return Usage();
      (a == "--port" ? o.port : o.threads) = static_cast<int>(n);
      continue;
    }
    // Any other word, such as "--sync fast", matches nothing further down and ends in Usage.
    if (a == "--sync" && value(v) && (v == "full" || v == "normal")) {
      o.fullSync = v == "full";
      continue;
    }
    if ((a == "--test-shoe" || a == "--test-deck" || a == "--test-spins" || a == "--test-reels" || a == "--test-draws") &&
        value(v)) {
      // Cards 1 to 52 (roulette's outcomes 0 to 37, reel symbols 0 to 6, keno's numbers 1 to 80),
      // comma-separated.
      const bool spins = a == "--test-spins", reels = a == "--test-reels", draws = a == "--test-draws";
      size_t at = 0;
      // The test is <= so that a trailing comma is noticed: in "5," the second round starts at 2,
      // the length of the text, finds an empty item and is refused. An empty list fails in the
      // same way.
      while (at <= v.size()) {
        size_t comma = v.find(',', at);
        std::string item = v.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        long card = std::strtol(item.c_str(), &end, 10);
        // Limits depend on the option: 37 is valid for --test-spins and 38 is not, while
        // --test-draws goes up to 80.
        if (item.empty() || *end || card < (spins || reels ? 0 : 1) || card > (spins ? 37 : reels ? 6 : draws ? 80 : 52))
          return Usage();
        (draws ? o.testDraws : reels ? o.testReels : spins ? o.testSpins : a == "--test-shoe" ? o.testShoe : o.testDeck)
            .push_back(static_cast<int>(card));
        // Values are appended in the order given, so repeating an option makes its list longer
        // instead of replacing it.
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      continue;
    }
    if (a == "--fault" && value(v)) {
      Fault f;
      std::string error;
      if (!ParseFault(v, f, error)) {
        std::cerr << "casino-server: " << error << "\n";
        return 2;
      }
      o.faults.push_back(f);
      // The text is kept beside the parsed fault because the warning below repeats it as typed.
      faults.push_back(v);
      continue;
    }
    return Usage();
  }
  // rfind with position 0 asks whether the path begins with the default folder. A ledger placed
  // elsewhere with --db is not checked here.
  if (o.db.rfind(dir + "server/", 0) == 0 && !Exists(dir + "server")) {
    std::cerr << "casino-server: no folder " << dir << "server for the ledger; give --db\n";
    return 1;
  }

  // Signals are taken by this thread alone, so the workers never see them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // Must come before the server starts, since a new thread inherits the mask of the one that
  // creates it. sigwait below also needs these signals blocked, or their default action would end
  // the process without Stop.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // Writing to a connection the client has closed then returns an error instead of ending the
  // whole server.
  signal(SIGPIPE, SIG_IGN);

  // Switches that decide outcomes for tests say so where the operator looks, every start.
  auto warn = [](const std::string& what) {
    std::cerr << "casino-server: WARNING: " << what << ": FOR TESTS ONLY, never for real play\n";
  };
  // The warnings come before Start, so they appear even when starting fails.
  if (!o.testShoe.empty()) warn("--test-shoe deals a stacked shoe, the same cards every round");
  if (!o.testDeck.empty()) warn("--test-deck deals Let It Ride's cards from a stacked deck");
  if (!o.testSpins.empty()) warn("--test-spins gives roulette's outcomes in turn, not random spins");
  if (!o.testDraws.empty()) warn("--test-draws gives keno's numbers in turn, not drawn ones");
  if (!o.testReels.empty()) warn("--test-reels gives the slot machines' reels in turn, not drawn ones");
  for (const std::string& f : faults) warn("--fault " + f + " breaks replies on purpose");
  if (o.testGame) warn("--test-game offers the test game \"flip\"");

  CasinoServer server;
  std::string error;
  if (!server.Start(o, error)) {
    std::cerr << "casino-server: " << error << "\n";
    return 1;
  }
  // The port is asked from the running server rather than taken from the options.
  std::printf("listening on %s:%d\n", o.host.c_str(), server.Port());
  // Output to a pipe or file is buffered, so without the flush a program waiting for this line
  // might not see it while the server runs.
  std::fflush(stdout);
  int sig = 0;
  // Sleeps here until SIGINT or SIGTERM arrives. Stop then runs as ordinary code and not inside a
  // signal handler, where few calls are allowed.
  sigwait(&stop, &sig);
  server.Stop();
  return 0;
}
