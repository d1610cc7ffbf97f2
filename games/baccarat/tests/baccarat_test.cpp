// Baccarat's points, drawing rules, free coups and commission account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/baccarat/BaccaratRules.h"
#include "games/framework/Shoe.h"

using namespace casino::baccarat;

namespace {
constexpr int A = 1, J = 11, Q = 12, K = 13;
int C(int rank, int suit = 0) { return 13 * suit + rank % 13; }  // K is 13 in suit s, n % 13 == 0

// A stacked shoe: the cards in order, then a marker that fails the test when drawn.
struct Stack {
  std::vector<int> cards;
  size_t next = 0;
  int operator()() {
    EXPECT_LT(next, cards.size()) << "drew more cards than the rules allow";
    return next < cards.size() ? cards[next++] : 0;
  }
};
}  // namespace

TEST(BaccaratRules, PointsAndTotals) {
  struct { int n, points; } cards[] = {{0, 0}, {1, 1}, {14, 1}, {9, 9}, {10, 0}, {11, 0}, {12, 0}, {13, 0},
                                       {26, 0}, {52, 0}, {48, 9}, {53, 0}, {-3, 0}};
  for (auto c : cards) EXPECT_EQ(GetCardPoints(c.n), c.points) << c.n;
  struct { int a, b, c, total; } hands[] = {
      {C(2), C(3), 0, 5}, {C(10), C(K), 0, 0}, {C(9), C(9, 1), 0, 8}, {C(7), C(8), C(9), 4},
      {C(A), C(J), C(Q), 1}, {C(5), C(5, 2), C(9, 3), 9}, {0, 0, 0, 0}};
  for (auto h : hands) EXPECT_EQ(HandValue(h.a, h.b, h.c), h.total);
}

// Rows: the banker's total 0 to 7; columns: the player's third card's points 0 to 9.
TEST(BaccaratRules, BankersThirdCardForEveryTotalAndPlayersCard) {
  const char* table[8] = {
      "DDDDDDDDDD", "DDDDDDDDDD", "DDDDDDDDDD",
      "DDDDDDDDSD",  // 3: stands on an 8
      "SSDDDDDDSS",  // 4: 2 to 7
      "SSSSDDDDSS",  // 5: 4 to 7
      "SSSSSSDDSS",  // 6: 6 or 7
      "SSSSSSSSSS",  // 7: never
  };
  for (int b = 0; b < 8; ++b)
    for (int t = 0; t <= 9; ++t) EXPECT_EQ(BankerDraws(b, t), table[b][t] == 'D') << "banker " << b << " card " << t;
  for (int b = 0; b <= 9; ++b) EXPECT_EQ(BankerDraws(b, -1), b <= 5) << "player stood, banker " << b;
  for (int p = 0; p <= 9; ++p) EXPECT_EQ(PlayerDraws(p), p <= 5) << p;
}

