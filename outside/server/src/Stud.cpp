/*
 * Plays a round in two requests and keeps nothing but the decks in memory between them. The Round
 * travels as text through Load and Save, while Deal, Decide and Abandon work only on that struct
 * and return an Outcome of money and reply. The module holds the jackpot's lock while it reads the
 * saved text, computes, and hands the new text, the money and the pot's moves to one RoundStep.
 * Only after that call succeeds does the player get the reply.
 */
#include "outside/server/src/Stud.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "games/caribbeanstud/StudRules.h"
#include "outside/server/src/Jackpot.h"
#include "outside/server/src/PokerDecks.h"

namespace casino::server {
namespace stud {

using casino::poker::CardRank;
using casino::stud::EvaluateStudHand;

// The key holds spaces, so its length goes before it: the key "T 1" is written as "3:T 1", and
// whatever follows is the reply. Load must change together with this layout.
std::string Round::Save() const {
  std::ostringstream o;
  o << "v1";
  for (int c : cards) o << ' ' << c;
  o << ' ' << ante << ' ' << side << ' ' << next << ' ' << lastKey.size() << ':' << lastKey << lastReply;
  return o.str();
}

// Works on a local Round and assigns it to out at the very end, so a false return leaves the
// caller's round as it was.
bool Round::Load(const std::string& text, Round& out) {
  std::istringstream in(text);
  std::string tag;
  Round r;
  int side = 0;
  size_t keyLength = 0;
  char colon = 0;
  if (!(in >> tag) || tag != "v1") return false;
  for (int& c : r.cards)
    if (!(in >> c) || !casino::poker::IsPokerCard(c)) return false;
  if (!(in >> r.ante >> side >> r.next >> keyLength >> colon) || colon != ':' || r.ante <= 0 || r.ante % 100 ||
      (side != 0 && side != 1) || (r.next != 1 && r.next != 3))
    return false;
  r.side = side != 0;
  // Stream iterators read raw characters without skipping blanks, so the spaces in the key and the
  // reply survive. The split then needs only keyLength.
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (rest.size() < keyLength) return false;
  r.lastKey = rest.substr(0, keyLength);
  r.lastReply = rest.substr(keyLength);
  out = r;
  return true;
}

namespace {

// The ranks in the order they decide: the most frequent first, higher before lower.
std::vector<int> Ranking(const int cards[5]) {
  // Ranks 7, 3, 12, 7 and 0 count 7 twice and give {7, 12, 3, 0}: the pair leads, then the single
  // cards downwards.
  int count[13] = {};
  for (int i = 0; i < 5; ++i) ++count[CardRank(cards[i])];
  std::vector<int> ranks;
  for (int n = 4; n >= 1; --n)
    for (int rank = 12; rank >= 0; --rank)
      if (count[rank] == n) ranks.push_back(rank);
  return ranks;
}

Outcome Refuse(std::string why) {
  Outcome o;
  o.refusal = std::move(why);
  return o;
}

// The deal has already shown cards[9] under the name iCd1. Here iCd1 to iCd4 are the four hidden
// cards, cards[5] to cards[8].
void DealerHidden(const Round& r, Reply& reply) {
  for (int i = 0; i < 4; ++i) reply.Int("iCd" + std::to_string(i + 1), r.cards[5 + i]);
}

}  // namespace

// The hand's category decides first. Within one category the rank lists are compared from the
// front: {7, 12, 3, 0} beats {7, 11, 10, 9} at the second place. Suits play no part, so equal
// ranks are a tie.
int Compare(const int player[5], const int dealer[5]) {
  int ph = 0, dh = 0;
  int pc = EvaluateStudHand(player, &ph), dc = EvaluateStudHand(dealer, &dh);
  if (pc != dc) return pc < dc ? -1 : 1;
  std::vector<int> p = Ranking(player), d = Ranking(dealer);
  return p == d ? 0 : (p < d ? -1 : 1);
}

Outcome Deal(Round& r, long long ante, bool side, const Draw& draw) {
  if (ante <= 0 || ante % 100) return Refuse("The ante must be whole dollars.");
  Round fresh;
  fresh.ante = ante;
  fresh.side = side;
  // The order of the free game's deal: the dealer's five, then the player's.
  for (int i = 5; i < 10; ++i) fresh.cards[i] = draw();
  for (int i = 0; i < 5; ++i) fresh.cards[i] = draw();
  fresh.next = 1;
  // Replaces the whole round, with its old cards, key and reply. A round still open must be
  // settled by Abandon before this call.
  r = fresh;
  Outcome o;
  // An ante of 1000 with the side bet takes 1100 cents now; the play bet is taken only in Decide.
  o.stake = ante + (side ? 100 : 0);
  o.reply.Int("iOk", 1).Int("iCd1", r.cards[9]);
  for (int i = 0; i < 5; ++i) o.reply.Int("iCp" + std::to_string(i + 1), r.cards[i]);
  return o;
}

// Both refusals come before the first change to r, so a refused step leaves the round as it stood.
Outcome Decide(Round& r, int stage, long long jackpotCents) {
  if (r.Over()) return Refuse("No round is being played. Place your ante and deal.");
  if (stage != 1 && stage != 2) return Refuse("No such step of the round.");
  Outcome o;
  r.next = 3;
  o.reply.Int("iOk", 1);
  DealerHidden(r, o.reply);
  if (stage == 2) return o;  // folded: the ante and the side bet stay lost
  const long long a = r.ante / 100;
  int high = 0;
  const int player = EvaluateStudHand(r.cards, &high);
  const int dealer = EvaluateStudHand(r.cards + 5, &high);
  // Whole dollars given back, stakes included. With a $10 ante the player has put in $30: a dealer
  // who does not qualify returns 40, a tie 30, a loss 0, and a win at a table entry of 2 returns
  // 40 + 20 x 2 = 80.
  long long back = 0;
  if (!casino::stud::Qualifies(dealer)) back = 4 * a;
  else if (int c = Compare(r.cards, r.cards + 5); c > 0) back = 4 * a + 2 * a * casino::stud::StudPayTable[player];
  else if (c == 0) back = 3 * a;
  if (r.side) {
    // The side bet is judged on the player's hand alone, so it can win although the dealer's hand
    // is better. The cap keeps the jackpot within an int before the cast.
    o.award = casino::stud::JackpotAward(player, static_cast<int>(std::min<long long>(jackpotCents / 100, 1 << 30)));
    // Below code 8 fromPot stays 0: the award is still part of the win, but the pot is not charged
    // for it.
    if (player >= 8) o.fromPot = o.award;
  }
  // The ante was taken at the deal, so this step takes only the play bet. A fold has returned
  // above with stake and win both 0.
  o.stake = 2 * r.ante;
  o.win = 100 * (back + o.award);
  o.reply.Int("iDbalance", back + o.award).Int("iPot", o.award);
  return o;
}

// A round already over gives an empty Outcome, so adding its money changes nothing. Decide is
// called either way, so an open round always ends here.
Outcome Abandon(Round& r, bool canPay, long long jackpotCents) {
  if (r.Over()) return {};
  int high = 0;
  return Decide(r, canPay && EvaluateStudHand(r.cards, &high) >= 0 ? 1 : 2, jackpotCents);
}

}  // namespace stud

namespace {

using namespace stud;

constexpr const char* kGame = "stud";

// An account that cannot be read counts as 0, which makes an open round fold and a new deal be
// refused.
long long BalanceOf(Ledger& ledger, long long account) {
  Account a;
  return ledger.Get(account, &a) ? a.balance : 0;
}

class Stud : public GameModule {
 public:
  explicit Stud(std::vector<int> stacked) : decks_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"stud"}; }

