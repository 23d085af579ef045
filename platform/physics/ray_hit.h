#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/handle.h"

namespace rw::physics {

struct RayHit {
  BodyId body;
  glm::vec3 point{0.0f};   // world space
  glm::vec3 normal{0.0f};  // unit length, facing the ray's origin side
  float distance = 0.0f;   // from the ray's origin, in metres
};

}  // namespace rw::physics
