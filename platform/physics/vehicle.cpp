#include "platform/physics/vehicle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/box_ray.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/input_check.h"

namespace rw::physics {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kMsToKmh = 3.6f;
// Below this speed (m/s) a pedal against the direction of travel drives
// instead of braking, and steering is never capped.
constexpr float kCrawlSpeed = 1.0f / kMsToKmh;
// A tail that lets go grips again as the body's slip angle (radians) grows
// from the first figure to the second: the car holds a drift instead of
// spinning round, with no counter-steer from the driver.
constexpr float kDriftFrom = 0.03f;
constexpr float kDriftHeld = 0.12f;
// Below this speed (m/s) the slip angle is noise and the rear keeps its grip share.
constexpr float kDriftSpeed = 5.0f;

}  // namespace

// A loose body lighter than this share of the car is never stood on: a ball
// caught under a wheel would be pressed into the ground by the spring and
// kick the car round; the body shoves it aside instead.
constexpr float kStoodOnShare = 0.25f;

// The wheels' rays: everything solid in the ground mask except the chassis
// and loose light props. Bullet casts one ray per wheel per step, in wheel
// order; the raycaster keeps what each hit is made of (or that it hit
// nothing) in that order.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  std::vector<std::optional<SurfaceKind>> hits;

  WheelRaycaster(btCollisionWorld& world, const BodyRecord& chassis, uint32_t groundMask)
      : world_(world), chassis_(chassis), groundMask_(groundMask) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& from, const btVector3& to, const BodyRecord& chassis, uint32_t mask)
          : ClosestRayResultCallback(from, to), chassis(chassis), mask(mask) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* record = recordOf(object);
        if (object == chassis.body.get() || !record || record->trigger || !((mask >> record->layer) & 1u))
          return false;
        const bool standsOn = record->motion() != Motion::Dynamic || record->mass >= kStoodOnShare * chassis.mass;
        return standsOn && !boxes.take(*object);
      }
      const BodyRecord& chassis;
      uint32_t mask;
      mutable BoxRayHits boxes{m_rayFromWorld, m_rayToWorld};
    };
    Callback callback(from, to, chassis_, groundMask_);
    // Bullet's default ray test against boxes misses on very large ones (a
    // ground slab hundreds of metres wide); GJK stays exact.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(from, to, callback);
    callback.boxes.mergeInto(callback);
    if (!callback.hasHit()) {
      hits.push_back(std::nullopt);
      return nullptr;
    }
    hits.push_back(recordOf(callback.m_collisionObject)->surface);
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.safeNormalize();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const BodyRecord& chassis_;
  uint32_t groundMask_;
};

namespace {

struct TuningLimit {
  const char* name;
  float VehicleTuning::*field;
  float low;
  float high;
};

constexpr TuningLimit kTuningLimits[] = {
    {"wheelRadius", &VehicleTuning::wheelRadius, 0.01f, 10.0f},
    {"suspensionRestLength", &VehicleTuning::suspensionRestLength, 0.0f, 10.0f},
    {"maxSuspensionTravel", &VehicleTuning::maxSuspensionTravel, 0.0f, 10.0f},
    {"suspensionStiffness", &VehicleTuning::suspensionStiffness, 0.0f, 1e4f},
    {"suspensionCompression", &VehicleTuning::suspensionCompression, 0.0f, 1e3f},
    {"suspensionDamping", &VehicleTuning::suspensionDamping, 0.0f, 1e3f},
    {"maxSuspensionForce", &VehicleTuning::maxSuspensionForce, 0.0f, 1e9f},
    {"frictionSlip", &VehicleTuning::frictionSlip, 0.0f, 100.0f},
    {"rearGripShare", &VehicleTuning::rearGripShare, 0.1f, 1.0f},
    {"rollInfluence", &VehicleTuning::rollInfluence, 0.0f, 1.0f},
    {"maxEngineForce", &VehicleTuning::maxEngineForce, 0.0f, 1e9f},
    {"reverseForceScale", &VehicleTuning::reverseForceScale, 0.0f, 1.0f},
    {"maxReverseKmh", &VehicleTuning::maxReverseKmh, 0.0f, 1e4f},
    {"maxBrakeForce", &VehicleTuning::maxBrakeForce, 0.0f, 1e9f},
    {"coastForce", &VehicleTuning::coastForce, 0.0f, 1e9f},
    {"dragCoefficient", &VehicleTuning::dragCoefficient, 0.0f, 1e6f},
    {"maxSteerAngle", &VehicleTuning::maxSteerAngle, 0.0f, 1.5f},
    {"steeringSpeed", &VehicleTuning::steeringSpeed, 0.0f, 1e3f},
    {"maxCorneringG", &VehicleTuning::maxCorneringG, 0.01f, 100.0f},
    {"antiRoll", &VehicleTuning::antiRoll, 0.0f, 1e4f},
    {"airDamping", &VehicleTuning::airDamping, 0.0f, 100.0f},
};

}  // namespace

