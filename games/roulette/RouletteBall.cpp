/*
 * Computes points on the wheel and moves the ball by one frame per Step call. Launch sets the ball
 * circling above the rim, Drop lets it sink, and SetTarget names the pocket it has to meet.
 * Without a target the falling ball sinks to its lowest radius and circles on, since the landing
 * test runs only in the state that SetTarget enters.
 */
#include "games/roulette/RouletteBall.h"

#include <algorithm>
#include <cmath>

#include "games/roulette/RouletteWheelOrder.h"

namespace casino::roulette {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kBottom = kWheelRadius - 35;
double Radians(double degrees) { return degrees * kTwoPi / 360; }
}  // namespace

BallPoint WheelPoint(double angle, double radius) {
  return {kWheelCentre + int(std::lround(std::cos(angle) * radius)),
          kWheelCentre + int(std::lround(std::sin(angle) * radius))};
}

BallPoint PocketBoundary(int position, double wheelDegrees, double radius) {
  const double a = Radians(wheelDegrees) + position * kPocketAngle;
  // The same point as WheelPoint a quarter turn further on, which is 9.5 pockets; the half puts
  // the angles used for the resting ball midway between two boundaries.
  return {kWheelCentre + int(std::lround(std::sin(-a) * radius)),
          kWheelCentre + int(std::lround(std::cos(-a) * radius))};
}

BallMotion::BallMotion(int restingPocket) : pocket_(restingPocket) {}

void BallMotion::Launch() {
  state_ = kBallLaunched;
  radius_ = kWheelRadius + 14;
  speed_ = 1.0;
  pocket_ = -1;
  target_ = -1;
  rim_ = kRimAbove;
}

void BallMotion::Drop() { state_ = kBallFalling; }

void BallMotion::SetTarget(int target) {
  target_ = target;
  state_ = kBallFallingToTarget;
  pocket_ = LandingIndex(target);
}

void BallMotion::Circle() {
  angle_ += speed_ * kPocketAngle;
  if (angle_ >= kTwoPi) angle_ -= kTwoPi;
  // The negated angle makes the ball run against the direction in which a growing wheelDegrees
  // carries the pockets.
  position_ = WheelPoint(-angle_, radius_);
}

std::vector<WheelEvent> BallMotion::Step(double factor, double wheelDegrees) {
  std::vector<WheelEvent> events;
  switch (state_) {
    case kBallLaunched:
      Circle();
      break;
    case kBallFalling:
    case kBallFallingToTarget:
      // At factor 1.0 the fall from 125 passes the rim at 111 in the 47th frame and reaches the
      // bottom, 76, in the 164th.
      if (radius_ > kBottom) radius_ = std::max(kBottom, radius_ - factor * 0.3);
      if (rim_ == kRimAbove && radius_ < kWheelRadius) {
        events.push_back({kWheelRimCrossed, 0});
        rim_ = kRimCrossed;
      } else if (rim_ == kRimCrossed && radius_ <= kWheelRadius - 12) {
        events.push_back({kWheelInsideRim, 0});
        rim_ = kRimInside;
      }
      // Not scaled by factor: the slowing from 1.0 to 0.5 pockets depends on the number of frames,
      // not on elapsed time.
      if (speed_ > 0.5) speed_ -= 0.002;
      Circle();
      if (state_ == kBallFallingToTarget && radius_ <= kWheelRadius - 30) {
        const BallPoint p = WheelPoint(pocket_ * kPocketAngle + Radians(wheelDegrees), radius_);
        const int dx = p.x - position_.x, dy = p.y - position_.y;
        // Within ten pixels of the pocket counts as landed; the next frame then places the ball
        // exactly on it.
        if (dx * dx + dy * dy <= 100) {
          state_ = kBallInPocket;
          // Reports the target as it was given, not the pocket, so a negative target reaches the
          // listener with its sign.
          events.push_back({kWheelLanded, target_});
        }
      }
      break;
    case kBallInPocket:
      angle_ = pocket_ * kPocketAngle + Radians(wheelDegrees);
      position_ = WheelPoint(angle_, radius_);
      break;
  }
  return events;
}

}  // namespace casino::roulette
