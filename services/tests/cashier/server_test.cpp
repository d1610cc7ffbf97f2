// The cashier's decisions against casino-server on a free loopback port, through the real
// network client: chips bought by card, by cheque and after a lapsed log-in, then cashed out
// in one stage and in two. After each step the ledger holds the movement once, and what
// the client counts equals the server's balance.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "outside/identity/CIDObj.h"
#include "outside/server/src/Cashier.h"
#include "outside/server/src/Server.h"
#include "platform/registry/Registry.h"
#include "services/CashierLogic.h"
#include "services/ClientNetwork.h"
#include "services/Globals.h"

namespace {

using namespace cashier;
namespace srv = casino::server;

// Boxes answered with OK; what they said is kept.
class OkUi : public Ui {
 public:
  std::vector<std::string> said;
  int Box(const CString& text, const CString&, UINT) override {
    said.push_back(text.str());
    return 1;
  }
  CString Text(UINT id) override { return CString(("T" + std::to_string(id)).c_str()); }
};

// The nested dialogs as a player fills them in, through the same decisions.
class Player : public PurchaseDialogs {
 public:
  Player(Net& net, Ui& ui) : m_net(net), m_ui(ui) {}
  int method = 1006;
  std::string password = "secret1";
  std::vector<std::string> seen;

  int Relogin(const CString& player, double amount, CString* message) override {
    seen.push_back("relogin");
    cashier::Relogin r{*message, password.c_str(), player, ""};
    std::string text;
    r.amount = CString(std::to_string(int(amount)) + ".00");
    for (int i = 0; i < 3; ++i) {
      const int result = ReloginOk(m_net, m_ui, &r);
      if (result != 0) {
        if (result == 2) *message = r.message;
        return result;
      }
      r.password = password.c_str();
    }
    return 0;
  }
  int Method(int* amount) override {
    seen.push_back("method");
    offers = ReadOffers(m_net);
    CString text = TextOfAmount(*amount, 0);
    if (!CheckChooserAmount(m_ui, &text, 0)) return 2;
    *amount = AmountOfText(text, 0);
    return method;
  }
  int ECheck(const CString& player, int* amount, CString*, int* status) override {
    seen.push_back("echeck");
    Payment p;
    p.kind = Kind::ECheck;
    PaymentFields f;
    f.name = "Ann Lee";
    f.number = "123456789";
    f.account = "00123456789";
    f.cheque = "1001";
    f.bank = "First Bank";
    return Pay(player, amount, status, p, f);
  }
  int CCard(const CString& player, int* amount, CString*, int* status, int button, const CString& mask) override {
    seen.push_back("card");
    Payment p;
    p.kind = KindOfButton(button);
    PaymentFields f;
    f.name = "Ann Lee";
    f.number = "4111 1111 1111 1111";
    f.month = "12";
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    f.year = CString(std::to_string((tm.tm_year + 1900 + 2) % 100));
    const std::vector<int> types = CardTypes(mask);
    f.cardType = types.empty() ? 0 : types[0];
    return Pay(player, amount, status, p, f);
  }
  Offers offers;

