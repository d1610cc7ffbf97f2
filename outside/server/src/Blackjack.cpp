#include "outside/server/src/Blackjack.h"

#include <chrono>
#include <memory>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "outside/server/src/Random.h"

namespace casino::server {
namespace blackjack {

int CardValue(int card) {
  int rank = card % 13;
  return rank >= 1 && rank <= 10 ? rank : 10;
}

int Total(const std::vector<int>& cards) {
  int total = 0;
  bool ace = false;
  for (int c : cards) {
    total += CardValue(c);
    ace = ace || CardValue(c) == 1;
  }
  return ace && total + 10 <= 21 ? total + 10 : total;
}

bool IsNatural(const std::vector<int>& cards) { return cards.size() == 2 && Total(cards) == 21; }

bool DealerDraws(const std::vector<int>& cards) { return Total(cards) <= 16; }

std::string Round::Save() const {
  std::ostringstream o;
  o << "1 " << bet << ' ' << insurance << ' ' << current << ' ' << steps << ' ' << (over ? 1 : 0) << ' ' << server[0]
    << ' ' << server[1] << ' ' << server[2] << ' ' << dealer.size();
  for (int c : dealer) o << ' ' << c;
  o << ' ' << hands.size();
  for (const Hand& h : hands) {
    o << ' ' << h.stake << ' ' << (h.done ? 1 : 0) << ' ' << h.cards.size();
    for (int c : h.cards) o << ' ' << c;
  }
  o << '\n' << lastKey << '\n' << lastReply;
  return o.str();
}

bool Round::Load(const std::string& text, Round& out) {
  size_t nl1 = text.find('\n');
  size_t nl2 = nl1 == std::string::npos ? nl1 : text.find('\n', nl1 + 1);
  if (nl2 == std::string::npos) return false;
  std::istringstream in(text.substr(0, nl1));
  Round r;
  int version = 0, over = 0;
  size_t n = 0;
  auto card = [](int c) { return c >= 1 && c <= 52; };
  if (!(in >> version >> r.bet >> r.insurance >> r.current >> r.steps >> over >> r.server[0] >> r.server[1] >>
        r.server[2] >> n) ||
      version != 1 || n > 21)
    return false;
  r.dealer.resize(n);
  for (int& c : r.dealer)
    if (!(in >> c) || !card(c)) return false;
  if (!(in >> n) || n < 1 || n > 3) return false;
  r.hands.resize(n);
  for (Hand& h : r.hands) {
    int done = 0;
    size_t k = 0;
    if (!(in >> h.stake >> done >> k) || k > 21 || h.stake < 0) return false;
    h.done = done != 0;
    h.cards.resize(k);
    for (int& c : h.cards)
      if (!(in >> c) || !card(c)) return false;
  }
  for (int s : r.server)
    if (s < 0 || s > 2) return false;
  if (r.current < 0 || r.current > static_cast<int>(r.hands.size()) || r.dealer.size() < 2 || r.bet <= 0) return false;
  r.over = over != 0;
  r.lastKey = text.substr(nl1 + 1, nl2 - nl1 - 1);
  r.lastReply = text.substr(nl2 + 1);
  out = std::move(r);
  return true;
}

long long Payout(const Round& r) {
  bool dealerNatural = IsNatural(r.dealer);
  long long insurance = dealerNatural ? 3 * r.insurance : 0;
  if (r.hands.size() == 1 && IsNatural(r.hands[0].cards))
    return (dealerNatural ? r.bet : r.bet * 5 / 2) + insurance;
  long long staked = 0;
  for (const Hand& h : r.hands) staked += h.stake;
  if (dealerNatural) return staked - r.bet + insurance;
  int dealer = Total(r.dealer);
  long long back = insurance;
  for (const Hand& h : r.hands) {
    int t = Total(h.cards);
    if (t > 21) continue;
    if (dealer > 21 || t > dealer) back += 2 * h.stake;
    else if (t == dealer) back += h.stake;
  }
  return back;
}

namespace {

// "37.50", or "20" for whole dollars: the client takes the digits after the point as cents.
std::string ReturnText(long long cents) {
  char buf[32];
  if (cents % 100 == 0) std::snprintf(buf, sizeof buf, "%lld", cents / 100);
  else std::snprintf(buf, sizeof buf, "%lld.%02lld", cents / 100, cents % 100);
  return buf;
}

bool AllBusted(const Round& r) {
  for (const Hand& h : r.hands)
    if (Total(h.cards) <= 21) return false;
  return true;
}

// Moves on past the hands that are finished; false when none is left to play.
bool Advance(Round& r) {
  int n = static_cast<int>(r.hands.size());
  while (r.current < n && (r.hands[r.current].done || Total(r.hands[r.current].cards) >= 21)) {
    r.hands[r.current].done = true;
    ++r.current;
  }
  return r.current < n;
}

void DealerPlays(Round& r, const Draw& draw) {
  if (AllBusted(r)) return;
  while (DealerDraws(r.dealer)) r.dealer.push_back(draw());
}

// The end of a round after the deal: the hole card as "iCd1", the dealer's draws after it, and
// the return. withDealer false: a single busted hand, which the client settles on its own.
void End(Round& r, Outcome& o, bool withDealer, const Draw& draw) {
  if (withDealer) {
    DealerPlays(r, draw);
    for (size_t i = 1; i < r.dealer.size(); ++i) o.reply.Int("iCd" + std::to_string(i), r.dealer[i]);
  }
  r.over = true;
  o.win = Payout(r);
  o.reply.Text("sDbalance", ReturnText(o.win));
}

Outcome Refuse(const std::string& why) {
  Outcome o;
  o.refusal = why;
  return o;
}

}  // namespace

Outcome Deal(Round& r, long long bet, const Draw& draw) {
  r = Round{};
  r.bet = bet;
  Hand h;
  h.stake = bet;
  int p1 = draw(), d1 = draw(), p2 = draw(), d2 = draw();
  h.cards = {p1, p2};
  r.hands = {h};
  r.dealer = {d1, d2};
  Outcome o;
  o.stake = bet;
  o.reply.Int("iOk", 1).Int("iCp1", p1).Int("iCp2", p2).Int("iCd1", d1);
  // The dealer looks at the hole card under a ten; under an ace the round goes on, so that
  // insurance can be taken.
  if (IsNatural(r.hands[0].cards) || (IsNatural(r.dealer) && CardValue(d1) == 10)) {
    o.reply.Int("iCd2", d2);
    r.over = true;
    o.win = Payout(r);
    o.reply.Text("sDbalance", ReturnText(o.win));
  }
  return o;
}

std::string WhyNot(const Round& r, const std::string& stage, int hand) {
  if (r.over) return "This round is over. Place a bet and deal.";
  bool needsHand = stage == "hit" || stage == "stay" || stage == "split";
  if (needsHand && (r.current >= static_cast<int>(r.hands.size()) || hand != r.server[r.current] + 1))
    return "That hand is not the one being played.";
  const Hand& h = r.hands[r.current < static_cast<int>(r.hands.size()) ? r.current : 0];
  if (stage == "split") {
    if (r.hands.size() >= 3) return "A hand cannot be split more than twice.";
    if (h.cards.size() != 2 || CardValue(h.cards[0]) != CardValue(h.cards[1]))
      return "Only two cards of the same value can be split.";
  }
  return "";
}

Outcome Play(Round& r, const std::string& stage, int hand, const Draw& draw) {
  if (std::string why = WhyNot(r, stage, hand); !why.empty()) return Refuse(why);
  Hand& h = r.hands[r.current < static_cast<int>(r.hands.size()) ? r.current : 0];
  Outcome o;
  o.reply.Int("iOk", 1);
  if (stage == "hit") {
    h.cards.push_back(draw());
    o.reply.Int("iCp1", h.cards.back());
    ++r.steps;
    int t = Total(h.cards);
    if (t > 21 && r.hands.size() == 1) End(r, o, false, draw);
    else if (t >= 21 && !Advance(r)) End(r, o, true, draw);
    return o;
  }
  if (stage == "stay") {
    h.done = true;
    ++r.steps;
    if (!Advance(r)) End(r, o, true, draw);
    return o;
  }
  if (stage == "split") {
    Hand split;
    split.stake = r.bet;
    split.cards = {h.cards[1]};
    h.cards.pop_back();
    h.cards.push_back(draw());
    split.cards.push_back(draw());
    o.reply.Int("iCp1", h.cards.back()).Int("iCp2", split.cards.back());
    r.hands.push_back(split);
    // The client numbers a hand split off the first one while a second exists as the third.
    if (r.current == 0 && r.hands.size() == 3) {
      r.server[1] = 2;
      r.server[2] = 1;
    }
    o.stake = r.bet;
    ++r.steps;
    if (!Advance(r)) End(r, o, true, draw);
    return o;
  }
  if (stage == "double") {
    if (r.hands.size() != 1 || h.cards.size() != 2 || r.steps != 0 || IsNatural(h.cards))
      return Refuse("Only the first two cards of the hand can be doubled.");
    h.cards.push_back(draw());
    h.stake += r.bet;
    h.done = true;
    o.stake = r.bet;
    o.reply.Int("iCp1", h.cards.back());
    ++r.steps;
    End(r, o, Total(h.cards) <= 21, draw);
    return o;
  }
  if (stage == "insure") {
    long long stake = r.bet / 200 * 100;  // half the bet in whole dollars, rounded down
    if (CardValue(r.dealer[0]) != 1 || r.hands.size() != 1 || r.steps != 0 || r.insurance != 0 || stake <= 0)
      return Refuse("Insurance is offered only against an ace, before any other play.");
    r.insurance = stake;
    o.stake = stake;
    return o;
  }
  return Refuse("Unknown blackjack stage.");
}

long long Abandon(Round& r, const Draw& draw) {
  if (r.over) return 0;
  for (Hand& h : r.hands) h.done = true;
  r.current = static_cast<int>(r.hands.size());
  DealerPlays(r, draw);
  r.over = true;
  return Payout(r);
}

}  // namespace blackjack

namespace {

using namespace blackjack;

constexpr const char* kGame = "blackjack";

class Blackjack : public GameModule {
 public:
  explicit Blackjack(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"black"}; }

