#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace rw {

class GameObject;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// What a component learns when its object starts touching another solid one.
struct Collision {
  GameObject* other = nullptr;
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
};

}  // namespace rw
