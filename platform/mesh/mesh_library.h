#pragma once
// Every mesh the game draws, kept on the CPU so the game can read and reshape
// them without a window; the Renderer uploads a mesh again whenever its
// revision changes. Ids stay valid for the library's life.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/mesh/vertex.h"

namespace rw::render {

class MeshLibrary {
 public:
  // The shared procedural shapes (see primitives.h); the same id on every call.
  MeshId box();
  MeshId cylinder();
  MeshId sphere();
  MeshId ramp();
  MeshId plane();
  MeshId torus();
  MeshId capsule();
  // A shape by its content name ("box", "cylinder", "sphere", "ramp", "plane",
  // "torus", "capsule"); kNoMesh for any other name.
  MeshId primitive(std::string_view name);

  // Reads an OBJ (see obj_loader.h); a path loaded before returns its first id.
  // Returns kNoMesh with *error set when the file cannot be used.
  MeshId load(const std::filesystem::path& obj, std::string* error);
  MeshId add(std::string name, std::vector<Vertex> vertices);
  // A private copy to reshape (a dented car body must not dent every box).
  MeshId clone(MeshId mesh);

  // Replaces a mesh's triangles; logs and ignores an unknown id.
  void update(MeshId mesh, std::vector<Vertex> vertices);
  // Frees a private copy's triangles once nothing draws it; the id stays valid, empty.
  void release(MeshId mesh) { update(mesh, {}); }

  bool contains(MeshId mesh) const { return mesh != kNoMesh && mesh <= meshes_.size(); }
  // Empty for an unknown id.
  const std::vector<Vertex>& vertices(MeshId mesh) const;
  const std::string& name(MeshId mesh) const;
  Aabb bounds(MeshId mesh) const;
  // Goes up by one with every update; 0 for an unknown id.
  uint64_t revision(MeshId mesh) const;

 private:
  struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    Aabb bounds;
    uint64_t revision = 1;
  };
  MeshId shared(const std::string& name, std::vector<Vertex> (*make)());
  const Mesh* find(MeshId mesh) const;

  std::vector<Mesh> meshes_;  // id N lives at N - 1, so 0 is never a mesh
  std::unordered_map<std::string, MeshId> byName_;
};

}  // namespace rw::render