VehicleTuning checkedTuning(const VehicleTuning& tuning, std::string_view where) {
  const VehicleTuning defaults;
  VehicleTuning checked = tuning;
  for (const TuningLimit& limit : kTuningLimits) {
    float& value = checked.*limit.field;
    if (isFinite(value) && value >= limit.low && value <= limit.high) continue;
    reportBadInput(where, std::string("tuning ") + limit.name + " " + std::to_string(value) +
                              " is outside " + std::to_string(limit.low) + ".." +
                              std::to_string(limit.high) + "; using " +
                              std::to_string(defaults.*limit.field));
    value = defaults.*limit.field;
  }
  for (int i = 0; i < kWheelCount; ++i) {
    checked.wheelPositions[i] = checkedVector(checked.wheelPositions[i], defaults.wheelPositions[i], where,
                                              "wheel " + std::to_string(i) + " position");
  }
  return checked;
}

Vehicle::Vehicle(btDynamicsWorld& world, BodyRecord& chassis, const VehicleTuning& tuning)
    : world_(world), chassis_(chassis), tuning_(tuning) {
  auto raycaster = std::make_unique<WheelRaycaster>(world, chassis, tuning.groundMask);
  wheelRays_ = raycaster.get();
  raycaster_ = std::move(raycaster);
  btRaycastVehicle::btVehicleTuning wheelTuning;
  wheelTuning.m_suspensionStiffness = tuning.suspensionStiffness;
  wheelTuning.m_suspensionCompression = tuning.suspensionCompression;
  wheelTuning.m_suspensionDamping = tuning.suspensionDamping;
  wheelTuning.m_maxSuspensionTravelCm = tuning.maxSuspensionTravel * 100.0f;
  wheelTuning.m_frictionSlip = tuning.frictionSlip;
  wheelTuning.m_maxSuspensionForce = tuning.maxSuspensionForce;

  vehicle_ = std::make_unique<btRaycastVehicle>(wheelTuning, chassis.body.get(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  // The axle points to the driver's right (-x) so that Bullet's wheel forward,
  // up x axle, is +z.
  const btVector3 axle(-1, 0, 0);
  for (int i = 0; i < kWheelCount; ++i) {
    const bool front = i < 2;
    btWheelInfo& wheel = vehicle_->addWheel(toBt(tuning.wheelPositions[i]), down, axle,
                                            tuning.suspensionRestLength, tuning.wheelRadius,
                                            wheelTuning, front);
    wheel.m_rollInfluence = tuning.rollInfluence;
  }
  const float frontZ = 0.5f * (tuning.wheelPositions[0].z + tuning.wheelPositions[1].z);
  const float rearZ = 0.5f * (tuning.wheelPositions[2].z + tuning.wheelPositions[3].z);
  wheelbase_ = std::max(0.1f, std::abs(frontZ - rearZ));
  afterStep();
}

Vehicle::~Vehicle() {
  if (inWorld_) world_.removeAction(vehicle_.get());
}

void Vehicle::setInput(float throttle, float steer, float brake) {
  throttle_ = throttle;
  steer_ = steer;
  brake_ = brake;
}

float Vehicle::forwardSpeed() const {
  const btRigidBody& body = *chassis_.body;
  return static_cast<float>(body.getLinearVelocity().dot(body.getWorldTransform().getBasis().getColumn(2)));
}

float Vehicle::speedKmh() const { return forwardSpeed() * kMsToKmh; }

float Vehicle::steerLimit(float speed) const {
  const float speedSquared = speed * speed;
  if (speedSquared < kCrawlSpeed * kCrawlSpeed) return tuning_.maxSteerAngle;
  // A turn of radius r = wheelbase / tan(angle) pulls v^2 / r sideways.
  const float gripAngle = std::atan(wheelbase_ * tuning_.maxCorneringG * kGravity / speedSquared);
  return std::min(tuning_.maxSteerAngle, gripAngle);
}

void Vehicle::beforeStep(float dt) {
  const bool dynamic = chassis_.motion() == Motion::Dynamic;
  if (dynamic != inWorld_) {
    if (dynamic) {
      world_.addAction(vehicle_.get());
    } else {
      world_.removeAction(vehicle_.get());
    }
    inWorld_ = dynamic;
  }
  if (!dynamic) return;

  const float speed = forwardSpeed();
  const float target = steer_ * steerLimit(speed);
  const float maxTurn = tuning_.steeringSpeed * dt;
  steerAngle_ += std::clamp(target - steerAngle_, -maxTurn, maxTurn);
  // Bullet steers positive towards the driver's left.
  vehicle_->setSteeringValue(-steerAngle_, 0);
  vehicle_->setSteeringValue(-steerAngle_, 1);

  const float rearShare = rearGripShare();
  for (int i = 0; i < kWheelCount; ++i) {
    const float axleShare = i < 2 ? 1.0f : rearShare;
    vehicle_->getWheelInfo(i).m_frictionSlip = tuning_.frictionSlip * axleShare * surfaceOf(surface_[i]).grip;
  }
  drive(speed, dt);

  btRigidBody& body = *chassis_.body;
  const btVector3 velocity = body.getLinearVelocity();
  body.applyCentralForce(-velocity * (velocity.length() * tuning_.dragCoefficient));
  rollingDrag(speed);
  antiRollBars();
  dampInAir(dt);
  wheelRays_->hits.clear();
}

float Vehicle::rearGripShare() const {
  if (tuning_.rearGripShare >= 1.0f) return 1.0f;
  const btRigidBody& body = *chassis_.body;
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  const btVector3 velocity = body.getLinearVelocity();
  const float forward = static_cast<float>(velocity.dot(basis.getColumn(2)));
  const float sideways = static_cast<float>(velocity.dot(basis.getColumn(0)));
  if (forward < kDriftSpeed) return tuning_.rearGripShare;
  const float slip = std::atan2(std::abs(sideways), forward);
  const float t = std::clamp((slip - kDriftFrom) / (kDriftHeld - kDriftFrom), 0.0f, 1.0f);
  return tuning_.rearGripShare + (1.0f - tuning_.rearGripShare) * t * t * (3.0f - 2.0f * t);
}

void Vehicle::rollingDrag(float speed) {
  float share = 0.0f;
  for (int i = 0; i < kWheelCount; ++i) {
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) share += surfaceOf(surface_[i]).rollingResistance;
  }
  if (share <= 0.0f) return;
  btRigidBody& body = *chassis_.body;
  // Fades in over the first metre per second, so a car at rest is not pushed about.
  const float fade = std::clamp(speed / 1.0f, -1.0f, 1.0f);
  const float weightPerWheel = chassis_.mass * kGravity / kWheelCount;
  body.applyCentralForce(body.getWorldTransform().getBasis().getColumn(2) * (-fade * share * weightPerWheel));
}

void Vehicle::antiRollBars() {
  if (tuning_.antiRoll <= 0.0f) return;
  btRigidBody& body = *chassis_.body;
  const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
  for (int left : {0, 2}) {
    const btWheelInfo& l = vehicle_->getWheelInfo(left);
    const btWheelInfo& r = vehicle_->getWheelInfo(left + 1);
    if (!l.m_raycastInfo.m_isInContact && !r.m_raycastInfo.m_isInContact) continue;
    const float compressionL = l.m_suspensionRestLength1 - l.m_raycastInfo.m_suspensionLength;
    const float compressionR = r.m_suspensionRestLength1 - r.m_raycastInfo.m_suspensionLength;
    const btVector3 force = up * (tuning_.antiRoll * chassis_.mass * (compressionL - compressionR));
    const btVector3 centre = body.getCenterOfMassPosition();
    body.applyForce(force, l.m_raycastInfo.m_hardPointWS - centre);
    body.applyForce(-force, r.m_raycastInfo.m_hardPointWS - centre);
  }
}

void Vehicle::dampInAir(float dt) {
  if (tuning_.airDamping <= 0.0f) return;
  for (int i = 0; i < kWheelCount; ++i) {
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) return;
  }
  btRigidBody& body = *chassis_.body;
  const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
  const btVector3 spin = body.getAngularVelocity();
  const btVector3 yaw = up * spin.dot(up);
  const float kept = std::exp(-tuning_.airDamping * dt);
  body.setAngularVelocity(yaw + (spin - yaw) * kept);
}

