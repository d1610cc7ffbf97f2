// Jacks or better's exact return with the best hold for every dealt hand: for each of the 32
// holds, the final hands drawn from the other 47 cards are counted by inclusion and exclusion
// over the discarded cards, from the count of each code among all hands holding each set of
// cards.
//   videopoker_return              the machine's table (the royal pays 250 per coin)
//   videopoker_return --published  the royal at 800 per coin, as for five coins on 9/6 machines,
//                                  and ace to five a straight, as the published figures count it
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/games/Subsets.h"
#include "games/videopoker/VideoPokerRules.h"

namespace {
using casino::bench::Binom;
using casino::bench::SetIndex;
constexpr int kClasses = casino::videopoker::kHandCodes + 1;  // code + 1
}  // namespace

int main(int argc, char** argv) {
  bool published = argc > 1 && std::string(argv[1]) == "--published";
  double pay[kClasses] = {0};
  for (int c = 0; c < casino::videopoker::kHandCodes; ++c) pay[c + 1] = casino::videopoker::CoinsPerCoin[c];
  if (published) pay[kClasses - 1] = 800;

  std::vector<int> hands, klass;  // five cards 0..51 per hand, and its class
  casino::poker::ForEveryHand([&](const int* c) {
    int code = 0;
    casino::videopoker::EvaluateVideoPokerHand(c, 1, &code);
    if (published) {
      unsigned ranks = 0, suits = 0;
      for (int j = 0; j < 5; ++j) {
        ranks |= 1u << casino::poker::CardRank(c[j]);
        suits |= 1u << casino::poker::CardSuit(c[j]);
      }
      if (ranks == 0x100Fu) code = (suits & (suits - 1)) == 0 ? 7 : 3;
    }
    for (int j = 0; j < 5; ++j) hands.push_back(c[j] - 1);
    klass.push_back(code + 1);
  });
  const size_t count = klass.size();
  std::vector<int> hist[5];  // k = 0..4: per set of k cards, the classes of the hands holding it
  for (int k = 0; k <= 4; ++k) hist[k].assign(size_t(Binom(52, k)) * kClasses, 0);
  std::vector<int> classOf5(size_t(Binom(52, 5)));
  for (size_t i = 0; i < count; ++i) {
    const int* h = &hands[5 * i];
    classOf5[size_t(SetIndex(h, 5))] = klass[i];
    for (unsigned m = 0; m < 31; ++m) {
      int sub[5], k = 0;
      for (int j = 0; j < 5; ++j)
        if (m & (1u << j)) sub[k++] = h[j];
      if (k < 5) ++hist[k][size_t(SetIndex(sub, k)) * kClasses + size_t(klass[i])];
    }
  }

  const int threads = 6;
  std::vector<double> sum(threads, 0);
  std::vector<long> holdsOf(6 * threads, 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (size_t i = size_t(t); i < count; i += size_t(threads)) {
        const int* d = &hands[5 * i];
        // The counts of every subset of the dealt hand.
        long sub[32][kClasses];
        for (unsigned m = 0; m < 32; ++m) {
          int s[5], k = 0;
          for (int j = 0; j < 5; ++j)
            if (m & (1u << j)) s[k++] = d[j];
          for (int c = 0; c < kClasses; ++c) sub[m][c] = 0;
          if (k == 5) sub[m][klass[i]] = 1;
          else
            for (int c = 0; c < kClasses; ++c) sub[m][c] = hist[k][size_t(SetIndex(s, k)) * kClasses + size_t(c)];
        }
        double best = -1;
        int bestHeld = 0;
        for (unsigned h = 0; h < 32; ++h) {
          long n[kClasses] = {};
          for (unsigned m = 0; m < 32; ++m) {
            if ((m & h) != h) continue;
            int sign = (__builtin_popcount(m ^ h) & 1) ? -1 : 1;
            for (int c = 0; c < kClasses; ++c) n[c] += sign * sub[m][c];
          }
          int held = __builtin_popcount(h);
          double ev = 0;
          for (int c = 0; c < kClasses; ++c) ev += double(n[c]) * pay[c];
          ev /= double(Binom(47, 5 - held));
          if (ev > best) {
            best = ev;
            bestHeld = held;
          }
        }
        sum[size_t(t)] += best;
        ++holdsOf[size_t(6 * t + bestHeld)];
      }
    });
  for (auto& th : pool) th.join();
  double total = 0;
  long held[6] = {};
  for (int t = 0; t < threads; ++t) {
    total += sum[size_t(t)];
    for (int k = 0; k <= 5; ++k) held[k] += holdsOf[size_t(6 * t + k)];
  }
  std::printf("%s table: return %.4f %%\n", published ? "published (royal 800)" : "machine (royal 250)",
              100.0 * total / double(count));
  for (int k = 0; k <= 5; ++k) std::printf("  best hold of %d cards: %ld hands\n", k, held[k]);
}
