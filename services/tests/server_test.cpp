// The network client against the stand-in game server on a free loopback port, and against
// its fault mode.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "outside/identity/CIDObj.h"
#include "outside/server/src/Server.h"
#include "platform/registry/Registry.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"
#include "services/Reply.h"
#include "services/tests/Fakes.h"

namespace {

namespace reg = platform::registry;
using casino::server::CasinoServer;
using casino::server::Fault;
using casino::server::ServerOptions;

// The settings object is built on this path, and the hand-shake test later opens the same path
// directly to see what was saved.
const char* const kRoot = "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino";

// A loopback port that nobody listens on.
int DeadPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero from the initialiser, which asks the system to pick a free one.
  // getsockname then tells which one it was, and closing the socket leaves it without a listener.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// Tests call Start themselves instead of relying on SetUp, because the faults must be known before
// the server starts. The client objects find each other through the global class pointers, so
// those have to be set and cleared in step with the objects' lifetimes.
class Server : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> faults = {}) {
    char t[] = "/tmp/tavrin-server-XXXXXX";
    dir = mkdtemp(t);
    std::filesystem::create_directory(dir + "/files");
    {
      std::ofstream f(dir + "/files/comp.exe", std::ios::binary);
      // The stream is closed at the end of this block, so all 10000 bytes are on disk before the
      // server can be asked for them.
      f << std::string(10000, 'p');
    }
    ServerOptions o;
    o.files = dir + "/files";
    o.db = dir + "/ledger.db";
    // CASINO_DIR must be set in the environment, since a std::string cannot be built from a null
    // pointer.
    o.identity = std::string(std::getenv("CASINO_DIR")) + "/identity.dat";
    o.redirect = true;  // "/hand" sends the client on to "/hand2"
    for (const std::string& spec : faults) {
      Fault f;
      std::string error;
      ASSERT_TRUE(casino::server::ParseFault(spec, f, error)) << error;
      o.faults.push_back(f);
    }
    std::string error;
    ASSERT_TRUE(server.Start(o, error)) << error;
    server.ledger().SetPasswordRounds(1000);  // test players need no real work factor
    setenv("CASINO_SERVER_URL", server.Base().c_str(), 1);
    setenv("CASINO_NET_STALL_TIMEOUT_MS", "3000", 1);
    // The memory store has to be in place before the settings object is built, because that object
    // loads from whichever store is current.
    reg::UseStore(reg::NewMemoryStore());
    identity = std::make_unique<CCIDObj>();
    ASSERT_TRUE(identity->IsLoaded()) << identity->GetLoadError();
    // The identity is published alone first, so that it can be reached while the settings and the
    // network client are being constructed. The second call adds those two.
    SetGlobalClasses(nullptr, nullptr, nullptr, identity.get(), nullptr);
    settings = std::make_unique<CClientSettings>(kRoot);
    network = std::make_unique<CClientNetwork>();
    SetGlobalClasses(network.get(), nullptr, settings.get(), identity.get(), nullptr);
  }
  void TearDown() override {
    // The globals are cleared before the objects go, so none of them points at a destroyed object.
    // The clients go before the server stops, and the files last. The fault test also calls this
    // before its first Start, so it must do no harm when nothing exists yet.
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    network.reset();
    settings.reset();
    server.Stop();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string Encode(std::string s) {
    // Map 0 is the substitution the client expects on stored server addresses, so the tests use it
    // both to plant an address and to check a saved one.
    tavrin::Substitute(s, identity->GetCryptMap(0));
    return s;
  }

  std::string dir;
  CasinoServer server;
  std::unique_ptr<CCIDObj> identity;
  std::unique_ptr<CClientSettings> settings;
  std::unique_ptr<CClientNetwork> network;
};

TEST_F(Server, HandShakePastADeadServerAndARedirectThenEstablish) {
  Start();
  const std::string dead = "http://127.0.0.1:" + std::to_string(DeadPort()) + "/hand";
  // The last argument 1 makes these values run-only. HAND names a port where nobody listens and
  // HAND2 the live server, so the client has to move on to the second address to succeed.
  settings->SetSetting("Misc", "HAND", Encode(dead).c_str(), 1);
  settings->SetSetting("Misc", "HAND2", Encode(server.Base() + "/hand").c_str(), 1);
  ASSERT_EQ(network->EstablishConnection(), 0);
  int ok = 0;
  EXPECT_TRUE(network->GetVariable("iOk", &ok));
  EXPECT_EQ(ok, 1);
  network->SaveResponse();
  EXPECT_TRUE(network->GetVariable("iOk", &ok, network->GetSavedResponse()));
  CString dl;
  network->GetDLoadURL(&dl);
  EXPECT_EQ(dl, CString(server.Base() + "/files/"));

  // The redirect target is remembered, encoded, and reaches the registry at exit.
  settings.reset();
  // Destroying the settings is what writes the changes out. The dead address was set run-only, so
  // the value found in HAND can only come from the client storing the redirect target.
  HKEY k;
  ASSERT_EQ(reg::OpenKey(HKEY_LOCAL_MACHINE, std::string(kRoot) + "\\Misc", k), ERROR_SUCCESS);
  std::string hand;
  EXPECT_EQ(reg::GetString(k, "HAND", hand), ERROR_SUCCESS);
  reg::CloseKey(k);
  EXPECT_EQ(hand, Encode(server.Base() + "/hand2"));
  // The settings object no longer exists, so its global slot is emptied before another request
  // runs.
  SetGlobalClasses(network.get(), nullptr, nullptr, identity.get(), nullptr);

  // Later requests go to the game server the hand-shake named.
  EXPECT_EQ(network->DoQuery("open&sUsername=nobody&cPwd=wrong1&iBtype=-1", 0), 1);
  // DoQuery returned 1 because a reply arrived, whatever the server thought of the login. The null
  // pointer asks only whether iOk is present, not what it holds.
  EXPECT_TRUE(network->GetVariable("iOk", (int*)nullptr));
}

