// World: raycast vehicles.

#include <string>

#include "platform/physics/input_check.h"
#include "platform/physics/world.h"
#include "platform/physics/world_impl.h"

namespace rw::physics {

// Refuses an unknown body and a body that is not dynamic with a log line and an empty id. Only
// after both checks is the chassis record changed, so a refused call leaves the body as it was.
VehicleId World::addVehicle(BodyId chassis, const VehicleTuning& tuning) {
  BodyRecord* record = impl_->find(chassis);
  if (!record) {
    reportBadInput("addVehicle", "chassis body " + std::to_string(chassis.index) + " is unknown; no vehicle");
    return {};
  }
  const std::string where = describeBody("addVehicle", chassis, record->userData);
  if (record->motion() != Motion::Dynamic) {
    reportBadInput(where, "the chassis must be a dynamic body (mass > 0, not kinematic); no vehicle");
    return {};
  }
  // The record keeps the flag and Bullet's body gets the state; removeVehicle takes both back.
  record->neverSleeps = true;
  record->body->forceActivationState(DISABLE_DEACTIVATION);
  return impl_->vehicles.insert(std::make_unique<Vehicle>(impl_->world, *record, checkedTuning(tuning, where)));
}

void World::removeVehicle(VehicleId id) {
  // Erasing hands the vehicle over, so it lives to the end of this call and its chassis id can
  // still be read.
  std::unique_ptr<Vehicle> vehicle = impl_->vehicles.erase(id);
  if (!vehicle) return;
  if (BodyRecord* record = impl_->find(vehicle->chassisId())) {
    record->neverSleeps = false;
    if (record->motion() == Motion::Dynamic) {
      // Forced because Bullet's setActivationState leaves a body in DISABLE_DEACTIVATION as it is.
      // The zeroed timer then gives the body the full rest time before it may sleep.
      record->body->forceActivationState(ACTIVE_TAG);
      record->body->setDeactivationTime(0);
    }
  }
}

void World::setVehicleInput(VehicleId id, float throttle, float steer, float brake) {
  Vehicle* vehicle = impl_->vehicles.get(id);
  if (!vehicle) return;
  const char* where = "setVehicleInput";
  // Out-of-range values are clamped, so a throttle of 1.5 acts as 1; the third number, 0, is the
  // fallback.
  vehicle->setInput(checkedClamp(throttle, -1.0f, 1.0f, 0.0f, where, "throttle"),
                    checkedClamp(steer, -1.0f, 1.0f, 0.0f, where, "steer"),
                    checkedClamp(brake, 0.0f, 1.0f, 0.0f, where, "brake"));
}

float World::speedKmh(VehicleId id) const {
  const Vehicle* vehicle = impl_->vehicles.get(id);
  return vehicle ? vehicle->speedKmh() : 0.0f;
}

WheelPose World::wheelPose(VehicleId id, int wheel) const {
  const Vehicle* vehicle = impl_->vehicles.get(id);
  if (!vehicle || wheel < 0 || wheel >= kWheelCount) return {};
  return vehicle->wheelPose(wheel);
}

}  // namespace rw::physics
