/*
 * Faces a point captured once, then circles it about the vertical axis by frame time: speedMod 2
 * gives 40 degrees per second.
 */
#include "game/garage/rotate_camera.h"

#include "platform/engine/engine.h"

namespace rw {

void rotatecamera::start() {
  if (const GameObject* t = target.get()) point = t->transform().position();
  transform().lookAt(point);
}

void rotatecamera::update() {
  float degrees = kDegreesPerSecond * speedMod * static_cast<float>(engine().clock().deltaTime());
  transform().rotateAround(point, {0.0f, 1.0f, 0.0f}, degrees);
}

}  // namespace rw
