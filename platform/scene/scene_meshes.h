#pragma once
// The meshes of the loaded scenes, headless and windowed alike: what each
// MeshRenderer's `mesh` names, and the private copies that game code reshapes
// at run time (a dented car body). The window's renderer draws through this,
// so a changed vertex shows on the next frame; physics can read the same
// vertices for mesh colliders.
//
// An engine service: `SceneMeshes::current()` while a game runs.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/object_ref.h"
#include "platform/engine/subsystem.h"
#include "platform/mesh/mesh_library.h"
#include "platform/scene/surface_textures.h"

namespace rw {
class MeshFilter;
class MeshRenderer;
}

namespace rw::render {

class SceneMeshes : public Subsystem {
 public:
  explicit SceneMeshes(std::filesystem::path contentDir);

  // The running game's meshes; nullptr when none are set up.
  static SceneMeshes* current();

  MeshLibrary& library() { return library_; }
  const MeshLibrary& library() const { return library_; }
  // The surface pictures MeshRenderers and scene looks name.
  SurfaceTextures& textures() { return textures_; }

  // The shared mesh for a content name: a primitive or an OBJ file under the
  // content folder ("meshes/car_body.obj"). A name that is neither, a path
  // outside the content folder or a broken file gives kNoMesh and one log
  // line per name.
  MeshId shared(std::string_view name);

  // The shared mesh for a content name stretched to `size` and cut into
  // cells of at most `cellSize` (see mesh_shaping.h); the plain shared mesh
  // for size 1 and cell size 0.
  MeshId shaped(std::string_view name, glm::vec3 size, float cellSize);

  // The renderer's own copy of its mesh, made on first use; reshape it with
  // setVertices. kNoMesh when its mesh name does not resolve.
  MeshId instance(const MeshRenderer& renderer);
  // What the renderer shows now: its MeshFilter's mesh when its object has
  // one, else its own copy once it has one, else the shared mesh.
  MeshId meshOf(const MeshRenderer& renderer);
  bool hasInstance(const MeshRenderer& renderer) const;

  // A MeshFilter's mesh (see mesh_filter.h): its own copy once it has one,
  // else the shared shaped mesh of its object's MeshRenderer.
  MeshId filterMesh(const MeshFilter& filter);
  // Its own copy, made on first use from what it shows.
  MeshId ownMesh(const MeshFilter& filter);
  bool hasOwnMesh(const MeshFilter& filter) const;

  const std::vector<Vertex>& vertices(MeshId mesh) const { return library_.vertices(mesh); }
  // Replaces the triangles (the bounds follow); the next frame draws them.
  void setVertices(MeshId mesh, std::vector<Vertex> vertices) { library_.update(mesh, std::move(vertices)); }

  void objectDestroying(GameObject& object) override;

 private:
  struct Instance {
    ObjectRef owner;
    std::string name;  // the mesh name it was copied from
    MeshId mesh = kNoMesh;
  };
  struct FilterCopy {
    ObjectRef owner;
    MeshId source = kNoMesh;  // the shaped mesh it was copied from
    MeshId mesh = kNoMesh;
  };
  const Instance* findInstance(const MeshRenderer& renderer) const;
  MeshId sourceOf(const MeshFilter& filter);
  const FilterCopy* findCopy(const MeshFilter& filter) const;

  std::filesystem::path contentDir_;
  MeshLibrary library_;
  SurfaceTextures textures_;
  std::unordered_map<std::string, MeshId> byName_;
  std::unordered_set<std::string> reported_;
  std::unordered_map<const MeshRenderer*, Instance> instances_;
  std::unordered_map<std::string, MeshId> shapedByKey_;
  std::unordered_map<const MeshFilter*, FilterCopy> filterCopies_;
};

}  // namespace rw::render
