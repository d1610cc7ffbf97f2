/*
 * Holds the sums and the message formats of a round as functions that keep no state: the control
 * passes in spots and replies and acts on what comes back. DecideFill and CanRepeatBets judge the
 * bets before a deal, StepQuery and ReadStepReply frame each step, ReadRestore checks an
 * unfinished round, and SettleRound splits the return. Spots 0 to 2 are the main bets and 3 is the
 * side bet.
 */
#include "games/letitride/RideRound.h"

#include <cstdio>
#include <cstdlib>

#include "games/poker/RideRules.h"

namespace casino::letitride {

FillDecision DecideFill(int a, int b, int c, int available) {
  FillDecision d;
  // Three empty spots are equal too and leave here; OnDeal turns them away itself.
  if (a == b && b == c) return d;
  const int empty = (a == 0) + (b == 0) + (c == 0);
  if (empty == 0) {
    d.kind = FillKind::NotEqual;
  } else if (empty == 1) {
    // Half the sum is the common bet only if the two are equal: 5, 0, 5 gives 5 for spot 1, while
    // 5, 10, 0 gives 7 and ends as NotEqual, or NotEnough if 7 is not covered.
    d.fill = (a + b + c) / 2;
    d.take = d.fill;
    if (std::abs(d.fill) > available) d.kind = FillKind::NotEnough;
    else if (a == b) d.kind = FillKind::Fill, d.spots[0] = 2;
    else if (b == c) d.kind = FillKind::Fill, d.spots[0] = 0;
    else if (a == c) d.kind = FillKind::Fill, d.spots[0] = 1;
    else d.kind = FillKind::NotEqual;
  } else {
    d.fill = a + b + c;
    d.take = 2 * d.fill;
    if (std::abs(d.take) > available) {
      d.kind = FillKind::NotEnough;
    } else {
      d.kind = FillKind::Fill;
      int n = 0;
      for (int spot = 0; spot < 3; ++spot)
        if ((spot == 0 ? a : spot == 1 ? b : c) == 0) d.spots[n++] = spot;
    }
  }
  // Refusals carry no amounts, so a caller cannot take chips for them by mistake.
  if (d.kind != FillKind::Fill) d.fill = d.take = 0;
  return d;
}

// The server's stages count from 0: stage 2 with bets 0, 5 and 5 ends in iStage=1 and
// iAmount=10.00.
std::string StepQuery(int stage, const std::string& conn, const int spots[4]) {
  char tail[96];
  std::string q = "ride&sConn=" + conn + "&iStage=" + std::to_string(stage - 1);
  if (stage == 1) q += std::string("&iJp=") + (spots[3] != 0 ? "1" : "0");
  std::snprintf(tail, sizeof tail, "&iAmount=%.2f", double(spots[2]) + double(spots[0]) + double(spots[1]));
  return q + tail;
}

StepReply ReadStepReply(int stage, const casino::framework::ReplyReader& reply) {
  StepReply r;
  auto ok = reply.Int("iOk");
  if (!ok) return r.status = -1, r;
  if (*ok == 0) return r.status = -3, r;
  auto card = [&](const char* name) { return reply.IntIn(name, 1, 52); };
  if (stage == 1) {
    auto c1 = card("iC1"), c2 = card("iC2"), c3 = card("iC3");
    if (!c1 || !c2 || !c3) return r.status = -2, r;
    r.cards[0] = *c1, r.cards[1] = *c2, r.cards[2] = *c3;
  } else if (stage == 2) {
    auto c4 = card("iC4");
    if (!c4) return r.status = -2, r;
    r.card = *c4;
  } else if (stage == 3) {
    auto c5 = card("iC5");
    // Whole dollars returned: at most every bet at 1000 to 1 and the jackpot's seven places.
    auto back = reply.IntIn("iDbalance", 0, 1000000000);
    if (!c5 || !back) return r.status = -2, r;
    r.card = *c5;
    r.dollars = *back;
  }
  return r;
}

std::optional<RestoreBlock> ReadRestore(const casino::framework::ReplyReader& reply) {
  // A missing iRestore also compares unequal to 1, so it means no restore.
  if (reply.Int("iRestore") != 1) return std::nullopt;
  RestoreBlock b;
  auto stage = reply.IntIn("iStage", 0, 1);
  auto side = reply.Int("iJpset");
  if (!stage || !side) return std::nullopt;
  b.stage = *stage;
  b.sideBet = *side != 0;
  for (int i = 0; i < 4; ++i) {
    auto c = reply.IntIn(("iC" + std::to_string(i + 1)).c_str(), 1, 52);
    if (!c) return std::nullopt;
    b.cards[i] = *c;
  }
  for (int i = 0; i < 3; ++i) {
    auto a = reply.IntIn(("iAmount" + std::to_string(i + 1)).c_str(), 0, 1000000);
    if (!a) return std::nullopt;
    b.amounts[i] = *a;
  }
  // Bets 2 and 3 are on the table until a restore can happen; bet 1 only before the first
  // decision was made.
  if (b.amounts[2] <= 0 || b.amounts[1] <= 0 || (b.stage == 0 && b.amounts[0] <= 0)) return std::nullopt;
  return b;
}

Settlement SettleRound(const int cards[5], const int spots[4], int returned) {
  Settlement s;
  s.staked = std::abs(spots[0] + spots[1] + spots[2]);
  if (returned == 0) return s;
  s.hand = casino::ride::EvaluatePokerHand(cards);
  const int back = std::abs(returned);
  s.net = back - s.staked;
  // The main bets return their stake plus the table's pay; the rest is bonus. With 10 staked, an
  // entry of 3 and 45 back, net is 35 and bonus 45 - 40 = 5.
  s.bonus = back - (casino::ride::RidePayTable[s.hand] + 1) * s.staked;
  s.showBonus = s.hand >= 4 && spots[3] != 0 && s.bonus > 0;
  return s;
}

bool CanRepeatBets(bool fieldEnabled, int lastTotal, int lastSide, const int spots[4], bool connected,
                   int available) {
  if (!fieldEnabled || lastTotal == 0) return false;
  for (int i = 0; i < 4; ++i)
    if (spots[i] != 0) return false;
  // Free chips, with a negative total, can be repeated without a connection.
  if (lastTotal > 0 && !connected) return false;
  return std::abs(lastTotal + lastSide) <= available;
}

}  // namespace casino::letitride
