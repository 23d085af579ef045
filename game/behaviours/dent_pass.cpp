#include "game/behaviours/dent_pass.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/vector_math.h"

namespace rw {

bool dentVertices(std::vector<glm::vec3>& vertices, const DentPass& pass) {
  // Most vertices lie outside the radius. The distance is the same on the
  // part's turned axes, where it costs a scale and an add a vertex rather
  // than a full transform: off = R (S v + d), with d = R^-1 (position - origin).
  const glm::mat3& toWorld = pass.partToWorld;
  const glm::vec3 scale(glm::length(toWorld[0]), glm::length(toWorld[1]), glm::length(toWorld[2]));
  const glm::mat3 rotation(scale.x > 0.0f ? toWorld[0] / scale.x : glm::vec3(1, 0, 0),
                           scale.y > 0.0f ? toWorld[1] / scale.y : glm::vec3(0, 1, 0),
                           scale.z > 0.0f ? toWorld[2] / scale.z : glm::vec3(0, 0, 1));
  const glm::vec3 d = glm::transpose(rotation) * (pass.partPosition - pass.origin);
  bool moved = false;
  for (glm::vec3& v : vertices) {
    const glm::vec3 q = scale * v + d;
    const float squared = glm::dot(q, q);
    if (!(squared < pass.sqrRange)) continue;
    const glm::vec3 world = pass.partPosition + toWorld * v;
    const glm::vec3 off = world - pass.origin;
    // The fall-off is on the squared distance.
    const float falloff = clamp01(squared / pass.sqrRange);
    glm::vec3 inwards = pass.middle - world;
    inwards.y = 0.0f;
    const glm::vec3 direction = normalizedOrZero(slerpVectors(off, inwards, pass.manipulator));
    // In world units, turned into the object's axes: not divided by its scale.
    const glm::vec3 move = direction * (pass.reach * (1.0f - falloff));
    if (move == glm::vec3(0.0f)) continue;
    v += pass.worldToObject * move;
    moved = true;
  }
  return moved;
}

}  // namespace rw
