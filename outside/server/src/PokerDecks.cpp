/*
 * Hands out a card-drawing function backed by its own shuffled deck or by the session's place in
 * the stacked list.
 */
#include "outside/server/src/PokerDecks.h"

#include <memory>

#include "outside/server/src/Random.h"

namespace casino::server {

std::function<int()> PokerDecks::For(const std::string& sessionToken) {
  if (stacked_.empty()) {
    auto deck = std::make_shared<Deck>(1);
    deck->Shuffle();
    return [deck] { return deck->Draw(); };
  }
  // Clearing ends the references earlier draw functions hold; a rehash would not.
  if (next_.size() > 1000) next_.clear();
  size_t& next = next_[sessionToken];
  return [this, &next] { return stacked_[next++ % stacked_.size()]; };
}

}  // namespace casino::server
