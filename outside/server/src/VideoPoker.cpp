/*
 * Keeps one saved text for each account, which is either an open hand or a settled draw with its
 * reply. A deal fixes all ten cards at once, so the later draw only chooses among cards already
 * stored and needs no deck. Handle locks the account, reads the text and passes it to Deal or
 * Draw, which write the next text and the money in one RoundStep. Load tells the two kinds of text
 * apart: it accepts only an open hand.
 */
#include "outside/server/src/VideoPoker.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "games/videopoker/VideoPokerRules.h"
#include "outside/server/src/Random.h"

namespace casino::server {
namespace {
constexpr const char* kOpen = "open";
constexpr const char* kDone = "done";  // a settled hand: the draw's key, then its reply
}  // namespace

namespace videopoker {

// Thirteen fields parted by single spaces, in the order Load scans them: the word, kind, coins,
// five cards, five spares.
std::string Save(const OpenHand& h) {
  std::string s = std::string(kOpen) + " " + std::to_string(h.kind) + " " + std::to_string(h.coins);
  for (int c : h.cards) s += " " + std::to_string(c);
  for (int c : h.spare) s += " " + std::to_string(c);
  return s;
}

std::optional<OpenHand> Load(const std::string& state) {
  OpenHand h;
  // Seven characters and the terminating null, matching the %7s below.
  char word[8] = {};
  int used = 0;
  int n = std::sscanf(state.c_str(), "%7s %d %d %d %d %d %d %d %d %d %d %d %d%n", word, &h.kind, &h.coins, &h.cards[0],
                      &h.cards[1], &h.cards[2], &h.cards[3], &h.cards[4], &h.spare[0], &h.spare[1], &h.spare[2],
                      &h.spare[3], &h.spare[4], &used);
  // %n is not counted in sscanf's result, so a full match gives 13 although 14 values are stored.
  // Comparing used with the length rejects text after the last number.
  if (n != 13 || std::string(word) != kOpen || static_cast<size_t>(used) != state.size()) return std::nullopt;
  if (CoinValue(h.kind) == 0 || h.coins < 1 || h.coins > 5) return std::nullopt;
  bool seen[53] = {};
  for (int i = 0; i < 10; ++i) {
    int c = i < 5 ? h.cards[i] : h.spare[i - 5];
    // The range is tested first, so seen is never indexed outside 1 to 52. A card found twice
    // among the ten makes the whole text invalid.
    if (c < 1 || c > 52 || seen[c]) return std::nullopt;
    seen[c] = true;
  }
  return h;
}

int CoinValue(long long kind) { return kind == 0 ? 25 : kind == 1 ? 100 : kind == 2 ? 500 : 0; }

// Changes h in place. Holding places 0, 2 and 4 puts spare[0] in place 1 and spare[1] in place 3;
// the other three spares stay unused.
long long DrawHand(OpenHand& h, const bool* held, int* code) {
  int next = 0;
  for (int i = 0; i < 5; ++i)
    if (!held[i]) h.cards[i] = h.spare[next++];
  int c = -1;
  // Called only for the hand's code, hence the fixed bet of 1. The real bet enters through
  // CoinsPaid.
  casino::videopoker::EvaluateVideoPokerHand(h.cards, 1, &c);
  if (code) *code = c;
  return casino::videopoker::CoinsPaid(c, h.coins);
}

}  // namespace videopoker

namespace {

using videopoker::OpenHand;
constexpr const char* kGame = "videopoker";

class VideoPoker : public GameModule {
 public:
  explicit VideoPoker(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  std::vector<std::string> Requests() const override { return {"draw"}; }

  // Only the video poker control's log-in ("iVptype") reads the restore block; the hand stays
  // open for the next draw.
  void LoggedIn(GameContext& ctx, long long account, LogInNews& news) override {
    if (!ctx.query.Get("iVptype")) return;
    std::lock_guard<std::mutex> lock(PlayerLock(account));
    std::string saved;
    if (!ctx.ledger.SavedRound(account, kGame, &saved)) return;
    // An empty text or a settled draw gives no hand, so the control is told nothing to restore.
    auto hand = videopoker::Load(saved);
    if (!hand) return;
    news.pairs.Int("iRestore", 1);
    // The spares are not sent: they would show the player the replacements before the choice of
    // what to hold.
    for (int i = 0; i < 5; ++i) news.pairs.Int("iC" + std::to_string(i + 1), hand->cards[i]);
    news.pairs.Int("iCoins", hand->coins);
  }

  void Handle(GameContext& ctx, Reply& reply) override {
    auto session = ctx.RequireSession(reply);
    if (!session) return;
    auto kind = ctx.Number("iType", 0, 2, reply);
    if (!kind) return;
    auto stage = ctx.Number("iStage", 1, 2, reply);
    if (!stage) return;
    // Held until Deal or Draw returns, so two requests of one account cannot both act on the same
    // saved text.
    std::lock_guard<std::mutex> lock(PlayerLock(session->account));
    std::string saved;
    if (!ctx.ledger.SavedRound(session->account, kGame, &saved)) {
      reply = Refusal("The casino cannot reach your account now. Please try again later.");
      return;
    }
    if (*stage == 1) Deal(ctx, *session, static_cast<int>(*kind), saved, reply);
    else Draw(ctx, *session, saved, reply);
  }

 private:
  void Deal(GameContext& ctx, const Session& session, int kind, const std::string& saved, Reply& reply) {
    const int value = videopoker::CoinValue(kind);
    auto cents = ctx.Cents("iAmount", value, 5LL * value, reply);
    if (!cents) return;
    // For kind 1 the range is 100 to 500 cents: 300 is three coins, while 250 lies inside the
    // range but is refused here.
    if (*cents % value) {
      reply = Refusal("The bet must be one to five whole coins.");
      return;
    }
    OpenHand h;
    h.kind = kind;
    h.coins = static_cast<int>(*cents / value);
    Shuffle(session.account, h);
    // A hand still open (its draw's reply was lost, or another installation dealt it) is
    // drawn holding all five and paid before the new deal, in the same transaction.
    long long earlier = 0;
    std::string note = "deal " + std::to_string(h.coins) + " x " + std::to_string(value) + "c";
    if (auto old = videopoker::Load(saved)) {
      const bool all[5] = {true, true, true, true, true};
      // Paid at the old hand's own coin value, which may differ from the new bet's. A settled draw
      // does not load, so it is not paid a second time.
      earlier = videopoker::DrawHand(*old, all) * videopoker::CoinValue(old->kind);
      note += ", the open hand stood";
    }
    LedgerResult r = ctx.ledger.RoundStep(session.account, kGame, saved, videopoker::Save(h), *cents, earlier, note,
                                          nullptr);
    if (r == LedgerResult::Insufficient) {
      reply = Refusal("Not enough money in your account.");
      return;
    }
    if (r != LedgerResult::Ok) {
      reply = Refusal("The hand could not be recorded. Please try again.");
      return;
    }
    reply = Reply().Int("iOk", 1);
    for (int i = 0; i < 5; ++i) reply.Int("iC" + std::to_string(i + 1), h.cards[i]);
  }

  void Draw(GameContext& ctx, const Session& session, const std::string& saved, Reply& reply) {
    // The client's cards count only as hold marks: -1 draws, a held place must name the card
    // the house dealt there.
    int named[5];
    // The token and the five marks identify this draw, as in "T -1 5 -1 18 40".
    std::string key = session.token;
    for (int i = 0; i < 5; ++i) {
      auto n = ctx.Number(("iC" + std::to_string(i + 1)).c_str(), -1, 52, reply);
      if (!n) return;
      // Number's range has to run from -1 to 52, which lets in 0, neither a card nor the draw
      // mark.
      if (*n == 0) {
        reply = Refusal("The held cards are not the cards dealt.");
        return;
      }
      named[i] = static_cast<int>(*n);
      key += " " + std::to_string(named[i]);
    }
    auto hand = videopoker::Load(saved);
    if (!hand) {
      // The same draw again after its reply was lost: the same reply.
      const std::string done = std::string(kDone) + "\n" + key + "\n";
      // The key's closing line break is part of the comparison, so a key ending in 4 does not
      // match a stored one ending in 40.
      if (saved.compare(0, done.size(), done) == 0) {
        reply = Reply();
        reply.Append(Raw(saved.substr(done.size())));
        return;
      }
      reply = Refusal("There is no hand to draw to. Please deal again.");
      return;
    }
    bool held[5];
    for (int i = 0; i < 5; ++i) {
      held[i] = named[i] != -1;
      if (held[i] && named[i] != hand->cards[i]) {
        reply = Refusal("The held cards are not the cards dealt.");
        return;
      }
    }
    // The coin value comes from the stored hand; the iType sent with a draw does not affect the
    // payment.
    const int value = videopoker::CoinValue(hand->kind);
    int code = -1;
    // Overwrites the cards not held, so the comparison with the dealt cards has to be finished
    // before this call.
    const long long coins = videopoker::DrawHand(*hand, held, &code);
    Reply out;
    out.Int("iOk", 1);
    for (int i = 0; i < 5; ++i) out.Int("iC" + std::to_string(i + 1), hand->cards[i]);
    out.Int("iDbalance", coins);
    // The reply counts coins while the ledger gets cents: 15 coins of 25c are 375. The stake is 0
    // because the deal took the bet. Storing the reply with the payment is what lets a repeated
    // draw be answered without paying again.
    const std::string after = std::string(kDone) + "\n" + key + "\n" + out.str();
    LedgerResult r = ctx.ledger.RoundStep(session.account, kGame, saved, after, 0, coins * value,
                                          "draw, code " + std::to_string(code), nullptr);
    if (r != LedgerResult::Ok) {
      reply = Refusal("The hand could not be recorded. Please try again.");
      return;
    }
    reply = out;
  }

  // A reply text kept in the ledger, as a reply again.
  static Reply Raw(const std::string& text) {
    Reply r;
    size_t start = 0;
    // With <= a closing separator yields one last empty piece, which has no '=' and is skipped.
    while (start <= text.size()) {
      size_t end = text.find('|', start);
      std::string pair = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t eq = pair.find('=');
      // stoll throws on text that is not a number; the stored replies are built by Draw with Int
      // values only.
      if (eq != std::string::npos) r.Int(pair.substr(0, eq), std::stoll(pair.substr(eq + 1)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return r;
  }

  // Five cards and five spares, all different: from a shuffled deck, or the stacked one.
  void Shuffle(long long account, OpenHand& h) {
    int got[10];
    if (stacked_.empty()) {
      Deck deck(1);
      for (int& c : got) c = deck.Draw();
    } else {
      std::lock_guard<std::mutex> lock(stackedMutex_);
      // A reference, so the place reached carries over to the account's next hand.
      size_t& at = stackedAt_[account];
      bool seen[53] = {};
      int n = 0;
      // The limit of two rounds ends the loop when the stacked deck has fewer than ten different
      // cards. {5, 5, 6} gives 5 and 6, and the loop below adds 1, 2, 3, 4, 7, 8, 9 and 10.
      for (size_t tries = 0; n < 10 && tries < 2 * stacked_.size(); ++tries) {
        int c = stacked_[at++ % stacked_.size()];
        if (c >= 1 && c <= 52 && !seen[c]) seen[c] = true, got[n++] = c;
      }
      for (int c = 1; n < 10; ++c)
        if (!seen[c]) seen[c] = true, got[n++] = c;
    }
    for (int i = 0; i < 5; ++i) h.cards[i] = got[i], h.spare[i] = got[5 + i];
  }

  // One account always gets the same lock. Accounts 3 and 67 share one, which costs only waiting
  // as long as no request takes two of them.
  std::mutex& PlayerLock(long long account) { return locks_[static_cast<size_t>(account) % locks_.size()]; }

  std::vector<int> stacked_;
  std::array<std::mutex, 64> locks_;
  // Guards stackedAt_, since players with different locks can deal at the same moment. It is taken
  // while a player's lock is held, so never take them in the opposite order.
  std::mutex stackedMutex_;
  std::unordered_map<long long, size_t> stackedAt_;
};

}  // namespace

std::unique_ptr<GameModule> MakeVideoPoker(std::vector<int> stackedDeck) {
  return std::make_unique<VideoPoker>(std::move(stackedDeck));
}

}  // namespace casino::server
