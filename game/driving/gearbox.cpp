#include "game/driving/gearbox.h"

#include <algorithm>
#include <cmath>

namespace rw::driving {
namespace {
// Revs the slipping clutch lets the engine take at full throttle from rest.
constexpr float kLaunchShare = 0.35f;
}  // namespace

float Gearbox::rpmIn(const GearboxSettings& settings, int gear, float speedKmh) const {
  const float top = settings.gearTopKmh[size_t(gear - 1)];
  return settings.redlineRpm * speedKmh / std::max(top, 1.0f);
}

bool Gearbox::step(const GearboxSettings& settings, float speedKmh, float throttle) {
  const int gears = int(settings.gearTopKmh.size());
  if (gears == 0 || !std::isfinite(speedKmh) || !std::isfinite(throttle)) {
    gear_ = 1;
    rpm_ = settings.idleRpm;
    return false;
  }
  speedKmh = std::max(speedKmh, 0.0f);
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  const int before = gear_ = std::clamp(gear_, 1, gears);
  // One shift a step: a car that brakes hard comes down the box gear by gear.
  if (gear_ < gears && rpmIn(settings, gear_, speedKmh) > settings.shiftUpShare * settings.redlineRpm) {
    ++gear_;
  } else if (gear_ > 1 && rpmIn(settings, gear_, speedKmh) < settings.shiftDownShare * settings.redlineRpm &&
             rpmIn(settings, gear_ - 1, speedKmh) < settings.shiftUpShare * settings.redlineRpm * 0.95f) {
    --gear_;
  }
  const float range = settings.redlineRpm - settings.idleRpm;
  const float clutch = settings.idleRpm + range * kLaunchShare * throttle;
  rpm_ = std::clamp(std::max(rpmIn(settings, gear_, speedKmh), clutch), settings.idleRpm, settings.redlineRpm);
  return gear_ != before;
}

}  // namespace rw::driving
