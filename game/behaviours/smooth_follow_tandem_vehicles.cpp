/*
 * Chooses the followed object by number, starting with the first, and runs the shared follow step
 * late in the frame.
 */
#include "game/behaviours/smooth_follow_tandem_vehicles.h"

#include "game/behaviours/target_id.h"
#include "platform/engine/engine.h"

namespace rw {

void SmoothFollowTandemVehicles::start() { SwitchCameraTarget(1); }

void SmoothFollowTandemVehicles::lateUpdate() { followStep(engine().clock().deltaTime()); }

void SmoothFollowTandemVehicles::SwitchCameraTarget(int id) {
  // Ids count from 1, so id 2 means index 1; the range check has to come before the subtraction
  // and cast.
  if (!targetIdInRange(id, cameraTaget.size(), "SmoothFollowTandemVehicles", gameObject(), "cameraTaget")) return;
  target = cameraTaget[static_cast<size_t>(id - 1)];
}

void SmoothFollowTandemVehicles::switchCameraTargetArgument(std::string_view id) {
  if (auto n = parseTargetId(id, "SmoothFollowTandemVehicles", gameObject())) SwitchCameraTarget(*n);
}

}  // namespace rw
