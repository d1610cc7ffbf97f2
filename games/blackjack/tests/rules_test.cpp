// The hand rules and the settlement as tables.
#include <gtest/gtest.h>

#include "games/blackjack/OmbrelRules.h"

using namespace casino::blackjack;

namespace {
// Ranks run from 1 for the ace to 13 for the king, and each suit adds 13, so real cards fill 1 to
// 52: C(8, 1) is 21 and C(K, 3) is 52. That leaves 0 free to mean a card not yet known, as in the
// dealer's hands below.
constexpr int A = 1, J = 11, Q = 12, K = 13;
int C(int rank, int suit = 0) { return 13 * suit + rank; }
}  // namespace

// The value depends on the rank alone: 40 is 3 * 13 + 1, an ace, and 22 is 13 + 9, a nine. Court
// cards count ten, an ace counts 1 here, and the unknown card 0 adds nothing.
TEST(OmbrelRules, CardValues) {
  struct { int card, value; } cases[] = {{0, 0}, {1, 1}, {14, 1}, {10, 10}, {11, 10}, {12, 10}, {13, 10},
                                         {26, 10}, {52, 10}, {40, 1}, {22, 9}};
  for (auto c : cases) EXPECT_EQ(GetCardValue(c.card), c.value) << c.card;
}

// The total is the best one not above 21, or the plain sum when the hand is bust. The text also
// shows the other ways to count an ace: two aces make 2, 12 or 22, hence "2/12/>21" with a total
// of 12. Once 21 can be reached, only "21" is shown.
TEST(OmbrelRules, TotalsAndTexts) {
  struct { Cards hand; int total; const char* text; } cases[] = {
      {{}, 0, ""},
      {{C(A), C(6)}, 17, "7/17"},
      {{C(A), C(A, 1)}, 12, "2/12/>21"},
      {{C(A), C(5), C(6)}, 12, "12/>21"},
      {{C(A), C(K)}, 21, "21"},
      {{C(10), C(K)}, 20, "20"},
      {{C(10), C(K), C(5)}, 25, ">21"},
      {{C(A), C(A, 1), C(A, 2), C(8)}, 21, "21"},
      {{C(A), C(9)}, 20, "10/20"},
      {{C(5), C(6)}, 11, "11"},
      {{C(5), 0}, 5, "5"},
      {{C(7), C(7, 1), C(7, 2)}, 21, "21"},
      {{C(A), C(5), C(5, 1)}, 21, "21"},
  };
  for (const auto& c : cases) {
    // Starts non-empty so that the empty hand proves the text is overwritten, not just left alone.
    std::string text = "x";
    EXPECT_EQ(GetTotalText(c.hand, &text), c.total);
    EXPECT_EQ(text, c.text);
  }
}

// Split goes by card value, so a jack and a queen qualify. Double needs a two-card hand that is
// not a natural, which is why ace and king may still double after a split although they may not
// hit.
TEST(OmbrelRules, ActionsAllowedPerHand) {
  struct {
    std::vector<Cards> hands;
    bool hit, natural, dbl, split;
  } cases[] = {
      {{{C(10), C(6)}}, true, false, true, false},
      {{{C(A), C(K)}}, false, true, false, false},
      {{{C(J), C(Q)}}, true, false, true, true},           // any two tens split
      {{{C(8), C(8, 1)}}, true, false, true, true},
      {{{C(8), C(8, 1)}, {C(8, 2), C(3)}}, true, false, true, true},
      {{{C(8), C(8, 1)}, {C(8, 2)}, {C(8, 3)}}, true, false, true, false},  // three hands at most
      {{{C(A), C(K)}, {C(A, 1), C(3)}}, false, false, true, false},       // 21 after a split: no natural
      {{{C(10), C(5), C(6)}}, false, false, false, false},
      {{{C(10), C(5), C(5, 1)}}, true, false, false, false},
  };
  for (const auto& c : cases) {
    Hands h;
    // Only the hand list is set, so the answers are about the first hand; the others matter
    // through their number, which rules out a natural and limits splits.
    h.hands = c.hands;
    EXPECT_EQ(h.MayHit(), c.hit);
    EXPECT_EQ(h.MayStay(), c.hit);
    EXPECT_EQ(h.IsNatural(), c.natural);
    EXPECT_EQ(h.MayDouble(), c.dbl);
    EXPECT_EQ(h.MaySplit(), c.split);
  }
  // The 0 is the dealer's hole card, still unseen: only the ace showing decides, and an empty hand
  // must be refused.
  EXPECT_TRUE(MayInsure({C(A, 3), 0}));
  EXPECT_FALSE(MayInsure({C(K), 0}));
  EXPECT_FALSE(MayInsure({}));
  EXPECT_TRUE(DealerDraws({C(10), C(6)}));
  EXPECT_FALSE(DealerDraws({C(A), C(6)}));  // soft 17 stands
}

