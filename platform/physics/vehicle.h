#pragma once
// A raycast vehicle on a chassis body: Bullet's btRaycastVehicle plus the
// driving model (engine, brakes, coasting, drag, speed-sensitive steering).
// Internal to physics; the game drives it through World.

#include <array>
#include <memory>
#include <string_view>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/body_record.h"
#include "platform/physics/vehicle_tuning.h"

namespace rw::physics {

class WheelRaycaster;

// Repairs non-finite or out-of-range tuning values, logging each under `where`.
VehicleTuning checkedTuning(const VehicleTuning& tuning, std::string_view where);

class Vehicle {
 public:
  // The chassis record must outlive the vehicle; tuning must be checked.
  Vehicle(btDynamicsWorld& world, BodyRecord& chassis, const VehicleTuning& tuning);
  ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  BodyId chassisId() const { return chassis_.id; }
  // Inputs already clamped: throttle and steer -1..1, brake 0..1.
  void setInput(float throttle, float steer, float brake);
  // Before each step: applies the inputs to the wheels and drag to the chassis.
  // A chassis that is not dynamic (say, made kinematic) is left alone.
  void beforeStep(float dt);
  // After each step: places the wheels where the chassis ended up.
  void afterStep();
  float speedKmh() const;
  WheelPose wheelPose(int wheel) const;

 private:
  float forwardSpeed() const;  // m/s along the chassis' +z
  float steerLimit(float speed) const;
  // The rear tyres' grip share this step, from the tuning's and the body's slip angle.
  float rearGripShare() const;
  void drive(float speed, float dt);
  void rollingDrag(float speed);
  void antiRollBars();
  void dampInAir(float dt);

  btDynamicsWorld& world_;
  BodyRecord& chassis_;
  VehicleTuning tuning_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  WheelRaycaster* wheelRays_ = nullptr;  // raycaster_, as what it is
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool inWorld_ = false;
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  float brake_ = 0.0f;
  float steerAngle_ = 0.0f;  // current front wheel angle, + = driver's right
  float wheelbase_ = 0.0f;
  std::array<SurfaceKind, kWheelCount> surface_{};  // under each wheel at its last contact
  std::array<float, kWheelCount> slip_{};
};

}  // namespace rw::physics
