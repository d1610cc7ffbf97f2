// Caribbean stud's exact return with the best play-or-fold decision for every player hand and
// dealer's up card. For each (hand, up card) the dealer's 163,185 hands are counted by
// inclusion and exclusion over the player's cards, from sorted lists of the strengths of all
// hands holding each set of one to four cards.
//   stud_return             the rules as built (one high card compared, ace high only)
//   stud_return --published every card compared and ace-to-five a straight (the published game)
//   stud_return --server    every card compared, ace high only (the casino server's real-money rounds)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/games/Subsets.h"
#include "games/caribbeanstud/StudRules.h"

namespace {

using casino::bench::Binom;
using casino::bench::SetIndex;

using Hand5 = std::array<int, 5>;  // cards 0..51 ascending

bool g_published = false;
bool g_server = false;

// The code (-1..9) and a strength: higher wins; equal strengths push.
struct Judged {
  int code;
  int key;
};

Judged JudgeBuilt(const Hand5& h) {
  int cards[5];
  for (int i = 0; i < 5; ++i) cards[i] = h[size_t(i)] + 1;
  int high = 0;
  int code = casino::stud::EvaluateStudHand(cards, &high);
  return {code, (code + 1) * 13 + high};
}

// The built codes, then every rank by count and rank, high first.
Judged JudgeServer(const Hand5& h) {
  int cards[5], count[13] = {};
  for (int i = 0; i < 5; ++i) {
    cards[i] = h[size_t(i)] + 1;
    ++count[h[size_t(i)] % 13];
  }
  int high = 0;
  int key = casino::stud::EvaluateStudHand(cards, &high) + 1, code = key - 1, digits = 0;
  for (int n = 4; n >= 1; --n)
    for (int r = 12; r >= 0; --r)
      if (count[r] == n) key = key * 13 + r, ++digits;
  for (; digits < 5; ++digits) key *= 13;
  return {code, key};
}

Judged JudgePublished(const Hand5& h) {
  int count[13] = {};
  unsigned suits = 0, ranks = 0;
  for (int c : h) {
    ++count[c % 13];
    suits |= 1u << (c / 13);
    ranks |= 1u << (c % 13);
  }
  // Ranks ordered by count, then rank, high first: the kickers' order.
  std::vector<std::pair<int, int>> order;
  for (int r = 12; r >= 0; --r)
    if (count[r]) order.push_back({count[r], r});
  std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a.first > b.first; });
  bool flush = (suits & (suits - 1)) == 0;
  bool straight = false, wheel = ranks == 0x100Fu;
  if (order.size() == 5) {
    int lo = __builtin_ctz(ranks);
    straight = (ranks >> lo) == 0x1Fu || wheel;
  }
  int cls;
  if (straight && flush) cls = 8;
  else if (order[0].first == 4) cls = 7;
  else if (order[0].first == 3 && order[1].first == 2) cls = 6;
  else if (flush) cls = 5;
  else if (straight) cls = 4;
  else if (order[0].first == 3) cls = 3;
  else if (order[0].first == 2 && order[1].first == 2) cls = 2;
  else if (order[0].first == 2) cls = 1;
  else cls = 0;
  int key = cls;
  for (size_t i = 0; i < 5; ++i) key = key * 13 + (i < order.size() ? order[i].second : 0);
  if (wheel && straight) key = cls * 371293 + 3 * 28561;  // five high
  int code;
  if (cls == 8 && !wheel && (ranks & 0x1000u) && (ranks & 0x100u)) code = 9;
  else if (cls == 0) code = (ranks & 0x1000u) && (ranks & 0x800u) ? 0 : -1;
  else code = cls;
  return {code, key};
}

struct Lists {
  int len[5] = {};
  std::vector<uint16_t> data[5];  // k = 1..4: sorted strengths of the hands holding each set
  long Below(int k, long index, uint16_t x) const {
    const uint16_t* b = data[k].data() + index * len[k];
    return std::lower_bound(b, b + len[k], x) - b;
  }
};

}  // namespace