// Half the bet is rounded toward zero for either sign, so a free bet of -15 gives -7, not -8, and
// a bet of 1 gives no stake.
TEST(OmbrelRules, InsuranceStakeAndBalanceTexts) {
  EXPECT_EQ(InsuranceStake(15), 7);
  EXPECT_EQ(InsuranceStake(-15), -7);
  EXPECT_EQ(InsuranceStake(1), 0);
  EXPECT_EQ(InsuranceStake(2), 1);
  // A single decimal means tens of cents, so "37.5" is 37 and 50 while "37.05" is 37 and 5. A
  // sign, a third decimal, or a point without digits on both sides makes the whole text
  // unreadable.
  struct { const char* text; bool ok; int dollars, cents; } cases[] = {
      {"37.50", true, 37, 50}, {"20", true, 20, 0}, {"37.5", true, 37, 50}, {"0", true, 0, 0},
      {"37.05", true, 37, 5}, {"", false, 0, 0},   {"-5", false, 0, 0},    {"3x", false, 0, 0},
      {"1.234", false, 0, 0}, {"12.", false, 0, 0}, {".5", false, 0, 0}};
  for (const auto& c : cases) {
    auto b = ParseBalance(c.text);
    ASSERT_EQ(b.has_value(), c.ok) << c.text;
    if (b) {
      EXPECT_EQ(b->dollars, c.dollars) << c.text;
      EXPECT_EQ(b->cents, c.cents) << c.text;
    }
  }
}

// The payout includes the returned stakes, while the message tells only the gain over everything
// staked. Insured for 5 on a bet of 10, a win pays 20 against 15 staked, so the message says 5. A
// dealer natural pays the insurance 3 * 5 = 15, which only evens out the stakes and so counts as
// no win.
TEST(OmbrelRules, FreeSettlement) {
  struct {
    const char* name;
    std::vector<Cards> player;
    Cards dealer;
    int bet, insurance;
    bool doubled0;
    int payout, centsAfter;
    Message message;
  } cases[] = {
      {"natural, odd bet", {{C(A), C(K)}}, {C(9), C(8)}, 15, 0, false, 37, 50, {kTextFreeWinCents, {22, 50}, 2}},
      {"natural, even bet", {{C(A), C(K)}}, {C(9), C(8)}, 10, 0, false, 25, 0, {kTextFreeWin, {15, 0}, 1}},
      {"both naturals push", {{C(A), C(K)}}, {C(A, 1), C(Q)}, 10, 0, false, 10, 0, {kTextBothNaturals, {}, 0}},
      {"dealer natural", {{C(10), C(9)}}, {C(A, 1), C(Q)}, 10, 0, false, 0, 0, {kTextNoWin, {}, 0}},
      {"dealer natural, insured", {{C(10), C(9)}}, {C(A, 1), C(Q)}, 10, 5, false, 15, 0, {kTextNoWin, {}, 0}},
      {"insured, no natural: lost", {{C(10), C(9)}}, {C(A, 1), C(7)}, 10, 5, false, 20, 0, {kTextFreeWin, {5, 0}, 1}},
      {"win", {{C(10), C(9)}}, {C(10, 1), C(7)}, 10, 0, false, 20, 0, {kTextFreeWin, {10, 0}, 1}},
      {"push", {{C(10), C(7, 2)}}, {C(10, 1), C(7)}, 10, 0, false, 10, 0, {kTextNoWin, {}, 0}},
      {"loss", {{C(10), C(6, 2)}}, {C(10, 1), C(7)}, 10, 0, false, 0, 0, {kTextNoWin, {}, 0}},
      {"bust against bust", {{C(10), C(6), C(9)}}, {C(10, 1), C(6, 1), C(8)}, 10, 0, false, 0, 0, {kTextNoWin, {}, 0}},
      {"dealer bust", {{C(10), C(2)}}, {C(10, 1), C(6, 1), C(8)}, 10, 0, false, 20, 0, {kTextFreeWin, {10, 0}, 1}},
      {"doubled win", {{C(5), C(6), C(10)}}, {C(10, 1), C(8)}, 10, 0, true, 40, 0, {kTextFreeWin, {20, 0}, 1}},
      {"split: win and push", {{C(8), C(10)}, {C(8, 1), C(9)}}, {C(10, 1), C(7, 2)}, 10, 0, false, 30, 0,
       {kTextFreeWin, {10, 0}, 1}},
  };
  for (const auto& c : cases) {
    Hands h;
    h.hands = c.player;
    Stakes st;
    st.bet = c.bet;
    st.insurance = c.insurance;
    st.doubled[0] = c.doubled0;
    // Reset for each case, because a half dollar left by one natural would otherwise carry into
    // the next payout.
    int cents = 0;
    Settlement s = SettleFree(h, c.dealer, st, &cents);
    EXPECT_EQ(s.payout, c.payout) << c.name;
    EXPECT_EQ(cents, c.centsAfter) << c.name;
    EXPECT_EQ(s.message.id, c.message.id) << c.name;
    EXPECT_EQ(s.message.count, c.message.count) << c.name;
    // Only the first count arguments belong to the message, so the rest are not compared.
    for (int i = 0; i < c.message.count; ++i) EXPECT_EQ(s.message.args[i], c.message.args[i]) << c.name;
  }
}

