#pragma once
// A physics body on a scene object. The object's colliders, and those of its
// child objects without a Rigidbody of their own, are its shape. The body
// exists while the object is active in the hierarchy and the component is
// enabled; while it does not, it is out of the world.
//
// The settings are live: changing a field (from code, a scene or a scenario)
// takes effect at the next physics step. The calls below act at once.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class Rigidbody : public Component {
 public:
  float mass = 1.0f;            // kg; a vehicle wants about 1200
  bool freezeRotation = false;  // collisions never turn it
  bool useGravity = true;
  // Principal moments of inertia about the object's axes, kg m^2. Zero: the
  // colliders' own. Set, they stay whatever the colliders become, so a car
  // whose body collider is rebuilt after a dent turns as it did before.
  glm::vec3 inertiaTensor{0.0f};

  static void reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("inertiaTensor", &Rigidbody::inertiaTensor)
        .field("isKinematic", &Rigidbody::kinematic_)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("useGravity", &Rigidbody::useGravity);
  }

  // A kinematic body is moved only through its transform; it pushes dynamic
  // bodies and is never pushed. Made kinematic, the body stops dead where it
  // is; made dynamic again it falls and can be pushed, starting from rest.
  void setKinematic(bool kinematic);
  bool isKinematic() const { return kinematic_; }

  // World-space metres per second; zero while the body is not in the world.
  glm::vec3 velocity() const;
  // Only a dynamic body in the world takes a velocity or an impulse.
  void setVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;  // rad/s about world axes
  void setAngularVelocity(glm::vec3 velocity);
  void addImpulse(glm::vec3 impulse);  // N s at the centre of mass

  void onEnable() override;
  void onDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  bool kinematic_ = false;  // the setting "isKinematic"
};

}  // namespace rw
