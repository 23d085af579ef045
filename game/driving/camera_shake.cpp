#include "game/driving/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace rw {
namespace {
// Two rates that never line up, so the jolt does not read as a wobble.
constexpr float kPitchRate = 41.0f;  // radians per second
constexpr float kRollRate = 29.0f;
constexpr float kRollShare = 0.6f;
}  // namespace

float CameraShake::strengthAt(double now) const {
  if (kickedAt_ < 0.0 || now < kickedAt_) return 0.0f;
  return kicked_ * std::exp(-std::max(decayPerSecond, 0.0f) * float(now - kickedAt_));
}

float CameraShake::strength() const { return strengthAt(engine().clock().time()); }

void CameraShake::kick(float strength) {
  if (!std::isfinite(strength)) return;
  strength = std::clamp(strength, 0.0f, 1.0f);
  const double now = engine().clock().time();
  if (strength <= strengthAt(now)) return;
  kicked_ = strength;
  kickedAt_ = now;
}

void CameraShake::undoTilt() {
  if (!tilted_) return;
  tilted_ = false;
  Transform& self = transform();
  if (self.rotation() == left_) self.setRotation(left_ * glm::inverse(applied_));
}

void CameraShake::lateUpdate() {
  undoTilt();
  const double now = engine().clock().time();
  const float strength = strengthAt(now);
  tilt_ = 0.0f;
  if (strength < 1e-3f) return;
  // Squared, so small kicks stay gentle and a crash really jolts; the
  // phase starts at the kick, so the frame of the kick shows it in full.
  const float amplitude = glm::radians(maxDegrees) * strength * strength;
  const float t = float(now - kickedAt_);
  const float pitch = amplitude * std::cos(kPitchRate * t);
  const float roll = amplitude * kRollShare * std::cos(kRollRate * t + 0.7f);
  tilt_ = glm::degrees(std::abs(pitch) + std::abs(roll));
  Transform& self = transform();
  applied_ = glm::angleAxis(pitch, glm::vec3(1, 0, 0)) * glm::angleAxis(roll, glm::vec3(0, 0, 1));
  self.setRotation(self.rotation() * applied_);
  left_ = self.rotation();
  tilted_ = true;
}

void CameraShake::onDisable() {
  undoTilt();
  kicked_ = 0.0f;
  kickedAt_ = -1.0;
  tilt_ = 0.0f;
}

}  // namespace rw
