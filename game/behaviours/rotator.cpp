#include "game/behaviours/rotator.h"

#include "platform/engine/engine.h"

namespace rw {

// The yaw is read back from the transform, so a turn made elsewhere is kept and added to.
void Rotator::update() {
  time += static_cast<float>(engine().clock().deltaTime());
  const float a = curve.Evaluate(time);
  const float yaw = headingDegrees(transform().rotation());
  transform().setRotation(eulerDegrees(0, yaw + a * speed, 0));
}

}  // namespace rw
