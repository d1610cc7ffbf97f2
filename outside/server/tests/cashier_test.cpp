// The cashier as the purchase, payment and cash-out dialogs use it: each request's replies and
// refusals, each money movement once in the ledger, and card and account numbers kept only
// masked.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "outside/server/src/Cashier.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

// Sends cashier requests to a running test server and compares the reply pairs with what the
// ledger then holds. A purchase begins with "buy"; when its reply demands a payment, it carries a
// reference in sRefnum that the following "credit" request quotes. Requests give amounts in whole
// units or with decimals, while replies and the ledger use cents, so 25 comes back as 2500.
// Balances and movements are read straight from the ledger, so a reply that claims success without
// booking anything still fails a test.
const std::string kCard = "4111111111111111";
// Twelve digits, so the ledger note shows only 1012. The masking test also searches the database
// file for this exact string.
const std::string kAccountNumber = "987654321012";

// The card dialog's request with the session the client now sends along.
std::string CardPayment(const std::string& user, const std::string& conn, const std::string& ref,
                        const std::string& amount = "25", const std::string& card = kCard,
                        const std::string& expiry = "12-99") {
  // An empty conn leaves sConn out altogether instead of sending it empty, so the payment then
  // rests on its reference alone. The expiry is month-year: 12-99 passes, 1-20 has expired.
  return "credit&cCcnumber=" + card + "&sUsername=" + user + "&sName=Ann Smith&cExpdate=" + expiry +
         "&iMethod=1&sAddress=1 Main St&sCity=Springfield&sState=IL&sCountry=USA&sZip=62701&iType=1&iAmount=" +
         amount + "&sEmail=a@example.org&sPhone=555&sDob=1970-01-01&sMother=Jones&sRefnum=" + ref +
         (conn.empty() ? "" : "&sConn=" + conn);
}

std::string ChequePayment(const std::string& user, const std::string& conn, const std::string& ref) {
  // The ledger note is made from cAcctnum, not from cCcnumber, which holds a different number
  // here. The amount is fixed at 40, so callers first ask to buy for 40.
  return "credit&cCcnumber=021000021&cAcctnum=" + kAccountNumber + "&cChecknum=1001&iMethod=5&sUsername=" + user +
         "&sName=Ann Smith&sAddress=1 Main St&sCity=Springfield&sState=IL&sCountry=USA&sZip=62701&iAmount=40"
         "&sEmail=&sPhone=&sDob=&sMother=&sRefnum=" + ref + "&sBank=First Bank&sConn=" + conn;
}

long long Balance(TestServer& t, const std::string& user) {
  Account a;
  // An unknown player gives -1, so a missing account cannot pass for one with an empty balance.
  return t.server.ledger().Find(user, &a) ? a.balance : -1;
}

std::vector<Movement> Moves(TestServer& t, const std::string& user, const std::string& kind) {
  Account a;
  std::vector<Movement> out;
  // An unknown player gives an empty list, just like a player who has no movement of this kind.
  if (!t.server.ledger().Find(user, &a)) return out;
  // The ledger's order is kept, newest first: after two purchases, element 1 is the earlier one.
  for (auto& m : t.server.ledger().Movements(a.id, 100))
    if (m.kind == kind) out.push_back(m);
  return out;
}

// Digits joined by single spaces, dashes, dots or slashes count as one number, and the separators
// stay in place. The IBAN has 20 digits across its groups: 16 are starred and the last four remain
// as "30 00", split by their space. Ten digits are masked, while seven digits, or a house number
// and a postcode kept apart by words, stay readable.
TEST(CashierMasking, NumbersKeepTheirLastFourDigits) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"4111111111111111", "************1111"},
      {"IBAN DE89 3704 0044 0532 0130 00", "IBAN DE** **** **** **** **30 00"},
      {"acct 1234-5678-90", "acct ****-**78-90"},
      {"card 4111.1111.1111.1111", "card ****.****.****.1111"},
      {"card 4111/1111/1111/1111", "card ****/****/****/1111"},
      {"4111 1111-1111.1111/", "**** ****-****.1111/"},
      {"12 Main Street, 62701", "12 Main Street, 62701"},
      {"Sort 1234567", "Sort 1234567"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskNumbers(c.in), c.out) << c.in;
  EXPECT_TRUE(LuhnValid(kCard));
  // Doubling every second digit from the right, and taking 9 off results above 9, gives a sum of
  // 70, which divides by ten.
  EXPECT_TRUE(LuhnValid("79927398713"));
  // The last digit raises the valid card's sum from 30 to 31, so the check fails.
  EXPECT_FALSE(LuhnValid("4111111111111112"));
  // An empty string sums to 0, which divides by ten, so it has to be refused separately.
  EXPECT_FALSE(LuhnValid(""));
}

