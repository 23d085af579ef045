#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rw::physics {

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// One collider of a body, in the body's space (scale already applied).
// `center` offsets the shape from the body's position, which is the body's
// centre of mass: lifting a car's box by `center` lowers its centre of mass.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};
  // Turns the shape about its centre, for colliders on child objects that sit
  // at an angle to the body.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule: tip to tip, along y
  // Mesh: triangles, three indices each. On a static body (mass 0) it is an
  // exact triangle mesh; on a body with mass it becomes the convex hull of the
  // vertices, because moving triangle meshes do not collide reliably.
  std::vector<glm::vec3> meshVertices;
  std::vector<uint32_t> meshIndices;
};

}  // namespace rw::physics
