#pragma once
// The height of a mesh's own surface under a point of the ground plan, where
// a blob shadow lies on it: a long road ribbon or a 512 m chunk of land
// reaches far above the ground under most of its bounding box, so the box's
// top will not do. Each mesh's triangles are filed once (again when the mesh
// is rewritten) into square cells of its own ground plan; a look-up tests the
// few triangles in one cell.
//
// Only meshes placed upright (turned about y, scaled, moved) are sampled:
// their ground plan is the world's. For others `upright` is false and the
// caller keeps to the bounding box.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/vertex.h"

namespace rw::render {

class MeshLibrary;

class SurfaceHeights {
 public:
  static constexpr float kCell = 8.0f;  // metres of the mesh's own ground plan per cell
  static constexpr int kMaxCells = 1 << 16;

  struct Hit {
    float height = 0.0f;    // world y of the surface
    glm::vec3 normal{0, 1, 0};  // unit, world space, facing up
  };

  // Whether `model` keeps up as up, so the mesh's ground plan maps onto the world's.
  static bool upright(const glm::mat4& model);

  // The highest upward-facing surface of `mesh` placed by `model` over the
  // world point (x, z) that lies no higher than `highest`; nothing when no
  // triangle of it lies there (or `model` is not upright).
  std::optional<Hit> under(const MeshLibrary& library, MeshId mesh, const glm::mat4& model, float x, float z,
                           float highest);

 private:
  struct Filed {
    uint64_t revision = 0;
    glm::vec2 origin{0.0f};  // the plan's corner, local metres
    int columns = 0, rows = 0;
    float cell = kCell;
    std::vector<uint32_t> start;      // per cell, into triangles; one past the end at the back
    std::vector<uint32_t> triangles;  // first vertex index of each triangle, cell by cell
  };
  const Filed& filed(const MeshLibrary& library, MeshId mesh);

  std::unordered_map<MeshId, Filed> meshes_;
};

}  // namespace rw::render
