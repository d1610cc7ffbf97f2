// Video poker: the draw of a kept hand and its pay as a table, the saved hand refused when
// damaged, and hands through HTTP with the client's framing: each step's ledger, the restore
// block of the video poker log-in, refusals, a lost draw reply, and many random hands.
#include <gtest/gtest.h>

#include <set>

#include "outside/server/src/VideoPoker.h"
#include "outside/server/tests/TestSupport.h"

namespace casino::server::test {
namespace {

using videopoker::OpenHand;

// Cards 1 to 52: rank (n - 1) % 13 from two to ace, suit (n - 1) / 13.
constexpr int Card(int rank, int suit) { return 13 * suit + rank - 1; }  // rank 2 to 14
// Ranks in the form Card takes: Card(T, 0) is 9, Card(A, 0) is 13, and Card(2, 1) follows as 14.
constexpr int T = 10, J = 11, Q = 12, K = 13, A = 14;

// Pay is counted in coins and grows with the bet at one rate per hand: a royal gives 250 a coin,
// so 5 coins give 1250, and a full house gives 9 a coin, so 4 coins give 36.
TEST(VideoPokerHouse, TheDrawKeepsHeldPlacesTakesSparesInOrderAndPaysLinearly) {
  struct Case {
    const char* what;
    // The spares are the replacements, taken from the front. With places 1 and 3 held, the first
    // three spares go to places 2, 4 and 5, and the last two stay unused.
    int cards[5], spare[5];
    const char* held;  // "x" held
    int coins;
    int after[5];
    // The pay line of the hand, from 0 for jacks or better to 8 for the royal; -1 means that
    // nothing is paid.
    int code;
    long long paid;
  } cases[] = {
      {"royal drawn to the fifth place, 5 coins", {Card(T, 0), Card(J, 0), Card(Q, 0), Card(K, 0), Card(3, 1)},
       {Card(A, 0), 40, 41, 42, 43}, "xxxx.", 5,
       {Card(T, 0), Card(J, 0), Card(Q, 0), Card(K, 0), Card(A, 0)}, 8, 1250},
      {"held 1 and 3, the spares fill 2, 4, 5 in order: three kings",
       {Card(K, 0), Card(2, 1), Card(K, 1), Card(4, 2), Card(5, 3)},
       {Card(K, 2), Card(7, 0), Card(9, 1), 50, 51}, "x.x..", 2,
       {Card(K, 0), Card(K, 2), Card(K, 1), Card(7, 0), Card(9, 1)}, 2, 6},
      {"all held: a pair of tens pays nothing", {Card(T, 0), Card(T, 1), Card(2, 2), Card(5, 3), Card(8, 0)},
       {1, 2, 3, 4, 6}, "xxxxx", 5, {Card(T, 0), Card(T, 1), Card(2, 2), Card(5, 3), Card(8, 0)}, -1, 0},
      {"all drawn: ace to five is no straight", {Card(K, 0), Card(K, 1), Card(K, 2), Card(K, 3), Card(2, 0)},
       {Card(A, 0), Card(2, 1), Card(3, 2), Card(4, 3), Card(5, 0)}, ".....", 3,
       {Card(A, 0), Card(2, 1), Card(3, 2), Card(4, 3), Card(5, 0)}, -1, 0},
      {"jacks or better, one coin", {Card(J, 0), Card(J, 1), Card(2, 2), Card(5, 3), Card(8, 0)},
       {1, 2, 3, 4, 6}, "xxxxx", 1, {Card(J, 0), Card(J, 1), Card(2, 2), Card(5, 3), Card(8, 0)}, 0, 1},
      {"full house, four coins", {Card(5, 0), Card(5, 1), Card(8, 2), Card(8, 3), Card(8, 0)}, {1, 2, 3, 4, 6},
       "xxxxx", 4, {Card(5, 0), Card(5, 1), Card(8, 2), Card(8, 3), Card(8, 0)}, 5, 36},
  };
  for (const Case& c : cases) {
    OpenHand h;
    h.coins = c.coins;
    bool held[5];
    for (int i = 0; i < 5; ++i) h.cards[i] = c.cards[i], h.spare[i] = c.spare[i], held[i] = c.held[i] == 'x';
    // No case expects 99, so a match also shows that DrawHand sets the code when the hand loses.
    int code = 99;
    EXPECT_EQ(videopoker::DrawHand(h, held, &code), c.paid) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    // DrawHand changes the hand in place, so the cards are read from h after the call.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.cards[i], c.after[i]) << c.what << " place " << i + 1;
  }
}

TEST(VideoPokerHouse, ASavedHandLoadsBackAndADamagedOneIsRefused) {
  // The saved text is the word "open", the kind, the coins, the five cards and the five spares,
  // here "open 2 3 1 2 3 4 5 52 51 50 49 48". The bad texts below each damage one part of it.
  OpenHand h{2, 3, {1, 2, 3, 4, 5}, {52, 51, 50, 49, 48}};
  auto back = videopoker::Load(videopoker::Save(h));
  ASSERT_TRUE(back);
  EXPECT_EQ(videopoker::Save(*back), videopoker::Save(h));
  // Besides broken syntax, Load checks the values: kind 3, six coins, and cards 0 and 53 are out
  // of range. A card may not appear twice either, even once in the hand and once among the spares,
  // as the 5 does here.
  for (const char* bad : {"", "open 2 3 1 2 3 4 5 52 51 50 49", "open 3 3 1 2 3 4 5 52 51 50 49 48",
                          "open 2 6 1 2 3 4 5 52 51 50 49 48", "open 2 3 1 2 3 4 5 52 51 50 49 5",
                          "open 2 3 0 2 3 4 5 52 51 50 49 48", "open 2 3 1 2 3 4 53 52 51 50 49 48",
                          "open 2 3 1 2 3 4 5 52 51 50 49 48 x", "done 2 3 1 2 3 4 5 52 51 50 49 48"})
    EXPECT_FALSE(videopoker::Load(bad)) << bad;
  // The value of one coin in cents for each kind. An unknown kind gives 0 instead of an error, so
  // a caller has to check for it.
  EXPECT_EQ(videopoker::CoinValue(0), 25);
  EXPECT_EQ(videopoker::CoinValue(1), 100);
  EXPECT_EQ(videopoker::CoinValue(2), 500);
  EXPECT_EQ(videopoker::CoinValue(3), 0);
  EXPECT_EQ(videopoker::CoinValue(-1), 0);
}

// A running server with the requests of the game around it. A given deck fixes the cards through
// testShoe; without one the server deals its own.
struct PokerServer {
  explicit PokerServer(std::vector<int> deck = {}) : t(WithDeck(std::move(deck))) {}
  static ServerOptions WithDeck(std::vector<int> deck) {
    ServerOptions o;
    o.testShoe = std::move(deck);
    return o;
  }
  // The amount is the text of the whole bet in dollars, not a number of coins: "0.75" at kind 0 is
  // three quarters.
  std::map<std::string, std::string> Deal(const std::string& conn, int kind, const std::string& amount) {
    return t.Request("draw&sConn=" + conn + "&iType=" + std::to_string(kind) + "&iStage=1&iAmount=" + amount);
  }
  // Each entry names the card held at that place, or -1 for a place to be drawn. A list shorter
  // than five leaves the last fields out of the request, which the refusal test uses.
  std::map<std::string, std::string> Draw(const std::string& conn, int kind, const std::vector<int>& named) {
    std::string q = "draw&sConn=" + conn + "&iType=" + std::to_string(kind) + "&iStage=2";
    for (size_t i = 0; i < named.size(); ++i) q += "&iC" + std::to_string(i + 1) + "=" + std::to_string(named[i]);
    return t.Request(q);
  }
  // The game field tells the server which table the player is logging in to. The default is video
  // poker, the log-in that gets the restore block.
  std::map<std::string, std::string> Open(const std::string& user, const char* game = "&iVptype=-1") {
    return t.Request("open&sUsername=" + user + "&cPwd=secret1" + game);
  }
  // An unknown user gives -1, which none of the expected balances equals.
  long long Balance(const std::string& user) {
    Account a;
    return t.server.ledger().Find(user, &a) ? a.balance : -1;
  }
  TestServer t;
};

// The first five cards are dealt and the next five are the spares. Holding the first four places
// and drawing the fifth brings the ace of the same suit, which completes the royal.
const std::vector<int> kRoyalDeck = {Card(T, 0), Card(J, 0), Card(Q, 0), Card(K, 0), Card(3, 1),
                                     Card(A, 0), Card(4, 2), Card(6, 3), Card(7, 1), Card(9, 2)};

TEST(VideoPokerServer, DealAndDrawAreOneTransactionEachAndPayInCoinsOfTheDealsKind) {
  PokerServer s(kRoyalDeck);
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("ann", 10000);
  auto deal = s.Deal(conn, 0, "0.75");  // three quarters
  ASSERT_EQ(deal["iOk"], "1") << deal["sMsg"];
  const int dealt[5] = {Card(T, 0), Card(J, 0), Card(Q, 0), Card(K, 0), Card(3, 1)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(deal["iC" + std::to_string(i + 1)], std::to_string(dealt[i]));
  EXPECT_EQ(s.Balance("ann"), 10000 - 75);
  // The kind named at the draw does not change the pay: the deal's quarters count.
  auto draw = s.Draw(conn, 2, {dealt[0], dealt[1], dealt[2], dealt[3], -1});
  ASSERT_EQ(draw["iOk"], "1") << draw["sMsg"];
  EXPECT_EQ(draw["iC1"], std::to_string(dealt[0])) << "a held place keeps its card";
  EXPECT_EQ(draw["iC5"], std::to_string(Card(A, 0)));
  EXPECT_EQ(draw["iDbalance"], "750");
  // Three coins on a royal pay 750 coins, and at 25 cents each that is 18750 cents. Had the kind
  // named at the draw counted, they would have been worth $5 each.
  EXPECT_EQ(s.Balance("ann"), 10000 - 75 + 750 * 25);

  Account a;
  ASSERT_TRUE(s.t.server.ledger().Find("ann", &a));
  int movements = 0;
  // Only movements of this game are counted, so the money the player started with does not disturb
  // the result: one for the deal and one for the draw.
  for (const auto& m : s.t.server.ledger().Movements(a.id, 10))
    if (m.kind == "videopoker") ++movements;
  EXPECT_EQ(movements, 2);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

TEST(VideoPokerServer, TheVideoPokerLogInOffersTheOpenHandWithTheBetAlreadyTaken) {
  PokerServer s(kRoyalDeck);
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("bob", 5000);
  EXPECT_EQ(s.Open("bob").count("iRestore"), 0u) << "no open hand";
  ASSERT_EQ(s.Deal(conn, 1, "5.00")["iOk"], "1");
  // Another game's log-in is not offered the block; the hand stays open.
  EXPECT_EQ(s.Open("bob", "&iLtype=-1").count("iRestore"), 0u);
  EXPECT_EQ(s.Open("bob", "&iBtype=-1").count("iC1"), 0u);
  auto open = s.Open("bob");
  ASSERT_EQ(open["iOk"], "1") << open["sMsg"];
  EXPECT_EQ(open["iRestore"], "1");
  EXPECT_EQ(open["iC4"], std::to_string(Card(K, 0)));
  EXPECT_EQ(open["iC5"], std::to_string(Card(3, 1)));
  EXPECT_EQ(open["iCoins"], "5");
  // The reply gives whole dollars: 5000 less the 500 bet is 4500 cents, so 45.
  EXPECT_EQ(open["iAmount"], "45") << "the balance excludes the bet";
  // The new session draws to the restored hand.
  auto draw = s.Draw(open["sConn"], 1, {Card(T, 0), Card(J, 0), Card(Q, 0), Card(K, 0), -1});
  // The hand belongs to the player and not to the session that dealt it, so the connection string
  // from the second log-in can finish it.
  ASSERT_EQ(draw["iOk"], "1") << draw["sMsg"];
  EXPECT_EQ(draw["iDbalance"], "1250");
  EXPECT_EQ(s.Balance("bob"), 5000 - 500 + 125000);
  EXPECT_EQ(s.Open("bob").count("iRestore"), 0u) << "a drawn hand is not offered again";
}

TEST(VideoPokerServer, RefusesBadBetsCardsTheHouseDidNotDealAndDrawsWithoutAHand) {
  PokerServer s(kRoyalDeck);
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("carl", 1000);
  // The query is written out in full because some cases leave a field out, which Deal cannot do.
  // The bet of $25.00 is a valid five coins at kind 2 and fails only because the player has
  // $10.00.
  struct Bad {
    const char* what;
    std::string query;
  } deals[] = {
      {"kind 3", "&iType=3&iStage=1&iAmount=1.00"},
      {"kind missing", "&iStage=1&iAmount=1.00"},
      {"stage 3", "&iType=1&iStage=3&iAmount=1.00"},
      {"six coins", "&iType=1&iStage=1&iAmount=6.00"},
      {"no coin", "&iType=1&iStage=1&iAmount=0.00"},
      {"part of a coin", "&iType=1&iStage=1&iAmount=1.50"},
      {"quarters at the $1 kind", "&iType=1&iStage=1&iAmount=0.75"},
      {"negative", "&iType=0&iStage=1&iAmount=-0.25"},
      {"more than the balance", "&iType=2&iStage=1&iAmount=25.00"},
      {"a draw with no hand dealt", "&iType=0&iStage=2&iC1=-1&iC2=-1&iC3=-1&iC4=-1&iC5=-1"},
  };
  for (const Bad& b : deals) {
    auto r = s.t.Request("draw&sConn=" + conn + b.query);
    EXPECT_EQ(r["iOk"], "0") << b.what;
    EXPECT_FALSE(r["sMsg"].empty()) << b.what;
  }
  EXPECT_EQ(s.Balance("carl"), 1000);
  // This token has a plausible form but was never handed out, so the refusal comes from the
  // session lookup.
  EXPECT_EQ(s.Deal("0123456789abcdef0123456789abcdef", 1, "1.00")["iOk"], "0") << "unknown session";

  ASSERT_EQ(s.Deal(conn, 1, "2.00")["iOk"], "1");
  const int t0 = Card(T, 0);
  // A named card must be the one dealt at that very place. The first case names a card that was
  // dealt, but at place 2; the second names the ace that is next among the spares, which must not
  // be obtainable by asking for it.
  struct Named {
    const char* what;
    std::vector<int> cards;
  } draws[] = {
      {"a held card the house did not deal there", {Card(J, 0), -1, -1, -1, -1}},
      {"the ace the player hopes for", {t0, Card(J, 0), Card(Q, 0), Card(K, 0), Card(A, 0)}},
      {"card 0", {0, -1, -1, -1, -1}},
      {"card 53", {53, -1, -1, -1, -1}},
      {"a place missing", {t0, -1, -1, -1}},
  };
  for (const Named& d : draws) EXPECT_EQ(s.Draw(conn, 1, d.cards)["iOk"], "0") << d.what;
  EXPECT_EQ(s.Balance("carl"), 800) << "the hand is still open";
  // None of the refused draws may use up the hand or its spares, so a proper draw still succeeds
  // afterwards.
  EXPECT_EQ(s.Draw(conn, 1, {t0, -1, -1, -1, -1})["iOk"], "1") << "refusals leave the hand to draw";
}

TEST(VideoPokerServer, ALostDrawReplyIsRepeatedAndANewDealSettlesAnOpenHandAsHeld) {
  PokerServer s(kRoyalDeck);
  ASSERT_TRUE(s.t.started) << s.t.error;
  std::string conn = s.t.Player("dora", 10000);
  ASSERT_EQ(s.Deal(conn, 1, "1.00")["iOk"], "1");
  const std::vector<int> holds = {Card(T, 0), Card(J, 0), Card(Q, 0), Card(K, 0), -1};
  auto first = s.Draw(conn, 1, holds);
  ASSERT_EQ(first["iOk"], "1");
  // The hand is already closed here. An identical request gets the stored reply and moves no
  // money, while other holds, as below, are refused.
  auto again = s.Draw(conn, 1, holds);
  EXPECT_EQ(again, first) << "the same draw again: the same reply, paid once";
  EXPECT_EQ(s.Balance("dora"), 10000 - 100 + 25000);
  EXPECT_EQ(s.Draw(conn, 1, {-1, -1, -1, -1, -1})["iOk"], "0") << "another draw is not the lost one";

  // The stacked deck starts again: ten to king of one suit and a three, left open; a new deal
  // stands them, which pays nothing.
  ASSERT_EQ(s.Deal(conn, 1, "1.00")["iOk"], "1");
  auto open = s.Open("dora");
  ASSERT_EQ(open["iRestore"], "1");
  ASSERT_EQ(s.Deal(open["sConn"], 0, "0.25")["iOk"], "1");
  // The second deal cost 100 and the third 25, with nothing won between them. Drawing to the four
  // held cards instead would have brought the ace and another 25000.
  EXPECT_EQ(s.Balance("dora"), 10000 - 100 + 25000 - 100 - 25);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

// No deck is given, so the checks hold for whatever cards come: dealt cards differ, held cards
// stay, and the balance follows from the replies alone.
TEST(VideoPokerServer, RandomHandsDealFiveDifferentCardsAndKeepTheBooks) {
  PokerServer s;
  ASSERT_TRUE(s.t.started) << s.t.error;
  // 200 bets of 125 cents come to 25000 at most, so the balance cannot run out during the loop.
  std::string conn = s.t.Player("eve", 1000000);
  long long expected = 1000000;
  for (int i = 0; i < 200; ++i) {
    auto deal = s.Deal(conn, 0, "1.25");
    ASSERT_EQ(deal["iOk"], "1") << deal["sMsg"];
    std::vector<int> named;
    std::set<int> seen;
    for (int p = 1; p <= 5; ++p) {
      int c = std::stoi(deal["iC" + std::to_string(p)]);
      ASSERT_TRUE(c >= 1 && c <= 52) << c;
      seen.insert(c);
      // Places 1, 3 and 5 are held, and places 2 and 4 are drawn.
      named.push_back(p % 2 ? c : -1);
    }
    ASSERT_EQ(seen.size(), 5u);
    auto draw = s.Draw(conn, 0, named);
    ASSERT_EQ(draw["iOk"], "1") << draw["sMsg"];
    for (int p = 1; p <= 5; ++p) {
      int c = std::stoi(draw["iC" + std::to_string(p)]);
      if (p % 2) ASSERT_EQ(c, named[p - 1]);
      else ASSERT_EQ(seen.count(c), 0u) << "a replacement is not a card of the deal";
      // Inserted after the check, so the second replacement is also compared with the first.
      seen.insert(c);
    }
    // Five dealt cards and two replacements, all different, make seven.
    ASSERT_EQ(seen.size(), 5u + 2u);
    // The pay arrives in coins of 25 cents, and 125 cents is the bet of five coins taken at the
    // deal.
    expected += std::stoll(draw["iDbalance"]) * 25 - 125;
  }
  EXPECT_EQ(s.Balance("eve"), expected);
  EXPECT_TRUE(s.t.server.ledger().Totals().balanced);
}

}  // namespace
}  // namespace casino::server::test
