#pragma once
// How a raycast vehicle is built and how it drives. The defaults are the game's
// standard car: about 1200 kg on a 2 x 1 x 4.2 m box chassis whose box sits
// 0.3 m above the body's centre of mass.

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/surface.h"

namespace rw::physics {

constexpr int kWheelCount = 4;

// Wheel order everywhere: front left, front right, rear left, rear right.
enum class WheelSlot { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

enum class DriveWheels { Front, Rear, All };

struct VehicleTuning {
  // Top mounts of the suspension in chassis space (relative to the chassis
  // body's position, its centre of mass). Forward is +z, so left is +x.
  // Each wheel's centre hangs the current suspension length below its mount.
  std::array<glm::vec3, kWheelCount> wheelPositions{{
      {0.85f, 0.0f, 1.35f},
      {-0.85f, 0.0f, 1.35f},
      {0.85f, 0.0f, -1.3f},
      {-0.85f, 0.0f, -1.3f},
  }};
  float wheelRadius = 0.38f;                 // m
  float suspensionRestLength = 0.3f;         // m, also the longest the spring gets
  float maxSuspensionTravel = 0.25f;         // m the spring may compress below rest
  // Spring and dampers are per kilogram of chassis, as Bullet counts them:
  // a wheel pushes with stiffness * compression * chassis mass.
  float suspensionStiffness = 30.0f;
  float suspensionCompression = 2.4f;        // damping while compressing
  float suspensionDamping = 3.5f;            // damping while extending
  float maxSuspensionForce = 40000.0f;       // N per wheel; high so landings are caught
  float frictionSlip = 2.0f;                 // tyre grip, as a friction coefficient
  // The rear tyres' grip as a share of frictionSlip while the car runs
  // straight: below 1 the tail lets go first at the limit and the car drifts
  // instead of pushing wide; the share climbs back to 1 as the slip grows.
  float rearGripShare = 1.0f;
  float rollInfluence = 0.1f;                // 0..1: how much cornering force rolls the body
  DriveWheels drive = DriveWheels::Rear;
  float maxEngineForce = 5600.0f;            // N at full throttle, over all driven wheels
  float reverseForceScale = 0.5f;            // share of the engine force going backwards
  float maxReverseKmh = 40.0f;               // no drive backwards beyond this
  float maxBrakeForce = 12000.0f;            // N over all wheels at full brake
  float coastForce = 1200.0f;                // N: rolling resistance and engine braking off the throttle
  float dragCoefficient = 3.0f;              // N per (m/s)^2 of air drag; sets the top speed
  float maxSteerAngle = 0.55f;               // rad at the front wheels, at low speed
  float steeringSpeed = 2.5f;                // rad per second the wheels turn towards the stick
  // Above walking pace the steering angle is capped so the turn asks for no
  // more than this sideways acceleration (in g): full lock at speed stays drivable.
  float maxCorneringG = 1.4f;
  // Anti-roll bars, per kg of chassis like the springs: an axle whose two
  // wheels are compressed by different amounts pushes the body level with
  // antiRoll * difference * chassis mass.
  float antiRoll = 0.0f;
  // With no wheel on the ground, this share of the body's pitch and roll spin
  // goes per second (yaw is kept): jumps land flatter without looking steered.
  float airDamping = 0.0f;
  uint32_t groundMask = 0xffffffffu;         // layers the wheels stand on

  friend bool operator==(const VehicleTuning&, const VehicleTuning&) = default;
};

struct WheelPose {
  glm::vec3 position{0.0f};                   // wheel centre, world space
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // chassis * steering * spin; the axle is local x
  bool inContact = false;
  float slip = 0.0f;  // 0 while the tyre grips, towards 1 the harder it slides
  SurfaceKind surface = SurfaceKind::Asphalt;  // under the wheel, while in contact
  // Where the tyre touches the ground and the ground's normal there (world
  // space), and how fast the spring was being squeezed (m/s, > 0 compressing);
  // meaningful only while in contact.
  glm::vec3 contactPoint{0.0f};
  glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
  float compressionSpeed = 0.0f;
};

}  // namespace rw::physics