void Vehicle::drive(float speed, float dt) {
  float engineForce = 0.0f;
  float brakeForce = 0.0f;
  if (brake_ > 0.0f) {
    brakeForce = brake_ * tuning_.maxBrakeForce;
  } else if (throttle_ > 0.0f) {
    if (speed < -kCrawlSpeed) {
      brakeForce = throttle_ * tuning_.maxBrakeForce;
    } else {
      engineForce = throttle_ * tuning_.maxEngineForce;
    }
  } else if (throttle_ < 0.0f) {
    if (speed > kCrawlSpeed) {
      brakeForce = -throttle_ * tuning_.maxBrakeForce;
    } else if (-speed * kMsToKmh < tuning_.maxReverseKmh) {
      engineForce = throttle_ * tuning_.maxEngineForce * tuning_.reverseForceScale;
    }
  }
  // Bullet only brakes a wheel that has no engine force on it.
  if (engineForce == 0.0f) brakeForce = std::max(brakeForce, tuning_.coastForce);

  const bool frontDriven = tuning_.drive != DriveWheels::Rear;
  const bool rearDriven = tuning_.drive != DriveWheels::Front;
  const int drivenCount = (frontDriven ? 2 : 0) + (rearDriven ? 2 : 0);
  for (int i = 0; i < kWheelCount; ++i) {
    const bool driven = i < 2 ? frontDriven : rearDriven;
    vehicle_->applyEngineForce(driven ? engineForce / drivenCount : 0.0f, i);
    // Bullet takes the brake as the largest impulse per step a wheel may apply.
    vehicle_->setBrake(brakeForce / kWheelCount * dt, i);
  }
}

