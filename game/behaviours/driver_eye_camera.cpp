/*
 * Looks up the tagged vehicle and its eye afresh each frame, so a change of vehicle is picked up
 * without being told.
 */
#include "game/behaviours/driver_eye_camera.h"

#include "platform/engine/engine.h"

namespace rw {

void DriverEyeCamera::lateUpdate() {
  GameObject* vehicle = engine().findWithTag(targetTag);
  if (!vehicle) return;
  GameObject* eye = vehicle->findChild(eyeName);
  const Transform& from = eye ? eye->transform() : vehicle->transform();
  transform().setPosition(from.position());
  transform().setRotation(from.rotation());
}

}  // namespace rw
