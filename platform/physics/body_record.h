#pragma once
// What the world keeps per body. Internal to physics.

#include <cstdint>
#include <memory>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/vec3.hpp>

#include "platform/physics/handle.h"
#include "platform/physics/shape_builder.h"
#include "platform/physics/surface.h"

namespace rw::physics {

enum class Motion { Static, Kinematic, Dynamic };

struct BodyRecord {
  BodyId id;
  BuiltShape shape;
  std::unique_ptr<btRigidBody> body;  // declared after shape: dies first
  float mass = 0.0f;
  btVector3 localInertia{0, 0, 0};  // for the full mass, before any freezing
  btVector3 fixedInertia{0, 0, 0};  // set by the owner and kept through shape changes; zero: from the shape
  bool kinematic = false;
  bool freezeRotation = false;
  bool trigger = false;
  bool gravity = true;
  bool neverSleeps = false;  // vehicle chassis: raycast wheels do not wake a body
  uint32_t layer = 0;
  SurfaceKind surface = SurfaceKind::Asphalt;
  uint64_t userData = 0;
  glm::vec3 velocityBeforeStep{0.0f};
  // Kinematic: what it moves with in the next step (see setKinematicVelocity).
  btVector3 driveLinear{0, 0, 0};
  btVector3 driveAngular{0, 0, 0};

  Motion motion() const {
    if (kinematic) return Motion::Kinematic;
    return mass > 0.0f ? Motion::Dynamic : Motion::Static;
  }
};

// The record behind a Bullet object of this world (each carries a pointer to it).
inline BodyRecord* recordOf(const btCollisionObject* object) {
  return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

}  // namespace rw::physics