TEST(OmbrelRules, SecondOddNaturalCompletesAFreeDollar) {
  Hands h;
  h.hands = {{C(A), C(K)}};
  Stakes st;
  st.bet = 15;
  // Kept across both calls: each natural returns 37.50, the first leaves 50 here, and the second
  // adds its own 50 to pay 37 + 1 and leave 0.
  int cents = 0;
  EXPECT_EQ(SettleFree(h, {C(9), C(8)}, st, &cents).payout, 37);
  EXPECT_EQ(SettleFree(h, {C(9), C(8)}, st, &cents).payout, 38);
  EXPECT_EQ(cents, 0);
}

// The amount comes from the reply's text, not from the cards; the bet is only subtracted to get
// the gain for the message, 37.50 - 15 = 22.50.
TEST(OmbrelRules, RealSettlementTakesTheServersReturn) {
  Hands natural;
  natural.hands = {{C(A), C(K)}};
  Hands plain;
  plain.hands = {{C(10), C(8)}};
  int cents = 0;
  bool note = false;
  Settlement s = SettleReal(natural, {C(9), C(8)}, 15, std::string("37.50"), &cents, &note);
  EXPECT_EQ(s.payout, 37);
  EXPECT_EQ(cents, 50);
  EXPECT_TRUE(note);
  EXPECT_EQ(s.message.id, 10030u);
  EXPECT_EQ(s.message.args[0], 22);
  EXPECT_EQ(s.message.args[1], 50);
  // A second half dollar makes a whole one.
  s = SettleReal(natural, {C(9), C(8)}, 15, std::string("37.50"), &cents, &note);
  EXPECT_EQ(s.payout, 38);
  EXPECT_EQ(cents, 0);

  s = SettleReal(plain, {C(10), C(7)}, 10, std::string("20"), &cents, &note);
  EXPECT_EQ(s.payout, 20);
  // The flag was true from the naturals before, so the call must clear it itself when no half
  // dollar is involved.
  EXPECT_FALSE(note);
  EXPECT_EQ(s.message.id, 10005u);
  EXPECT_EQ(s.message.args[0], 10);
  // An absent balance and an unreadable one are treated alike: nothing is paid, even though 18
  // beats 17 here, and the message is the one for no win.
  for (auto missing : {std::optional<std::string>{}, std::optional<std::string>("junk")}) {
    s = SettleReal(plain, {C(10), C(7)}, 10, missing, &cents, &note);
    EXPECT_EQ(s.payout, 0);
    EXPECT_EQ(s.message.id, 10006u);
  }
}
