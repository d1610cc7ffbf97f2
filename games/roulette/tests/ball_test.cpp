// The ball's motion without a screen or a clock: the nominal timings of the fall, the rim
// events whatever the frame times (a long stall included), and the landing in the pocket
// drawn with the target's label.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "games/roulette/RouletteBall.h"
#include "games/roulette/RouletteSpots.h"
#include "games/roulette/RouletteWheelOrder.h"

namespace {

using namespace casino::roulette;

constexpr double kPi = 3.141592653589793;

// Runs frames at the given factors (the last repeated) until the ball lands or the frames
// run out; the events in order with their frame numbers, the wheel turning 3 degrees a frame.
struct Frames {
  std::vector<int> kinds;
  std::vector<int> frames;
  int landedWith = -999;
  double wheel = 0;
};
Frames Fall(BallMotion& ball, const std::vector<double>& factors, int targetAtFrame, int target, int maxFrames = 5000) {
  Frames run;
  ball.Drop();
  for (int f = 1; f <= maxFrames && ball.State() != kBallInPocket; ++f) {
    if (f == targetAtFrame) ball.SetTarget(target);
    run.wheel += kWheelStepDegrees;
    if (run.wheel > 360) run.wheel -= 360;
    const double factor = factors[std::min<std::size_t>(std::size_t(f - 1), factors.size() - 1)];
    for (const WheelEvent& e : ball.Step(factor, run.wheel)) {
      run.kinds.push_back(e.kind);
      run.frames.push_back(f);
      if (e.kind == kWheelLanded) run.landedWith = e.value;
    }
  }
  return run;
}

// The polar angle of a point around the wheel's centre, 0 to 2 pi.
double AngleOf(BallPoint p) {
  double a = std::atan2(double(p.y - kWheelCentre), double(p.x - kWheelCentre));
  return a < 0 ? a + 2 * kPi : a;
}
// Whether angle a lies between the boundaries of label position k (going the drawing's way).
bool InPocketOfLabel(double a, int k, double wheel) {
  const double from = AngleOf(PocketBoundary(k, wheel, 100)), to = AngleOf(PocketBoundary(k + 1, wheel, 100));
  double span = to - from, off = a - from;
  if (span < 0) span += 2 * kPi;
  if (off < 0) off += 2 * kPi;
  return off <= span + 0.02;
}

TEST(RouletteBall, CirclesOnTheRimThenFallsAtTheNominalPace) {
  BallMotion ball(7);
  EXPECT_EQ(ball.State(), kBallInPocket);
  EXPECT_EQ(ball.Pocket(), 7);
  ball.Launch();
  EXPECT_EQ(ball.State(), kBallLaunched);
  const double start = ball.Angle();
  for (int f = 0; f < 38; ++f) {
    EXPECT_TRUE(ball.Step(1.0, 0).empty());
    EXPECT_DOUBLE_EQ(ball.Radius(), 125.0);
    EXPECT_NEAR(std::hypot(ball.Position().x - kWheelCentre, ball.Position().y - kWheelCentre), 125, 1);
  }
  EXPECT_NEAR(std::remainder(ball.Angle() - start, 2 * kPi), 0, 1e-9) << "one turn in 38 frames";

  // Nominal frames: the rim at frame 47 (r below 111), inside it at 87 (r 99 or less), the
  // bottom radius 76 at 164.
  Frames run = Fall(ball, {1.0}, 0, 0, 200);
  EXPECT_EQ(run.kinds, (std::vector<int>{kWheelRimCrossed, kWheelInsideRim}));
  EXPECT_EQ(run.frames, (std::vector<int>{47, 87}));
  EXPECT_DOUBLE_EQ(ball.Radius(), 76.0);
  EXPECT_EQ(ball.State(), kBallFalling) << "no target, no landing";
  EXPECT_GE(ball.Speed(), 0.5);
}

TEST(RouletteBall, LandsInItsTargetsPocketWhateverTheFrameTimes) {
  struct Case {
    const char* what;
    std::vector<double> factors;
    int targetAtFrame;  // 1: with the drop; late: after the ball reached the bottom
  };
  std::vector<double> stall(60, 1.0);
  stall.push_back(60.0);  // 2.4 s without a frame as the ball reaches the rim
  stall.push_back(1.0);
  const Case cases[] = {
      {"nominal", {1.0}, 1},
      {"fast machine", {0.4}, 1},
      {"slow machine", {2.5}, 1},
      {"very slow", {9.0}, 1},
      {"target after the bottom", {1.0}, 300},
      {"a long stall at the rim", stall, 1},
      {"uneven", {1.0, 3.0, 0.2, 7.0, 0.5, 1.5}, 20},
  };
  const int targets[] = {0, 37, 1, 2, 17, 24, 36, -1, -37};
  for (const Case& c : cases) {
    for (int target : targets) {
      SCOPED_TRACE(testing::Message() << c.what << ", target " << target);
      BallMotion ball(3);
      ball.Launch();
      for (int f = 0; f < 10; ++f) ball.Step(1.0, 0);
      Frames run = Fall(ball, c.factors, c.targetAtFrame, target);
      ASSERT_EQ(ball.State(), kBallInPocket);
      // Betting always closes: the crossing, then the inside event, then the landing.
      EXPECT_EQ(run.kinds, (std::vector<int>{kWheelRimCrossed, kWheelInsideRim, kWheelLanded}));
      EXPECT_EQ(run.landedWith, target);
      EXPECT_EQ(ball.Pocket(), LandingIndex(target));

      // It rides its pocket, which is drawn with the label of the target's number (a
      // landing without a result: of its magnitude).
      const int number = target < 0 ? -target : target;
      ball.Step(1.0, run.wheel + 90);
      EXPECT_TRUE(InPocketOfLabel(AngleOf(ball.Position()), WheelPosition(number), run.wheel + 90))
          << "rests under " << WheelLabel(WheelPosition(number));
      // It came to rest once inside R - 30, and falls no further.
      const double r = std::hypot(ball.Position().x - kWheelCentre, ball.Position().y - kWheelCentre);
      EXPECT_GE(r, kWheelRadius - 35 - 1);
      EXPECT_LE(r, kWheelRadius - 30 + 1);
    }
  }
}

TEST(RouletteBall, AStallAcrossTheWholeRimStillReportsTheCrossingThenTheInside) {
  BallMotion ball(0);
  ball.Launch();
  std::vector<double> factors(45, 1.0);  // r 111.5, just above the rim
  factors.push_back(50.0);               // one frame to the bottom
  factors.push_back(1.0);
  Frames run = Fall(ball, factors, 0, 0, 50);
  EXPECT_EQ(run.kinds, (std::vector<int>{kWheelRimCrossed, kWheelInsideRim}));
  EXPECT_EQ(run.frames, (std::vector<int>{46, 47}));

  // A new launch starts the pair afresh.
  ball.Launch();
  run = Fall(ball, {1.0}, 0, 0, 100);
  EXPECT_EQ(run.frames, (std::vector<int>{47, 87}));
}

}  // namespace
