/*
 * Works out a table's numbers and positions from plain arguments, keeping no state between calls.
 * In chip amounts the sign tells the kind: positive is money, negative is free chips. The larger
 * helpers rest on the smaller: LoginChips checks a saved rack with MoneyValue and falls back on
 * SplitAmount, and CheckPlaceBet runs CheckAddToSpot before it looks at the maximum. Chip values
 * are used as divisors, so they must not be 0, and they must rise from v[0] to v[2].
 */
#include "games/framework/FrameworkLogic.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace casino::framework {

// The index of an entry also picks its left edge in ToolbarLayout, so the order may not change
// alone. The letters are capitals because Windows key codes for letters are the capital ASCII
// codes.
const ToolbarButtonDef kToolbarButtons[8] = {
    {ID_TOOLBAR_SETTINGS, "Settings.bmp", 'S'}, {ID_TOOLBAR_CONTACT, "Contact.bmp", 'C'},
    {ID_TOOLBAR_BUY, "Buy.bmp", 'B'},           {ID_TOOLBAR_CASHOUT, "CashOut.bmp", 'O'},
    {ID_TOOLBAR_RULES, "Rules.bmp", 'R'},       {ID_TOOLBAR_LOGIN, "Login.bmp", 'L'},
    {ID_TOOLBAR_EXIT, "Exit.bmp", 'E'},         {ID_TOOLBAR_FRIEND, "Friend.bmp", 'F'},
};

namespace {

// The integer value at the start of a text, as the run-time's atoi reads it (0 when none).
int LeadingInt(const std::string& text, std::size_t from = 0) {
  std::size_t i = from;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (i < text.size() && text[i] == '+') ++i;
  int value = 0;
  auto [p, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)p;
  // Text after the number is ignored ("12,40" gives 12); a number too big for an int gives 0, just
  // as no number does.
  return ec == std::errc() ? value : 0;
}

}  // namespace

// Each pass moves `at` behind the next comma. "5,10,70" gives top 5 and left edges 10 and 70;
// after that `at` stays at the end of the text and the other six edges read 0.
ToolbarLayout ParseToolbarLayout(const std::string& text) {
  ToolbarLayout layout;
  layout.top = LeadingInt(text);
  std::size_t at = 0;
  for (int i = 0; i < 8; ++i) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) {
      at = text.size();
    } else {
      at = comma + 1;
    }
    layout.left[i] = LeadingInt(text, at);
  }
  return layout;
}

bool FriendOffered(const std::optional<std::string>& sFriend) {
  return sFriend && !sFriend->empty() && *sFriend != "-1";
}

