/*
 * Emits particles from the rear wheels as the car drives. Each update turns ground, speed and slip
 * into a rate of puffs per second, adds rate times dt to the wheel's owed_ count, and emits one
 * puff for each whole unit. The remainder carries over, so low rates still yield puffs when frames
 * are short.
 */
#include "game/driving/wheel_dust.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/driving/wheel_reading.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {
namespace {
constexpr int kMostPuffsPerFrame = 3;  // per wheel: a long frame does not flood the stream
constexpr float kThrowBack = 0.25f;    // share of the car's speed a puff keeps, flung backwards of it
}  // namespace

// A xorshift generator: its steps never turn a non-zero state into zero, so noise_ must start
// non-zero. The top 24 bits fit a float exactly, and scaling by 2^-24 keeps the result below 1.
float WheelDust::unit() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return float(noise_ >> 8) * (1.0f / 16777216.0f);
}

void WheelDust::onEnable() {
  for (float& owed : owed_) owed = 0.0f;
}

void WheelDust::update() {
  const float dt = float(engine().clock().deltaTime());
  ParticleStream* stream = dust.get();
  const VehicleController* car = gameObject().getComponent<VehicleController>();
  const Rigidbody* body = gameObject().getComponent<Rigidbody>();
  if (dt <= 0.0f || !stream || !car || !body) return;
  const glm::vec3 velocity = body->velocity();
  const float speed = glm::length(velocity);
  const bool moving = speed * 3.6f >= minSpeedKmh;
  for (int i = int(physics::WheelSlot::RearLeft); i < physics::kWheelCount; ++i) {
    const physics::WheelPose wheel = car->wheel(i);
    float& owed = owed_[i];
    if (!wheel.inContact || !moving) {
      // A lifted wheel or a slow car drops its fraction, so no stale puff comes out when throwing
      // resumes.
      owed = 0.0f;
      continue;
    }
    glm::vec4 color = smokeColor;
    float rate = 0.0f;
    switch (wheel.surface) {
      case physics::SurfaceKind::Asphalt:
        rate = slipPuffsPerSecond * driving::ramp(wheel.slip, smokeFromSlip, 1.0f);
        break;
      case physics::SurfaceKind::Dirt: color = dirtColor; break;
      case physics::SurfaceKind::Grass: color = grassColor; break;
      case physics::SurfaceKind::Sand: color = sandColor; break;
      case physics::SurfaceKind::Snow: color = snowColor; break;
    }
    if (wheel.surface != physics::SurfaceKind::Asphalt)
      rate = puffsPerMetre * speed + slipPuffsPerSecond * wheel.slip;
    // At 10 m/s on dirt without slip the defaults give 7 puffs a second, about 0.12 per frame at
    // 60 frames a second, so one puff every nine frames or so. The cap discards anything above 3.
    owed = std::min(owed + rate * dt, float(kMostPuffsPerFrame));
    for (; owed >= 1.0f; owed -= 1.0f) {
      // Braces fix the order of the three draws, left to right, which function arguments would
      // not.
      const glm::vec3 spread{unit() - 0.5f, unit(), unit() - 0.5f};
      const glm::vec3 throwVelocity = -velocity * kThrowBack + glm::vec3(0.0f, 0.8f, 0.0f) + spread * 1.6f;
      const float puff = size * (0.8f + 0.4f * unit());
      // Centred half a puff over the ground, so the ground does not cut the sprite in half.
      const glm::vec3 at = wheel.contactPoint + wheel.contactNormal * (0.5f * puff) +
                           glm::vec3(spread.x, 0.0f, spread.z) * 0.4f;
      const float shade = 0.9f + 0.2f * unit();
      const glm::vec4 tone{glm::min(glm::vec3(color) * shade, glm::vec3(1.0f)), color.a};
      stream->emit(at, throwVelocity, puff, tone, lifetime * (0.75f + 0.5f * unit()));
    }
  }
}

void WheelDust::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<VehicleController>() || !gameObject().getComponent<Rigidbody>())
    problems.push_back("needs a VehicleController and a Rigidbody on the same object");
  // Negated comparisons, so a NaN is reported as well.
  if (!(size > 0.0f) || !(lifetime > 0.0f)) problems.push_back("size and lifetime must be above 0");
}

}  // namespace rw
