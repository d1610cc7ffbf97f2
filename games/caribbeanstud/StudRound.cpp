/*
 * Builds the query of each round step, checks its reply and judges a played hand, without any
 * shared state. The stage picks the layout both ways: the deal sends the bets and brings six
 * cards, later steps bring four. Reading stops at the first bad value, so good must be tested
 * before the rest is used.
 */
#include "games/caribbeanstud/StudRound.h"

#include <cstdio>
#include <cstdlib>

namespace casino::stud {

std::string StepQuery(int stage, const std::string& conn, int ante, bool sideBet) {
  std::string q = "stud&sConn=" + conn + "&iStage=" + std::to_string(stage);
  if (stage != kStageDeal) return q;
  char tail[64];
  std::snprintf(tail, sizeof tail, "&iJp=%i&iAmount=%.2f", sideBet ? 1 : 0, double(ante));
  return q + tail;
}

StepReply ReadStepReply(int stage, const casino::framework::ReplyReader& reply) {
  StepReply r;
  auto card = [&](const std::string& name) { return reply.IntIn(name.c_str(), 1, 52); };
  const char* prefix = stage == kStageDeal ? "iCp" : "iCd";
  const int count = stage == kStageDeal ? 5 : 4;
  for (int i = 0; i < count; ++i) {
    auto c = card(prefix + std::to_string(i + 1));
    if (!c) return r;
    r.cards[i] = *c;
  }
  if (stage == kStageDeal) {
    auto up = card("iCd1");
    if (!up) return r;
    r.upCard = *up;
    r.good = true;
    return r;
  }
  r.jackpot = reply.IntIn("iJp", 0, 2000000000);
  if (stage == kStagePlay) {
    // Whole dollars: at most the play bet at 100 to 1 and the jackpot's whole.
    auto back = reply.IntIn("iDbalance", 0, 1000000000);
    if (!back) return r;
    r.dollars = *back;
    if (reply.Int("iPot")) {
      // The return caps the award: with 20 dollars back, an iPot of 25 makes the reply bad.
      auto pot = reply.IntIn("iPot", 0, r.dollars);
      if (!pot) return r;
      r.pot = *pot;
    }
  }
  r.good = true;
  return r;
}

PlayEnding JudgePlay(int ante, int playBet, long long returned, long long award, bool dealerQualified) {
  PlayEnding e;
  // With ante 10 and play bet 20, a return of 130 holding an award of 100 leaves 30, a push. A
  // return of 50 without award wins: net 20, playWin 10.
  const long long hands = std::llabs(returned - award);
  ante = std::abs(ante);
  if (hands <= 3LL * ante) {
    e.ending = hands == 3LL * ante ? Ending::Push : Ending::Lost;
    e.text = e.ending == Ending::Push ? 10010 : 10006;
    return e;
  }
  e.ending = Ending::Won;
  e.text = returned > 0 ? 10005 : 10004;
  e.net = int(std::llabs(returned) - 3LL * ante);
  const long long win = hands - 2LL * ante - std::abs(playBet);
  if (dealerQualified && win > 0 && win <= 99999) e.playWin = int(win);
  return e;
}

}  // namespace casino::stud
