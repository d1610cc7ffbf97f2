#include "outside/server/src/Ride.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "games/poker/RideRules.h"
#include "outside/server/src/Jackpot.h"
#include "outside/server/src/PokerDecks.h"

namespace casino::server {
namespace ride {

using casino::ride::EvaluatePokerHand;
using casino::ride::RidePayTable;

long long SideBetAward(int hand, long long jackpotCents) {
  // The free game's schedule below the royal; the royal takes the jackpot, which the side
  // bets themselves fill: the house keeps the rest of each dollar (see the README's return).
  if (hand == 9) return jackpotCents / 100;
  return hand >= 4 && hand < 9 ? casino::ride::SideBetBonusTable[hand] : 0;
}

std::string Round::Save() const {
  std::ostringstream o;
  o << "v1";
  for (int c : cards) o << ' ' << c;
  o << ' ' << bet << ' ' << on[0] << on[1] << on[2] << ' ' << side << ' ' << next << ' ' << lastKey.size() << ':'
    << lastKey << lastReply;
  return o.str();
}

bool Round::Load(const std::string& text, Round& out) {
  std::istringstream in(text);
  std::string tag, flags;
  Round r;
  int side = 0;
  size_t keyLength = 0;
  char colon = 0;
  if (!(in >> tag) || tag != "v1") return false;
  for (int& c : r.cards)
    if (!(in >> c) || c < 0 || c > 52) return false;
  if (!(in >> r.bet >> flags >> side >> r.next >> keyLength >> colon) || colon != ':' || flags.size() != 3 ||
      r.bet <= 0 || r.next < 1 || r.next > 3)
    return false;
  for (int i = 0; i < 3; ++i) {
    if (flags[size_t(i)] != '0' && flags[size_t(i)] != '1') return false;
    r.on[i] = flags[size_t(i)] == '1';
  }
  r.side = side != 0;
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (rest.size() < keyLength) return false;
  r.lastKey = rest.substr(0, keyLength);
  r.lastReply = rest.substr(keyLength);
  out = r;
  return true;
}

namespace {

Outcome Refuse(std::string why) {
  Outcome o;
  o.refusal = std::move(why);
  return o;
}

// The return of a finished round (cents): each bet left with its winnings, and the side bet's award.
void Settle(Round& r, long long jackpotCents, Outcome& o) {
  const int hand = EvaluatePokerHand(r.cards);
  long long back = hand > 0 ? (RidePayTable[hand] + 1) * r.OnTable() : 0;
  if (r.side) {
    back += 100 * SideBetAward(hand, jackpotCents);
    o.jackpotWon = hand == 9;
  }
  o.win += back;
  r.next = 3;
  // The client reads the return in whole dollars: every amount here is whole dollars.
  o.reply.Int("iOk", 1).Int("iC5", r.cards[4]).Int("iDbalance", back / 100);
}

}  // namespace

Outcome Deal(Round& r, long long bet, bool side, const Draw& draw) {
  if (bet <= 0 || bet % 100) return Refuse("Each bet must be whole dollars.");
  Round fresh;
  fresh.bet = bet;
  fresh.side = side;
  for (int& c : fresh.cards) c = draw();
  fresh.next = 1;
  r = fresh;
  Outcome o;
  o.stake = 3 * bet + (side ? kSideBet : 0);
  o.reply.Int("iOk", 1).Int("iC1", r.cards[0]).Int("iC2", r.cards[1]).Int("iC3", r.cards[2]);
  return o;
}

Outcome Decide(Round& r, int stage, long long riding, long long jackpotCents) {
  if (r.Over()) return Refuse("No round is being played. Place your bets and deal.");
  if (stage != r.next) return Refuse("This decision was made already.");
  const long long before = r.OnTable();
  const int bet = stage - 1;  // bet 1 at the first decision, bet 2 at the second
  Outcome o;
  if (riding == before - r.bet) {
    r.on[bet] = false;
    o.win = r.bet;
  } else if (riding != before) {
    return Refuse("The bets on the table are not those of the round.");
  }
  if (stage == 1) {
    r.next = 2;
    o.reply.Int("iOk", 1).Int("iC4", r.cards[3]);
  } else {
    Settle(r, jackpotCents, o);
  }
  return o;
}

Reply RestoreBlock(const Round& r) {
  Reply p;
  if (r.Over() || r.next < 1) return p;
  p.Int("iRestore", 1).Int("iStage", r.next - 1);
  for (int i = 0; i < 4; ++i) p.Int("iC" + std::to_string(i + 1), r.cards[i]);
  p.Int("iJpset", r.side ? 1 : 0);
  for (int i = 0; i < 3; ++i) p.Int("iAmount" + std::to_string(i + 1), r.on[i] ? r.bet / 100 : 0);
  return p;
}

Outcome Abandon(Round& r, long long jackpotCents) {
  Outcome o;
  if (r.Over()) return o;
  long long back = 0;
  while (!r.Over()) {
    Outcome step = Decide(r, r.next, r.OnTable() - (r.next <= 2 && r.on[r.next - 1] ? r.bet : 0), jackpotCents);
    back += step.win;
    o.jackpotWon = o.jackpotWon || step.jackpotWon;
  }
  o.win = back;
  return o;
}

}  // namespace ride

namespace {

using namespace ride;

constexpr const char* kGame = "ride";

class Ride : public GameModule {
 public:
  explicit Ride(std::vector<int> stacked) : decks_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"ride"}; }

