/*
 * Writes the request for a paid spin and turns the reply into a Pulled. JudgePull takes its upper
 * limit from MostCoins, which prices the top category with the free game's own pay table. A change
 * to that table therefore also changes which server replies are accepted.
 */
#include "games/slots/SlotsSpin.h"

#include <cstdio>

#include "games/coinmachine/CoinMachine.h"
#include "games/framework/ReplyReader.h"
#include "games/framework/RoundWorker.h"
#include "games/slots/SlotsRules.h"

namespace casino::slots {

namespace {

// Red goes in the low byte, as in a COLORREF: Pen(1, 7, 223) is 0x00DF0701.
constexpr unsigned Pen(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

const MachineLook kLooks[kMachines] = {
    {"Bitmaps//Games//Slots//SMachine.bmp", "Bitmaps//Games//Slots//WinAnim.bmp", 373, 1, 2, 119, 12, Pen(1, 7, 223),
     Pen(29, 25, 153)},
    {"Bitmaps//Games//Slots//SMachine1.bmp", "Bitmaps//Games//Slots//WinAnim1.bmp", 94, 0, 5, 73, 35, Pen(210, 0, 0),
     Pen(116, 9, 0)},
    {"Bitmaps//Games//Slots//SMachine2.bmp", "Bitmaps//Games//Slots//WinAnim2.bmp", 103, 0, 4, 303, 11, Pen(210, 0, 0),
     Pen(116, 9, 0)},
};

}  // namespace

const MachineLook* LookOf(int machine) { return IsMachine(machine) ? &kLooks[machine] : nullptr; }

std::string StripPath(int machine) { return "Bitmaps\\Games\\Slots\\Reel" + std::to_string(machine) + ".bmp"; }

int CoinCode(int kind) { return kind == 0 ? 0 : kind == 1 ? 2 : kind == 2 ? 3 : -1; }

std::string PullQuery(const std::string& conn, int machine, int kind, int bet) {
  if (!IsMachine(machine) || CoinCode(kind) < 0 || bet < 1 || bet > kMaxBet) return {};
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.2f", double(bet) * double(coinmachine::CoinValue(kind)) / 100.0);
  // Each machine takes four type numbers: machine 2 with coin kind 1 sends 2 * 4 + 2 = 10.
  return "pull&sConn=" + conn + "&iAmount=" + amount + "&iType=" + std::to_string(machine * 4 + CoinCode(kind));
}

long long MostCoins(int machine, int bet) {
  if (!IsMachine(machine) || bet < 1 || bet > kMaxBet) return 0;
  Spin top;
  top.reels[0] = top.reels[1] = top.reels[2] = 0;
  top.category = 0;
  // At 25 cents a coin is one quarter, so dividing by 25 gives coins: machine 1 with a bet of 3
  // gives 62500 / 25 = 2500.
  return FreeGamePayout(machine, top, bet, 25) / 25;
}

Pulled JudgePull(const std::optional<std::string>& reply, int machine, int bet, int coinValue) {
  Pulled p;
  if (!reply) return p;
  framework::ReplyReader r(*reply);
  const std::optional<int> ok = r.Int("iOk");
  if (!ok) return p;
  if (*ok == 0) {
    p.status = framework::kResultRefused;
    return p;
  }
  // Set before the fields are read, so each early return below reports an unusable reply. The
  // reels may then be partly filled and count only with kResultGood.
  p.status = framework::kResultUnusable;
  const char* names[3] = {"iReel1", "iReel2", "iReel3"};
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> s = r.IntIn(names[i], 0, kBlank);
    if (!s) return p;
    p.reels[i] = *s;
  }
  // A win beyond the machine's top line is no reply of this machine; within it, coins times the
  // coin value stays far inside 64 bits.
  const long long most = MostCoins(machine, bet);
  // An unknown machine or a bet out of range makes the limit 0, so only a reply without a win
  // passes.
  const std::optional<int> coins = r.IntIn("iDbalance", 0, int(most));
  if (!coins || coinValue <= 0) return p;
  p.winCents = static_cast<long long>(*coins) * coinValue;
  p.status = framework::kResultGood;
  return p;
}

}  // namespace casino::slots