// Purchases asked again and again keep only the newest few references of the player: the
// references cannot pile up, and the last one still pays.
TEST(Cashier, OnlyThePlayersNewestPurchaseReferencesStay) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("rex", 0);
  std::vector<std::string> refs;
  // No card is on file, so each of these requests is answered with a reference and books nothing.
  for (int i = 0; i < 12; ++i) refs.push_back(t.Request("buy&sConn=" + conn + "&iAmount=25")["sRefnum"]);
  // Without a session, only the reference can link the payment to a purchase, so a forgotten one
  // leaves nothing to pay for.
  EXPECT_EQ(t.Request(CardPayment("rex", "", refs.front()))["iOk"], "0") << "an old reference is gone";
  EXPECT_EQ(t.Request(CardPayment("rex", "", refs.back()))["iOk"], "1");
  // One payment of 25 is booked, however many purchases were asked for.
  EXPECT_EQ(Balance(t, "rex"), 2500);
}

TEST(Cashier, BuyingByCardThenFromTheCardOnFile) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("ann", 0);
  // An iOk of 3 asks for a payment and 1 means the money is booked. The balance must therefore
  // still be 0 after this reply.
  auto demand = t.Request("buy&sConn=" + conn + "&iAmount=25");
  EXPECT_EQ(demand["iOk"], "3") << "no card on file: a payment is needed";
  EXPECT_EQ(demand["sCc"], "1111111");
  for (const char* v : {"iCheck", "iWire", "iWest", "iWestcc"}) EXPECT_EQ(demand[v], "0") << v;
  EXPECT_EQ(demand["iEcheck"], "1");
  EXPECT_FALSE(demand["sMsgmain"].empty());
  ASSERT_FALSE(demand["sRefnum"].empty());
  EXPECT_EQ(Balance(t, "ann"), 0);

  auto paid = t.Request(CardPayment("ann", conn, demand["sRefnum"]));
  EXPECT_EQ(paid["iOk"], "1") << paid["sMsg"];
  EXPECT_EQ(paid["iAmount"], "2500");
  EXPECT_EQ(paid["sConn"], conn);
  EXPECT_EQ(Balance(t, "ann"), 2500);
  // The accepted payment put the card on file, which a fresh log-in reports in iCcstatus. The
  // purchase below uses the session of this log-in.
  auto open = t.Request("open&sUsername=ann&cPwd=secret1&iBtype=-1");
  EXPECT_EQ(open["iCcstatus"], "1");
  conn = open["sConn"];

  // The card on file pays at once, with no credit request in between. The amount differs from the
  // first one, so the two movements can be told apart, and 2500 + 3700 gives 6200.
  auto bought = t.Request("buy&sConn=" + conn + "&iAmount=37");
  EXPECT_EQ(bought["iOk"], "1");
  EXPECT_EQ(bought["iAmount"], "3700");
  EXPECT_FALSE(bought["sMsg"].empty());
  EXPECT_EQ(Balance(t, "ann"), 6200);
  auto moves = Moves(t, "ann", "buy");
  ASSERT_EQ(moves.size(), 2u) << "each purchase once";
  // Newest first: element 1 is the payment of 25 and element 0 the purchase of 37.
  EXPECT_EQ(moves[1].amount, 2500);
  EXPECT_EQ(moves[1].note, "card ****1111");
  EXPECT_EQ(moves[0].amount, 3700);
  EXPECT_TRUE(t.server.ledger().Totals().balanced);
}

