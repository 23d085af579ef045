/*
 * Resolves mesh names to library ids and keeps the private copies that get reshaped. A name goes
 * through the shared cache first, then optionally through a second cache of stretched and
 * subdivided variants; a private copy is cloned from either on first request. Lookups prefer a
 * private copy over the shared mesh. Copies are filed by component address, so each entry also
 * records its owning object, and they are released when that object is destroyed.
 */
#include "platform/scene/scene_meshes.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/mesh/mesh_shaping.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_view.h"

namespace rw::render {
namespace {

// A mesh file must stay inside the content folder: relative, without "..".
bool safeRelativePath(const std::filesystem::path& path) {
  // On Windows a path like "C:x.obj" is not absolute yet has a root name, so both are tested.
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

// The parameter has been moved from by the time textures_ is built, so it reads the member, which
// must stay declared before textures_.
SceneMeshes::SceneMeshes(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), textures_(contentDir_) {}

SceneMeshes* SceneMeshes::current() { return Engine::exists() ? Engine::current().findService<SceneMeshes>() : nullptr; }

MeshId SceneMeshes::shared(std::string_view name) {
  const std::string key(name);
  if (auto found = byName_.find(key); found != byName_.end()) return found->second;
  MeshId id = library_.primitive(name);
  std::string problem;
  if (id == kNoMesh) {
    const std::filesystem::path relative(key);
    if (relative.extension() != ".obj") {
      problem = "\"" + key + "\" is neither a shape (box, cylinder, sphere, ramp, plane, torus, capsule) nor an .obj file";
    } else if (!safeRelativePath(relative)) {
      problem = "\"" + key + "\" must be a path inside the content folder, such as meshes/car_body.obj";
    } else {
      std::string error;
      id = library_.load(contentDir_ / relative, &error);
      if (id == kNoMesh) problem = error;
    }
  }
  if (id == kNoMesh && reported_.insert(key).second) logLine("mesh: MeshRenderer.mesh " + problem);
  // Failures are cached as kNoMesh too, so a file that appears later under a name that failed is
  // not picked up.
  byName_.emplace(key, id);
  return id;
}

const SceneMeshes::Instance* SceneMeshes::findInstance(const MeshRenderer& renderer) const {
  auto found = instances_.find(&renderer);
  // A component at a reused address belongs to another object: its old entry is stale.
  if (found == instances_.end() || found->second.owner != renderer.gameObject().ref()) return nullptr;
  if (found->second.name != renderer.mesh) return nullptr;  // the content switched meshes
  return &found->second;
}

bool SceneMeshes::hasInstance(const MeshRenderer& renderer) const { return findInstance(renderer) != nullptr; }

MeshId SceneMeshes::instance(const MeshRenderer& renderer) {
  if (const Instance* own = findInstance(renderer)) return own->mesh;
  const MeshId source = shared(renderer.mesh);
  if (source == kNoMesh) return kNoMesh;
  // The entry is about to be overwritten and holds the id of the outdated copy, so that copy is
  // released first. This comes after the source resolved: with an unresolvable new name the old
  // copy stays until its object is destroyed.
  if (auto stale = instances_.find(&renderer); stale != instances_.end()) library_.release(stale->second.mesh);
  const MeshId copy = library_.clone(source);
  instances_[&renderer] = {renderer.gameObject().ref(), renderer.mesh, copy};
  return copy;
}

MeshId SceneMeshes::meshOf(const MeshRenderer& renderer) {
  // A filter wins outright: a copy made by instance() is not shown while the object has a
  // MeshFilter, whose reshaping goes through ownMesh().
  if (const auto* filter = renderer.gameObject().getComponent<MeshFilter>()) return filterMesh(*filter);
  if (const Instance* own = findInstance(renderer)) return own->mesh;
  return shared(renderer.mesh);
}

MeshId SceneMeshes::shaped(std::string_view name, glm::vec3 size, float cellSize) {
  const MeshId source = shared(name);
  if (source == kNoMesh || (size == glm::vec3(1.0f) && cellSize <= 0.0f)) return source;
  // The key spells out every input, e.g. "box" at size 2, 1, 4 with cells of 0.5 gives
  // "box|2.000000,1.000000,4.000000|0.500000". Values equal to six decimals share one mesh.
  const std::string key = std::string(name) + "|" + std::to_string(size.x) + "," + std::to_string(size.y) + "," +
                          std::to_string(size.z) + "|" + std::to_string(cellSize);
  if (auto found = shapedByKey_.find(key); found != shapedByKey_.end()) return found->second;
  // A box is cut face by face into a grid; anything else triangle by triangle.
  std::vector<Vertex> vertices = name == "box" ? gridBox(size, cellSize)
                                               : subdivided(stretched(library_.vertices(source), size), cellSize);
  const MeshId id = library_.add(key, std::move(vertices));
  shapedByKey_.emplace(key, id);
  return id;
}

MeshId SceneMeshes::sourceOf(const MeshFilter& filter) {
  const auto* renderer = filter.gameObject().getComponent<MeshRenderer>();
  return renderer ? shaped(renderer->mesh, filter.size, filter.cellSize) : kNoMesh;
}

const SceneMeshes::FilterCopy* SceneMeshes::findCopy(const MeshFilter& filter) const {
  auto found = filterCopies_.find(&filter);
  // A component at a reused address belongs to another object: its old entry is stale.
  if (found == filterCopies_.end() || found->second.owner != filter.gameObject().ref()) return nullptr;
  return &found->second;
}

bool SceneMeshes::hasOwnMesh(const MeshFilter& filter) const { return findCopy(filter) != nullptr; }

MeshId SceneMeshes::filterMesh(const MeshFilter& filter) {
  // Once a copy exists, later changes to the filter's size or cell size, or to the renderer's mesh
  // name, no longer affect the result.
  if (const FilterCopy* own = findCopy(filter)) return own->mesh;
  return sourceOf(filter);
}

MeshId SceneMeshes::ownMesh(const MeshFilter& filter) {
  if (const FilterCopy* own = findCopy(filter)) return own->mesh;
  const MeshId source = sourceOf(filter);
  if (source == kNoMesh) return kNoMesh;
  if (auto stale = filterCopies_.find(&filter); stale != filterCopies_.end()) library_.release(stale->second.mesh);
  const MeshId copy = library_.clone(source);
  filterCopies_[&filter] = {filter.gameObject().ref(), source, copy};
  return copy;
}

void SceneMeshes::objectDestroying(GameObject& object) {
  const auto releaseOwned = [&](auto& copies) {
    for (auto it = copies.begin(); it != copies.end();) {
      // Matching by owner rather than component address finds the object's copies without touching
      // its components. Shared and shaped meshes stay, since other objects may show them.
      if (it->second.owner == object.ref()) {
        library_.release(it->second.mesh);
        it = copies.erase(it);
      } else {
        ++it;
      }
    }
  };
  releaseOwned(instances_);
  releaseOwned(filterCopies_);
}

}  // namespace rw::render