TEST(BaccaratRules, CoupsFromAStackedShoe) {
  struct {
    std::vector<int> shoe;  // player, player, banker, banker, then third cards
    int player[3], banker[3], playerTotal, bankerTotal;
    Outcome outcome;
  } cases[] = {
      // 2 + 3 against 10 + king: the player draws, the banker on 0 draws on anything.
      {{C(2), C(3), C(10), C(K), C(9), C(4)}, {C(2), C(3), C(9)}, {C(10), C(K), C(4)}, 4, 4, kTie},
      // banker 3 stands on the player's 8, draws on a 9
      {{C(A), C(2), C(A, 1), C(2, 1), C(8)}, {C(A), C(2), C(8)}, {C(A, 1), C(2, 1), 0}, 1, 3, kBankerWins},
      {{C(A), C(2), C(A, 1), C(2, 1), C(9), C(5)}, {C(A), C(2), C(9)}, {C(A, 1), C(2, 1), C(5)}, 2, 8, kBankerWins},
      // the player stands on 6 or 7: banker 6 stands, banker 5 draws
      {{C(3), C(3, 1), C(4), C(2)}, {C(3), C(3, 1), 0}, {C(4), C(2), 0}, 6, 6, kTie},
      {{C(3), C(4), C(4, 1), C(A), C(2)}, {C(3), C(4), 0}, {C(4, 1), C(A), C(2)}, 7, 7, kTie},
      {{C(3), C(4), C(4, 1), C(A), C(K)}, {C(3), C(4), 0}, {C(4, 1), C(A), C(K)}, 7, 5, kPlayerWins},
      // a natural on either side ends the coup, even against 0
      {{C(4), C(4, 1), C(10), C(K)}, {C(4), C(4, 1), 0}, {C(10), C(K), 0}, 8, 0, kPlayerWins},
      {{C(10), C(Q), C(9), C(K)}, {C(10), C(Q), 0}, {C(9), C(K), 0}, 0, 9, kBankerWins},
      {{C(9), C(K), C(4), C(5)}, {C(9), C(K), 0}, {C(4), C(5), 0}, 9, 9, kTie},
      // banker 6 draws on the player's 6 or 7
      {{C(A), C(2), C(3), C(3, 1), C(6), C(2)}, {C(A), C(2), C(6)}, {C(3), C(3, 1), C(2)}, 9, 8, kPlayerWins},
      // banker 7 never draws
      {{C(A), C(A, 1), C(3), C(4), C(5)}, {C(A), C(A, 1), C(5)}, {C(3), C(4), 0}, 7, 7, kTie},
  };
  for (auto& c : cases) {
    Stack stack{c.shoe};
    Coup coup = PlayCoup(std::ref(stack));
    EXPECT_EQ(stack.next, c.shoe.size());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(coup.player[i], c.player[i]) << i;
      EXPECT_EQ(coup.banker[i], c.banker[i]) << i;
    }
    EXPECT_EQ(coup.playerTotal, c.playerTotal);
    EXPECT_EQ(coup.bankerTotal, c.bankerTotal);
    EXPECT_EQ(coup.outcome, c.outcome);
  }
}

TEST(BaccaratRules, EachBetsReturnAndCommission) {
  struct { int outcome; Spots spots; long long ret, commission; } cases[] = {
      {kPlayerWins, {10, 10, 0}, 20, 0},
      {kBankerWins, {10, 10, 0}, 20, 50},        // the player stake is lost
      {kBankerWins, {-10, -10, 0}, -20, -50},    // free chips
      {kBankerWins, {0, 20, 5}, 40, 100},
      {kTie, {5, 5, 5}, 55, 0},                  // 5 + 5 + 45
      {kTie, {0, 0, 10}, 90, 0},
      {kPlayerWins, {0, 20, 5}, 0, 0},
      {kTie, {2000000000, 2000000000, 2000000000}, 22000000000LL, 0},
  };
  for (const auto& c : cases) {
    long long ret = -1, fee = -1;
    EXPECT_EQ(FreeGamePayout(c.outcome, c.spots, &ret, &fee), 1);
    EXPECT_EQ(ret, c.ret);
    EXPECT_EQ(fee, c.commission);
  }
  long long ret = -7, fee = -7;
  EXPECT_EQ(FreeGamePayout(-1, {10, 10, 10}, &ret, &fee), 0);
  EXPECT_EQ(ret, -7);
  EXPECT_EQ(fee, -7);
}

TEST(BaccaratRules, FreeCoupFeedsOnlyTheFreeCents) {
  CommissionAccount account;
  // Banker wins on $10 free player and $10 free banker: 20 free back, 50 free cents.
  Stack stack{{C(10), C(Q), C(9), C(K)}};
  Coup coup;
  EXPECT_EQ(FreeGameDeal(std::ref(stack), {-10, -10, 0}, 2, account, &coup), -20);
  EXPECT_EQ(coup.outcome, kBankerWins);
  EXPECT_EQ(account.FreeCents(), 50);
  EXPECT_EQ(account.DebtShown(2), 50);
  EXPECT_EQ(account.Cents(), 0);
  EXPECT_EQ(account.DebtShown(1), 0);
  Stack again{{C(10), C(Q), C(9), C(K)}};
  FreeGameDeal(std::ref(again), {0, -15, 0}, 2, account, nullptr);
  EXPECT_EQ(account.FreeCents(), 25);  // 50 + 75, kept modulo 100
  EXPECT_FALSE(account.TakeNotice());  // free cents never call the notice
}