void Vehicle::afterStep() {
  const std::vector<std::optional<SurfaceKind>>& hits = wheelRays_->hits;
  for (int i = 0; i < kWheelCount; ++i) {
    // Placing a wheel clears its contact flag, which the step has just set.
    btWheelInfo& wheel = vehicle_->getWheelInfo(i);
    const bool inContact = wheel.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(i, false);
    wheel.m_raycastInfo.m_isInContact = inContact;
    if (hits.size() == kWheelCount && hits[i]) surface_[i] = *hits[i];
    slip_[i] = inContact ? std::clamp(1.0f - static_cast<float>(wheel.m_skidInfo), 0.0f, 1.0f) : 0.0f;
  }
  wheelRays_->hits.clear();
}

WheelPose Vehicle::wheelPose(int wheel) const {
  const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
  WheelPose pose;
  pose.position = toGlm(info.m_worldTransform.getOrigin());
  pose.rotation = toGlm(info.m_worldTransform.getRotation());
  pose.inContact = info.m_raycastInfo.m_isInContact;
  pose.slip = slip_[wheel];
  pose.surface = surface_[wheel];
  if (pose.inContact) {
    pose.contactPoint = toGlm(info.m_raycastInfo.m_contactPointWS);
    pose.contactNormal = toGlm(info.m_raycastInfo.m_contactNormalWS);
    // Bullet's relative velocity is the chassis moving away from the ground along the spring.
    pose.compressionSpeed = -static_cast<float>(info.m_suspensionRelativeVelocity);
  }
  return pose;
}

}  // namespace rw::physics
