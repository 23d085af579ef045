/*
 * Times how long all wheels are off the ground and remembers the latest fall speed. The first
 * update with a wheel down again judges the landing, passes its impact to land() if the flight was
 * long enough, and clears both values for the next one.
 */
#include "game/driving/landing_thump.h"

#include <algorithm>

#include "game/driving/wheel_reading.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {

void LandingThump::onEnable() {
  airSeconds_ = 0.0f;
  fallSpeed_ = 0.0f;
}

void LandingThump::update() {
  const float dt = float(engine().clock().deltaTime());
  if (dt <= 0.0f) return;
  const VehicleController* car = gameObject().getComponent<VehicleController>();
  const Rigidbody* body = gameObject().getComponent<Rigidbody>();
  if (!car || !body) return;
  if (car->groundedWheels() == 0) {
    airSeconds_ += dt;
    // Overwritten in each airborne frame, because contact may already have slowed the body by the
    // time a landing is noticed; a climbing car counts as 0.
    fallSpeed_ = std::max(0.0f, -body->velocity().y);
    return;
  }
  if (airSeconds_ >= minAirSeconds) {
    float squeeze = 0.0f;
    for (int i = 0; i < physics::kWheelCount; ++i) {
      const physics::WheelPose wheel = car->wheel(i);
      if (wheel.inContact) squeeze = std::max(squeeze, wheel.compressionSpeed);
    }
    land(std::max(fallSpeed_, squeeze));
  }
  // Cleared after short hops as well, so several of them never add up to minAirSeconds.
  airSeconds_ = 0.0f;
  fallSpeed_ = 0.0f;
}

void LandingThump::land(float impact) {
  if (impact < minImpact) return;
  const float hard = driving::ramp(impact, minImpact, fullImpact);
  ++landings;
  lastImpact = impact;
  if (AudioSource* source = thump.get()) {
    source->setVolume(minVolume + (1.0f - minVolume) * hard);
    source->play();
  }
  // With the default maxShake the kick is 0.135 when hard is 0 and 0.45 when it is 1.
  if (CameraShake* camera = shake.get()) camera->kick(maxShake * (0.3f + 0.7f * hard));
}

void LandingThump::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<VehicleController>() || !gameObject().getComponent<Rigidbody>())
    problems.push_back("needs a VehicleController and a Rigidbody on the same object");
  if (!(fullImpact > minImpact)) problems.push_back("fullImpact must be above minImpact");
}

}  // namespace rw
