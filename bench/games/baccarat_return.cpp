// Baccarat's exact return off the top of a fresh shoe: every sequence of points the coup can
// draw, weighted by the cards left of each point, played by the drawing rules.
#include <cstdio>

#include "games/baccarat/BaccaratRules.h"

namespace {

using casino::baccarat::BankerDraws;
using casino::baccarat::IsNatural;
using casino::baccarat::PlayerDraws;

struct Odds {
  double player = 0, banker = 0, tie = 0;
};

// Cards of each point left (0: tens and pictures) and their sum.
struct Shoe {
  int left[10];
  int total;
  explicit Shoe(int decks) : total(52 * decks) {
    for (int v = 0; v < 10; ++v) left[v] = 4 * decks;
    left[0] = 16 * decks;
  }
};

void Settle(int p, int b, double w, Odds& o) {
  (p > b ? o.player : b > p ? o.banker : o.tie) += w;
}

// Draws one card of each point in turn with its probability and goes on with f.
template <class F>
void Draw(Shoe& s, double w, F&& f) {
  for (int v = 0; v < 10; ++v) {
    if (s.left[v] == 0) continue;
    double q = w * s.left[v] / s.total;
    --s.left[v];
    --s.total;
    f(v, q);
    ++s.left[v];
    ++s.total;
  }
}

Odds Coup(int decks) {
  Shoe s(decks);
  Odds o;
  Draw(s, 1.0, [&](int p1, double w1) {
    Draw(s, w1, [&](int p2, double w2) {
      Draw(s, w2, [&](int b1, double w3) {
        Draw(s, w3, [&](int b2, double w4) {
          int p = (p1 + p2) % 10, b = (b1 + b2) % 10;
          if (IsNatural(p) || IsNatural(b)) return Settle(p, b, w4, o);
          auto banker = [&](int pt, int third, double w) {
            if (!BankerDraws(b, third)) return Settle(pt, b, w, o);
            Draw(s, w, [&](int b3, double w6) { Settle(pt, (b + b3) % 10, w6, o); });
          };
          if (!PlayerDraws(p)) return banker(p, -1, w4);
          Draw(s, w4, [&](int p3, double w5) { banker((p + p3) % 10, p3, w5); });
        });
      });
    });
  });
  return o;
}

}  // namespace

int main() {
  for (int decks : {2, 8}) {
    Odds o = Coup(decks);
    std::printf("%d decks: player wins %.6f, banker wins %.6f, tie %.6f\n", decks, o.player, o.banker, o.tie);
    std::printf("  player bet (1 to 1, a tie returns it): return %.4f %%\n", 100 * (1 + o.player - o.banker));
    std::printf("  banker bet less 5 %% commission: return %.4f %%\n", 100 * (1 + 0.95 * o.banker - o.player));
    std::printf("  banker bet without commission (free chips): return %.4f %%\n", 100 * (1 + o.banker - o.player));
    std::printf("  tie bet (8 to 1): return %.4f %%\n", 100 * 9 * o.tie);
  }
}
