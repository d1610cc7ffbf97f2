#pragma once
// The operating system's cryptographic random source, and the card deck the games share.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace casino::server {

// Fills the buffer from getrandom; aborts the process when the source fails, since no outcome
// may be decided without it.
void RandomBytes(void* out, std::size_t n);
// A uniform number in [0, n), n > 0, without modulo bias.
std::uint64_t RandomBelow(std::uint64_t n);
// A random token of the given number of bytes, as lower-case hex.
std::string RandomToken(std::size_t bytes);

// Cards numbered as the client's pictures: 13 x suit + rank, rank 1 (ace) to 13 (king),
// suit 0 to 3; a shoe of several decks.
class Deck {
 public:
  explicit Deck(int decks = 1);
  void Shuffle();
  // The next card; a deck that runs out is shuffled again first.
  int Draw();
  std::size_t Left() const { return cards_.size() - next_; }

 private:
  std::vector<int> cards_;
  std::size_t next_ = 0;
};

}  // namespace casino::server