TEST(Cashier, PurchaseAfterALapsedLogIn) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  // Only the account is needed here, so the session that Player returns is not kept.
  t.Player("ben", 0);
  // The purchase's session has ended: the password is asked again.
  auto lapsed = t.Request("buy&sConn=0123456789abcdef0123456789abcdef&iAmount=25");
  EXPECT_EQ(lapsed["iOk"], "2");
  EXPECT_FALSE(lapsed["sMsg"].empty());
  auto wrong = t.Request("buy&sUsername=ben&cPwd=wrong11&iAmount=25.00");
  EXPECT_EQ(wrong["iOk"], "5") << "the re-login dialog stays open and empties the password";
  // A failed log-in must not hand out a session.
  EXPECT_EQ(wrong.count("sConn"), 0u);
  // Without a card on file the re-login's purchase demands a payment; the client keeps its old
  // session then, and the payment comes in on the purchase's reference, bringing a new session.
  auto relogin = t.Request("buy&sUsername=ben&cPwd=secret1&iAmount=25.00");
  EXPECT_EQ(relogin["iOk"], "3");
  // The session sent is dead but the reference is good. The reference carries the payment, and the
  // reply brings a new session of 32 characters.
  auto paid = t.Request(CardPayment("ben", "0123456789abcdef0123456789abcdef", relogin["sRefnum"]));
  EXPECT_EQ(paid["iOk"], "1") << paid["sMsg"];
  EXPECT_EQ(paid["sConn"].size(), 32u);
  // Cashing out proves that the new session works. It also takes 500 from the balance, which the
  // sum at the end allows for.
  EXPECT_EQ(t.Request("cashout&iStage=0&sUsername=ben&iAmount=5.00&sConn=" + paid["sConn"])["iOk"], "1")
      << "a live session";
  EXPECT_EQ(t.Request(CardPayment("ben", "", relogin["sRefnum"]))["iOk"], "0") << "a reference pays once";
  // With the card on file now, a re-login buys at once and hands over its session.
  auto direct = t.Request("buy&sUsername=BEN&cPwd=secret1&iAmount=10.00");
  EXPECT_EQ(direct["iOk"], "1");
  EXPECT_EQ(direct["iAmount"], "1000");
  EXPECT_EQ(direct["sConn"].size(), 32u);
  EXPECT_EQ(Balance(t, "ben"), 2500 - 500 + 1000);
  // Only the card payment and the direct purchase are booked. The wrong password, the demand and
  // the reused reference leave no movement.
  EXPECT_EQ(Moves(t, "ben", "buy").size(), 2u);
}

