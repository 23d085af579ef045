#include "platform/physics/upright_recovery.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/glm.hpp>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"

namespace rw {
namespace {

constexpr float kLyingOverUp = 0.5f;   // cos 60 degrees: the body's up this far from the sky
constexpr float kRestSpin = 2.0f;      // rad/s: turning slower than this counts as still

}  // namespace

void UprightRecovery::fixedUpdate() {
  Rigidbody* body = gameObject().getComponent<Rigidbody>();
  if (!body || body->isKinematic()) {
    lyingSeconds_ = 0.0f;
    return;
  }
  const glm::vec3 up = gameObject().transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const bool lyingOver = up.y < kLyingOverUp;
  const bool still = glm::length(body->velocity()) < restSpeed && glm::length(body->angularVelocity()) < kRestSpin;
  if (!lyingOver || !still) {
    lyingSeconds_ = 0.0f;
    return;
  }
  lyingSeconds_ += static_cast<float>(Clock::kFixedDeltaSeconds);
  // Half a step early, so the step at exactly `seconds` is the one that rights it.
  if (lyingSeconds_ + 0.5f * static_cast<float>(Clock::kFixedDeltaSeconds) >= seconds) rightTheCar();
}

void UprightRecovery::rightTheCar() {
  Transform& transform = gameObject().transform();
  const glm::quat rotation = transform.rotation();
  // The way it faced, on the ground; a car standing on its nose or tail faces where its roof pointed.
  glm::vec3 facing = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  facing.y = 0.0f;
  if (glm::length(facing) < 0.1f) {
    facing = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    facing.y = 0.0f;
  }
  const float heading = glm::length(facing) < 1e-3f ? 0.0f : std::atan2(facing.x, facing.z);
  transform.setRotation(glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)));
  transform.setPosition(transform.position() + glm::vec3(0.0f, lift, 0.0f));
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  lyingSeconds_ = 0.0f;
  ++recoveries_;
  logLine(gameObject().path() + ": put back on its wheels");
}

void UprightRecovery::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<Rigidbody>()) problems.push_back("needs a Rigidbody on the same object (the car)");
  if (!std::isfinite(seconds) || seconds <= 0.0f)
    problems.push_back("seconds " + std::to_string(seconds) + " must be above 0");
  if (!std::isfinite(restSpeed) || restSpeed < 0.0f)
    problems.push_back("restSpeed " + std::to_string(restSpeed) + " must not be below 0");
  if (!std::isfinite(lift) || lift < 0.0f || lift > 10.0f)
    problems.push_back("lift " + std::to_string(lift) + " must lie in 0..10");
}

}  // namespace rw
