/*
 * Eases a camera's heading and height towards its target's, then rebuilds the camera's position
 * from them. The camera's own transform carries the eased state from one step to the next.
 */
#include "game/behaviours/chase_follow.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"

namespace rw {

float lerpAngleDegrees(float a, float b, float t) {
  // From 350 to 10 the remainder is -340, which wraps to 20, so the heading runs on to 370, not
  // back through 180.
  float d = std::fmod(b - a, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360.
  if (d >= 360.0f) d -= 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return a + d * std::clamp(t, 0.0f, 1.0f);
}

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

void ChaseCamera::followStep(double dtSeconds) {
  GameObject* followed = target.get();
  if (!followed) return;
  const Transform& t = followed->transform();
  glm::vec3 targetPosition = t.position();
  float wantedAngle = headingDegrees(t.rotation());
  float wantedHeight = targetPosition.y + height;

  Transform& self = transform();
  float currentAngle = headingDegrees(self.rotation());
  float currentHeight = self.position().y;
  float dt = static_cast<float>(dtSeconds);
  // With a damping of 3, a 0.02 s step covers 6% of the remaining turn; the clamp keeps a long
  // frame from overshooting.
  currentAngle = lerpAngleDegrees(currentAngle, wantedAngle, rotationDamping * dt);
  currentHeight = lerpClamped(currentHeight, wantedHeight, heightDamping * dt);

  float radians = glm::radians(currentAngle);
  // The horizontal distance is not eased, only the direction and height are.
  glm::vec3 position = targetPosition - glm::vec3(std::sin(radians), 0.0f, std::cos(radians)) * distance;
  position.y = currentHeight;
  self.setPosition(position);
  self.lookAt(targetPosition, glm::vec3(0, 1, 0));
}

}  // namespace rw
