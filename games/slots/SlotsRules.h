#pragma once
// The three slot machines as the client models them: the outcome of a spin played with free
// coins and its pay. Machine 0 draws each reel by the symbol weights and pays by the symbols;
// machines 1 and 2 draw a win category, lay out reels that show it and pay by the category.
// Real-money spins are drawn and paid by the server.
#include <functional>
#include <optional>

namespace casino::slots {

inline constexpr int kMachines = 3;
inline constexpr int kSymbols = 7;  // 0 to 5, and 6 the blank
inline constexpr int kBlank = 6;
inline constexpr int kCategories = 10;
inline constexpr int kNoWin = 9;

constexpr bool IsMachine(int machine) { return machine >= 0 && machine < kMachines; }

extern const double SymbolWeights[kSymbols];                   // machine 0, every reel
extern const double CategoryOdds[kMachines][kCategories];      // machines 1 and 2 (row 0 unused)

// The C run-time's 15-bit generator or a stand-in for it.
using Rand15 = std::function<int()>;
// A number 0 to n - 1: rand() / 32768 × n.
int Draw(int n, const Rand15& rand15);
// One machine-0 reel symbol by the weights; the generator's maximum gives the blank.
int DrawSymbol(const Rand15& rand15);

struct Spin {
  int reels[3] = {kBlank, kBlank, kBlank};
  int category = -1;  // machines 1 and 2
};
// The free spin's outcome (what CSlotsCtrl::FreeGameSpin stores); nothing for a machine type
// outside 0 to 2. A losing layout never shows a paying combination of its machine.
std::optional<Spin> FreeGameSpin(int machine, const Rand15& rand15);
// The reels that show a category of machine 1 or 2 (reel order, one "which" draw first).
Spin LayOutCategory(int machine, int category, const Rand15& rand15);

// Machine 0's coins per coin bet for three symbols.
int Machine0Pays(const int reels[3]);
// The pay in cents for bet coins (1 to 3) of coinValueCents (what CSlotsCtrl::FreeGamePayout
// returns), reckoned in 64 bits; 0 for a machine type outside 0 to 2.
long long FreeGamePayout(int machine, const Spin& spin, int bet, int coinValueCents);

// The platform's generator seeded with the time.
Rand15 SeededRand();

}  // namespace casino::slots
