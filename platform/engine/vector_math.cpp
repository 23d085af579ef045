#include "platform/engine/vector_math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

glm::vec3 normalizedOrZero(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

float clamp01(float value) {
  if (!(value > 0.0f)) return 0.0f;  // also not a number
  return std::min(value, 1.0f);
}

glm::quat lookRotation(glm::vec3 direction, glm::vec3 up) {
  if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  direction = glm::normalize(direction);
  if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = {0.0f, 0.0f, 1.0f};
  // quatLookAtLH maps +z onto the direction, which is our forward convention.
  return glm::quatLookAtLH(direction, up);
}

glm::vec3 slerpVectors(glm::vec3 from, glm::vec3 to, float t) {
  t = clamp01(t);
  if (t == 0.0f) return from;
  if (t == 1.0f) return to;
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
  const glm::vec3 a = from / fromLength;
  const glm::vec3 b = to / toLength;
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  glm::vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    if (cosine > 0.0f) return from + (to - from) * t;  // same direction: only the length changes
    // Opposite: any axis square to them turns one into the other.
    axis = glm::cross(a, std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
  }
  const glm::vec3 direction = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
  return direction * (fromLength + (toLength - fromLength) * t);
}

}  // namespace rw
