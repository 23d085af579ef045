#include "platform/scene/scene_meshes.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/scene_view.h"

namespace rw::render {
namespace {

// A mesh file must stay inside the content folder: relative, without "..".
bool safeRelativePath(const std::filesystem::path& path) {
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

SceneMeshes::SceneMeshes(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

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
  if (auto stale = instances_.find(&renderer); stale != instances_.end()) library_.release(stale->second.mesh);
  const MeshId copy = library_.clone(source);
  instances_[&renderer] = {renderer.gameObject().ref(), renderer.mesh, copy};
  return copy;
}

MeshId SceneMeshes::meshOf(const MeshRenderer& renderer) {
  if (const Instance* own = findInstance(renderer)) return own->mesh;
  return shared(renderer.mesh);
}

void SceneMeshes::objectDestroying(GameObject& object) {
  for (auto it = instances_.begin(); it != instances_.end();) {
    if (it->second.owner == object.ref()) {
      library_.release(it->second.mesh);
      it = instances_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rw::render
