#include "outside/server/src/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace casino::server {

void RandomBytes(void* out, std::size_t n) {
  auto* p = static_cast<unsigned char*>(out);
  while (n > 0) {
    ssize_t got = getrandom(p, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("getrandom");
      std::abort();
    }
    p += got;
    n -= static_cast<std::size_t>(got);
  }
}

namespace {

// The operating system's bytes taken a block at a time per thread: a shuffle draws hundreds of
// numbers, and one call each would cost more than the round.
std::uint64_t NextRandom() {
  thread_local std::uint64_t pool[64];
  thread_local std::size_t left = 0;
  if (left == 0) {
    RandomBytes(pool, sizeof pool);
    left = 64;
  }
  std::uint64_t v = pool[--left];
  pool[left] = 0;
  return v;
}

}  // namespace

std::uint64_t RandomBelow(std::uint64_t n) {
  // Reject the top values that would make some results more likely than others.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t v;
  do v = NextRandom();
  while (v >= limit);
  return v % n;
}

std::string RandomToken(std::size_t bytes) {
  std::string raw(bytes, '\0');
  RandomBytes(raw.data(), raw.size());
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

Deck::Deck(int decks) {
  for (int d = 0; d < decks; ++d)
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 1; rank <= 13; ++rank) cards_.push_back(13 * suit + rank);
  Shuffle();
}

void Deck::Shuffle() {
  for (std::size_t i = cards_.size(); i > 1; --i) std::swap(cards_[i - 1], cards_[RandomBelow(i)]);
  next_ = 0;
}

int Deck::Draw() {
  if (next_ >= cards_.size()) Shuffle();
  return cards_[next_++];
}

}  // namespace casino::server