  // The control starts with an empty table: a round left open is ended here. The stud control
  // ("iCtype") is shown the jackpot.
  void LoggedIn(GameContext& ctx, long long account, LogInNews& news) override {
    std::lock_guard<std::mutex> lock(jackpot::Lock());
    std::string saved;
    Round round;
    if (ctx.ledger.SavedRound(account, kGame, &saved) && !saved.empty() && Round::Load(saved, round) &&
        !round.Over()) {
      jackpot::Pot pot(ctx.ledger);
      Outcome o = Abandon(round, BalanceOf(ctx.ledger, account) >= 2 * round.ante, pot.Shown());
      pot.PayDollars(o.fromPot);
      // No client step ended this round. A step's key is never empty, so with the key cleared no
      // request is answered as a repeat.
      round.lastKey.clear();
      round.lastReply.clear();
      // The message tells the cases apart by the stake: a fold takes 0, a played hand twice the
      // ante. Nothing is said when the ledger did not record the ending.
      if (ctx.ledger.RoundStep(account, kGame, saved, round.Save(), o.stake, o.win, "the unfinished round ended",
                               nullptr, pot.Moves()) == LedgerResult::Ok)
        news.said += o.stake == 0 ? " Your unfinished Caribbean stud hand was folded."
                     : o.win > 0  ? " Your unfinished Caribbean stud hand was played: $" + Dollars(o.win) +
                                       " came back to your account."
                                  : " Your unfinished Caribbean stud hand was played, and was lost.";
    }
    if (ctx.query.Get("iCtype")) news.pairs.Int("iJackpot", jackpot::Pot(ctx.ledger).Shown());
  }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    auto stage = ctx.Number("iStage", 0, 2, reply);
    if (!stage) return;
    long long ante = 0, side = 0;
    // Names the step for the resend check. A deal adds its ante and side bet, as in "T 0 1000 1",
    // so a deal with another bet does not pass for the same one.
    std::string key = session->token + " " + std::to_string(*stage);
    if (*stage == 0) {
      long long lo = ctx.Limit("iStudMin", 5), hi = ctx.Limit("iStudMax", 100);
      auto jp = ctx.Number("iJp", 0, 1, reply);
      if (!jp) return;
      auto amount = ctx.Cents("iAmount", 0, hi * 100, reply);
      if (!amount) return;
      if (*amount % 100 || *amount < lo * 100) {
        reply = Refusal("The ante must be whole dollars between $" + std::to_string(lo) + " and $" +
                        std::to_string(hi) + ".");
        return;
      }
      ante = *amount;
      side = *jp;
      key += " " + std::to_string(ante) + " " + std::to_string(side);
    }