  // The client that logs in has lost its table: a round it left open stands as it is.
  void LoggedIn(GameContext& ctx, long long account, LogInNews& news) override {
    std::lock_guard<std::mutex> lock(PlayerLock(account));
    std::string saved;
    Round round;
    if (!ctx.ledger.SavedRound(account, kGame, &saved) || saved.empty() || !Round::Load(saved, round) || round.over)
      return;
    long long back = Abandon(round, ShoeOf("log-in " + std::to_string(account), true));
    round.lastKey.clear();
    round.lastReply.clear();
    if (ctx.ledger.RoundStep(account, kGame, saved, round.Save(), 0, back, "the unfinished round stood", nullptr) !=
        LedgerResult::Ok)
      return;
    news.said += back > 0 ? " Your unfinished blackjack round was played out as if you stood: $" + Dollars(back) +
                                " came back to your account."
                          : " Your unfinished blackjack round was played out as if you stood, and was lost.";
  }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    const std::string* stageText = ctx.query.Get("iStage");
    std::string stage = stageText ? *stageText : "";
    bool deal = stage == "deal";
    int hand = 0;
    if (stage == "hit" || stage == "stay" || stage == "split") {
      auto n = ctx.Number("iHand", 1, 3, reply);
      if (!n) return;
      hand = static_cast<int>(*n);
    } else if (!deal && stage != "double" && stage != "insure") {
      reply = Refusal("Unknown blackjack stage.");
      return;
    }
    long long bet = 0;
    if (deal) {
      long long lo = ctx.Limit("iOmbrelMin", 5), hi = ctx.Limit("iOmbrelMax", 100);
      auto n = ctx.Number("iAmount", lo, hi, reply);
      if (!n) {
        reply = Refusal("The bet must be between $" + std::to_string(lo) + " and $" + std::to_string(hi) + ".");
        return;
      }
      bet = *n * 100;
    }
    std::string key = session->token + " " + stage + " " + std::to_string(hand) + " " + std::to_string(bet);

