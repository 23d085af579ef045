/*
 * Scales the turn by frame time, so the speed does not depend on frame rate.
 */
#include "game/behaviours/rotate_around.h"

#include "platform/engine/engine.h"

namespace rw {

void RotateAround::update() {
  const float degrees = rotationSpeed * static_cast<float>(engine().clock().deltaTime());
  transform().rotateAround(kPivot, glm::vec3(0, 1, 0), degrees);
}

}  // namespace rw