TEST(Cashier, PaymentRefusals) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("cid", 0);
  std::string other = t.Player("dot", 0);
  // The cases below that quote a reference all share this one. A refusal must not use it up,
  // because the accepted payment at the end still needs it.
  std::string ref = t.Request("buy&sConn=" + conn + "&iAmount=25")["sRefnum"];
  // Every case must fail by itself, so most change one thing in an otherwise good payment. A good
  // reference does not outweigh another player's session, and without a session it does not work
  // for another player either.
  struct Case {
    const char* what;
    std::string query;
  } cases[] = {
      {"check digit wrong", CardPayment("cid", conn, ref, "25", "4111111111111112")},
      {"too short", CardPayment("cid", conn, ref, "25", "411111")},
      {"letters in the number", CardPayment("cid", conn, ref, "25", "4111x11111111111")},
      {"expired", CardPayment("cid", conn, ref, "25", kCard, "1-20")},
      {"month 13", CardPayment("cid", conn, ref, "25", kCard, "13-99")},
      {"no expiry", CardPayment("cid", conn, ref, "25", kCard, "-")},
      {"amount too large", CardPayment("cid", conn, ref, "20000")},
      {"amount zero", CardPayment("cid", conn, ref, "0")},
      {"amount not a number", CardPayment("cid", conn, ref, "25x")},
      {"another player's session", CardPayment("cid", other, ref)},
      {"no session, no reference", CardPayment("cid", "", "")},
      {"a reference of another player", CardPayment("dot", "", ref)},
      {"a method not offered", "credit&iMethod=3&sUsername=cid&sName=C&iAmount=25&sConn=" + conn},
      {"unknown player", CardPayment("nobody", conn, ref)},
  };
  for (const auto& c : cases) {
    auto r = t.Request(c.query);
    EXPECT_EQ(r["iOk"], "0") << c.what;
    EXPECT_FALSE(r["sMsg"].empty()) << c.what;
    EXPECT_EQ(r["iRepeat"], "1") << c.what << ": back to the first page";
  }
  // The same reference pays after all those refusals, and just one movement is booked.
  EXPECT_EQ(t.Request(CardPayment("cid", conn, ref))["iOk"], "1") << "accepted at last";
  EXPECT_EQ(Balance(t, "cid"), 2500);
  EXPECT_EQ(Balance(t, "dot"), 0);
  EXPECT_EQ(Moves(t, "cid", "buy").size(), 1u);
  // Out of range purchase amounts are refused before anything else.
  for (const char* amount : {"0", "15985", "-5", "2.5"})
    EXPECT_EQ(t.Request("buy&sConn=" + conn + "&iAmount=" + amount)["iOk"], "0") << amount;
}

TEST(Cashier, ABlockedCardLeavesTheChequeOnly) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("eve", 0);
  Account a;
  ASSERT_TRUE(t.server.ledger().Find("eve", &a));
  // The status is set directly in the ledger. From here the purchase is answered with 4 instead of
  // 3.
  ASSERT_TRUE(t.server.ledger().SetCardStatus(a.id, kCardBlocked));
  auto demand = t.Request("buy&sConn=" + conn + "&iAmount=40");
  EXPECT_EQ(demand["iOk"], "4");
  EXPECT_EQ(demand["sCc"], "0000") << "the card button is disabled";
  EXPECT_EQ(demand["iEcheck"], "1");
  // The number and the reference are both good, so it is the account's status that refuses this
  // payment. The reason comes in sMsg1.
  auto card = t.Request(CardPayment("eve", conn, demand["sRefnum"]));
  EXPECT_EQ(card["iOk"], "0");
  EXPECT_FALSE(card["sMsg1"].empty());
  // The refused card attempt left the reference open, so the cheque can still pay on it.
  auto cheque = t.Request(ChequePayment("eve", conn, demand["sRefnum"]));
  EXPECT_EQ(cheque["iOk"], "1") << cheque["sMsg"];
  EXPECT_EQ(cheque["iAmount"], "4000");
  EXPECT_EQ(Balance(t, "eve"), 4000);
  auto moves = Moves(t, "eve", "buy");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].note, "e-cheque ****1012");
  // The account is read again because a still holds the values from before the payments.
  ASSERT_TRUE(t.server.ledger().Find("eve", &a));
  EXPECT_EQ(a.cardStatus, kCardBlocked) << "a cheque does not unblock the card";
}

