/*
 * Picks the target once from the stored vehicle number, then follows it in the per-frame update.
 */
#include "game/behaviours/smooth_follow_tandem.h"

#include <string>

#include "game/progress/keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw {

void SmoothFollowTandem::start() {
  int vehicle = progress::get(progress::kVehicle);
  // With three vehicles, 3 picks index 2, while 0 or 4 falls back. Without the lower test, 0 would
  // pass the size check and index before the list.
  if (vehicle >= 1 && static_cast<size_t>(vehicle) <= vehicles.size()) {
    target = vehicles[static_cast<size_t>(vehicle - 1)];
    return;
  }
  // The level run falls back to the first vehicle in the same case; follow that one.
  logLine("SmoothFollowTandem: " + gameObject().path() + ": stored Vehicle " + std::to_string(vehicle) +
          " is outside vehicles (1 to " + std::to_string(vehicles.size()) + ")" +
          (vehicles.empty() ? "; keeping the camera's target" : "; following vehicle 1"));
  if (!vehicles.empty()) target = vehicles.front();
}

void SmoothFollowTandem::update() { followStep(engine().clock().deltaTime()); }

void SmoothFollowTandem::ResetCar1() {
  GameObject* followed = target.get();
  if (!followed) return;
  // Only the position is set; the next follow step goes back behind the target and eases the
  // height from here.
  transform().setPosition(followed->transform().position() + glm::vec3(0, kResetLift, 0));
}

}  // namespace rw