    // Steps run one at a time: the jackpot is every player's.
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
    if (have && round.lastKey == key && (*stage == 0 ? round.next == 1 : round.Over())) {
      // A new deal of the same bet after a finished round is not caught here, because the decision
      // in between replaced lastKey with its own key.
      reply = ParseReply(round.lastReply);
      return;
    }
    jackpot::Pot pot(ctx.ledger);
    Outcome o, earlier;
    std::string note;
    if (*stage == 0) {
      long long balance = BalanceOf(ctx.ledger, session->account);
      // A round its player left (another table took the log-in) ends first.
      if (have && !round.Over()) {
        earlier = Abandon(round, balance >= 2 * round.ante, pot.Shown());
        pot.PayDollars(earlier.fromPot);
        // The new deal is checked against what the old round leaves. From 5000 cents, a left $10
        // ante played and lost leaves 3000, just enough for another $10 ante without the side bet.
        balance += earlier.win - earlier.stake;
      }
      // The play bet must be there when the player wants to play.
      if (balance < 3 * ante + 100 * side) {
        reply = Refusal("Not enough money in your account for the ante and the play bet.");
        return;
      }
      o = Deal(round, ante, side != 0, decks_.For(session->token));
      if (side) pot.Feed(jackpot::kShare);
      note = have && !earlier.reply.str().empty() ? "deal; the unfinished round before it ended" : "deal";
    } else {
      if (!have || round.Over()) {
        reply = Refusal("No round is being played. Place your ante and deal.");
        return;
      }
      o = Decide(round, static_cast<int>(*stage), pot.Shown());
      pot.PayDollars(o.fromPot);
      note = *stage == 1 ? "play" : "fold";
    }
    if (!o.refusal.empty()) {
      reply = Refusal(o.refusal);
      return;
    }
    // Must follow the Feed and PayDollars calls above, so that the list holds all of them.
    std::vector<Ledger::Move> moves = pot.Moves();
    if (*stage != 0) o.reply.Int("iJp", pot.Shown());
    // Key and reply go into the round before Save, so they are recorded in the same step as the
    // money and a resend finds both.
    round.lastKey = key;
    round.lastReply = o.reply.str();
    LedgerResult r = ctx.ledger.RoundStep(session->account, kGame, saved, round.Save(), o.stake + earlier.stake,
                                          o.win + earlier.win, note, nullptr, moves);
    if (r == LedgerResult::Insufficient) reply = Refusal("Not enough money in your account.");
    else if (r != LedgerResult::Ok) reply = Refusal("The round could not be recorded. Please try again.");
    else reply = o.reply;
  }

 private:
  PokerDecks decks_;  // under the jackpot's lock
};

}  // namespace

std::unique_ptr<GameModule> MakeStud(std::vector<int> stackedDeck) {
  return std::make_unique<Stud>(std::move(stackedDeck));
}

}  // namespace casino::server
