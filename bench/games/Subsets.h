#pragma once
// Sets of cards 0..51 numbered among the sets of their size (the combinatorial number
// system), for the exact-return programs that count hands by inclusion and exclusion.
namespace casino::bench {

struct Binomials {
  long c[53][6] = {};
  Binomials() {
    for (int n = 0; n <= 52; ++n) {
      c[n][0] = 1;
      for (int k = 1; k <= 5 && k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
  }
};
inline const Binomials kBinom;

inline long Binom(int n, int k) { return k < 0 || k > 5 || n < 0 || k > n ? 0 : kBinom.c[n][k]; }

// The number of an ascending set of k cards.
inline long SetIndex(const int* c, int k) {
  long i = 0;
  for (int j = 0; j < k; ++j) i += kBinom.c[c[j]][j + 1];
  return i;
}

// Puts the last of k + 1 cards in its ascending place.
inline void InsertLast(int* set, int k) {
  for (int j = k; j > 0 && set[j - 1] > set[j]; --j) {
    int t = set[j - 1];
    set[j - 1] = set[j];
    set[j] = t;
  }
}

}  // namespace casino::bench
