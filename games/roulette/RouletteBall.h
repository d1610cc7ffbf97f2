#pragma once
// The wheel's geometry and the ball's motion, frame by frame: circling on the rim, falling,
// and coming to rest in the pocket of its target. The frame time comes in as a factor
// (elapsed milliseconds x 0.025, 1.0 at the nominal 40 ms), so the motion is plain code.
#include <vector>

namespace casino::roulette {

constexpr int kWheelCentre = 138;
constexpr int kWheelRadius = 111;                    // R
constexpr int kRingRadius = kWheelRadius * 5 / 6;    // the pockets lie between it and R
constexpr int kConeRadius = kWheelRadius * 3 / 5;
constexpr int kHubRadius = kWheelRadius / 5;
constexpr double kPocketAngle = 6.283185307179586 / 38;
constexpr double kWheelStepDegrees = 3.0;            // the wheel's turn per frame

enum BallState { kBallLaunched = 0, kBallFalling = 1, kBallFallingToTarget = 2, kBallInPocket = 3 };

// What the wheel tells the control (WM_WHEEL_EVENT's wParam; lParam the value).
enum WheelEventKind { kWheelLanded = 3, kWheelRimCrossed = 4, kWheelInsideRim = 5 };
struct WheelEvent {
  int kind;
  int value;  // the target for kWheelLanded, else 0
};

struct BallPoint {
  int x, y;
};

// A point of the wheel at an angle (radians) and radius, as the ball and the pockets are
// placed: (centre + round(cos a x r), centre + round(sin a x r)), halves away from zero.
BallPoint WheelPoint(double angle, double radius);
// The boundary at the start of pocket position k at the wheel's angle (degrees): pockets are
// drawn with (sin, cos) of the negated angle.
BallPoint PocketBoundary(int position, double wheelDegrees, double radius);

class BallMotion {
 public:
  explicit BallMotion(int restingPocket);

  void Launch();
  void Drop();
  // The number reported on landing; a negative target lands in the pocket of its magnitude.
  void SetTarget(int target);

  // One frame after the wheel turned to wheelDegrees. The rim events cannot be skipped: a
  // long frame that carries the ball from above the rim to deep inside it still reports
  // the crossing in that frame (and the inside event in the next).
  std::vector<WheelEvent> Step(double factor, double wheelDegrees);

  int State() const { return state_; }
  double Radius() const { return radius_; }
  double Speed() const { return speed_; }
  double Angle() const { return angle_; }
  int Pocket() const { return pocket_; }
  int Target() const { return target_; }
  BallPoint Position() const { return position_; }

 private:
  void Circle();

  int state_ = kBallInPocket;
  double radius_ = kWheelRadius - 35;
  double speed_ = 0.5;  // pockets per frame
  double angle_ = 0;
  int pocket_;
  int target_ = -1;
  // Where the falling ball stands to the rim: each launch reports the crossing and then the
  // inside once.
  enum Rim { kRimAbove, kRimCrossed, kRimInside };
  Rim rim_ = kRimAbove;
  BallPoint position_{kWheelCentre, kWheelCentre};
};

}  // namespace casino::roulette
