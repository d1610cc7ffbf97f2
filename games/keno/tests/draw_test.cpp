// The draw display's plain part and the score window's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "games/keno/KenoDraw.h"

namespace casino::keno {
namespace {

TEST(KenoDraw, RoundHalfUpAndTheStrokes) {
  struct {
    double v;
    int r;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {-2.51, -3}, {2.49, 2}, {0.0, 0}, {-0.5, 0}, {7.0, 7}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.v), c.r) << c.v;

  // Every digit keeps its points (a digit of fewer than 16 ends early) at their distance from
  // the centre, whatever the angle, and a full turn changes nothing.
  const size_t counts[10] = {10, 5, 9, 13, 5, 7, 11, 3, 16, 11};
  for (int d = 0; d < 10; ++d) {
    auto a = DigitStrokes(d, 0.7), full = DigitStrokes(d, 0.7 + 2 * M_PI);
    ASSERT_EQ(a.size(), counts[d]) << d;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_LE(std::abs(a[i].x - full[i].x) + std::abs(a[i].y - full[i].y), 1) << d;
      EXPECT_LE(std::hypot(a[i].x, a[i].y), 7.0) << d;
    }
  }
  // Turned by a half turn the 7 stands upright on the screen: its bar on top, from left to right.
  auto seven = DigitStrokes(7, M_PI);
  ASSERT_EQ(seven.size(), 3u);
  EXPECT_EQ(seven[0].x, -1);
  EXPECT_EQ(seven[1].x, 3);
  EXPECT_LT(seven[0].y, seven[2].y);
  EXPECT_EQ(DigitStrokes(10, 0).size(), 0u);

  // One digit: one polyline from (x - 2, y) about the centre; two: the digits pulled apart.
  auto one = NumberStrokes(7, 100, 10, M_PI);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][0].x, 100 - 1 - 2);
  auto two = NumberStrokes(77, 100, 10, M_PI);
  ASSERT_EQ(two.size(), 2u);
  // At a half turn d = (3, 0): the units 3 to the right, the tens 3 to the left.
  EXPECT_EQ(two[0][0].x - one[0][0].x, 3);
  EXPECT_EQ(two[1][0].x - one[0][0].x, -3);
  EXPECT_EQ(two[0][0].y, one[0][0].y);
}

TEST(KenoDraw, BallsPicturesRollsAndOrder) {
  EXPECT_EQ(BallPicture(7), 3);
  EXPECT_EQ(BallPicture(40), 0);
  struct {
    int ball;
    BallRoll roll;
  } rolls[] = {{0, {3, 489, 5, 10}},   {4, {83, 409, 5, 10}},  {5, {103, 389, 4, 10}},
               {14, {283, 209, 3, 10}}, {17, {343, 149, 2, 10}}, {19, {383, 109, 2, 12}}};
  for (const auto& r : rolls) {
    BallRoll got = RollOf(r.ball, 492);
    EXPECT_EQ(got.stopX, r.roll.stopX) << r.ball;
    EXPECT_EQ(got.distance, r.roll.distance) << r.ball;
    EXPECT_EQ(got.step, r.roll.step) << r.ball;
    EXPECT_EQ(got.pauseMs, r.roll.pauseMs) << r.ball;
  }
  EXPECT_DOUBLE_EQ(kBallStartAngles[0], -0.59);
  EXPECT_DOUBLE_EQ(kBallStartAngles[19], -2.6);

  // The 20 drawn come out each once, in the generator's order, then nothing.
  bool drawn[kNumbers] = {};
  for (int n = 1; n <= 20; ++n) drawn[n * 4 - 1] = true;  // 4, 8, ... 80
  uint32_t seed = 12345;  // the C generator's step, wrapping as unsigned arithmetic does
  Rand15 rand15 = [&] { return static_cast<int>((seed = seed * 214013u + 2531011u) >> 16 & 0x7FFF); };
  std::set<int> out;
  for (int i = 0; i < 20; ++i) {
    int n = NextBall(drawn, rand15);
    ASSERT_EQ(n % 4, 0) << n;
    out.insert(n);
  }
  EXPECT_EQ(out.size(), 20u);
  EXPECT_EQ(NextBall(drawn, rand15), 0);
  // A reply that repeated a number flags 19: the display stops at 19 rather than waiting.
  for (int n = 1; n <= 19; ++n) drawn[n - 1] = true;
  int balls = 0;
  while (NextBall(drawn, rand15)) ++balls;
  EXPECT_EQ(balls, 19);
  // A generator stuck on an empty flag still ends.
  drawn[50] = true;
  EXPECT_EQ(NextBall(drawn, [] { return 3; }), 51);
}

TEST(KenoDraw, ScoreLimitTexts) {
  const std::string q(1, char('0' + 10)), h(1, char('0' + 11)), t(1, char('0' + 12));
  struct {
    int cents;
    std::string text;
  } cases[] = {{100, "1"}, {1000, "10"}, {125, "1" + q}, {50, h}, {75, t}, {5075, "50" + t},
               {0, ""},    {10, ""},     {-100, ""},   {110, "1"}};
  for (const auto& c : cases) EXPECT_EQ(ScoreLimitText(c.cents), c.text) << c.cents;
}

}  // namespace
}  // namespace casino::keno
