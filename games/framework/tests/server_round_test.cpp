// A round step through the worker against casino-server on a free port: the real request,
// its judged reply, a reply lost on the way, and a control closing while the server holds
// the request back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "games/framework/RoundWorker.h"
#include "games/framework/testing/TestKit.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Server.h"
#include "platform/registry/Registry.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace std::chrono_literals;

namespace {

class FwServer : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> faults = {}) {
    fwtest::GameServer::Options o;
    o.faults = std::move(faults);
    ASSERT_EQ(game.Start(o), "");
    process = std::make_unique<fwtest::ClientProcess>("SOFTWARE\\T\\Framework");
    ASSERT_TRUE(process->identity->IsLoaded()) << process->identity->GetLoadError();
    network = process->network.get();
    ASSERT_EQ(network->EstablishConnection(), 0);
    ASSERT_EQ(network->DoQuery("newuser&sUsername=ann&cPwd=secret1&sEmail=a@b.c", 0), 1);
    ASSERT_EQ(network->DoQuery("open&sUsername=ann&cPwd=secret1", 0), 1);
    CString conn;
    ASSERT_TRUE(network->GetVariable("sConn", &conn));
    connId = conn.str();
    casino::server::Account a;
    ASSERT_TRUE(game.ledger().Find("ann", &a));
    account = a.id;
  }
  // How many stakes of the test game the server booked for the player.
  int StakesBooked() { return game.StakesBooked(account, "flip"); }
  void TearDown() override { process.reset(); }

  std::string connId;
  long long account = 0;
  fwtest::GameServer game;
  std::unique_ptr<fwtest::ClientProcess> process;
  CClientNetwork* network = nullptr;
};

struct Posted {
  std::mutex m;
  std::vector<int> statuses;
};

}  // namespace

TEST_F(FwServer, ARealMoneyStepIsSentAndJudged) {
  Start();
  Posted posted;
  auto step = std::make_shared<RoundStep>();
  step->query = "black&sConn=" + connId + "&iStage=deal&iAmount=5";
  step->network = ClientRoundNetwork(network);
  step->post = [&](int status, LPARAM) {
    std::lock_guard<std::mutex> l(posted.m);
    posted.statuses.push_back(status);
  };
  ASSERT_TRUE(RunRoundStep(*step));
  ASSERT_EQ(posted.statuses.size(), 1u);
  // A new player has no money yet: the server refuses the deal with "iOk" 0.
  int ok = -1;
  CString reply(step->reply.c_str());
  ASSERT_TRUE(network->GetVariable("iOk", &ok, &reply)) << step->reply;
  EXPECT_EQ(posted.statuses[0], ok ? kResultGood : kResultRefused);

  // Without a connection id the server answers, and says no.
  auto bad = std::make_shared<RoundStep>();
  bad->query = "black&sConn=nonsense&iStage=hit";
  bad->network = step->network;
  bad->post = step->post;
  RunRoundStep(*bad);
  ASSERT_EQ(posted.statuses.size(), 2u);
  EXPECT_NE(posted.statuses[1], kResultGood);
}

TEST_F(FwServer, ClosingDuringAHeldRequestCancelsItWithoutWaitingItOut) {
  Start({"delay=8000@black"});  // longer than the stop may take
  auto step = std::make_shared<RoundStep>();
  step->query = "black&sConn=" + connId + "&iStage=deal&iAmount=5";
  step->network = ClientRoundNetwork(network);
  std::atomic<int> posts{0};
  step->post = [&](int, LPARAM) { ++posts; };
  RoundWorker worker;
  ASSERT_TRUE(worker.Start(step));
  std::this_thread::sleep_for(300ms);  // the request is under way
  auto begun = std::chrono::steady_clock::now();
  EXPECT_TRUE(worker.Stop());
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 6s);  // cancelled, not waited out
  EXPECT_EQ(posts.load(), 0);
  EXPECT_EQ(step->queries.load(), 1);
}

// The server books the step and drops the connection before its reply. The step is sent
// once per answer of the retry question: once when the player cancels, once more after
// each OK; never again behind the worker's back by the connection underneath.
TEST_F(FwServer, AStepWhoseReplyIsLostIsSentOncePerAnswer) {
  Start({"drop@flip"});
  game.ledger().Transfer(casino::server::Ledger::kBank, account, 20000, "buy", "");
  struct {
    std::vector<bool> answers;  // OK or Cancel, in turn
    int sends;
  } cases[] = {{{false}, 1}, {{true, false}, 2}};
  int booked = 0;
  for (const auto& c : cases) {
    auto step = std::make_shared<RoundStep>();
    step->query = "flip&sConn=" + connId + "&iAmount=100";
    step->network = ClientRoundNetwork(network);
    step->retry = true;
    size_t asked = 0;
    step->askRetry = [&] { return asked < c.answers.size() && c.answers[asked++]; };
    std::vector<int> statuses;
    step->post = [&](int status, LPARAM) { statuses.push_back(status); };
    ASSERT_TRUE(RunRoundStep(*step));
    EXPECT_EQ(asked, c.answers.size());
    EXPECT_EQ(step->queries.load(), c.sends);
    booked += c.sends;
    EXPECT_EQ(StakesBooked(), booked) << c.sends;  // what the server saw
    EXPECT_EQ(statuses, std::vector<int>{kResultNoReply});
  }
}
