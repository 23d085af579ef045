/*
 * Reduces wheel states to single numbers for the driving effects: the largest slip under a surface
 * filter, and an eased ramp.
 */
#include "game/driving/wheel_reading.h"

#include <algorithm>

namespace rw::driving {

bool counts(physics::SurfaceKind kind, SurfaceFilter filter) {
  const bool asphalt = kind == physics::SurfaceKind::Asphalt;
  return filter == AnySurface || (filter == OnlyAsphalt) == asphalt;
}

float hardestSlip(const VehicleController& car, SurfaceFilter filter) {
  float slip = 0.0f;
  for (int i = 0; i < physics::kWheelCount; ++i) {
    const physics::WheelPose wheel = car.wheel(i);
    if (wheel.inContact && counts(wheel.surface, filter)) slip = std::max(slip, wheel.slip);
  }
  return slip;
}

float ramp(float value, float from, float to) {
  // An empty or reversed range becomes a step at `to`, which also avoids dividing by zero.
  if (!(to > from)) return value >= to ? 1.0f : 0.0f;
  const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
  // A quarter of the way gives 0.0625 * 2.5, about 0.16.
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace rw::driving
