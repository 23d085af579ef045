#pragma once
// Still scenery drawn in few draw calls. A MeshRenderer joins a batch when
//  - its object has no MeshFilter and no Rigidbody on it or above it, and the
//    renderer has no mesh copy of its own (nothing reshapes what it shows),
//  - its mesh was never written, it is opaque (alpha 1) and it is the first
//    MeshRenderer on its object (the only one drawn),
//  - and neither its transform nor its look (colour, glow, mesh, shadow,
//    layer) changed for a few frames.
// A picture laid by the object's own axes keeps it out (the batch has no axes
// of its own); one laid by world position is shared by the batch.
// Batches are cells of the ground plan, one per layer, glow and picture: the members'
// triangles carried into world space (relative to the cell's corner), their
// colour baked into the vertices, kept as one mesh in the scene meshes.
// A member that changes after joining leaves for good (it is a mover) and is
// drawn on its own from then on; one that stops being live (its object or a
// parent deactivated, the renderer switched off) leaves its batch until it
// is live again. The cell it left is merged again before the next draw.
//
// No GL here: the batches are meshes like any other, uploaded by the renderer.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object_ref.h"
#include "platform/mesh/vertex.h"
#include "platform/scene/frustum.h"
#include "platform/scene/support_grid.h"

namespace rw {
class Engine;
class GameObject;
class MeshRenderer;
class Scene;
}  // namespace rw

namespace rw::render {

class SceneMeshes;

class StaticBatches {
 public:
  static constexpr float kCellSize = 48.0f;  // metres of the ground plan per batch
  static constexpr int kSettleFrames = 3;    // frames a renderer stays as it is before it joins
  static constexpr size_t kMaxMemberVertices = 1u << 16;

  // What a batched renderer looks like, kept from when it joined.
  struct Member {
    MeshRenderer* renderer = nullptr;
    GameObject* object = nullptr;
    ObjectRef ref;
    // As last seen; a change restarts the settling or, once batched, makes it a mover.
    uint64_t version = 0;
    glm::vec4 color{1.0f};
    float emissive = 0.0f;
    bool castShadow = false;
    int layer = 0;
    std::string meshName;
    std::string texture;  // a world-mapped surface picture, shared by its whole batch
    glm::vec2 textureScale{4.0f};
    // Kept when it joins.
    MeshId mesh = kNoMesh;
    glm::mat4 model{1.0f};
    WorldBox box;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;        // radians about y, for its blob shadow
    glm::vec2 footprint{0};  // its mesh's width and length as scaled
    int settled = 0;
    int batch = -1;      // index into batches(), -1 while drawn on its own
    bool unfit = false;  // never batched (see the rule above)
    bool seen = false;
  };

  struct Batch {
    int cellX = 0, cellZ = 0, layer = 0;
    float emissive = 0.0f;
    std::string texture;
    glm::vec2 textureScale{4.0f};
    const GameObject* textureUser = nullptr;  // named if the picture cannot be read
    glm::vec3 origin{0.0f};  // the cell's corner; the batch mesh is placed there
    MeshId mesh = kNoMesh;
    size_t vertexCount = 0;
    WorldBox box;      // of the members' triangles
    WorldBox origins;  // of the members' positions (for a layer's cull distance)
    std::vector<uint32_t> members;  // indices into members(), as of its last merge
    bool dirty = false;
  };

  explicit StaticBatches(SceneMeshes& meshes);
  ~StaticBatches();
  StaticBatches(const StaticBatches&) = delete;
  StaticBatches& operator=(const StaticBatches&) = delete;

  // Once a frame before drawing: catches up with the engine's live renderers,
  // merges again the cells that changed, and lists in `loose` the live
  // renderers no batch draws (in no set order), each to be drawn as ever.
  void refresh(const Engine& engine, std::vector<MeshRenderer*>& loose);

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<Member>& members() const { return members_; }
  // The batched members' boxes, for the blob shadows to lie on.
  const SupportGrid& supports() const { return supports_; }
  // Indices into members() of the batched shadow casters.
  const std::vector<uint32_t>& casters() const { return casters_; }
  // How often a cell was merged since the start, for tests and benchmarks.
  uint64_t merges() const { return merges_; }

 private:
  void catchUp(const Engine& engine, bool structural);
  bool fits(const std::vector<Scene*>& loadedScenes, const MeshRenderer& renderer) const;
  void snapshot(Member& m) const;
  void join(Member& m, uint32_t index);
  void leave(Member& m);
  void mergeDirty();

  SceneMeshes& meshes_;
  std::vector<Member> members_;
  std::unordered_map<const MeshRenderer*, uint32_t> index_;
  std::vector<Batch> batches_;
  std::unordered_map<std::string, int> batchByKey_;
  SupportGrid supports_;
  std::vector<uint32_t> casters_;
  bool layoutChanged_ = true;  // the supports and casters follow the batches
  uint64_t structure_ = ~0ull, live_ = ~0ull, copies_ = ~0ull;
  uint64_t merges_ = 0;
};

}  // namespace rw::render
