#pragma once
// The double-zero wheel's pockets in drawing order, position 0 first ("0", "2", "14", ...,
// "00" at position 19), and the colour of each.
namespace casino::roulette {

enum class PocketColour { Green, Red, Black };

const char* WheelLabel(int position);  // "0".."36", "00"; 0 <= position < 38
int WheelNumber(int position);         // 37 for "00"
int WheelPosition(int number);         // -1 for a number outside 0..37
PocketColour ColourAt(int position);   // green 0 and 19, red the other even positions
// The pocket the ball comes to rest in for a target: the wheel's frame is turned against the
// labels by 10 pockets. A target below 0 (a landing without a result) rests in the pocket
// of its magnitude, so -1 - k lands on number k + 1.
int LandingIndex(int target);

}  // namespace casino::roulette
