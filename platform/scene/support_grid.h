#pragma once
// The renderers a blob shadow may fall on, found by where they lie on the
// ground plan: a grid of square cells, each holding the boxes that reach into
// it. A box too wide for those cells goes into a coarser grid of the same
// kind (the land's chunks), and only one too wide even for that is kept aside
// and tried for every caster. A shadow takes the highest surface under its
// caster, so which extra boxes are tried changes nothing. Each box may carry
// its mesh and placement, for the shadow to find the mesh's own surface under
// it (SurfaceHeights).

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/mesh/vertex.h"
#include "platform/scene/frustum.h"

namespace rw {
class GameObject;
}

namespace rw::render {

class SupportGrid {
 public:
  static constexpr float kCell = 8.0f;
  static constexpr float kCoarseCell = 64.0f;
  static constexpr int kMaxCellsPerBox = 64;

  struct Support {
    const GameObject* object = nullptr;
    WorldBox box;
    MeshId mesh = kNoMesh;  // none: only the box is known
    glm::mat4 model{1.0f};
  };

  void clear() {
    supports_.clear();
    wide_.clear();
    cells_.clear();
    coarseCells_.clear();
  }

  void add(const GameObject* object, const WorldBox& box, MeshId mesh = kNoMesh, const glm::mat4& model = glm::mat4(1)) {
    const size_t index = supports_.size();
    supports_.push_back({object, box, mesh, model});
    if (!std::isfinite(box.min.x) || !std::isfinite(box.max.x) || !std::isfinite(box.min.z) ||
        !std::isfinite(box.max.z) || (!fill(cells_, kCell, box, index) && !fill(coarseCells_, kCoarseCell, box, index)))
      wide_.push_back(index);
  }

  // Calls `visit` with every Support whose cell holds the point (x, z), and the wide ones.
  template <class Visit>
  void near(float x, float z, Visit visit) const {
    for (size_t i : wide_) visit(supports_[i]);
    if (!std::isfinite(x) || !std::isfinite(z)) {
      for (const Support& support : supports_) visit(support);
      return;
    }
    for (const Cells* cells : {&coarseCells_, &cells_}) {
      const float size = cells == &cells_ ? kCell : kCoarseCell;
      auto it = cells->find(key(cellOf(x, size), cellOf(z, size)));
      if (it == cells->end()) continue;
      for (size_t i : it->second) visit(supports_[i]);
    }
  }

 private:
  using Cells = std::unordered_map<uint64_t, std::vector<size_t>>;

  static int cellOf(float v, float size) {
    const float c = std::floor(v / size);
    return c < -1e9f ? -1000000000 : c > 1e9f ? 1000000000 : int(c);
  }
  static uint64_t key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

  // Puts the box into every cell of `size` it reaches; false (and nothing put) when that is too many.
  static bool fill(Cells& cells, float size, const WorldBox& box, size_t index) {
    const int x0 = cellOf(box.min.x, size), x1 = cellOf(box.max.x, size);
    const int z0 = cellOf(box.min.z, size), z1 = cellOf(box.max.z, size);
    if ((int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1) > kMaxCellsPerBox) return false;
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells[key(x, z)].push_back(index);
    return true;
  }

  std::vector<Support> supports_;
  std::vector<size_t> wide_;
  Cells cells_, coarseCells_;
};

}  // namespace rw::render
