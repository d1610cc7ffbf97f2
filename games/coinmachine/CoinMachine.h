#pragma once
// What the coin machines (video poker and the slot machines) share beyond the framework, as
// plain code: the three coin kinds, the LED meters' text, coins dropped on the machine becoming
// credits, the chip picture's label, and the count-up that pays a win or the credits out coin
// by coin.
#include <optional>
#include <string>

namespace casino::coinmachine {

// Kinds 0 (25c), 1 ($1) and 2 ($5); the coin's value in cents, 0 for any other kind.
inline constexpr int kCoinKinds = 3;
int CoinValue(int kind);
inline bool ValidKind(int kind) { return CoinValue(kind) != 0; }

// The kind at start-up or log-in: the user's saved kind when a user is known, else the
// installation's; a kind outside 0 to 2 counts as 0.
int SavedKind(const std::optional<int>& userKind, const std::optional<int>& installKind, bool haveUser);

// An LED meter of n digits: the value capped at 10^n - 1, shown right-aligned in decimal;
// ':' is the blank glyph (and 0 or less shows only blanks).
class CoinMeter {
 public:
  explicit CoinMeter(int digits) : digits_(digits) { text_.assign(static_cast<size_t>(digits), ':'); }
  int SetValue(long long v);
  // Adds d (capped as SetValue); the part of d that was added.
  int AddValue(long long d);
  int GetValue() const { return value_; }
  const std::string& Text() const { return text_; }
  int Digits() const { return digits_; }

 private:
  int digits_;
  int value_ = 0;
  std::string text_;
};

// The machine's state that a drop of coins changes.
struct Machine {
  int playMode = 0;  // 0 empty, 1 real coins in, 2 free coins in
  int credits = 0;
  int bet = 0;
  int maxBet = 5;
};
inline constexpr int kMaxCredits = 7599;

// What a drop did: the cents taken (negative for free coins, 0 refused), and whether the
// start and bet buttons and the "press deal" text follow.
struct Insertion {
  int taken = 0;
  int added = 0;        // credits added
  bool startButtons = false;  // Collect and Deal (or Spin): the machine holds credits
  bool betButtons = false;    // Bet one and Bet max
  bool firstBet = false;      // the bet went from nothing to one coin: mark column 0
};
// amount: the dragged cents, negative from the free stack. Whole coins of the current value
// are taken, up to the credits limit; real and free coins never mix in the machine.
Insertion InsertCoins(Machine& m, int coinValue, int amount);

// The label a chip picture of `amount` cents carries: dollars, then one quarter glyph
// (':' 1/4, ';' 1/2, '<' 3/4); none for amounts outside 1 to 99,975, not a multiple of 25, or
// longer than three glyphs.
std::optional<std::string> ChipLabel(int amount);
// Where glyph i of a label of n glyphs starts on the chip.
int ChipLabelX(int n, int i);

// The count-up: the timer period in ms for paying `coins` coins, and the cents paid on one
// tick from `remainder` (0: the count-up is over; also for a remainder below a quarter).
int CountUpPeriod(int coins);
int CountUpStep(int coinValue, long long remainder);
// A free game pays at most 27 coins.
inline constexpr int kFreeWinCoins = 27;
long long CapFreeWin(long long cents, int coinValue);
// The coins a win of `coins` coins is counted with: the loop sound above ten coins, else a
// tick for each coin.
inline bool LoopSound(long long coins) { return coins > 10; }

// A win's message text id: free play 10004 (coins), else 10035 under a dollar (the cents as a
// number with decimals), 10036 (the dollars).
int WinTextId(bool free, long long cents);
// That text formatted: a free win's coins after the cap of 27 coins. A pack text that does not
// fit its number falls back to a built-in one.
std::string FormatWin(bool free, long long cents, int coinValue, const std::string& format);

}  // namespace casino::coinmachine
