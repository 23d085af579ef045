#pragma once
// Scaling made for the 800 x 480 landscape reference screen: a value v
// becomes v * 480 / 800 * w / h on a w x h screen, worked left to right in
// floating point, so on the reference screen nothing changes and on a wider
// one things spread out sideways. A screen without a size changes nothing.

namespace rw {

class GameObject;

inline constexpr float kReferenceWidth = 800.0f;
inline constexpr float kReferenceHeight = 480.0f;

float aspectScaled(float value, float screenWidth, float screenHeight);
// The local scale's x and the local position's x of `object`, scaled.
void scaleXForScreen(GameObject& object, float screenWidth, float screenHeight);
void scalePositionXForScreen(GameObject& object, float screenWidth, float screenHeight);

}  // namespace rw
