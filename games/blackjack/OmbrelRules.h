#pragma once
// Blackjack's hand rules and settlement as plain functions over card numbers, and the round
// itself as a table model the control drives: which cards each step shows, which buttons it
// leaves enabled and what the round pays. The control only adds the pictures, the flights and
// the chips; everything it decides comes from here, so the tests play whole rounds without it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/blackjack/OmbrelIds.h"
#include "games/framework/ReplyReader.h"

namespace casino::blackjack {

using Cards = std::vector<int>;  // 1 to 52 as the rows of the card pictures; 0 face down

// ---- hand rules -----------------------------------------------------------------------------
int GetCardValue(int card);  // ace 1, two to ten, pictures 10, a face-down card 0
// The hand's total (aces counted 11 while that stays at or under 21) and the text shown
// above it: "7/17" for an ace and a six, "21", ">21", "" for no cards.
int GetTotalText(const Cards& hand, std::string* text);
int GetTotal(const Cards& hand);

// The player's side: one hand, or up to three after splits.
struct Hands {
  std::vector<Cards> hands{Cards{}};
  int current = 0;

  const Cards& Current() const { return hands[size_t(current)]; }
  int Count() const { return int(hands.size()); }
  bool MayHit() const { return GetTotal(Current()) <= 20; }
  bool MayStay() const { return MayHit(); }
  bool IsNatural() const { return Count() == 1 && hands[0].size() == 2 && GetTotal(hands[0]) == 21; }
  bool MayDouble() const { return Current().size() == 2 && !IsNatural(); }
  bool MaySplit() const;
  bool IsLastHand() const { return current == Count() - 1; }
  // The current hand's second card starts a new last hand.
  void SplitHand();
};
// The dealer's up card is an ace.
bool MayInsure(const Cards& dealer);
bool DealerDraws(const Cards& dealer);  // 16 or less

// ---- buttons ----------------------------------------------------------------------------------
// One bit per game button; the play buttons are every one but Deal.
enum Button : unsigned { kDeal = 1, kSplit = 2, kHit = 4, kDouble = 8, kStay = 16, kInsurance = 32 };
constexpr unsigned kPlayButtons = kSplit | kHit | kDouble | kStay | kInsurance;
unsigned ButtonOf(int commandId);  // 0 for anything but a game button

// ---- money --------------------------------------------------------------------------------------
// Half the bet in whole dollars, with the bet's sign (free chips are negative).
int InsuranceStake(int bet);

// "sDbalance": whole dollars, or dollars and two-digit cents ("37.50"; "37.5" is 50 cents).
struct Balance {
  int dollars = 0;
  int cents = 0;
};
std::optional<Balance> ParseBalance(const std::string& text);

// A message of the pack with up to two integer arguments.
struct Message {
  unsigned id = 0;
  int args[2] = {0, 0};
  int count = 0;
};

// What a finished round pays back (stakes included) and says.
struct Settlement {
  int payout = 0;  // whole dollars of chips back (free chips for a free round)
  Message message;
};

// The stakes on the field during a round, kept apart so that insurance is settled as such.
struct Stakes {
  int bet = 0;               // the deal's bet (its size)
  int insurance = 0;         // the insurance stake (its size)
  bool doubled[3] = {};      // per table hand
  int Total(int hands) const;
};

// A free-chip round: the local rules. freeCents is the free cents account.
Settlement SettleFree(const Hands& player, const Cards& dealer, const Stakes& stakes, int* freeCents);
// A real-money round: the server's return; a missing or unreadable one pays nothing.
// moneyCents is the cents account of the money display.
Settlement SettleReal(const Hands& player, const Cards& dealer, int staked,
                      const std::optional<std::string>& sDbalance, int* moneyCents, bool* naturalWithCents);

// ---- replies ----------------------------------------------------------------------------------
// The round reads the step's own copy of the reply as the network client reads replies.
using Reply = casino::framework::ReplyReader;

// ---- the round --------------------------------------------------------------------------------
// The stage of the step that is under way, kept by the round alone: a toolbar command pressed
// meanwhile cannot change what the reply is read as.
enum class Stage { None, Deal, Split, Hit, Double, Stay, Insure };
const char* StageWord(Stage s);

// A card the control shows: a new one flown in or one turned over.
struct CardEvent {
  bool dealer = false;
  int hand = 0;       // the player's table hand
  int index = 0;      // position in the hand
  int card = 0;
  bool added = false; // flown from the shoe (else turned face up in place)
};

struct StepResult {
  bool bad = false;      // the reply lacks its cards or names one outside 1 to 52
  bool settle = false;   // the round is complete: SettleRound
  bool insuranceOffered = false;
  std::vector<CardEvent> cards;
};

class Round {
 public:
  // The longest dealer hand a reply may describe.
  static constexpr int kMaxDealerCards = 12;

  Hands player;
  Cards dealer;
  Stakes stakes;
  int server[3] = {0, 1, 2};  // table hand -> the server's hand number - 1
  int playMode = 0;           // 1 real money, 2 free chips
  int stayOnly = 0;           // the deal reply's iOmbrel
  unsigned enabled = 0;
  Stage stage = Stage::None;  // the step under way
  int stepHand = 0;           // the current hand when the step started

  bool Running() const { return stage != Stage::None; }

  // ---- starting a step (the UI's presses); false when the press does nothing now.
  // The deal: bet in whole dollars, negative for free chips. Four face-down cards.
  bool StartDeal(int bet);
  // A play button. A real round with the stay-only word sends every press as a stay.
  // Insurance's stake is checked by the caller (it asks the player first).
  bool StartPlay(int commandId);
  // The query of the step under way (real money).
  std::string Query(const std::string& connId) const;

  // ---- the step's outcome
  // A reply that ends a real-money round with a return above what any round can pay (three
  // times every stake) is a bad reply: the money arithmetic never sees it.
  StepResult ApplyReply(const Reply& reply);
  using Draw = std::function<int()>;
  StepResult ApplyFree(const Draw& draw);

  // The round is settled: the table is open for the next bet.
  void Clear();

 private:
  StepResult Fail();
  StepResult ApplyCards(const Reply& reply);
  void EnableAfterPlay(unsigned keepOff, StepResult& r);
  bool ReadDealer(const Reply& reply, int first, StepResult& r);
  void FreeDealer(const Draw& draw, StepResult& r);
  void SetPlayerCard(int hand, int index, int card, bool added, StepResult& r);
  void AdvancePast21();
  bool AllBusted() const;
  bool Finished() const;  // every hand stood, busted or at 21
};

}  // namespace casino::blackjack