    // One player's steps run one at a time, and other players' at the same time; the saved
    // state guards against other processes.
    std::lock_guard<std::mutex> lock(PlayerLock(session->account));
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
    // A step sent again because its reply was lost gets the same reply; only steps that
    // cannot follow themselves are taken for such (stay, double, insure, any step after the
    // round's end), and a deal while its round is open and nothing was played since. A hit or
    // split is always a step of its own: played when the round allows it, else refused, never
    // answered with an earlier step's cards.
    if (have && round.lastKey == key &&
        (deal ? !round.over : round.over || stage == "stay" || stage == "double" || stage == "insure")) {
      reply = ParseReply(round.lastReply);
      return;
    }
    if (!deal && (!have || round.over)) {
      reply = Refusal("No round is being played. Place a bet and deal.");
      return;
    }
    Draw draw = ShoeOf(session->token, deal);
    Outcome o;
    long long earlier = 0;
    std::string note;
    if (deal) {
      // A round left unfinished (its player lost the table) ends as if every hand stood.
      if (have && !round.over) earlier = Abandon(round, draw);
      o = Deal(round, bet, draw);
      note = earlier ? "deal; the unfinished round before it stood" : "deal";
    } else {
      o = Play(round, stage, hand, draw);
      note = stage;
    }
    if (!o.refusal.empty()) {
      reply = Refusal(o.refusal);
      return;
    }
    round.lastKey = key;
    round.lastReply = o.reply.str();
    long long balance = 0;
    LedgerResult r = ctx.ledger.RoundStep(session->account, kGame, saved, round.Save(), o.stake, o.win + earlier,
                                          note, &balance);
    if (r == LedgerResult::Insufficient) reply = Refusal("Not enough money in your account.");
    else if (r != LedgerResult::Ok) reply = Refusal("The round could not be recorded. Please try again.");
    else reply = o.reply;
  }

