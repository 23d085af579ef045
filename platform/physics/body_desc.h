#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/shape_desc.h"
#include "platform/physics/surface.h"

namespace rw::physics {

constexpr uint32_t kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;
// Objects on this layer are left out of rays cast against the default layers.
constexpr uint32_t kIgnoreRaycastLayer = 2;
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

// Everything a body starts with. Mass 0 and not kinematic makes a static body.
struct BodyDesc {
  glm::vec3 position{0.0f};  // the centre of mass
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 0.0f;
  // The body's principal moments of inertia (kg m^2 about its local axes);
  // zero: worked out from its shapes.
  glm::vec3 inertia{0.0f};
  bool kinematic = false;  // moved only by setPose; pushes dynamic bodies, is never pushed
  bool freezeRotation = false;
  bool trigger = false;  // reports overlaps, takes part in no collision response
  bool gravity = true;
  std::vector<ShapeDesc> shapes;  // none: the body moves but touches nothing
  uint32_t layer = 0;             // 0..31, matched against ray masks as bit (1 << layer)
  uint64_t userData = 0;          // the owner's tag; also names the body in log lines
  // Frictions and restitutions of a touching pair multiply.
  float friction = 0.6f;
  float restitution = 0.1f;
  float linearDamping = 0.0f;    // fraction of velocity lost per second
  float angularDamping = 0.05f;  // fraction of spin lost per second
  SurfaceKind surface = SurfaceKind::Asphalt;  // what a wheel standing on it feels
};

}  // namespace rw::physics
