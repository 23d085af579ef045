/*
 * Passes reads and writes of an object's mesh on to the current SceneMeshes, which each call looks
 * up afresh and checks for null. Reads resolve the mesh through mesh(), while setVertices goes
 * through ownMesh, so a write does not reach a mesh other objects share. After a write,
 * recalculateBounds has to be called before bounds() reflects the new positions.
 */
#include "platform/scene/mesh_filter.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/mesh/mesh_shaping.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"

namespace rw {

render::MeshId MeshFilter::mesh() const {
  render::SceneMeshes* meshes = render::SceneMeshes::current();
  return meshes ? meshes->filterMesh(*this) : render::kNoMesh;
}

bool MeshFilter::hasOwnMesh() const {
  const render::SceneMeshes* meshes = render::SceneMeshes::current();
  return meshes && meshes->hasOwnMesh(*this);
}

// Editing the returned list changes nothing by itself; the whole list goes back through
// setVertices, with its length and order kept.
std::vector<glm::vec3> MeshFilter::vertices() const {
  std::vector<glm::vec3> out;
  const render::SceneMeshes* meshes = render::SceneMeshes::current();
  if (!meshes) return out;
  const std::vector<render::Vertex>& source = meshes->vertices(mesh());
  out.reserve(source.size());
  for (const render::Vertex& v : source) out.push_back(v.position);
  return out;
}

size_t MeshFilter::vertexCount() const {
  const render::SceneMeshes* meshes = render::SceneMeshes::current();
  return meshes ? meshes->vertices(mesh()).size() : 0;
}

void MeshFilter::setVertices(const std::vector<glm::vec3>& positions) {
  render::SceneMeshes* meshes = render::SceneMeshes::current();
  if (!meshes) return;
  const render::MeshId own = meshes->ownMesh(*this);
  if (own == render::kNoMesh) return;
  // A list of the wrong length is refused as a whole and logged with both counts, so the caller
  // gets no other sign of it.
  if (!meshes->library().setPositions(own, positions)) {
    logLine("mesh: " + gameObject().path() + ": MeshFilter takes " + std::to_string(meshes->vertices(own).size()) +
            " vertices, not " + std::to_string(positions.size()) + "; the write is ignored");
  }
}

void MeshFilter::recalculateBounds() {
  render::SceneMeshes* meshes = render::SceneMeshes::current();
  // Without an own mesh nothing was written through this filter, so the shared mesh's bounds are
  // left alone.
  if (meshes && meshes->hasOwnMesh(*this)) meshes->library().recalculateBounds(mesh());
}

render::Aabb MeshFilter::bounds() const {
  const render::SceneMeshes* meshes = render::SceneMeshes::current();
  return meshes ? meshes->library().bounds(mesh()) : render::Aabb{};
}

void MeshFilter::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<MeshRenderer>())
    problems.push_back("needs a MeshRenderer on its object to name the mesh it shapes");
  const bool finiteSize = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z);
  // Finiteness is tested separately because NaN fails every comparison and infinity would pass as
  // above 0.
  if (!finiteSize || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)
    problems.push_back("size [" + std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                       std::to_string(size.z) + "] must be above 0 on every axis");
  // Zero is valid and means no cutting, so what is refused is a negative, a non-finite value or
  // one between 0 and kMinCellSize.
  if (!std::isfinite(cellSize) || cellSize < 0.0f || (cellSize > 0.0f && cellSize < render::kMinCellSize))
    problems.push_back("cellSize " + std::to_string(cellSize) + " must be 0 (the mesh as it is) or at least " +
                       std::to_string(render::kMinCellSize));
}

}  // namespace rw