// Each step: the "iDebt" of a round, the dollars taken, the cents then owed, the money display
// for $100 of chips once those dollars are off.
TEST(BaccaratRules, CommissionAccountOverBankerWins) {
  struct { int debt, dollars, cents; double shown; } steps[] = {
      {5, 1, 5, 100.95},    // one dollar taken: the chips plus the 95 cents not owed
      {95, 0, 0, 100},      // the dollar held covers it
      {100, 1, 0, 100},     // a $20 banker win from a clean account takes $1, not $2
      {200, 2, 0, 100},     // $40: $2
      {50, 1, 50, 100.5},
      {150, 1, 0, 100},     // 50 + 150 owed, one dollar held: one more
      {0, 0, 0, 100},
      {95, 1, 95, 100.05},
      {10, 1, 5, 100.95},   // from 95: one dollar, 5 cents
      {-40, 0, 5, 100.95},  // a negative debt is refused
      {195, 1, 0, 100},     // 5 + 195: exactly two dollars owed, one was held
      {250, 3, 50, 100.5},
  };
  CommissionAccount account;
  for (const auto& s : steps) {
    account.Update(s.debt);
    EXPECT_EQ(account.Dollars(), s.dollars) << s.debt;
    EXPECT_EQ(account.Cents(), s.cents) << s.debt;
    EXPECT_EQ(account.DebtShown(1), s.cents) << s.debt;
    EXPECT_EQ(account.TakeOff(100 + s.dollars), 100) << s.debt;
    EXPECT_EQ(account.Dollars(), 0);
    EXPECT_DOUBLE_EQ(account.MoneyShown(100), s.shown) << s.debt;
  }
  // Over the whole sequence exactly what was owed was taken: 1,150 cents, the last 50 held.
  CommissionAccount sum;
  long long taken = 0, owed = 0;
  for (const auto& s : steps) {
    sum.Update(s.debt);
    if (s.debt > 0) owed += s.debt;
    taken += 100 * sum.Dollars();
    sum.TakeOff(0);
  }
  EXPECT_EQ(taken - (sum.Cents() ? 100 - sum.Cents() : 0), owed);
}

TEST(BaccaratRules, CommissionNoticeOnceAndTheLogInClearsTheCents) {
  CommissionAccount account;
  EXPECT_FALSE(account.TakeNotice());  // nothing owed yet
  account.Update(5);
  EXPECT_TRUE(account.TakeNotice());
  account.Update(10);
  EXPECT_FALSE(account.TakeNotice());  // once per control
  account.AddFree(-35);
  account.ClearCents();
  EXPECT_EQ(account.Cents(), 0);
  EXPECT_EQ(account.FreeCents(), 35);  // the free cents stay
  EXPECT_DOUBLE_EQ(account.MoneyShown(12), 12);
  account.Update(2147483647);  // no overflow: 21,474,837 dollars, 47 cents
  EXPECT_EQ(account.Dollars(), 21474837);
  EXPECT_EQ(account.Cents(), 47);
}

TEST(BaccaratRules, FreeCoupsFromTheTwoDeckShoeThroughItsReshuffles) {
  CShoe shoe;
  shoe.ShuffleOrder();
  CommissionAccount account;
  int coups[3] = {};
  for (int i = 0; i < 400; ++i) {  // about 80 cards a shoe: several reshuffles
    Coup coup;
    long long ret = FreeGameDeal([&] { return shoe.DrawCard(); }, {-1, -1, -1}, 2, account, &coup);
    for (int j = 0; j < 3; ++j) {
      ASSERT_TRUE(coup.player[j] >= (j < 2 ? 1 : 0) && coup.player[j] <= 52);
      ASSERT_TRUE(coup.banker[j] >= (j < 2 ? 1 : 0) && coup.banker[j] <= 52);
    }
    ASSERT_EQ(coup.playerTotal, HandValue(coup.player[0], coup.player[1], coup.player[2]));
    ASSERT_EQ(coup.bankerTotal, HandValue(coup.banker[0], coup.banker[1], coup.banker[2]));
    ASSERT_EQ(ret, coup.outcome == kTie ? -11 : -2);
    ++coups[coup.outcome];
  }
  EXPECT_GT(coups[kPlayerWins], 0);
  EXPECT_GT(coups[kBankerWins], 0);
  EXPECT_GT(coups[kTie], 0);
}
