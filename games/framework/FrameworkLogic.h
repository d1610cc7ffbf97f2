#pragma once
// The framework's decisions as plain functions, shared by the windows of every control and
// tested without a screen: toolbar layout, table limits, the chip split of a log-in, rack
// arithmetic, chip pictures, the spot table, the limits plaque, card hand layout, sprite
// flights and the keyboard conventions.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace casino::framework {

// ---- toolbar -----------------------------------------------------------------------------
#define ID_TOOLBAR_BUY 1035
#define ID_TOOLBAR_CASHOUT 1036
#define ID_TOOLBAR_EXIT 1037
#define ID_TOOLBAR_LOGIN 1038
#define ID_TOOLBAR_SETTINGS 1039
#define ID_TOOLBAR_RULES 1040
#define ID_TOOLBAR_CONTACT 1041
#define ID_TOOLBAR_FRIEND 1042

struct ToolbarButtonDef {
  int id;
  const char* picture;  // file name inside the toolbar folder
  char ctrlKey;         // the letter pressed with Control
};
// In the order of the layout text: Settings, Contact, Buy, Cash-out, Rules, Login, Exit, Friend.
extern const ToolbarButtonDef kToolbarButtons[8];

struct ToolbarLayout {
  int top = 0;
  int left[8] = {};  // in the order of kToolbarButtons
};
// Text 11002: the top, then each button's left edge, comma-separated. A missing number
// reads as 0, as the integer value of an empty rest does.
ToolbarLayout ParseToolbarLayout(const std::string& text);

// The Friend button is offered only for a non-empty "sFriend" other than "-1".
bool FriendOffered(const std::optional<std::string>& sFriend);

// ---- numbers from replies -----------------------------------------------------------------
// The largest balance or win in cents a reply may give ($10,000,000): anything above it is a
// bad reply, so the rack's arithmetic (chips times their values) stays within an int.
constexpr int kMaxReplyCents = 1000000000;

// ---- table limits ------------------------------------------------------------------------
// Whole dollars as the integer value of the text (leading number; nullopt when none).
std::optional<int> ParseLimitDollars(const std::string& text);
// A dollar text in cents, rounded to the nearest cent ("1.15" is 115, "2.50" is 250).
std::optional<int> ParseLimitCents(const std::string& text);

// ---- chips ---------------------------------------------------------------------------------
struct ChipCounts {
  int ones = 0, fives = 0, tens = 0, free = 0;
  bool operator==(const ChipCounts&) const = default;
};
// Chip values of one build: dollar builds 1, 5, 10; cents builds 25, 100, 500 (in cents).
struct ChipValues {
  int v[3];
  int freeChips;      // free chips set by a log-in attempt
  int freeValue = 1;  // what one free chip is worth (a cents build's coin)
};
constexpr ChipValues kDollarChips{{1, 5, 10}, 25, 1};
constexpr ChipValues kCentsChips{{25, 100, 500}, 27, 25};
// A cents build counts its chips in cents; a dollar build in whole dollars.
inline bool IsCentsBuild(const ChipValues& values) { return values.v[0] != 1; }

// A game's rack: the chip values it counts, where its stacks stand and what they show.
struct ChipsBuild {
  ChipValues values;
  POINT stacks[4];  // the three money stacks and the free stack: x and the stack's base
  const char* files[4];
  int initialFree;  // free chips when the window is made
  const char* caption;
};

// Splitting an amount into chips, biggest first (AddChips); what no chip makes is dropped.
ChipCounts SplitAmount(int amount, const ChipValues& values = kDollarChips);
// Adds an amount to the rack: negative adds |amount| / free value free chips.
void AddChips(ChipCounts& c, int amount, const ChipValues& values = kDollarChips);
// Takes an amount from the money stacks, breaking a bigger chip when the small ones do not
// suffice; negative takes |amount| / free value free chips (not below 0). Returns false, rack unchanged, when the
// rack holds less than the amount.
bool TakeChips(ChipCounts& c, int amount, const ChipValues& values = kDollarChips);
int MoneyValue(const ChipCounts& c, const ChipValues& values = kDollarChips);

// The rack after a successful log-in: the saved split when it adds up to the balance
// exactly (dollar builds: whole dollars; cents builds: cents), else the fewest chips.
// The free stack gets the build's free chips either way.
ChipCounts LoginChips(int balanceCents, const std::optional<ChipCounts>& saved, const ChipValues& values = kDollarChips);

// The stack a chip amount picked up from the field goes back to: free (3) for free chips,
// else the biggest chip the amount is a whole number of.
int ReturnStackFor(int signedAmount, const ChipValues& values = kDollarChips);
// Where dropped chips go back when no spot took them: `overStack` is the money stack under
// the cursor (-1 none). Another money stack only takes money chips that make a whole
// number of its chips; free chips always go back to the free stack.
int DropReturnStack(int sourceStack, int overStack, int amount, const ChipValues& values = kDollarChips);
// Chips picked from a stack: n chips of `value`; a money pick of 1000 or more is cut to
// the biggest multiple of the value not above 999. Returns the number of chips taken.
int CutPick(int n, int value, bool freeStack);

