/*
 * Builds the two "draw" queries of a hand and turns the server's text replies into checked values.
 * Cards are 0 to 51 in the client and 1 to 52 on the wire, so the queries add one and the readers
 * take it off. A reply counts only when each field it needs is present and in range.
 */
#include "games/videopoker/QuarnelRound.h"

#include <cstdio>

#include "games/framework/ReplyReader.h"
#include "games/framework/RoundWorker.h"
#include "games/videopoker/VideoPokerRules.h"

namespace casino::videopoker {

using framework::ReplyReader;

std::string DealQuery(const std::string& conn, int kind, int coins, int coinValue) {
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.2f", double(coins) * double(coinValue) / 100.0);
  return "draw&sConn=" + conn + "&iType=" + std::to_string(kind) + "&iStage=1&iAmount=" + amount;
}

std::string DrawQuery(const std::string& conn, int kind, const int* cards, const bool* held) {
  std::string q = "draw&sConn=" + conn + "&iType=" + std::to_string(kind) + "&iStage=2";
  for (int i = 0; i < 5; ++i) q += "&iC" + std::to_string(i + 1) + "=" + std::to_string(held[i] ? cards[i] + 1 : -1);
  return q;
}

Judged JudgeReply(const std::optional<std::string>& reply, bool draw, const int* held, int coins, int coinValue) {
  Judged j;
  if (!reply) return j;
  ReplyReader r(*reply);
  auto ok = r.Int("iOk");
  if (!ok) return j;
  if (*ok == 0) {
    j.status = framework::kResultRefused;
    return j;
  }
  // From here each early return reports an unusable reply, perhaps with some cards already filled
  // in; only the last step makes it good.
  j.status = framework::kResultUnusable;
  std::optional<int> won = 0;
  // A hand wins at most a royal's 250 coins per coin bet.
  if (draw) won = r.IntIn("iDbalance", 0, CoinsPerCoin[kHandCodes - 1] * coins);
  if (!won) return j;
  for (int i = 0; i < 5; ++i) {
    auto c = r.IntIn(("iC" + std::to_string(i + 1)).c_str(), 1, 52);
    if (!c) return j;
    j.cards[i] = *c - 1;
    if (held && held[i] >= 0 && held[i] != j.cards[i]) return j;
  }
  // The server counts the win in coins: 6 coins of 100 cents make 600.
  j.winCents = static_cast<long long>(*won) * coinValue;
  j.status = framework::kResultGood;
  return j;
}

std::optional<Restore> ReadRestore(const std::string& reply) {
  ReplyReader r(reply);
  // A missing "iRestore" and a value other than 1 both compare unequal here.
  if (r.Int("iRestore") != 1) return std::nullopt;
  Restore out;
  auto coins = r.IntIn("iCoins", 1, 5);
  if (!coins) return std::nullopt;
  out.coins = *coins;
  for (int i = 0; i < 5; ++i) {
    auto c = r.IntIn(("iC" + std::to_string(i + 1)).c_str(), 1, 52);
    if (!c) return std::nullopt;
    out.cards[i] = *c - 1;
  }
  return out;
}

}  // namespace casino::videopoker
