#pragma once
// What a mesh is made of: a plain triangle list (three vertices per triangle,
// counter-clockwise seen from outside), each vertex with its own normal and colour.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rw::render {

using MeshId = uint32_t;
inline constexpr MeshId kNoMesh = 0;

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};  // sRGB, multiplied by the draw's tint
};

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

Aabb boundsOf(const std::vector<Vertex>& vertices);  // all zero for no vertices

}  // namespace rw::render
