#pragma once
// The inner loop of a crash dent (see mesh_damage.h): one pass over the
// vertices of one mesh of the damaged object.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace rw {

struct DentPass {
  glm::mat3 partToWorld{1.0f};  // the part's world rotation times the damaged object's own scale
  glm::vec3 partPosition{0.0f};  // the part's world position
  glm::vec3 middle{0.0f};        // the damaged object's world position
  glm::quat worldToObject{1.0f, 0.0f, 0.0f, 0.0f};  // inverse of the damaged object's rotation
  glm::vec3 origin{0.0f};        // the contact point, world space
  float sqrRange = 0.0f;         // squared radius; a vertex exactly on it stays
  float reach = 0.0f;            // largest move, at the contact point
  float manipulator = 0.0f;      // 0 away from the contact, 1 horizontally to the middle
};

// Moves every vertex within the radius; true when any of them moved.
bool dentVertices(std::vector<glm::vec3>& vertices, const DentPass& pass);

}  // namespace rw
