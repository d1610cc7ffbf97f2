#pragma once
// The decks of the poker tables' rounds: a fresh shuffled deck for every round, or, in tests, a
// stacked deck that goes on where the session's last round stopped. The caller serialises use.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace casino::server {

class PokerDecks {
 public:
  explicit PokerDecks(std::vector<int> stacked) : stacked_(std::move(stacked)) {}
  // The round's cards one by one (1 to 52), valid until the next call.
  std::function<int()> For(const std::string& sessionToken);

 private:
  std::vector<int> stacked_;
  std::unordered_map<std::string, size_t> next_;
};

}  // namespace casino::server
