#pragma once
// The driving model of a vehicle: a raycast car on the Rigidbody and
// colliders of its own object. While enabled it drives from the player's
// input: keys up/w (throttle), down/s (brake, then reverse), left/a and
// right/d (steer), space (brake), plus the Input virtual axes "throttle"
// (-1..1), "steer" (-1..1, +1 right) and "brake" (0..1) that on-screen hold
// buttons and scenarios set; keys and axes add up and are clamped. Disabled,
// it takes no input and rolls to a stop. Made kinematic, the car stands still.
//
// The defaults make the game's standard car: a Rigidbody of about 1200 kg on
// a BoxCollider of about 2 x 1 x 4.2 m with its centre 0.3 m above the
// object's origin (the centre of mass). Forces are in newtons.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/physics/vehicle_tuning.h"

namespace rw {

class VehicleController : public Component {
 public:
  bool isPlayer = true;  // the player's car, as VehicleSceneManager reports it
  float maxEngineForce = 6000.0f;  // N at full throttle over the driven wheels
  float maxBrakeForce = 12000.0f;  // N at full brake over all wheels
  float maxSteerDegrees = 32.0f;   // front wheel angle at full lock, at low speed

  // Tuning ------------------------------------------------------------------
  // Suspension top mounts of the left wheels in the object's space (forward is
  // +z, left is +x); the right wheels mirror them.
  glm::vec3 frontWheel{0.85f, 0.0f, 1.35f};
  glm::vec3 rearWheel{0.85f, 0.0f, -1.3f};
  float wheelRadius = 0.38f;
  float suspensionRestLength = 0.3f;
  float suspensionTravel = 0.25f;      // m the spring may compress
  float suspensionStiffness = 30.0f;   // per kg of chassis
  float suspensionDamping = 3.5f;      // while extending
  float suspensionCompression = 2.4f;  // while compressing
  float frictionSlip = 2.0f;           // tyre grip
  float rearGrip = 1.0f;               // 0.1..1: the rear tyres' share of it; below 1 the car drifts at the limit
  float rollInfluence = 0.1f;          // 0..1: how far cornering rolls the body
  std::string drive = "rear";          // driven wheels: "rear", "front" or "all"
  float maxReverseKmh = 40.0f;
  float coastForce = 1200.0f;       // N of rolling resistance and engine braking off the throttle
  float dragCoefficient = 4.0f;     // N per (m/s)^2; sets the top speed
  float steeringSpeedDegrees = 160.0f;  // how fast the wheels turn towards the stick, per second
  float maxCorneringG = 1.3f;       // steering at speed asks no more sideways grip than this
  float antiRoll = 0.0f;            // per kg, like the springs: keeps the body level in bends
  float airDamping = 0.0f;          // share of pitch and roll spin lost per second in the air
  int propLayer = -1;               // objects on this layer are never stood on by a wheel (-1: none)
  // Optional wheel objects (front left, front right, rear left, rear right)
  // placed on the wheels after every step, turning and spinning.
  std::vector<ObjectRef> wheels;

  static void reflect(TypeBuilder<VehicleController>& t) {
    t.field("isPlayer", &VehicleController::isPlayer)
        .field("maxEngineForce", &VehicleController::maxEngineForce)
        .field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .field("maxSteerDegrees", &VehicleController::maxSteerDegrees)
        .field("frontWheel", &VehicleController::frontWheel)
        .field("rearWheel", &VehicleController::rearWheel)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionTravel", &VehicleController::suspensionTravel)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rearGrip", &VehicleController::rearGrip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("drive", &VehicleController::drive)
        .field("maxReverseKmh", &VehicleController::maxReverseKmh)
        .field("coastForce", &VehicleController::coastForce)
        .field("dragCoefficient", &VehicleController::dragCoefficient)
        .field("steeringSpeedDegrees", &VehicleController::steeringSpeedDegrees)
        .field("maxCorneringG", &VehicleController::maxCorneringG)
        .field("antiRoll", &VehicleController::antiRoll)
        .field("airDamping", &VehicleController::airDamping)
        .field("propLayer", &VehicleController::propLayer)
        .field("wheels", &VehicleController::wheels);
  }

  // Speed along the car's forward axis in km/h: absolute, and negative while
  // reversing. Zero while the car is not in the world.
  float speedKmh() const;
  float signedSpeedKmh() const;
  // The driver's input as the car last took it (zero while disabled).
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  float brake() const { return brake_; }
  // Wheels touching the ground after the last step (0..4).
  int groundedWheels() const;
  // Wheel 0..3 (front left, front right, rear left, rear right) after the last step:
  // where it is, whether it touches, how hard it slides and on what.
  physics::WheelPose wheel(int index) const;
  // The settings as the physics world takes them (bad values repaired, with a log line).
  physics::VehicleTuning tuning() const;

  void awake() override;
  void onDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  friend class PhysicsSystem;
  // Reads the driver's input for the coming step (zeros while disabled).
  void readInput();

  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  float brake_ = 0.0f;
};

}  // namespace rw
