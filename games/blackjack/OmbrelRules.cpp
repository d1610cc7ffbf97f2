/*
 * Works out a blackjack round from card numbers alone, from the deal to the payout. StartDeal or
 * StartPlay checks a press, lays zeros for the cards to come and sets the stage. ApplyReply (the
 * server's cards) or ApplyFree (drawn cards) then fills those zeros, moves on to the next open
 * hand and returns the card events with a settle flag. One step runs at a time: a new one is
 * refused until an apply or Clear has put the stage back to None. After settle, SettleReal prices
 * the round from the server's balance and SettleFree from the hands.
 */
#include "games/blackjack/OmbrelRules.h"

#include <cstdlib>

namespace casino::blackjack {

// ---- hand rules -----------------------------------------------------------------------------

int GetCardValue(int card) {
  if (card <= 0) return 0;  // face down
  int rank = card % 13;
  // The remainder is the rank: 14 gives 1, an ace; 11, 12 and 0 (card 13, for example) are
  // pictures and count 10.
  return rank >= 1 && rank <= 10 ? rank : 10;
}

// Every ace starts as 1 and is raised by 10 while the total stays within 21. Ace and six go from 7
// to 17 and read "7/17"; ace and ten reach 21 and read just "21".
int GetTotalText(const Cards& hand, std::string* text) {
  int total = 0, aces = 0;
  for (int c : hand) {
    int v = GetCardValue(c);
    total += v;
    if (v == 1) ++aces;
  }
  std::string t = hand.empty() ? "" : total > 21 ? ">21" : std::to_string(total);
  bool final = total >= 21;
  while (aces > 0) {
    int high = total + 10;
    if (high > 21) break;
    --aces;
    total = high;
    if (!final) {
      if (high == 21) {
        t = "21";
        final = true;
      } else {
        t += "/" + std::to_string(high);
      }
    }
  }
  // An ace that could not be raised adds a last alternative: ace, five and six read "12/>21", two
  // aces "2/12/>21".
  if (aces > 0 && !final) t += "/>21";
  if (text) *text = t;
  return total;
}

int GetTotal(const Cards& hand) { return GetTotalText(hand, nullptr); }

// Values are compared, not ranks, so a ten and a king may split. Two face-down cards may not, and
// a third hand is the last one allowed.
bool Hands::MaySplit() const {
  const Cards& h = Current();
  return h.size() == 2 && GetCardValue(h[0]) == GetCardValue(h[1]) && GetCardValue(h[0]) != 0 && Count() <= 2;
}

void Hands::SplitHand() {
  Cards& h = hands[size_t(current)];
  if (h.size() < 2 || Count() >= 3) return;
  // The card is copied out first, because push_back may reallocate the hands and leave h dangling.
  int second = h.back();
  h.pop_back();
  hands.push_back(Cards{second});
}

bool MayInsure(const Cards& dealer) { return !dealer.empty() && dealer[0] % 13 == 1; }

bool DealerDraws(const Cards& dealer) { return GetTotal(dealer) <= 16; }

unsigned ButtonOf(int id) {
  switch (id) {
    case ID_DEAL: return kDeal;
    case ID_SPLIT: return kSplit;
    case ID_HIT: return kHit;
    case ID_DOUBLE: return kDouble;
    case ID_STAY: return kStay;
    case ID_INSURANCE: return kInsurance;
    default: return 0;
  }
}

// ---- money --------------------------------------------------------------------------------------

int InsuranceStake(int bet) { return bet < 0 ? -(-bet / 2) : bet / 2; }

// Accepts digits with an optional point and one or two decimals; signs, blanks and "37." give
// nullopt. Nine digits at most keep atoi within int.
std::optional<Balance> ParseBalance(const std::string& text) {
  size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
  auto digits = [](const std::string& s) {
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (whole.empty() || whole.size() > 9 || !digits(whole) || !digits(frac) || frac.size() > 2) return std::nullopt;
  if (dot != std::string::npos && frac.empty()) return std::nullopt;
  Balance b;
  b.dollars = std::atoi(whole.c_str());
  // A single decimal counts tenths: "37.5" gives 50 cents, "37.05" gives 5.
  if (!frac.empty()) b.cents = std::atoi(frac.c_str()) * (frac.size() == 1 ? 10 : 1);
  return b;
}

// Each doubled hand adds the bet once more: bet 10, two hands with one doubled and insurance 5
// make 20 + 5 + 10 = 35.
int Stakes::Total(int hands) const {
  int total = bet * hands + insurance;
  for (int i = 0; i < hands && i < 3; ++i)
    if (doubled[i]) total += bet;
  return total;
}

namespace {
bool IsDealerNatural(const Cards& dealer) { return dealer.size() == 2 && GetTotal(dealer) == 21; }

Message Msg(unsigned id) { return Message{id, {0, 0}, 0}; }
Message Msg(unsigned id, int a) { return Message{id, {a, 0}, 1}; }
Message Msg(unsigned id, int a, int b) { return Message{id, {a, b}, 2}; }
}  // namespace

// The payout includes returned stakes, so the win shown is the payout less everything staked. A
// two-card 21 after a split is no natural here and is paid as an ordinary hand.
Settlement SettleFree(const Hands& player, const Cards& dealer, const Stakes& stakes, int* freeCents) {
  Settlement s;
  const int bet = stakes.bet;
  const int staked = stakes.Total(player.Count());
  const bool playerNatural = player.IsNatural(), dealerNatural = IsDealerNatural(dealer);
  bool centsShown = false;
  Message chosen;
  if (playerNatural && dealerNatural) {
    chosen = Msg(kTextBothNaturals);
    s.payout = bet;
  } else if (playerNatural) {
    // Stake back plus 3 to 2 in whole dollars; an odd bet's half dollar goes to the cents account.
    // A bet of 5 pays 12 and adds 50 cents.
    s.payout = 2 * bet + bet / 2;
    if (bet % 2) {
      *freeCents += 50;
      centsShown = true;
    }
  } else if (dealerNatural) {
    chosen = Msg(kTextNoWin);
  } else {
    const int d = GetTotal(dealer);
    for (int i = 0; i < player.Count(); ++i) {
      const int t = GetTotal(player.hands[size_t(i)]);
      const int stake = stakes.doubled[i] ? 2 * bet : bet;
      // Checked before the dealer's total, so a busted hand loses even when the dealer busts too.
      if (t > 21) continue;
      if (d > 21 || d < t) s.payout += 2 * stake;
      else if (d == t) s.payout += stake;
    }
  }
  // Insurance is its own bet: 2 to 1 on the dealer's natural, lost otherwise.
  if (dealerNatural) s.payout += 3 * stakes.insurance;
  // A net win replaces the message chosen above: with both naturals, bet 10 and insurance 5, the
  // payout is 10 + 15 = 25 against 15 staked, so a win of 10 is shown.
  if (s.payout > staked) s.message = centsShown ? Msg(kTextFreeWinCents, s.payout - staked, 50) : Msg(kTextFreeWin, s.payout - staked);
  else s.message = chosen.id ? chosen : Msg(kTextNoWin);
  // Two half dollars make a whole one. The carry comes after the message, so this dollar is in the
  // payout but not in the win shown.
  if (*freeCents >= 100) {
    *freeCents -= 100;
    s.payout += 1;
  }
  return s;
}

// The server's figure is the whole return, stakes included. With 15 staked, "37.50" pays 37, adds
// 50 to the cents account and shows a win of 22 dollars and 50 cents.
Settlement SettleReal(const Hands& player, const Cards& dealer, int staked, const std::optional<std::string>& sDbalance,
                      int* moneyCents, bool* naturalWithCents) {
  Settlement s;
  std::optional<Balance> b = sDbalance ? ParseBalance(*sDbalance) : std::nullopt;
  int cents = 0;
  if (b) {
    s.payout = b->dollars;
    cents = b->cents;
    *moneyCents += cents;
  }
  if (naturalWithCents) *naturalWithCents = player.IsNatural() && !IsDealerNatural(dealer) && cents != 0;
  if (s.payout > staked) s.message = cents ? Msg(kTextWinCents, s.payout - staked, cents) : Msg(kTextWin, s.payout - staked);
  else s.message = Msg(kTextNoWin);
  // As in SettleFree, the carried dollar is paid but stays out of the message.
  if (*moneyCents >= 100) {
    *moneyCents -= 100;
    s.payout += 1;
  }
  return s;
}

// ---- replies ----------------------------------------------------------------------------------

// ---- the round --------------------------------------------------------------------------------

const char* StageWord(Stage s) {
  switch (s) {
    case Stage::Deal: return "deal";
    case Stage::Split: return "split";
    case Stage::Hit: return "hit";
    case Stage::Double: return "double";
    case Stage::Stay: return "stay";
    case Stage::Insure: return "insure";
    default: return "";
  }
}

namespace {
// Missing and Bad are kept apart because a missing name ends the dealer's list in ReadDealer,
// while a bad card fails the whole reply.
enum class CardRead { Missing, Bad, Ok };

// A card of the reply: only 1 to 52 index a picture.
CardRead ReadCard(const Reply& reply, const std::string& name, int* card) {
  std::optional<std::string> text = reply.Text(name.c_str());
  if (!text) return CardRead::Missing;
  std::optional<int> v = reply.Int(name.c_str());
  if (!v || *v < 1 || *v > 52) return CardRead::Bad;
  *card = *v;
  return CardRead::Ok;
}
}  // namespace

bool Round::StartDeal(int bet) {
  if (Running() || bet == 0) return false;
  player = Hands{};
  // The zeros hold the places that the apply step turns face up by index.
  player.hands[0] = Cards{0, 0};
  dealer = Cards{0, 0};
  stakes = Stakes{};
  stakes.bet = std::abs(bet);
  server[0] = 0, server[1] = 1, server[2] = 2;
  // The sign only selects the mode; from here on the stakes hold sizes, never negative.
  playMode = bet > 0 ? 1 : 2;
  stayOnly = 0;
  enabled = 0;
  stage = Stage::Deal;
  stepHand = 0;
  return true;
}

// An unknown command maps to 0 and so fails the enabled test like a disabled button.
bool Round::StartPlay(int id) {
  unsigned button = ButtonOf(id);
  if (Running() || !(button & enabled) || button == kDeal) return false;
  // Kept for Query and the apply step, which must address the hand that was pressed even after
  // player.current has moved on.
  stepHand = player.current;
  enabled &= ~kPlayButtons;
  // The press is turned into a stay before the switch, so no card is laid and no stake is added
  // for it.
  if (playMode == 1 && stayOnly != 0 && button != kStay) {
    stage = Stage::Stay;
    return true;
  }
  switch (button) {
    case kSplit:
      player.SplitHand();  // may move the hands: no reference into them is held across it
      // The table puts a new hand last, but when the first of two hands is split again the
      // server's second hand is that new one. Table hand 1 is then sent as iHand=3 and table hand
      // 2 as iHand=2.
      if (player.current == 0 && player.Count() == 3) server[0] = 0, server[1] = 2, server[2] = 1;
      // Both halves hold one card now; each gets a face-down place for its second.
      player.hands[size_t(player.current)].push_back(0);
      player.hands.back().push_back(0);
      stage = Stage::Split;
      break;
    case kHit:
      player.hands[size_t(player.current)].push_back(0);
      stage = Stage::Hit;
      break;
    case kDouble:
      player.hands[size_t(player.current)].push_back(0);
      stakes.doubled[player.current] = true;
      enabled &= ~kDeal;
      stage = Stage::Double;
      break;
    case kStay:
      stage = Stage::Stay;
      break;
    case kInsurance:
      // Whole dollars only: a bet of 5 is insured for 2.
      stakes.insurance = std::abs(InsuranceStake(stakes.bet));
      stage = Stage::Insure;
      break;
  }
  return true;
}

// Only a deal sends an amount, and only split, hit and stay name a hand; double and insure send
// just the stage.
std::string Round::Query(const std::string& connId) const {
  std::string q = "black&sConn=" + connId + "&iStage=" + StageWord(stage);
  switch (stage) {
    case Stage::Deal:
      q += "&iAmount=" + std::to_string(stakes.bet);
      break;
    case Stage::Split:
    case Stage::Hit:
    case Stage::Stay:
      q += "&iHand=" + std::to_string(server[stepHand] + 1);
      break;
    default:
      break;
  }
  return q;
}

// Ends the step with every button off. The result is a fresh one, so card events gathered before
// the failure are dropped, while cards and stakes stay until Clear or the next deal.
StepResult Round::Fail() {
  StepResult r;
  r.bad = true;
  stage = Stage::None;
  enabled = 0;
  return r;
}

// Changes the hand and records the event together, so that the model and what the control shows
// agree.
void Round::SetPlayerCard(int hand, int index, int card, bool added, StepResult& r) {
  Cards& h = player.hands[size_t(hand)];
  if (index >= int(h.size())) h.resize(size_t(index) + 1, 0);
  h[size_t(index)] = card;
  r.cards.push_back(CardEvent{false, hand, index, card, added});
}

// The buttons by the rules; a round left with none gets Stay, which the server answers by
// ending the round, so the table is never left without a button to press.
void Round::EnableAfterPlay(unsigned keepOff, StepResult& r) {
  unsigned e = 0;
  if (player.MayHit()) e |= kHit | kStay;
  if (player.MayDouble()) e |= kDouble;
  if (player.MaySplit()) e |= kSplit;
  e &= ~keepOff;
  // Added after the mask, since each caller keeps kInsurance off; only a deal sets the offer, so
  // insurance is open for that one decision.
  if (r.insuranceOffered) e |= kInsurance;
  if (e == 0) e = kStay;
  enabled = e;
}

// first is the reply's number for the dealer's second card: 2 in a deal reply, where iCd1 is the
// up card, and 1 in later replies.
bool Round::ReadDealer(const Reply& reply, int first, StepResult& r) {
  int card = 0;
  CardRead read = ReadCard(reply, "iCd" + std::to_string(first), &card);
  if (read != CardRead::Ok) return false;
  dealer.resize(2, 0);
  dealer[1] = card;
  r.cards.push_back(CardEvent{true, 0, 1, card, false});
  for (int i = first + 1;; ++i) {
    read = ReadCard(reply, "iCd" + std::to_string(i), &card);
    if (read == CardRead::Missing) break;
    // The length limit also bounds this loop: a thirteenth dealer card makes the reply bad.
    if (read == CardRead::Bad || int(dealer.size()) >= kMaxDealerCards) return false;
    dealer.push_back(card);
    r.cards.push_back(CardEvent{true, 0, int(dealer.size()) - 1, card, true});
  }
  return true;
}

bool Round::AllBusted() const {
  for (const Cards& h : player.hands)
    if (GetTotal(h) <= 21) return false;
  return true;
}

// Stops on the last hand whatever its total, so current stays a valid index and the caller must
// still test that hand.
void Round::AdvancePast21() {
  while (!player.IsLastHand() && GetTotal(player.Current()) >= 21) ++player.current;
}

StepResult Round::ApplyReply(const Reply& reply) {
  const int mode = playMode;
  StepResult r = ApplyCards(reply);
  if (r.bad || !r.settle || mode != 1) return r;
  std::optional<std::string> text = reply.Text("sDbalance");
  std::optional<Balance> b = text ? ParseBalance(*text) : std::nullopt;
  // Compared in cents as doubles, because nine digits of dollars times 100 would overflow int.
  // With 10 staked, 30.00 passes and 30.01 fails.
  if (b && b->dollars * 100.0 + b->cents > 300.0 * stakes.Total(player.Count())) return Fail();
  return r;
}

StepResult Round::ApplyCards(const Reply& reply) {
  StepResult r;
  const Stage s = stage;
  // Cleared before anything is read, so every return below leaves the step closed.
  stage = Stage::None;
  int c1 = 0, c2 = 0, d1 = 0;
  auto dealerOver = [&](int first) -> bool {  // "iCd<first>" present: the round ended here
    std::optional<std::string> t = reply.Text(("iCd" + std::to_string(first)).c_str());
    return t.has_value();
  };
  const int cur = stepHand;
  switch (s) {
    case Stage::Deal: {
      if (ReadCard(reply, "iCp1", &c1) != CardRead::Ok || ReadCard(reply, "iCp2", &c2) != CardRead::Ok ||
          ReadCard(reply, "iCd1", &d1) != CardRead::Ok)
        return Fail();
      SetPlayerCard(0, 0, c1, false, r);
      SetPlayerCard(0, 1, c2, false, r);
      dealer[0] = d1;
      r.cards.push_back(CardEvent{true, 0, 0, d1, false});
      if (dealerOver(2)) {
        if (!ReadDealer(reply, 2, r)) return Fail();
        r.settle = true;
        enabled = 0;
        return r;
      }
      // Without the word the value is 0 and presses are sent as they are.
      stayOnly = reply.Int("iOmbrel").value_or(0);
      r.insuranceOffered = MayInsure(dealer);
      EnableAfterPlay(kDeal | kInsurance, r);
      return r;
    }
    case Stage::Split: {
      if (ReadCard(reply, "iCp1", &c1) != CardRead::Ok || ReadCard(reply, "iCp2", &c2) != CardRead::Ok) return Fail();
      // iCp1 belongs to the hand that was split, iCp2 to the new last hand; each replaces the zero
      // at its hand's end.
      const int last = player.Count() - 1;
      SetPlayerCard(cur, int(player.hands[size_t(cur)].size()) - 1, c1, false, r);
      SetPlayerCard(last, int(player.hands[size_t(last)].size()) - 1, c2, false, r);
      while (GetTotal(player.Current()) == 21 && !player.IsLastHand()) ++player.current;
      break;
    }
    case Stage::Hit:
    case Stage::Double: {
      if (ReadCard(reply, "iCp1", &c1) != CardRead::Ok) return Fail();
      SetPlayerCard(cur, int(player.hands[size_t(cur)].size()) - 1, c1, false, r);
      // A lone busted hand has lost already, so no dealer cards are needed.
      if (GetTotal(player.hands[size_t(cur)]) > 21 && player.Count() == 1) {
        r.settle = true;
        enabled = 0;
        return r;
      }
      if (s == Stage::Double) {
        if (dealerOver(1) && !ReadDealer(reply, 1, r)) return Fail();
        r.settle = true;
        enabled = 0;
        return r;
      }
      if (!dealerOver(1)) AdvancePast21();
      else if (AllBusted()) {
        r.settle = true;
        enabled = 0;
        return r;
      }
      break;
    }
    case Stage::Stay:
      if (!player.IsLastHand()) {
        ++player.current;
        while (GetTotal(player.Current()) == 21 && !player.IsLastHand()) ++player.current;
      }
      // A last hand at 21 has nothing left to play, so the round settles even without dealer cards
      // in the reply.
      if (!dealerOver(1) && player.IsLastHand() && GetTotal(player.Current()) == 21) {
        r.settle = true;
        enabled = 0;
        return r;
      }
      break;
    case Stage::Insure:
      break;
    default:
      return Fail();
  }
  // Dealer cards in the reply mean that the server has ended the round, whichever step was sent.
  if (dealerOver(1)) {
    if (!ReadDealer(reply, 1, r)) return Fail();
    r.settle = true;
    enabled = 0;
    return r;
  }
  // Double is masked here, so it is offered only straight after the deal, never after a split, hit
  // or insurance.
  EnableAfterPlay(kDeal | kInsurance | kDouble, r);
  return r;
}

// Keeps the up card, draws the second and goes on to 17. An ace and a six count 17, so the dealer
// stands on them.
void Round::FreeDealer(const Draw& draw, StepResult& r) {
  dealer.resize(2, 0);
  dealer[1] = draw();
  r.cards.push_back(CardEvent{true, 0, 1, dealer[1], false});
  while (DealerDraws(dealer) && int(dealer.size()) < kMaxDealerCards) {
    dealer.push_back(draw());
    r.cards.push_back(CardEvent{true, 0, int(dealer.size()) - 1, dealer.back(), true});
  }
}

// Plays the same stages as ApplyCards, but decides here when the round ends, as there is no reply
// to say so.
StepResult Round::ApplyFree(const Draw& draw) {
  StepResult r;
  const Stage s = stage;
  stage = Stage::None;
  const int cur = stepHand;
  // The end of the player's hands: the dealer plays unless every hand is bust.
  auto finish = [&]() {
    if (!AllBusted()) FreeDealer(draw, r);
    r.settle = true;
    enabled = 0;
    return r;
  };
  switch (s) {
    case Stage::Deal: {
      SetPlayerCard(0, 0, draw(), false, r);
      SetPlayerCard(0, 1, draw(), false, r);
      dealer[0] = draw();
      r.cards.push_back(CardEvent{true, 0, 0, dealer[0], false});
      // A natural goes straight to the dealer's cards, so insurance is not offered against it.
      if (player.IsNatural()) return finish();
      r.insuranceOffered = MayInsure(dealer);
      EnableAfterPlay(kDeal | kInsurance, r);
      return r;
    }
    case Stage::Split: {
      const int last = player.Count() - 1;
      SetPlayerCard(cur, int(player.hands[size_t(cur)].size()) - 1, draw(), false, r);
      SetPlayerCard(last, int(player.hands[size_t(last)].size()) - 1, draw(), false, r);
      while (GetTotal(player.Current()) == 21 && !player.IsLastHand()) ++player.current;
      if (GetTotal(player.Current()) == 21) return finish();
      break;
    }
    case Stage::Hit:
    case Stage::Double: {
      SetPlayerCard(cur, int(player.hands[size_t(cur)].size()) - 1, draw(), false, r);
      const int t = GetTotal(player.Current());
      if (t > 21 && player.Count() == 1) {
        r.settle = true;
        enabled = 0;
        return r;
      }
      // A hand at 21, bust or doubled is finished: play passes to the next one below 21, or to the
      // dealer when none is left.
      if (t >= 21 || s == Stage::Double) {
        if (player.IsLastHand()) return finish();
        ++player.current;
        AdvancePast21();
        if (player.IsLastHand() && GetTotal(player.Current()) >= 21) return finish();
      }
      break;
    }
    case Stage::Stay:
      if (player.IsLastHand()) return finish();
      ++player.current;
      while (GetTotal(player.Current()) == 21 && !player.IsLastHand()) ++player.current;
      if (player.IsLastHand() && GetTotal(player.Current()) == 21) return finish();
      break;
    // Draws nothing: StartPlay has already set the stake, and play resumes without Insurance and
    // Double.
    case Stage::Insure:
      break;
    default:
      return Fail();
  }
  EnableAfterPlay(kDeal | kInsurance | kDouble, r);
  return r;
}

void Round::Clear() {
  // A fresh Hands holds one empty hand, so Current() stays valid between rounds.
  player = Hands{};
  dealer.clear();
  stakes = Stakes{};
  server[0] = 0, server[1] = 1, server[2] = 2;
  playMode = 0;
  stayOnly = 0;
  enabled = 0;
  stage = Stage::None;
  stepHand = 0;
}

}  // namespace casino::blackjack