// The digits written on a chip picture: the amount clamped to 1..99999 shown as 99999
// outside, and the x of the first digit.
struct ChipLabel {
  std::string digits;  // glyph k of the font is the character '0' + k
  int firstX;
  int advance = 6;
};
ChipLabel ChipLabelFor(int amount);
// A cents build's label: the dollars (none when 0) and the quarter, half or three-quarter
// glyph (10, 11, 12) for the cents, at most three glyphs: 9975 is shown above $99 with cents
// and 99900 above $999. Cents below a quarter show no glyph; empty: no picture.
ChipLabel CentsChipLabelFor(int cents);

// ---- betting field -------------------------------------------------------------------------
// The field's bet state: bit 1 takes money chips, bit 2 free chips.
enum BetState : int { kBetClosed = 0, kBetMoney = 1, kBetFree = 2, kBetOpen = 3 };
// The rack's play mode: the kind of chips of the round under way.
enum PlayMode : int { kPlayNone = 0, kPlayMoney = 1, kPlayFree = 2 };

struct SpotRecord {
  int chipX, chipY;
  int left, top, right, bottom;  // inclusive
  int colour;
  int covered[4];
  int amount;       // whole dollars; negative free chips
  void* chipImage;  // owned by the window that keeps the table
  int endFlag;      // 0 a spot, -1 the end record
};
// What the table maximum limits: the total of every spot, each spot on its own, or the
// first spot only (the others are side bets of their own).
enum class MaxRule { Total, EachSpot, FirstSpot };

// A game's betting field: its spot table (ending with the end record), caption and rules.
struct FieldBuild {
  const SpotRecord* spots;
  const char* caption;
  MaxRule maxRule;
  // WM_BET_CHANGED 0 carries MAKELPARAM(spot, amount) instead of the amount alone.
  bool spotInNotice;
  // Chips the player lays on a spot make no sound (the table sounds its own round instead).
  bool quietPlace = false;
  // A spot whose chips, picked up, tell the control nothing (-1 none): a bet the control
  // places itself and judges when it is sent.
  int silentPickup = -1;
};

// Index of the first spot whose rectangle holds the point, -1 none.
int SpotHitTest(const SpotRecord* spots, int x, int y);
int SpotCount(const SpotRecord* spots);

enum class PlaceResult { Placed, Closed, WrongKind, OverMaximum };
// The checks before chips are laid on a spot: bet state (bit 1 real, bit 2 free), then the
// maximum for real-money chips (|total| + amount above max refuses).
// `counted` is what the maximum is measured against (the total, or the spot's amount).
PlaceResult CheckPlaceBet(int betState, int counted, int amount, int maxBet);
// The same kind test without the maximum (chips the control adds itself).
PlaceResult CheckAddToSpot(int betState, int amount);

// ---- limits plaque -------------------------------------------------------------------------
struct LimitsBuild {
  RECT box;  // restored before drawing (left, top, right, bottom)
  POINT minAt, maxAt;
  const char* caption;
  const char* font;  // the digit glyphs side by side
  int glyphs;        // how many glyphs the font holds (its width / glyphs is one glyph)
  // A limit as the plaque writes it, each character c the font's glyph c - '0'; null: "%i".
  std::string (*text)(int value) = nullptr;
};
struct DigitPlacement {
  int x;
  int digit;  // -1 a blank
};
// Each character of a digit text: its x and glyph (blanks advance too).
std::vector<DigitPlacement> LayoutDigits(const std::string& text, int x, int glyphWidth);
std::string LimitText(int value);  // "%i"

// ---- card hands ----------------------------------------------------------------------------
constexpr int kCardWidth = 55;
constexpr int kCardHeight = 74;
// How a game numbers its cards. Row: n is the picture row, n mod 13 the rank (1 ace ...
// 0 king). Poker: rank (n-1) mod 13 from the two to the ace, suit (n-1) div 13.
enum class CardNumbering { Row, Poker };
// The picture row of card n (0 the back).
int CardRow(int card, CardNumbering numbering = CardNumbering::Row);
// Hand rectangles after a split into `hands` hands of a window `width` x `height` wide.
std::vector<RECT> HandRects(int width, int height, int hands);
// Card positions of a hand of n cards in rect (window coordinates).
struct HandLayout {
  int gap;
  int offset;
  std::vector<POINT> cards;
  POINT totalAt;
};
HandLayout LayOutHand(const RECT& rect, int n, int handCount, int cardTop = 14);
// A game's card hand window: how its cards are numbered and where they lie.
struct CardHandBuild {
  CardNumbering numbering;
  int cardTop;      // the cards' top edge in a hand's rectangle
  int frameHeight;  // the frame round the current hand after a split
  const char* caption;
};
// The colour of a hand total text.
COLORREF HandTotalColour(const std::string& total);

// ---- sprite flight -------------------------------------------------------------------------
// The positions of a flight, one a step, ending exactly on `to`.
std::vector<POINT> FlightPath(POINT from, POINT to, int step);

// ---- keyboard ------------------------------------------------------------------------------
// The toolbar command for Control plus a letter, 0 none.
int CtrlKeyCommand(UINT virtualKey);

}  // namespace casino::framework
