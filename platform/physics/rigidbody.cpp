/*
 * Forwards a Rigidbody's calls to its body in the physics world. No body handle is kept here: each
 * call asks PhysicsSystem::bodyOf again, which applies pending changes first, so a rebuilt body is
 * picked up. Without a physics system or a body, reads give zero and writes to the body do
 * nothing.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/world.h"

namespace rw {

void Rigidbody::onEnable() {
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->markDirty(gameObject());
}

void Rigidbody::onDisable() {
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->markDirty(gameObject());
}

void Rigidbody::setKinematic(bool kinematic) {
  // Stored before the lookup, so the setting survives when there is no body yet and is already in
  // place if bodyOf applies pending changes.
  kinematic_ = kinematic;
  PhysicsSystem* physics = PhysicsSystem::current();
  if (!physics) return;
  if (physics::BodyId body = physics->bodyOf(gameObject())) physics->world().setKinematic(body, kinematic);
}

glm::vec3 Rigidbody::velocity() const {
  PhysicsSystem* physics = PhysicsSystem::current();
  // An empty id stands for both missing cases, so the next line never reaches through a null
  // physics.
  physics::BodyId body = physics ? physics->bodyOf(gameObject()) : physics::BodyId{};
  return body ? physics->world().linearVelocity(body) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
  PhysicsSystem* physics = PhysicsSystem::current();
  // With no body the velocity is dropped, not kept for a later one.
  if (physics::BodyId body = physics ? physics->bodyOf(gameObject()) : physics::BodyId{})
    physics->world().setLinearVelocity(body, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
  PhysicsSystem* physics = PhysicsSystem::current();
  physics::BodyId body = physics ? physics->bodyOf(gameObject()) : physics::BodyId{};
  return body ? physics->world().angularVelocity(body) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(glm::vec3 velocity) {
  PhysicsSystem* physics = PhysicsSystem::current();
  if (physics::BodyId body = physics ? physics->bodyOf(gameObject()) : physics::BodyId{})
    physics->world().setAngularVelocity(body, velocity);
}

void Rigidbody::addImpulse(glm::vec3 impulse) {
  PhysicsSystem* physics = PhysicsSystem::current();
  if (physics::BodyId body = physics ? physics->bodyOf(gameObject()) : physics::BodyId{})
    physics->world().applyImpulse(body, impulse);
}

void Rigidbody::checkContent(std::vector<std::string>& problems) const {
  // The finite test is needed because NaN <= 0 is false.
  if (!std::isfinite(mass) || mass <= 0.0f)
    problems.push_back("mass " + std::to_string(mass) + " must be above 0 (a body without mass is a plain collider)");
  const glm::vec3& i = inertiaTensor;
  // All zeros means unset: [0, 0, 0] passes, while [900, 1200, 0] counts as set and is reported
  // for its z.
  const bool set = i != glm::vec3(0.0f);
  const bool usable = std::isfinite(i.x) && std::isfinite(i.y) && std::isfinite(i.z) && i.x > 0.0f && i.y > 0.0f &&
                      i.z > 0.0f;
  if (set && !usable)
    problems.push_back("inertiaTensor [" + std::to_string(i.x) + ", " + std::to_string(i.y) + ", " +
                       std::to_string(i.z) + "] must be above 0 on every axis, or 0 on all three for the colliders' own");
}

}  // namespace rw
