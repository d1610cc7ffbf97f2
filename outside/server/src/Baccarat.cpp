/*
 * Plays one baccarat coup per request: stakes are read and checked, cards come from a shoe kept
 * for the session, and a single ledger call takes the total and pays the return. PlayCoup applies
 * the rules and builds the reply without knowing the account or the shoe; Handle supplies both and
 * sends that reply only once the ledger has answered Ok.
 */
#include "outside/server/src/Baccarat.h"

#include <chrono>
#include <mutex>
#include <unordered_map>

#include "games/baccarat/BaccaratRules.h"
#include "outside/server/src/Random.h"

namespace casino::server {
namespace baccarat {

// The stakes are narrowed to int here, so the caller must have bounded them first.
Settled PlayCoup(long long player, long long banker, long long tie, const std::function<int()>& draw) {
  const casino::baccarat::Coup coup = casino::baccarat::PlayCoup(draw);
  casino::baccarat::Spots spots{static_cast<int>(player), static_cast<int>(banker), static_cast<int>(tie)};
  Settled s;
  casino::baccarat::FreeGamePayout(coup.outcome, spots, &s.back, &s.commission);
  s.reply.Int("iOk", 1)
      .Int("iCp1", coup.player[0])
      .Int("iCp2", coup.player[1])
      .Int("iCd1", coup.banker[0])
      .Int("iCd2", coup.banker[1]);
  // A third card of 0 means none was drawn, and its pair is left out.
  if (coup.player[2]) s.reply.Int("iCp3", coup.player[2]);
  if (coup.banker[2]) s.reply.Int("iCd3", coup.banker[2]);
  s.reply.Int("iDbalance", s.back);
  if (s.commission) s.reply.Int("iDebt", s.commission);
  return s;
}

}  // namespace baccarat

namespace {

constexpr int kDecks = 8;
// The cut card: the shoe is shuffled before the coup that would start past it.
constexpr std::size_t kCutCard = 16;

class Baccarat : public GameModule {
 public:
  explicit Baccarat(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"sarvel"}; }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    const long long lo = ctx.Limit("iSarvelcMin", 5), hi = ctx.Limit("iSarvelcMax", 100);
    long long stake[3] = {};
    const char* names[3] = {"x0", "x1", "x2"};
    // Each spot may be 0, because the table minimum applies to the sum: 0, 5 and 0 pass a minimum
    // of 5.
    for (int i = 0; i < 3; ++i) {
      auto n = ctx.Number(names[i], 0, hi, reply);
      if (!n) return;
      stake[i] = *n;
    }
    const long long total = stake[0] + stake[1] + stake[2];
    if (total < lo || total > hi) {
      reply = Refusal("The bets must add up to between $" + std::to_string(lo) + " and $" + std::to_string(hi) + ".");
      return;
    }
    // Each session's shoe is used by one coup at a time.
    std::shared_ptr<Shoe> shoe = ShoeOf(session->token);
    std::lock_guard<std::mutex> lock(shoe->lock);
    // Shuffling happens only between coups. A coup takes at most six cards, so starting with 16 or
    // more cannot empty the deck.
    if (shoe->deck && shoe->deck->Left() < kCutCard) shoe->deck->Shuffle();
    baccarat::Settled s = baccarat::PlayCoup(stake[0], stake[1], stake[2], [this, &shoe] {
      return shoe->deck ? shoe->deck->Draw() : stacked_[shoe->next++ % stacked_.size()];
    });
    long long balance = 0, round = 0;
    const std::string note = "x0=" + std::to_string(stake[0]) + " x1=" + std::to_string(stake[1]) +
                             " x2=" + std::to_string(stake[2]);
    // Dollars become cents here. A winning $20 banker bet has back 40 and commission 100, so 2000
    // is taken and 4000 - 100 = 3900 paid.
    LedgerResult r = ctx.ledger.Settle(session->account, total * 100, s.back * 100 - s.commission, "baccarat", note,
                                       &balance, &round);
    if (r == LedgerResult::Insufficient) reply = Refusal("Not enough money in your account.");
    else if (r != LedgerResult::Ok) reply = Refusal("The coup could not be recorded. Please try again.");
    else reply = s.reply;
  }

 private:
  // "lock" guards the deck and "next"; "used" is guarded by shoesMutex_. A null deck means the
  // stacked cards are dealt, with "next" wrapping round at their end.
  struct Shoe {
    std::mutex lock;
    std::unique_ptr<Deck> deck;
    size_t next = 0;
    std::chrono::steady_clock::time_point used;
  };

  // Each session deals from its own shoe; shoes of sessions unused for an hour are dropped.
  std::shared_ptr<Shoe> ShoeOf(const std::string& token) {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(shoesMutex_);
    // The sweep runs only above 1000 entries, so an idle shoe can stay longer than an hour. A coup
    // still holding an erased shoe keeps it alive through its shared_ptr.
    if (shoes_.size() > 1000) {
      for (auto it = shoes_.begin(); it != shoes_.end();)
        it = now - it->second->used > std::chrono::hours(1) ? shoes_.erase(it) : std::next(it);
    }
    auto& slot = shoes_[token];
    if (!slot) {
      slot = std::make_shared<Shoe>();
      if (stacked_.empty()) slot->deck = std::make_unique<Deck>(kDecks);
    }
    slot->used = now;
    return slot;
  }

  std::vector<int> stacked_;
  std::mutex shoesMutex_;
  std::unordered_map<std::string, std::shared_ptr<Shoe>> shoes_;
};

}  // namespace

std::unique_ptr<GameModule> MakeBaccarat(std::vector<int> stackedShoe) {
  return std::make_unique<Baccarat>(std::move(stackedShoe));
}

}  // namespace casino::server
