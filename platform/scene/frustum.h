#pragma once
// What the camera can see, as six planes, and boxes and spheres tested
// against them. A test may keep something that lies just outside (it is
// then drawn and clipped), never drop something inside.

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_access.hpp>

namespace rw::render {

// An axis-aligned box in world space; empty (min above max) until something is added.
struct WorldBox {
  glm::vec3 min{INFINITY};
  glm::vec3 max{-INFINITY};

  void add(const WorldBox& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }
  void add(glm::vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  float radius() const { return glm::length(max - min) * 0.5f; }
};

// The world box of a local one carried by `model`.
inline WorldBox worldBox(glm::vec3 localMin, glm::vec3 localMax, const glm::mat4& model) {
  WorldBox box;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? localMax.x : localMin.x, (i & 2) ? localMax.y : localMin.y,
                           (i & 4) ? localMax.z : localMin.z};
    box.add(glm::vec3(model * glm::vec4(corner, 1.0f)));
  }
  return box;
}

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj) {
    const glm::vec4 r0 = glm::row(viewProj, 0), r1 = glm::row(viewProj, 1), r2 = glm::row(viewProj, 2),
                    r3 = glm::row(viewProj, 3);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-8f);
  }

  bool sphereVisible(glm::vec3 center, float radius) const {
    for (const glm::vec4& p : planes_) {
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    }
    return true;
  }

  // False only when the whole box lies outside one plane.
  bool boxVisible(const WorldBox& box) const {
    for (const glm::vec4& p : planes_) {
      const glm::vec3 farthest{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                               p.z >= 0 ? box.max.z : box.min.z};
      if (glm::dot(glm::vec3(p), farthest) + p.w < 0.0f) return false;
    }
    return true;
  }

 private:
  std::array<glm::vec4, 6> planes_{};
};

}  // namespace rw::render