int main(int argc, char** argv) {
  g_published = argc > 1 && std::string(argv[1]) == "--published";
  g_server = argc > 1 && std::string(argv[1]) == "--server";

  // Every hand's code and strength, the strengths made dense.
  std::vector<Hand5> hands;
  std::vector<Judged> judged;
  hands.reserve(2598960);
  casino::poker::ForEveryHand([&](const int* c) {
    Hand5 h{c[0] - 1, c[1] - 1, c[2] - 1, c[3] - 1, c[4] - 1};
    hands.push_back(h);
    judged.push_back(g_published ? JudgePublished(h) : g_server ? JudgeServer(h) : JudgeBuilt(h));
  });
  std::vector<int> keys;
  for (auto& j : judged) keys.push_back(j.key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<uint16_t> strength(hands.size());
  std::vector<int> codeOf(hands.size());
  int qualify = 65535;
  for (size_t i = 0; i < hands.size(); ++i) {
    strength[i] = uint16_t(std::lower_bound(keys.begin(), keys.end(), judged[i].key) - keys.begin());
    codeOf[i] = judged[i].code;
    if (judged[i].code >= 0) qualify = std::min<int>(qualify, strength[i]);
  }
  for (size_t i = 0; i < hands.size(); ++i)  // qualification must be a strength threshold
    if ((judged[i].code >= 0) != (strength[i] >= qualify)) return std::fprintf(stderr, "threshold\n"), 1;

  Lists lists;
  for (int k = 1; k <= 4; ++k) {
    lists.len[k] = int(Binom(52 - k, 5 - k));
    lists.data[k].resize(size_t(Binom(52, k) * lists.len[k]));
  }
  {
    std::vector<int> fill[5];
    for (int k = 1; k <= 4; ++k) fill[k].assign(size_t(Binom(52, k)), 0);
    for (size_t i = 0; i < hands.size(); ++i) {
      const Hand5& h = hands[i];
      for (unsigned m = 1; m < 31; ++m) {
        int sub[5], k = 0;
        for (int j = 0; j < 5; ++j)
          if (m & (1u << j)) sub[k++] = h[size_t(j)];
        if (k > 4) continue;
        long idx = SetIndex(sub, k);
        lists.data[k][size_t(idx * lists.len[k] + fill[k][size_t(idx)]++)] = strength[i];
      }
    }
    for (int k = 1; k <= 4; ++k)
      for (long idx = 0; idx < Binom(52, k); ++idx) {
        auto b = lists.data[k].begin() + idx * lists.len[k];
        std::sort(b, b + lists.len[k]);
      }
  }
  std::vector<uint16_t> strength5(size_t(Binom(52, 5)));
  for (size_t i = 0; i < hands.size(); ++i) strength5[size_t(SetIndex(hands[i].data(), 5))] = strength[i];

  // Hands the same but for a renaming of the suits play the same: one of each, weighted.
  std::vector<int> weight(hands.size(), 0);
  {
    int perms[24][4], np = 0, q[4] = {0, 1, 2, 3};
    do {
      for (int j = 0; j < 4; ++j) perms[np][j] = q[j];
      ++np;
    } while (std::next_permutation(q, q + 4));
    for (size_t i = 0; i < hands.size(); ++i) {
      long own = SetIndex(hands[i].data(), 5), least = own;
      std::vector<long> images;
      for (auto& perm : perms) {
        int c[5];
        for (int j = 0; j < 5; ++j) c[j] = perm[hands[i][size_t(j)] / 13] * 13 + hands[i][size_t(j)] % 13;
        std::sort(c, c + 5);
        long idx = SetIndex(c, 5);
        images.push_back(idx);
        least = std::min(least, idx);
      }
      std::sort(images.begin(), images.end());
      if (least == own) weight[i] = int(std::unique(images.begin(), images.end()) - images.begin());
    }
  }
  const double dealerHands = double(Binom(46, 4));
  const int threads = 6;
  std::vector<double> ev(threads, 0), played(threads, 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (size_t i = size_t(t); i < hands.size(); i += size_t(threads)) {
        if (weight[i] == 0) continue;
        const double w = weight[i];
        const Hand5& p = hands[i];
        int sp = strength[i], code = codeOf[i];
        double odds = code >= 0 ? casino::stud::StudPayTable[code] : 0;
        bool mine[52] = {};
        for (int c : p) mine[c] = true;
        for (int u = 0; u < 52; ++u) {
          if (mine[u]) continue;
          long a = 0, b = 0, cnt = 0, n = 0;  // below qualify, below sp, at or below sp, all
          for (unsigned m = 0; m < 32; ++m) {
            int set[5], k = 0, sign = 1;
            for (int j = 0; j < 5; ++j)
              if (m & (1u << j)) {
                set[k++] = p[size_t(j)];
                sign = -sign;
              }
            if (k == 5) continue;
            set[k] = u;
            casino::bench::InsertLast(set, k++);
            long idx = SetIndex(set, k);
            long ca, cb, cc, cn;
            if (k == 5) {
              int s = strength5[size_t(idx)];
              ca = s < qualify;
              cb = s < sp;
              cc = s <= sp;
              cn = 1;
            } else {
              ca = lists.Below(k, idx, uint16_t(qualify));
              cb = lists.Below(k, idx, uint16_t(sp));
              cc = lists.Below(k, idx, uint16_t(sp + 1));
              cn = lists.len[k];
            }
            a += sign * ca;
            b += sign * cb;
            cnt += sign * cc;
            n += sign * cn;
          }
          double win, tie, lose;
          if (sp >= qualify) {
            win = double(b - a);
            tie = double(cnt - b);
            lose = double(n - cnt);
          } else {
            win = tie = 0;
            lose = double(n - a);
          }
          (void)tie;
          double play = (double(a) + win * (1 + 2 * odds) - 3 * lose) / dealerHands;
          if (play > -1) {
            ev[size_t(t)] += w * play;
            played[size_t(t)] += w;
          } else {
            ev[size_t(t)] -= w;
          }
        }
      }
    });
  for (auto& th : pool) th.join();
  double total = 0, plays = 0;
  for (int t = 0; t < threads; ++t) {
    total += ev[size_t(t)];
    plays += played[size_t(t)];
  }
  double cases = double(hands.size()) * 47;
  double perAnte = total / cases, playRate = plays / cases;
  std::printf("%s rules\n", g_published ? "published" : g_server ? "server" : "built");
  std::printf("expected result per ante: %+.6f (house edge %.4f %% of the ante)\n", perAnte, -100 * perAnte);
  std::printf("played %.4f %% of hands; average stake %.6f antes; return on it %.4f %%\n", 100 * playRate,
              1 + 2 * playRate, 100 * (1 + perAnte / (1 + 2 * playRate)));
}
