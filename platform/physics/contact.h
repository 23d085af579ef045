#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/handle.h"

namespace rw::physics {

// A pair of bodies that started touching during the last step.
struct Contact {
  BodyId a;  // the body that was added earlier (lower slot) is always a
  BodyId b;
  bool trigger = false;  // one of the two is a trigger: an overlap, not a collision
  // b's linear velocity minus a's, both as they were at the start of the step,
  // i.e. just before the bodies met.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<glm::vec3> points;   // world space, midway between the two surfaces
  std::vector<glm::vec3> normals;  // one per point, unit length, pointing from a towards b
};

}  // namespace rw::physics