TEST(Cashier, NumbersAreStoredOnlyMasked) {
  // Declared outside the block below so that the folder outlives the server. The server is gone at
  // the end of that block, before the file is read.
  TempDir keep;
  ServerOptions o;
  o.db = keep.path + "/ledger.db";
  {
    TestServer t(o);
    ASSERT_TRUE(t.started) << t.error;
    std::string conn = t.Player("fin", 0);
    std::string ref = t.Request("buy&sConn=" + conn + "&iAmount=25")["sRefnum"];
    ASSERT_EQ(t.Request(CardPayment("fin", conn, ref))["iOk"], "1");
    ref = t.Request("buy&sConn=" + conn + "&iAmount=40")["sRefnum"];
    Account a;
    t.server.ledger().Find("fin", &a);
    // With a card on file a purchase is paid at once. Taking the card away makes the next one
    // demand a payment, which gives the cheque a reference to quote.
    t.server.ledger().SetCardStatus(a.id, kNoCard);
    ref = t.Request("buy&sConn=" + conn + "&iAmount=40")["sRefnum"];
    ASSERT_EQ(t.Request(ChequePayment("fin", conn, ref))["iOk"], "1");
    ASSERT_EQ(t.Request("cashout&iStage=1&sUsername=fin&iAmount=5.00&sX1=Fin Doe&sX2=First Bank&sX3=IBAN "
                        "DE89370400440532013000&sX4=1 Main St&sX5=Springfield&iCheck=0&sConn=" + conn)["iOk"],
              "1");
  }
  std::string bytes;
  // SQLite may keep recent pages in these side files, so a number could sit there and not in the
  // main file. A file that does not exist adds no bytes.
  for (const char* suffix : {"", "-wal", "-journal"}) {
    std::ifstream in(o.db + suffix, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), {});
  }
  // Searches in an empty string would find no number and pass without proving anything.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(kCard), std::string::npos);
  EXPECT_EQ(bytes.find(kAccountNumber), std::string::npos);
  EXPECT_EQ(bytes.find("DE89370400440532013000"), std::string::npos);
  // The masked forms must be present, which shows that the payments were stored at all. The IBAN's
  // 20 digits become 16 stars and 3000.
  EXPECT_NE(bytes.find("****1111"), std::string::npos);
  EXPECT_NE(bytes.find("****************3000"), std::string::npos) << "the payout details, masked";
}

TEST(Cashier, CashOutChecksTheSessionAndTheBalance) {
  TestServer t;
  ASSERT_TRUE(t.started) << t.error;
  // The opening balance is in cents, so 4000 covers 40.00 and the first case asks for one cent
  // more.
  std::string conn = t.Player("gus", 4000);
  std::string other = t.Player("hal", 4000);
  struct Case {
    const char* what;
    std::string query;
  } refused[] = {
      {"more than the balance", "cashout&iStage=0&sUsername=gus&iAmount=40.01&sConn=" + conn},
      {"nothing", "cashout&iStage=0&sUsername=gus&iAmount=0.00&sConn=" + conn},
      {"not a number", "cashout&iStage=0&sUsername=gus&iAmount=ten&sConn=" + conn},
      {"without a session", "cashout&iStage=0&sUsername=gus&iAmount=10.00"},
      {"another player's session", "cashout&iStage=0&sUsername=gus&iAmount=10.00&sConn=" + other},
      {"an ended session", "cashout&iStage=0&sUsername=gus&iAmount=10.00&sConn=0123456789abcdef0123456789abcdef"},
      {"an unknown stage", "cashout&iStage=2&sUsername=gus&iAmount=10.00&sConn=" + conn},
      {"second stage with a missing line", "cashout&iStage=1&sUsername=gus&iAmount=10.00&sX1=a&sX2=b&sX3=&sX4=d&sX5=e"
                                           "&iCheck=0&sConn=" + conn},
      {"second stage with nothing on file", "cashout&iStage=1&sUsername=gus&iAmount=10.00&sX1=&sX2=&sX3=&sX4=&sX5="
                                            "&iCheck=1&sConn=" + conn},
  };
  for (const auto& c : refused) {
    auto r = t.Request(c.query);
    EXPECT_EQ(r["iOk"], "0") << c.what;
    EXPECT_FALSE(r["sMsg"].empty()) << c.what;
  }
  // None of the refusals may have taken money.
  EXPECT_EQ(Balance(t, "gus"), 4000);
  // On this server the first stage pays out at once: 4000 - 1225 leaves 2775.
  auto out = t.Request("cashout&iStage=0&sUsername=gus&iAmount=12.25&sConn=" + conn);
  EXPECT_EQ(out["iOk"], "1");
  EXPECT_EQ(out["iAmount"], "2775") << "the balance left, in cents";
  EXPECT_FALSE(out["sMsg"].empty());
  EXPECT_EQ(Balance(t, "gus"), 2775);
  // The whole balance may be taken, down to exactly 0, and the name in capitals still matches the
  // session's player.
  auto all = t.Request("cashout&iStage=0&sUsername=GUS&iAmount=27.75&sConn=" + conn);
  EXPECT_EQ(all["iAmount"], "0");
  EXPECT_EQ(t.Request("cashout&iStage=0&sUsername=gus&iAmount=0.25&sConn=" + conn)["iOk"], "0");
  auto moves = Moves(t, "gus", "cashout");
  ASSERT_EQ(moves.size(), 2u);
  // Cash-outs are recorded as positive amounts: 1225 + 2775 = 4000.
  EXPECT_EQ(moves[1].amount + moves[0].amount, 4000);
  auto books = t.server.ledger().Totals();
  EXPECT_TRUE(books.balanced);
  EXPECT_EQ(books.players + books.house, 4000) << "hal's money alone is left";
}