  // The Let It Ride control logging in ("iLtype") is shown the jackpot and restores the round
  // its player left unfinished from the block; the round stays open either way.
  void LoggedIn(GameContext& ctx, long long account, LogInNews& news) override {
    if (!ctx.query.Get("iLtype")) return;
    std::lock_guard<std::mutex> lock(jackpot::Lock());
    news.pairs.Int("iJackpot", jackpot::Pot(ctx.ledger).Shown());
    std::string saved;
    Round round;
    if (ctx.ledger.SavedRound(account, kGame, &saved) && !saved.empty() && Round::Load(saved, round))
      news.pairs.Append(RestoreBlock(round));
  }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    auto stage = ctx.Number("iStage", 0, 2, reply);
    if (!stage) return;
    long long lo = ctx.Limit("iRideMin", 5), hi = ctx.Limit("iRideMax", 100);
    auto amount = ctx.Cents("iAmount", 0, 3 * hi * 100, reply);
    if (!amount) return;
    long long side = 0;
    if (*stage == 0) {
      auto jp = ctx.Number("iJp", 0, 1, reply);
      if (!jp) return;
      side = *jp;
      if (*amount % 300 || *amount / 3 < lo * 100 || *amount / 3 > hi * 100) {
        reply = Refusal("Each of the three bets must be between $" + std::to_string(lo) + " and $" +
                        std::to_string(hi) + ".");
        return;
      }
    }
    std::string key = session->token + " " + std::to_string(*stage) + " " + std::to_string(*amount) + " " +
                      std::to_string(side);

    // Steps run one at a time: the jackpot is every poker table's.
    std::lock_guard<std::mutex> lock(jackpot::Lock());
    std::string saved;
    if (!ctx.ledger.SavedRound(session->account, kGame, &saved)) {
      reply = Refusal("The casino cannot reach your account now. Please try again later.");
      return;
    }
    Round round;
    bool have = !saved.empty();
    if (have && !Round::Load(saved, round)) {
      reply = Refusal("Your last round cannot be continued. Please contact the casino.");
      return;
    }
    // A step sent again because its reply was lost gets the same reply and moves no money.
    if (have && round.lastKey == key && (*stage == 0 ? round.next == 1 : round.next == *stage + 1)) {
      reply = ParseReply(round.lastReply);
      return;
    }
    jackpot::Pot pot(ctx.ledger);
    const long long jackpot = pot.Shown();
    Outcome o;
    Outcome earlier;
    std::string note;
    if (*stage == 0) {
      // A round its player left (another table took the log-in) ends with both bets taken back.
      if (have && !round.Over()) earlier = Abandon(round, jackpot);
      o = Deal(round, *amount / 3, side != 0, decks_.For(session->token));
      note = have && earlier.win ? "deal; the unfinished round before it ended" : "deal";
    } else {
      if (!have) {
        reply = Refusal("No round is being played. Place your bets and deal.");
        return;
      }
      o = Decide(round, static_cast<int>(*stage), *amount, jackpot);
      note = *stage == 1 ? "first decision" : "second decision";
    }
    if (!o.refusal.empty()) {
      reply = Refusal(o.refusal);
      return;
    }
    round.lastKey = key;
    round.lastReply = o.reply.str();
    // The jackpot's account: topped up to the seed first, then paid, then fed.
    if (o.jackpotWon || earlier.jackpotWon) pot.PayDollars(jackpot / 100);
    if (*stage == 0 && side) pot.Feed(kJackpotShare);
    std::vector<Ledger::Move> also = pot.Moves();
    long long balance = 0;
    LedgerResult r = ctx.ledger.RoundStep(session->account, kGame, saved, round.Save(), o.stake,
                                          o.win + earlier.win, note, &balance, also);
    if (r == LedgerResult::Insufficient) reply = Refusal("Not enough money in your account.");
    else if (r != LedgerResult::Ok) reply = Refusal("The round could not be recorded. Please try again.");
    else reply = o.reply;
  }

 private:
  PokerDecks decks_;  // under the jackpot's lock
};

}  // namespace

std::unique_ptr<GameModule> MakeRide(std::vector<int> stackedDeck) {
  return std::make_unique<Ride>(std::move(stackedDeck));
}

}  // namespace casino::server