TEST_F(Server, FaultsGiveTheDocumentedResults) {
  struct Case {
    const char* fault;
    // This result tells whether a complete answer came, not whether the server agreed: an error
    // page and a reply without approval both give 1, while a dropped or truncated one gives 0.
    int sync;        // synchronous DoQuery's result
    bool anyVariable;
    // 0 is success, 2 means the hand-shake failed, and 3 means the hand-shake worked but the
    // establish request did not.
    int establish;   // EstablishConnection's result
  } cases[] = {
      {"drop@establish", 0, false, 3},
      {"http=500@establish", 1, false, 3},
      {"truncate@establish", 0, true, 3},  // the part that came is kept
      {"no-ok@establish", 1, true, 3},
      {"delay=200@establish", 1, true, 0},
      {"drop@handshake", 1, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TearDown();
    // Each case needs a server with its own fault list. The old one is destroyed and a new one
    // built in the same storage, so the fixture's member stays valid and is destroyed normally at
    // the end. TearDown must come first, while the old server can still be stopped.
    server.~CasinoServer();
    new (&server) CasinoServer();
    Start({c.fault});
    EXPECT_EQ(network->EstablishConnection(), c.establish);
    // The prefix is set by hand so that the direct query has an address even where the hand-shake
    // failed. That is why the dropped hand-shake still shows 1 for the query.
    network->SetQueryPrefix(server.Base() + "/casino?");
    EXPECT_EQ(network->DoQuery("establish&sPatchedVer=3.2.1", 0), c.sync);
    EXPECT_EQ(network->GetVariable("sMsg", (CString*)nullptr) || network->GetVariable("iOk", (int*)nullptr),
              c.anyVariable);
  }
}

TEST_F(Server, DownloadsAFileAndRefusesAnErrorPage) {
  Start();
  tavrin::test::FakeQueue queue;
  tavrin::NetworkSeams seams;
  seams.queue = &queue;
  CClientNetwork n(seams);
  // The handle belongs to no real window; the fake queue merely records it with each message.
  const HWND w = reinterpret_cast<HWND>(0x20);
  const std::string target = dir + "/got.exe";
  ASSERT_EQ(n.DownloadFile((server.Base() + "/files/comp.exe").c_str(), target.c_str(), w), 1);
  EXPECT_EQ(std::filesystem::file_size(target), 10000u);
  ASSERT_FALSE(queue.posted.empty());
  EXPECT_EQ(queue.posted.back(), (tavrin::test::Posted{w, WM_DOWNLOAD_DONE, 1, 0}));
  // The last progress message carries the full size and comes directly before the done message.
  EXPECT_EQ(queue.posted[queue.posted.size() - 2], (tavrin::test::Posted{w, WM_DOWNLOAD_PROGRESS, 10000, 0}));

  queue.posted.clear();
  EXPECT_EQ(n.DownloadFile((server.Base() + "/files/missing.exe").c_str(), target.c_str(), w), 0);
  // A refused download posts no progress at all, only the done message with wParam 0.
  EXPECT_EQ(queue.posted, (std::vector<tavrin::test::Posted>{{w, WM_DOWNLOAD_DONE, 0, 0}}));
  // The target existed from the first download, so a failed attempt also removes an earlier good
  // copy under the same name.
  EXPECT_FALSE(std::filesystem::exists(target));  // the error page is not the program
}

TEST_F(Server, ADownloadAnsweredWithAServerErrorFails) {
  Start({"http=500@files"});
  tavrin::test::FakeQueue queue;
  tavrin::NetworkSeams seams;
  seams.queue = &queue;
  CClientNetwork n(seams);
  const std::string target = dir + "/got.exe";
  // With a null window the outcome is known from the return value and the absent file alone.
  EXPECT_EQ(n.DownloadFile((server.Base() + "/files/comp.exe").c_str(), target.c_str(), nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
