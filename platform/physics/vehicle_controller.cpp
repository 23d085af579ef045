/*
 * Carries the component's fields and the player's input to the physics side, and answers questions
 * about the running car by asking PhysicsSystem. awake registers the car and onDestroy takes it
 * out again; tuning translates the fields into physics settings, and readInput refreshes the three
 * stored input values. The speed and wheel getters look the car up by this component and give
 * zeros or a default pose when there is no current PhysicsSystem.
 */
#include "platform/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace rw {
namespace {

// An unknown name means rear drive, so a misspelt value still gives a drivable car; checkContent
// is where the spelling gets reported.
physics::DriveWheels driveWheels(const std::string& drive) {
  if (drive == "front") return physics::DriveWheels::Front;
  if (drive == "all") return physics::DriveWheels::All;
  return physics::DriveWheels::Rear;
}

// Two keys for one direction count once: up and w together give 1, not 2, so one opposite key
// still cancels them exactly.
float key(const Input& input, const char* one, const char* other) {
  return input.keyHeld(one) || input.keyHeld(other) ? 1.0f : 0.0f;
}

// An axis that is not a number counts as released.
float axis(const Input& input, const char* name) {
  const float value = input.virtualAxis(name);
  return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

void VehicleController::awake() {
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->addVehicle(*this);
}

void VehicleController::onDestroy() {
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->removeVehicle(*this);
}

void VehicleController::readInput() {
  if (!isActiveAndEnabled()) {
    throttle_ = steer_ = brake_ = 0.0f;
    return;
  }
  const Input& input = Engine::current().input();
  // The sum can leave the range, so it is clamped last: w with the throttle axis at 0.5 gives 1.5
  // and becomes 1, while w and s held together leave the axis its 0.5.
  throttle_ = std::clamp(key(input, "up", "w") - key(input, "down", "s") + axis(input, "throttle"), -1.0f, 1.0f);
  steer_ = std::clamp(key(input, "right", "d") - key(input, "left", "a") + axis(input, "steer"), -1.0f, 1.0f);
  brake_ = std::clamp((input.keyHeld("space") ? 1.0f : 0.0f) + axis(input, "brake"), 0.0f, 1.0f);
}

float VehicleController::signedSpeedKmh() const {
  PhysicsSystem* physics = PhysicsSystem::current();
  return physics ? physics->vehicleSpeedKmh(*this) : 0.0f;
}

float VehicleController::speedKmh() const { return std::abs(signedSpeedKmh()); }

int VehicleController::groundedWheels() const {
  PhysicsSystem* physics = PhysicsSystem::current();
  return physics ? physics->groundedWheels(*this) : 0;
}

physics::WheelPose VehicleController::wheel(int index) const {
  PhysicsSystem* physics = PhysicsSystem::current();
  // An index outside 0..3 gets the same answer as a car without physics: a default pose with
  // inContact false.
  if (!physics || index < 0 || index >= physics::kWheelCount) return {};
  return physics->wheelState(*this, index);
}

physics::VehicleTuning VehicleController::tuning() const {
  physics::VehicleTuning t;
  const glm::vec3 mirror(-1.0f, 1.0f, 1.0f);
  t.wheelPositions = {frontWheel, frontWheel * mirror, rearWheel, rearWheel * mirror};
  t.wheelRadius = wheelRadius;
  t.suspensionRestLength = suspensionRestLength;
  t.maxSuspensionTravel = suspensionTravel;
  t.suspensionStiffness = suspensionStiffness;
  t.suspensionCompression = suspensionCompression;
  t.suspensionDamping = suspensionDamping;
  t.frictionSlip = frictionSlip;
  t.rearGripShare = rearGrip;
  t.rollInfluence = rollInfluence;
  t.drive = driveWheels(drive);
  t.maxEngineForce = maxEngineForce;
  t.maxReverseKmh = maxReverseKmh;
  t.maxBrakeForce = maxBrakeForce;
  t.coastForce = coastForce;
  t.dragCoefficient = dragCoefficient;
  t.maxSteerAngle = glm::radians(maxSteerDegrees);
  t.steeringSpeed = glm::radians(steeringSpeedDegrees);
  t.maxCorneringG = maxCorneringG;
  t.antiRoll = antiRoll;
  t.airDamping = airDamping;
  // Takes the layer out of what the wheels stand on: layer 3 clears bit 0x8. The range test keeps
  // -1 and values above 31 away from the shift, which is undefined for them on a 32-bit number.
  if (propLayer >= 0 && propLayer < 32) t.groundMask &= ~(1u << propLayer);
  return t;
}

void VehicleController::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<Rigidbody>())
    problems.push_back("needs a Rigidbody on the same object (the car's chassis)");
  if (drive != "rear" && drive != "front" && drive != "all")
    problems.push_back("drive must be \"rear\", \"front\" or \"all\", not \"" + drive + "\"");
  if (wheels.size() > 4) problems.push_back("wheels lists " + std::to_string(wheels.size()) + " objects; a car has 4");
  const struct {
    const char* name;
    float value;
  } positive[] = {{"maxEngineForce", maxEngineForce}, {"maxBrakeForce", maxBrakeForce},
                  {"wheelRadius", wheelRadius},       {"suspensionStiffness", suspensionStiffness},
                  {"frictionSlip", frictionSlip}};
  for (const auto& [name, value] : positive) {
    // The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
    // pass as a good value.
    if (!std::isfinite(value) || value <= 0.0f)
      problems.push_back(std::string(name) + " " + std::to_string(value) + " must be above 0");
  }
  if (!std::isfinite(maxSteerDegrees) || maxSteerDegrees < 0.0f || maxSteerDegrees > 85.0f)
    problems.push_back("maxSteerDegrees " + std::to_string(maxSteerDegrees) + " must lie in 0..85");
  if (!std::isfinite(rearGrip) || rearGrip < 0.1f || rearGrip > 1.0f)
    problems.push_back("rearGrip " + std::to_string(rearGrip) + " must lie in 0.1..1");
}

}  // namespace rw