std::optional<int> ParseLimitDollars(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int value = 0;
  auto [p, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)p;
  // Unlike LeadingInt, this tells "no number" or an overflow apart from a real 0. "25.50" gives
  // 25.
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<int> ParseLimitCents(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  double value = 0;
  // The fixed format reads no exponent, so "1e3" gives 1. It still accepts "inf" and "nan", hence
  // the isfinite test.
  auto [p, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
  (void)p;
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  // 1.15 * 100 is slightly below 115 in a double, so plain truncation would give 114.
  double cents = std::round(value * 100.0);
  // Tested before the cast, since converting a double outside the int range is undefined.
  if (cents > 2147483647.0 || cents < -2147483647.0) return std::nullopt;
  return int(cents);
}

// ---- chips -----------------------------------------------------------------------------------

ChipCounts SplitAmount(int amount, const ChipValues& values) {
  ChipCounts c;
  if (amount <= 0) return c;
  // 28 dollars become 2 tens, 1 five and 3 ones. 730 cents become one 500, two 100s and one 25,
  // and the last 5 are dropped.
  c.tens = amount / values.v[2];
  amount %= values.v[2];
  c.fives = amount / values.v[1];
  amount %= values.v[1];
  c.ones = amount / values.v[0];
  return c;
}

void AddChips(ChipCounts& c, int amount, const ChipValues& values) {
  if (amount < 0) {
    // The wider type lets even INT_MIN be negated and holds the sum until it is capped. With a
    // free value of 25, -50 adds 2 chips.
    c.free = int(std::min<long long>(INT_MAX, c.free + -(long long)amount / values.freeValue));
  } else if (amount > 0) {
    ChipCounts add = SplitAmount(amount, values);
    c.ones += add.ones;
    c.fives += add.fives;
    c.tens += add.tens;
  }
}

int MoneyValue(const ChipCounts& c, const ChipValues& values) {
  return c.ones * values.v[0] + c.fives * values.v[1] + c.tens * values.v[2];
}

bool TakeChips(ChipCounts& c, int amount, const ChipValues& values) {
  if (amount == 0) return true;
  if (amount < 0) {
    c.free = int(std::max(0LL, c.free + (long long)amount / values.freeValue));
    return true;
  }
  // A rack that holds less cannot pay it: nothing is taken rather than a negative stack.
  if (MoneyValue(c, values) < amount) return false;
  // The work is done on a copy, and the caller's rack changes only at the end.
  ChipCounts n = c;
  int* stacks[3] = {&n.ones, &n.fives, &n.tens};
  // A stack that is too short is emptied and the rest falls to the smaller chips: 30 with a single
  // ten takes that ten and leaves 20 for fives and ones.
  for (int s = 2; s >= 1; --s) {
    int want = amount / values.v[s];
    if (*stacks[s] >= want) {
      *stacks[s] -= want;
      amount %= values.v[s];
    } else {
      amount -= *stacks[s] * values.v[s];
      *stacks[s] = 0;
    }
  }
  // Rounded up, so an amount that is no multiple of the smallest chip costs a whole extra chip: 30
  // cents takes two quarters.
  int wantOnes = (amount + values.v[0] - 1) / values.v[0];
  if (n.ones >= wantOnes) {
    n.ones -= wantOnes;
  } else {
    // Breaking a five: to take 3 from one 1 and one 5, the single one leaves a deficit of 2, the
    // five is broken and 3 ones come back.
    int deficit = amount - n.ones * values.v[0];
    n.ones = 0;
    if (n.fives > 0) {
      n.fives -= 1;
      n.ones = (values.v[1] - deficit) / values.v[0];
    } else {
      // With no fives left and the rack known to cover the amount, there must be a ten. To take 3
      // from a lone ten, 7 comes back as one five and two ones.
      n.tens -= 1;
      int rest = values.v[2] - deficit;
      n.fives = rest / values.v[1];
      n.ones = rest % values.v[1] / values.v[0];
    }
  }
  c = n;
  return true;
}

ChipCounts LoginChips(int balanceCents, const std::optional<ChipCounts>& saved, const ChipValues& values) {
  bool cents = values.v[0] != 1;
  int target = cents ? balanceCents : balanceCents / 100;
  ChipCounts result;
  // The stacks are tested one by one because a negative count could still add up to the right
  // balance.
  if (saved && saved->ones >= 0 && saved->fives >= 0 && saved->tens >= 0 && MoneyValue(*saved, values) == target) {
    result = *saved;
  } else {
    result = SplitAmount(target, values);
  }
  result.free = values.freeChips;
  return result;
}

int ReturnStackFor(int signedAmount, const ChipValues& values) {
  if (signedAmount < 0) return 3;
  if (signedAmount % values.v[2] == 0) return 2;
  if (signedAmount % values.v[1] == 0) return 1;
  return 0;
}

int DropReturnStack(int sourceStack, int overStack, int amount, const ChipValues& values) {
  if (sourceStack == 3) return 3;
  if (overStack >= 0 && overStack < 3 && overStack != sourceStack && amount % values.v[overStack] == 0) {
    return overStack;
  }
  return sourceStack;
}

int CutPick(int n, int value, bool freeStack) {
  // 250 chips of 5 make 1250, so the pick is cut to 999 / 5 = 199 chips.
  if (freeStack || n * value < 1000) return n;
  return 999 / value;
}

ChipLabel ChipLabelFor(int amount) {
  if (amount <= 0 || amount > 99999) amount = 99999;
  ChipLabel label;
  label.digits = std::to_string(amount);
  // Indexed by the number of digits. From one digit to four, each further digit starts 3 pixels to
  // the left, half an advance, which keeps the number centred. The clamp above rules out index 0.
  static const int kFirstX[6] = {0, 16, 13, 10, 7, 0};
  label.firstX = kFirstX[label.digits.size()];
  return label;
}

ChipLabel CentsChipLabelFor(int a) {
  a = std::max(a, 0);
  // The two clamps keep the label within three glyphs, the last index of kFirstX. 10050 has cents
  // and becomes 9975; 123400 becomes 99900.
  if (a % 100 != 0 && a > 9975) a = 9975;
  if (a > 99900) a = 99900;
  ChipLabel label;
  if (a / 100) label.digits = std::to_string(a / 100);
  // The fraction becomes a character after '9': 1275 gives "12" followed by '9' + 3, the font's
  // glyph 12.
  if (a % 100 >= 25) label.digits += char('9' + a % 100 / 25);
  static const int kFirstX[4] = {0, 16, 13, 10};
  label.firstX = kFirstX[label.digits.size()];
  label.advance = label.digits.size() == 1 ? 10 : 6;
  return label;
}

// ---- betting field -----------------------------------------------------------------------------

int SpotCount(const SpotRecord* spots) {
  // The table has no length, so it must end in a record with a negative endFlag.
  int n = 0;
  while (spots[n].endFlag >= 0) ++n;
  return n;
}

int SpotHitTest(const SpotRecord* spots, int x, int y) {
  for (int i = 0; spots[i].endFlag >= 0; ++i) {
    const SpotRecord& s = spots[i];
    if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) return i;
  }
  return -1;
}

PlaceResult CheckAddToSpot(int betState, int amount) {
  if (betState == kBetClosed) return PlaceResult::Closed;
  // In kBetOpen neither kind test applies, so money, free chips and even 0 pass.
  if (betState == kBetMoney && amount <= 0) return PlaceResult::WrongKind;
  if (betState == kBetFree && amount >= 0) return PlaceResult::WrongKind;
  return PlaceResult::Placed;
}

PlaceResult CheckPlaceBet(int betState, int counted, int amount, int maxBet) {
  PlaceResult kind = CheckAddToSpot(betState, amount);
  if (kind != PlaceResult::Placed) return kind;
  // With 90 counted and a maximum of 100, 15 more is refused and 10 is taken. Free chips skip this
  // test.
  if (amount > 0 && std::abs(counted) + amount > maxBet) return PlaceResult::OverMaximum;
  return PlaceResult::Placed;
}

// ---- limits plaque -----------------------------------------------------------------------------

std::vector<DigitPlacement> LayoutDigits(const std::string& text, int x, int glyphWidth) {
  std::vector<DigitPlacement> out;
  for (char ch : text) {
    out.push_back({x, (ch >= '0' && ch <= '9') ? ch - '0' : -1});
    x += glyphWidth;
  }
  return out;
}

std::string LimitText(int value) { return std::to_string(value); }

// ---- card hands --------------------------------------------------------------------------------

std::vector<RECT> HandRects(int width, int height, int hands) {
  std::vector<RECT> rects;
  if (hands <= 1) {
    rects.push_back({0, 0, width, height});
    return rects;
  }
  // Whole-pixel columns with one pixel between them: width 300 for 3 hands gives 0-99, 100-199 and
  // 200-299. Pixels left by the division stay unused at the right.
  int w = width / hands;
  for (int i = 0; i < hands; ++i) rects.push_back({i * w, 0, i * w + w - 1, height});
  return rects;
}

int CardRow(int card, CardNumbering numbering) {
  if (numbering == CardNumbering::Row || card <= 0) return card;
  // Moves the ace from the end of its suit to the front: card 1 (a two) gives row 2, card 13 (an
  // ace) gives row 1, card 14 gives row 15.
  return (card - 1) / 13 * 13 + card % 13 + 1;
}

HandLayout LayOutHand(const RECT& rect, int n, int handCount, int cardTop) {
  HandLayout layout;
  int width = rect.right - rect.left;
  // The gap turns negative when the cards must overlap. In a width of 300, two cards would get 67
  // and are held to 20, while six get 245 / 6 - 55 = -15.
  layout.gap = n > 0 ? std::min(20, (width - kCardWidth) / n - kCardWidth) : width;
  layout.offset = (width - (kCardWidth + layout.gap) * n) / 2;
  if (handCount == 2) {
    layout.offset = 10;
  } else if (handCount > 2) {
    layout.offset = 5;
  }
  for (int j = 0; j < n; ++j) layout.cards.push_back({rect.left + layout.offset + j * (kCardWidth + layout.gap), cardTop});
  layout.totalAt = {std::max(rect.left + layout.offset - 6, rect.left + 2), rect.top};
  return layout;
}

COLORREF HandTotalColour(const std::string& total) {
  if (total == ">21") return RGB(255, 0, 0);
  if (total == "21") return RGB(0, 255, 255);
  return RGB(255, 255, 0);
}

// ---- sprite flight -----------------------------------------------------------------------------

std::vector<POINT> FlightPath(POINT from, POINT to, int step) {
  std::vector<POINT> path;
  if (step < 1) step = 1;  // a step of 0 would never arrive
  double dx = double(to.x) - from.x;
  double dy = double(to.y) - from.y;
  double distance = std::sqrt(dx * dx + dy * dy);
  int sx = from.x > to.x ? -1 : 1;
  int sy = from.y > to.y ? -1 : 1;
  for (long k = 1;; ++k) {
    double s = double(k) * step;
    // Equal start and end have distance 0 and finish here on the first pass, before anything is
    // divided by the distance.
    if (s >= distance) {
      path.push_back(to);
      break;
    }
    // Splits the distance flown into x and y parts: from (0,0) to (30,40) in steps of 10, the
    // first point is (6,8).
    double h = s * std::fabs(dx) / distance;
    double v = std::sqrt(std::max(0.0, s * s - h * h));
    path.push_back({from.x + sx * int(h), from.y + sy * int(v)});
  }
  return path;
}

// ---- keyboard ----------------------------------------------------------------------------------

int CtrlKeyCommand(UINT virtualKey) {
  for (const ToolbarButtonDef& b : kToolbarButtons) {
    if (UINT(b.ctrlKey) == virtualKey) return b.id;
  }
  return 0;
}

}  // namespace casino::framework
