/*
 * Does the plain arithmetic of a coin machine: cents become whole credits, meter values become
 * glyph text, and a win becomes timed steps and a message. Amounts of money are in cents, with
 * free coins negative on the way in. Only CoinMeter and InsertCoins change state; the rest compute
 * from their arguments.
 */
#include "games/coinmachine/CoinMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Format.h"

namespace casino::coinmachine {

int CoinValue(int kind) { return kind == 0 ? 25 : kind == 1 ? 100 : kind == 2 ? 500 : 0; }

// A known user without a valid saved kind gets 0, not the installation's kind.
int SavedKind(const std::optional<int>& userKind, const std::optional<int>& installKind, bool haveUser) {
  const std::optional<int>& k = haveUser ? userKind : installKind;
  return k && ValidKind(*k) ? *k : 0;
}

int CoinMeter::SetValue(long long v) {
  long long limit = 1;
  for (int i = 0; i < digits_; ++i) limit *= 10;
  if (v >= limit) v = limit - 1;
  value_ = static_cast<int>(v);
  text_.assign(static_cast<size_t>(digits_), ':');
  if (v > 0) {
    std::string d = std::to_string(v);
    text_.replace(text_.size() - d.size(), d.size(), d);
  }
  return value_;
}

// With 3 digits, 990 plus 20 stops at 999, so 9 is returned.
int CoinMeter::AddValue(long long d) {
  const long long wanted = value_ + d;
  SetValue(wanted);
  return static_cast<int>(value_ - wanted + d);
}

Insertion InsertCoins(Machine& m, int coinValue, int amount) {
  Insertion r;
  if (coinValue <= 0) return r;
  const int coins = std::abs(amount) / coinValue;
  if (coins == 0) return r;
  if ((m.playMode == 2 && amount >= 0) || (m.playMode == 1 && amount <= 0)) return r;
  m.playMode = amount > 0 ? 1 : 2;
  // At 7,590 credits a drop of 20 coins is 11 over the limit, so 9 go in.
  const int excess = std::max(0, m.credits + coins - kMaxCredits);
  r.added = coins - excess;
  m.credits += r.added;
  r.startButtons = m.credits > 0;
  if (m.bet <= 0) {
    m.bet = 1;
    r.firstBet = true;
  }
  // After a first single coin these stay off: bet and credits are both 1.
  r.betButtons = r.added > 0 && m.bet < m.maxBet && m.bet < m.credits;
  r.taken = (amount < 0 ? -1 : 1) * coinValue * r.added;
  return r;
}

std::optional<std::string> ChipLabel(int amount) {
  if (amount < 1 || amount > 99975 || amount % 25) return std::nullopt;
  std::string label = amount >= 100 ? std::to_string(amount / 100) : "";
  // 175 gives "1<", since '9' + 3 is '<'; 10,025 would need four glyphs and gets no label.
  if (amount % 100) label += static_cast<char>('9' + (amount % 100) / 25);
  if (label.size() > 3) return std::nullopt;
  return label;
}

int ChipLabelX(int n, int i) { return n == 1 ? 16 : n == 2 ? 13 + 6 * i : 10 + 7 * i; }

int CountUpPeriod(int coins) {
  if (coins <= 0) return 250;
  // 100 coins tick every 10 + 30 = 40 ms; 12 coins or fewer reach the 250 ms ceiling.
  const int p = static_cast<int>(std::floor(std::sqrt(static_cast<double>(coins)))) + 3000 / coins;
  return std::min(p, 250);
}

int CountUpStep(int coinValue, long long remainder) {
  // A remainder of 700 with $5 coins pays 500 once, then eight quarters.
  if (coinValue == 500 && remainder >= 500) return 500;
  if (coinValue == 100 && remainder >= 100) return 100;
  return remainder >= 25 ? 25 : 0;
}

long long CapFreeWin(long long cents, int coinValue) {
  return std::min<long long>(cents, static_cast<long long>(coinValue / 25) * 25 * kFreeWinCoins);
}

int WinTextId(bool free, long long cents) { return free ? 10004 : cents < 100 ? 10035 : 10036; }

std::string FormatWin(bool free, long long cents, int coinValue, const std::string& format) {
  std::string text;
  if (free) {
    const long long coins = coinValue > 0 ? CapFreeWin(cents, coinValue) / coinValue : 0;
    if (!platform::base::Format(text, format, int(coins))) text = "You win " + std::to_string(coins) + " coins!";
    return text;
  }
  // The same limit as in WinTextId, so the number suits the text chosen there: 75 cents, or 2.50
  // dollars.
  const bool underDollar = cents < 100;
  const double shown = underDollar ? double(cents) : double(cents) * 0.01;
  if (!platform::base::Format(text, format, shown)) {
    char fallback[64];
    std::snprintf(fallback, sizeof fallback, underDollar ? "You win %.0f cents!" : "You win $%.2f!", shown);
    text = fallback;
  }
  return text;
}

}  // namespace casino::coinmachine
