#include "game/garage/lerp_camera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"

namespace rw {

void lerpcamera::update() {
  const GameObject* a = from.get();
  const GameObject* b = to.get();
  if (!a || !b) return;
  float t = std::clamp(static_cast<float>(engine().clock().time()) * speed, 0.0f, 1.0f);
  glm::quat q0 = a->transform().rotation();
  glm::quat q1 = b->transform().rotation();
  // The shorter way round, so the blend never passes through a zero quaternion.
  if (glm::dot(q0, q1) < 0.0f) q1 = -q1;
  transform().setRotation(glm::normalize(q0 * (1.0f - t) + q1 * t));
}

}  // namespace rw