TEST(Cashier, OnSiteTwoTheSecondStagePaysOutToTheDetailsGiven) {
  std::vector<std::unique_ptr<GameModule>> games;
  // The server gets this cashier in place of its default modules. Here the first stage only
  // checks, and the second one pays.
  games.push_back(MakeCashier(2));
  TestServer t({}, std::move(games));
  ASSERT_TRUE(t.started) << t.error;
  std::string conn = t.Player("ivy", 5000);
  auto first = t.Request("cashout&iStage=0&sUsername=ivy&iAmount=20.00&sConn=" + conn);
  EXPECT_EQ(first["iOk"], "1");
  EXPECT_EQ(first["iCheck"], "0") << "no details on file yet";
  // Each line must be present in the reply even when nothing is on file to fill it.
  for (const char* line : {"sX1", "sX2", "sX3", "sX4", "sX5"}) EXPECT_EQ(first.count(line), 1u) << line;
  EXPECT_EQ(Balance(t, "ivy"), 5000) << "the first stage only checks";
  // 6000 cents against a balance of 5000: the first stage already refuses what the second could
  // not pay.
  EXPECT_EQ(t.Request("cashout&iStage=0&sUsername=ivy&iAmount=60.00&sConn=" + conn)["iOk"], "0");

  auto second = t.Request("cashout&iStage=1&sUsername=ivy&iAmount=20.00&sX1=Ivy Lee&sX2=First Bank&sX3=Account "
                          "12345678901&sX4=1 Main St&sX5=Springfield&iCheck=0&sConn=" + conn);
  EXPECT_EQ(second["iOk"], "1");
  EXPECT_EQ(second["iAmount"], "3000");
  EXPECT_EQ(Balance(t, "ivy"), 3000);

  // The details are offered again, masked, and can be kept with the check box.
  auto again = t.Request("cashout&iStage=0&sUsername=ivy&iAmount=5.00&sConn=" + conn);
  EXPECT_EQ(again["sX1"], "Ivy Lee");
  // Eleven digits: seven are starred and the last four stay.
  EXPECT_EQ(again["sX3"], "Account *******8901");
  EXPECT_EQ(again["iCheck"], "1");
  // Empty lines are accepted because iCheck=1 points to the details on file. The same request is
  // refused for a player who has none.
  auto kept = t.Request("cashout&iStage=1&sUsername=ivy&iAmount=5.00&sX1=&sX2=&sX3=&sX4=&sX5=&iCheck=1&sConn=" + conn);
  EXPECT_EQ(kept["iOk"], "1");
  EXPECT_EQ(kept["iAmount"], "2500");
  // No first stage comes before this request, so the second stage has to check the balance itself:
  // 2501 against 2500.
  EXPECT_EQ(t.Request("cashout&iStage=1&sUsername=ivy&iAmount=25.01&sX1=&sX2=&sX3=&sX4=&sX5=&iCheck=1&sConn=" +
                      conn)["iOk"],
            "0")
      << "never more than the balance";
  EXPECT_EQ(Moves(t, "ivy", "cashout").size(), 2u);
  Account a;
  ASSERT_TRUE(t.server.ledger().Find("ivy", &a));
  EXPECT_EQ(a.payout.find("12345678901"), std::string::npos);
}

}  // namespace
}  // namespace casino::server::test
