/*
 * Stores meshes in one growing vector and hands out ids that are positions in it plus one. Shapes
 * and loaded files pass through a name table, so a repeated request returns the first id, while
 * add() and clone() make entries the table does not know. Reads go through find(), which turns an
 * unknown id into an empty result. A change goes through update(), which keeps bounds and revision
 * in step with the triangles.
 */
#include "platform/mesh/mesh_library.h"

#include "platform/engine/log.h"
#include "platform/mesh/obj_loader.h"
#include "platform/mesh/primitives.h"

namespace rw::render {
namespace {

const std::string kEmptyName;
const std::vector<Vertex> kEmptyVertices;

}  // namespace

// Builds the shape on the first request only. The "#" in the callers' names sets these entries
// apart from the path keys that load() puts in the same table.
MeshId MeshLibrary::shared(const std::string& name, std::vector<Vertex> (*make)()) {
  const auto found = byName_.find(name);
  if (found != byName_.end()) return found->second;
  const MeshId id = add(name, make());
  byName_.emplace(name, id);
  return id;
}

MeshId MeshLibrary::box() { return shared("#box", [] { return primitives::box(); }); }
MeshId MeshLibrary::cylinder() { return shared("#cylinder", [] { return primitives::cylinder(); }); }
MeshId MeshLibrary::sphere() { return shared("#sphere", [] { return primitives::sphere(); }); }
MeshId MeshLibrary::ramp() { return shared("#ramp", [] { return primitives::ramp(); }); }
MeshId MeshLibrary::plane() { return shared("#plane", [] { return primitives::plane(); }); }
MeshId MeshLibrary::torus() { return shared("#torus", [] { return primitives::torus(); }); }
MeshId MeshLibrary::capsule() { return shared("#capsule", [] { return primitives::capsule(); }); }

MeshId MeshLibrary::primitive(std::string_view name) {
  if (name == "box") return box();
  if (name == "cylinder") return cylinder();
  if (name == "sphere") return sphere();
  if (name == "ramp") return ramp();
  if (name == "plane") return plane();
  if (name == "torus") return torus();
  if (name == "capsule") return capsule();
  return kNoMesh;
}

MeshId MeshLibrary::load(const std::filesystem::path& obj, std::string* error) {
  // Normalising is purely textual, so "cars/../box.obj" and "box.obj" share one entry without
  // touching the disk.
  const std::string key = obj.lexically_normal().string();
  const auto found = byName_.find(key);
  if (found != byName_.end()) return found->second;
  std::vector<Vertex> vertices;
  // A failure is not remembered: the next call with this path reads the file again.
  if (!loadObj(obj, &vertices, error)) return kNoMesh;
  const MeshId id = add(key, std::move(vertices));
  byName_.emplace(key, id);
  return id;
}

MeshId MeshLibrary::add(std::string name, std::vector<Vertex> vertices) {
  Mesh mesh;
  mesh.name = std::move(name);
  // The bounds must be taken before the vertices are moved away on the next line.
  mesh.bounds = boundsOf(vertices);
  mesh.vertices = std::move(vertices);
  meshes_.push_back(std::move(mesh));
  // The size after the push is the new id: the first mesh gets 1, at index 0.
  return static_cast<MeshId>(meshes_.size());
}

MeshId MeshLibrary::clone(MeshId mesh) {
  const Mesh* source = find(mesh);
  if (!source) {
    logLine("mesh: cannot copy unknown mesh " + std::to_string(mesh));
    return kNoMesh;
  }
  Mesh copy = *source;  // copied first: add() may move the vector
  return add(copy.name + " (copy)", std::move(copy.vertices));
}

void MeshLibrary::update(MeshId mesh, std::vector<Vertex> vertices) {
  if (!contains(mesh)) {
    logLine("mesh: update of unknown mesh " + std::to_string(mesh) + " ignored");
    return;
  }
  // Changes the entry in place, so whoever holds this id sees the new shape, including later
  // callers of box() or load() if the id is a shared one; clone() first to avoid that.
  Mesh& target = meshes_[mesh - 1];
  target.bounds = boundsOf(vertices);
  target.vertices = std::move(vertices);
  ++target.revision;
}

// The pointer, like the references from vertices() and name(), lasts until the next add(), which
// may move the vector.
const MeshLibrary::Mesh* MeshLibrary::find(MeshId mesh) const {
  return contains(mesh) ? &meshes_[mesh - 1] : nullptr;
}

const std::vector<Vertex>& MeshLibrary::vertices(MeshId mesh) const {
  const Mesh* found = find(mesh);
  return found ? found->vertices : kEmptyVertices;
}

const std::string& MeshLibrary::name(MeshId mesh) const {
  const Mesh* found = find(mesh);
  return found ? found->name : kEmptyName;
}

Aabb MeshLibrary::bounds(MeshId mesh) const {
  const Mesh* found = find(mesh);
  return found ? found->bounds : Aabb{};
}

uint64_t MeshLibrary::revision(MeshId mesh) const {
  const Mesh* found = find(mesh);
  return found ? found->revision : 0;
}

}  // namespace rw::render