 private:
  // The lock of a player's rounds: one of a fixed set, so players who share one only wait for
  // each other now and then.
  std::mutex& PlayerLock(long long account) {
    return playerLocks_[static_cast<unsigned long long>(account) % kPlayerLocks];
  }

  // Each session draws from its own shoe; shoes of sessions unused for an hour are dropped.
  // Called under the player's lock, which alone uses the session's shoe.
  Draw ShoeOf(const std::string& token, bool newRound) {
    auto now = std::chrono::steady_clock::now();
    std::shared_ptr<Shoe> s;
    {
      std::lock_guard<std::mutex> lock(shoesMutex_);
      if (shoes_.size() > 1000) {
        for (auto it = shoes_.begin(); it != shoes_.end();)
          it = now - it->second->used > std::chrono::hours(1) ? shoes_.erase(it) : std::next(it);
      }
      auto& slot = shoes_[token];
      if (!slot) {
        slot = std::make_shared<Shoe>();
        if (stacked_.empty()) slot->deck = std::make_unique<Deck>(6);
      }
      slot->used = now;
      s = slot;
    }
    // Shuffled before every round, as tables online are: what was dealt before tells nothing
    // about what comes next, so the shoe cannot be counted.
    if (s->deck && newRound) s->deck->Shuffle();
    return [this, s] { return s->deck ? s->deck->Draw() : stacked_[s->next++ % stacked_.size()]; };
  }

  struct Shoe {
    std::unique_ptr<Deck> deck;
    size_t next = 0;
    std::chrono::steady_clock::time_point used;
  };
  static constexpr size_t kPlayerLocks = 64;
  std::vector<int> stacked_;
  std::mutex playerLocks_[kPlayerLocks];
  std::mutex shoesMutex_;
  std::unordered_map<std::string, std::shared_ptr<Shoe>> shoes_;
};

}  // namespace

std::unique_ptr<GameModule> MakeBlackjack(std::vector<int> stackedShoe) {
  return std::make_unique<Blackjack>(std::move(stackedShoe));
}

}  // namespace casino::server
