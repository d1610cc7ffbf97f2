#pragma once
// A spin of the slot machine control as plain code: each machine's look (its pictures, win
// animation and pay-line pens), the "pull" query and the judge of its reply, the three reels
// ticked in turn, and when the round's thread may hand the outcome over.
#include <optional>
#include <string>

#include "games/slots/ReelMechanics.h"
#include "games/slots/SlotsRules.h"

namespace casino::slots {

// What a machine type shows.
struct MachineLook {
  const char* picture;  // the cabinet, drawn at the machine origin
  const char* winAnim;  // the win lights: frames of winFrame pixels side by side
  int winFrame, winFirst, winLast;
  int winX, winY;  // the lights' place on the control
  unsigned centrePen, outerPen;  // the pay line's pens, 0x00BBGGRR
};
// The look of machine 0, 1 or 2; null for any other type, which the control refuses.
const MachineLook* LookOf(int machine);
// "Bitmaps\Games\Slots\Reel<n>.bmp", the machine's strip.
std::string StripPath(int machine);

inline constexpr int kMaxBet = 3;
// The coin code the server reads with the machine: 0 for 25c, 2 for $1, 3 for $5 (kind 0 stays,
// kinds 1 and 2 add one); -1 for another kind.
int CoinCode(int kind);
// "pull&sConn=..&iAmount=d.dd&iType=t": the bet in dollars with cents, t = machine x 4 + the
// coin code. Empty for a machine, kind or bet the control never sends.
std::string PullQuery(const std::string& conn, int machine, int kind, int bet);

// The most coins a spin of `bet` coins can win on the machine (its top line).
long long MostCoins(int machine, int bet);
// A judged reply: the status of WM_GAME_RESULT (1 good; -1 no reply or no "iOk"; -3 "iOk=0"; -2
// a reel missing or outside 0 to 6, or "iDbalance" missing, negative or more than the machine
// pays), the symbols and the win in cents (coins x coin value, in 64 bits).
struct Pulled {
  int status = -1;
  int reels[3] = {kBlank, kBlank, kBlank};
  long long winCents = 0;
};
Pulled JudgePull(const std::optional<std::string>& reply, int machine, int bet, int coinValue);

// The round's thread hands the outcome over once this long has passed since the request began
// (by the whole seconds of time()), or after this many 100 ms waits with free coins.
inline constexpr long kRealSpinSeconds = 5;
inline constexpr int kFreeSpinWaits = 30;
inline bool SpinMayEnd(long startSeconds, long nowSeconds, long seconds = kRealSpinSeconds) {
  return nowSeconds - startSeconds >= seconds;
}

// One tick of the three reels in order: reel 1 free to stop, reel 2 once reel 1 stands, reel 3
// once both stand. True when all three stand. R has int Tick(int previousStands).
template <class R>
bool TickInTurn(R& r1, R& r2, R& r3) {
  const int a = r1.Tick(1);
  const int b = r2.Tick(a);
  const int c = r3.Tick(a && b);
  return a && b && c;
}
// The reels' start delays in ticks.
inline constexpr int kStartDelays[3] = {0, 12, 24};

}  // namespace casino::slots