 private:
  int Pay(const CString& player, int* amount, int* status, Payment& p, PaymentFields& f) {
    OpenPayment(m_net, &p);
    p.player = player;
    f.amount = TextOfAmount(*amount, 0);
    for (int i = 0; i < 4; ++i) {
      const Outcome o = PaymentOk(m_net, m_ui, &p, &f);
      if (o.step == Step::End) {
        if (o.result >= 1) {
          *amount = AmountOfText(p.accepted, 0);
          *status = 1;
        }
        return o.result;
      }
      if (o.step == Step::Stay || o.step == Step::Page1) return 0;
    }
    return 0;
  }
  Net& m_net;
  Ui& m_ui;
};

class CashierServer : public ::testing::Test {
 protected:
  void Start(int site) {
    char t[] = "/tmp/cashier-server-XXXXXX";
    dir = mkdtemp(t);
    srv::ServerOptions o;
    o.db = dir + "/ledger.db";
    o.files = dir;
    o.identity = std::string(std::getenv("CASINO_DIR")) + "/identity.dat";
    server.AddGame(srv::MakeCashier(site));
    std::string error;
    ASSERT_TRUE(server.Start(o, error)) << error;
    server.ledger().SetPasswordRounds(1000);  // test players need no real work factor
    platform::registry::UseStore(platform::registry::NewMemoryStore());
    identity = std::make_unique<CCIDObj>();
    ASSERT_TRUE(identity->IsLoaded()) << identity->GetLoadError();
    SetGlobalClasses(nullptr, nullptr, nullptr, identity.get(), nullptr);
    network = std::make_unique<CClientNetwork>();
    network->SetQueryPrefix(server.Base() + "/casino?");
    SetGlobalClasses(network.get(), nullptr, nullptr, identity.get(), nullptr);
    net = std::make_unique<ClientNet>(network.get());
  }
  void TearDown() override {
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
    net.reset();
    network.reset();
    server.Stop();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // A new player, logged in: the session is the network's connection.
  void LogIn(const std::string& user) {
    ASSERT_EQ(server.ledger().CreateAccount(user, "secret1", user + "@example.org"), srv::LedgerResult::Ok);
    ASSERT_EQ(network->DoQuery(CString("open&sUsername=" + user + "&cPwd=secret1&iBtype=-1"), 0), 1);
    CString conn;
    ASSERT_TRUE(network->GetVariable("sConn", &conn));
    network->SetConnID(&conn);
  }
  long long Balance(const std::string& user) {
    srv::Account a;
    EXPECT_TRUE(server.ledger().Find(user, &a));
    return a.balance;
  }
  std::vector<srv::Movement> Movements(const std::string& user) {
    srv::Account a;
    server.ledger().Find(user, &a);
    return server.ledger().Movements(a.id, 100);
  }
  static long long Cents(const Counts& c) { return 100LL * (10 * c.tens + 5 * c.fives + c.ones); }

  std::string dir;
  srv::CasinoServer server;
  std::unique_ptr<CCIDObj> identity;
  std::unique_ptr<CClientNetwork> network;
  std::unique_ptr<ClientNet> net;
};

TEST_F(CashierServer, BuyByCardThenFromTheCardOnFileThenCashOut) {
  Start(1);
  LogIn("ann");
  OkUi ui;
  Player player(*net, ui);
  int status = 0;
  Counts counts{2, 1, 0};  // $25
  EXPECT_EQ(Purchase(*net, ui, player, &counts, &status, "ann"), 1);
  EXPECT_EQ(player.seen, (std::vector<std::string>{"method", "card"}));
  EXPECT_TRUE(player.offers.read);
  EXPECT_FALSE(player.offers.disabled[0]);  // the card is offered
  EXPECT_EQ(status, 1);
  EXPECT_EQ(counts, (Counts{2, 1, 0}));
  EXPECT_EQ(Balance("ann"), 2500);
  ASSERT_EQ(Movements("ann").size(), 1u);
  EXPECT_EQ(Movements("ann")[0].amount, 2500);
  // The card is kept only masked.
  EXPECT_EQ(Movements("ann")[0].note.find("4111"), std::string::npos);

  // The card on file pays at once.
  counts = {1, 0, 3};
  EXPECT_EQ(Purchase(*net, ui, player, &counts, &status, "ann"), 1);
  EXPECT_EQ(player.seen.size(), 2u);
  EXPECT_EQ(Cents(counts), 1300);
  EXPECT_EQ(Balance("ann"), 3800);
  EXPECT_EQ(Movements("ann").size(), 2u);

  // Cash out what is on the table, less a quarter off the grid first.
  CString text = "12.3";
  EXPECT_EQ(CheckCashout(&text, 38.0), CashoutCheck::Stay);
  EXPECT_EQ(text, "12.25");
  EXPECT_EQ(CheckCashout(&text, 38.0), CashoutCheck::Send);
  EXPECT_EQ(CashoutStage0(*net, ui, text, "ann"), 1);
  int left = -1;
  ASSERT_TRUE(net->Int("iAmount", &left));
  EXPECT_EQ(left, 3800 - 1225);
  EXPECT_EQ(Balance("ann"), left);
  EXPECT_EQ(Movements("ann").size(), 3u);
  EXPECT_TRUE(server.ledger().Totals().balanced);
}

TEST_F(CashierServer, BuyByChequeAndAfterALapsedLogIn) {
  Start(1);
  LogIn("bob");
  OkUi ui;
  Player player(*net, ui);
  player.method = 1014;
  int status = 0;
  Counts counts{4, 0, 0};
  EXPECT_EQ(Purchase(*net, ui, player, &counts, &status, "bob"), 1);
  EXPECT_EQ(player.seen, (std::vector<std::string>{"method", "echeck"}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Cents(counts), 4000);
  EXPECT_EQ(Balance("bob"), 4000);
  EXPECT_EQ(Movements("bob").size(), 1u);

  // The session lapses: the password again, then the purchase goes through and brings a
  // session of its own (no card on file yet, so by cheque once more).
  CString stale = "lapsed";
  network->SetConnID(&stale);
  counts = {0, 1, 0};
  EXPECT_EQ(Purchase(*net, ui, player, &counts, &status, "bob"), 1);
  EXPECT_EQ(player.seen, (std::vector<std::string>{"method", "echeck", "relogin", "method", "echeck"}));
  EXPECT_EQ(Cents(counts), 500);
  EXPECT_EQ(Balance("bob"), 4500);
  EXPECT_EQ(Movements("bob").size(), 2u);
  EXPECT_NE(*network->GetConnID(), stale);

  // A wrong password keeps asking; the purchase then ends with nothing bought.
  network->SetConnID(&stale);
  player.password = "wrong!";
  counts = {1, 0, 0};
  EXPECT_EQ(Purchase(*net, ui, player, &counts, &status, "bob"), 0);
  EXPECT_EQ(Balance("bob"), 4500);
  EXPECT_TRUE(server.ledger().Totals().balanced);
}

TEST_F(CashierServer, TwoStageCashOutOnSiteTwo) {
  Start(2);
  LogIn("cy");
  srv::Account a;
  ASSERT_TRUE(server.ledger().Find("cy", &a));
  ASSERT_EQ(server.ledger().Transfer(srv::Ledger::kBank, a.id, 5000, "buy", "test"), srv::LedgerResult::Ok);
  OkUi ui;
  // Stage 0 checks the amount and moves nothing.
  EXPECT_EQ(CashoutStage0(*net, ui, "20.00", "cy"), 1);
  EXPECT_EQ(Balance("cy"), 5000);
  PayoutLines p;
  ReadPayout(*net, &p);
  EXPECT_EQ(p.check, 0);  // nothing on file yet
  p.amount = "20.00";
  p.line[0] = "Cy Young";
  p.line[1] = "1 Main St";
  p.line[2] = "Springfield";
  p.line[3] = "IBAN 12345678901234";
  p.line[4] = "United States";
  EXPECT_EQ(CashoutStage1(*net, ui, p, "cy"), 1);
  int left = -1;
  ASSERT_TRUE(net->Int("iAmount", &left));
  EXPECT_EQ(left, 3000);
  EXPECT_EQ(Balance("cy"), 3000);
  EXPECT_EQ(Movements("cy").size(), 2u);
  // The account number is on file only masked.
  ASSERT_TRUE(server.ledger().Find("cy", &a));
  EXPECT_EQ(a.payout.find("12345678901234"), std::string::npos);

  // Next time the details on file are offered, and the cheque box sends none.
  EXPECT_EQ(CashoutStage0(*net, ui, "5.00", "cy"), 1);
  PayoutLines again;
  ReadPayout(*net, &again);
  EXPECT_EQ(again.check, 1);
  EXPECT_EQ(again.line[0], "Cy Young");
  again.amount = "5.00";
  EXPECT_EQ(CashoutStage1(*net, ui, again, "cy"), 1);
  EXPECT_EQ(Balance("cy"), 2500);
  EXPECT_TRUE(server.ledger().Totals().balanced);
}

TEST_F(CashierServer, CashOutNeedsThePlayersOwnSession) {
  Start(1);
  LogIn("dee");
  srv::Account a;
  ASSERT_TRUE(server.ledger().Find("dee", &a));
  server.ledger().Transfer(srv::Ledger::kBank, a.id, 1000, "buy", "test");
  ASSERT_EQ(server.ledger().CreateAccount("eve", "secret1", "eve@example.org"), srv::LedgerResult::Ok);
  OkUi ui;
  // Dee's session cannot cash out Eve's money, nor can a request without a session.
  EXPECT_EQ(CashoutStage0(*net, ui, "5.00", "eve"), 0);
  CString none;
  network->SetConnID(&none);
  EXPECT_EQ(CashoutStage0(*net, ui, "5.00", "dee"), 0);
  EXPECT_EQ(Balance("dee"), 1000);
  EXPECT_EQ(Movements("dee").size(), 1u);
}

}  // namespace
