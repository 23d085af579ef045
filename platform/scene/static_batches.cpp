/*
 * Moves renderers between being drawn alone and being part of a merged mesh. Each refresh first
 * matches the member list to the live renderers, then lets every member settle, join or leave, and
 * last rebuilds the batches this touched. Members and batches point at each other by index, so
 * whatever moves a member within its list must renumber the batches too. Batches themselves are
 * never removed: one that loses its members keeps its slot and its mesh. The support boxes and
 * shadow casters are gathered again after a merge.
 */
#include "platform/scene/static_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"

namespace rw::render {
namespace {

// Rounds down, so -1 m falls in cell -1 and 50 m in cell 1. The clamp comes before the cast
// because converting a float beyond int's range is undefined.
int cellOf(float v) {
  const float c = std::floor(v / StaticBatches::kCellSize);
  return c < -1e6f ? -1000000 : c > 1e6f ? 1000000 : int(c);
}


}  // namespace

StaticBatches::StaticBatches(SceneMeshes& meshes) : meshes_(meshes) {}

// The batch meshes belong to the library, so the scene meshes must outlive this object.
StaticBatches::~StaticBatches() {
  for (const Batch& b : batches_)
    if (b.mesh != kNoMesh) meshes_.library().release(b.mesh);
}

// Tested when a renderer is first seen and again after a structural change. Alpha and the mesh's
// revision are left to refresh, which checks them at the moment of joining.
bool StaticBatches::fits(const std::vector<Scene*>& scenes, const MeshRenderer& renderer) const {
  const GameObject& o = renderer.gameObject();
  if (o.getComponent<MeshRenderer>() != &renderer) return false;  // only the first one is drawn
  if (o.getComponent<MeshFilter>() || meshes_.hasInstance(renderer)) return false;
  if (!renderer.texture.empty() && renderer.textureMapping == "object") return false;
  // A body on any ancestor can move this object as well, so the whole chain is searched.
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->getComponent("Rigidbody")) return false;
  if (std::find(scenes.begin(), scenes.end(), o.scene()) == scenes.end()) return false;
  const MeshId mesh = meshes_.shared(renderer.mesh);
  const size_t count = meshes_.library().vertices(mesh).size();
  return mesh != kNoMesh && count > 0 && count <= kMaxMemberVertices;
}

// Takes the values refresh compares against. A field compared there but not copied here would
// count as changed on every frame, and the member would never settle.
void StaticBatches::snapshot(Member& m) const {
  const MeshRenderer& r = *m.renderer;
  m.version = m.object->transform().version();
  m.color = r.color;
  m.emissive = r.emissive;
  m.castShadow = r.castShadow;
  m.layer = m.object->layer();
  m.meshName = r.mesh;
  m.texture = r.texture;
  m.textureScale = r.textureScale;
}

void StaticBatches::join(Member& m, uint32_t index) {
  m.mesh = meshes_.shared(m.meshName);
  const Transform& t = m.object->transform();
  m.model = t.localToWorld();
  const Aabb local = meshes_.library().bounds(m.mesh);
  m.box = worldBox(local.min, local.max, m.model);
  m.position = t.position();
  m.yaw = glm::radians(headingDegrees(t.rotation()));
  const glm::vec3 size = local.size() * glm::abs(t.lossyScale());
  m.footprint = {size.x, size.z};

  // The middle of the box decides the cell, so a member that spans several cells still goes whole
  // into one.
  const glm::vec3 middle = m.box.center();
  const int cellX = cellOf(middle.x), cellZ = cellOf(middle.z);
  uint32_t glow = 0;
  const float emissive = std::max(m.emissive, 0.0f);
  // The glow enters the key as its bits, since to_string keeps six decimals and could make two
  // different glows look alike. Negative glow is raised to 0 first, so -0.5 shares a batch with 0.
  std::memcpy(&glow, &emissive, sizeof glow);
  const std::string key = std::to_string(cellX) + "," + std::to_string(cellZ) + "," + std::to_string(m.layer) + "," +
                          std::to_string(glow) + "," + m.texture + "," + std::to_string(m.textureScale.x) + "," +
                          std::to_string(m.textureScale.y);
  // The size before the push is the index the new batch will get. An existing key leads back to
  // its old batch, even one that has been emptied.
  auto [it, added] = batchByKey_.try_emplace(key, int(batches_.size()));
  if (added) {
    Batch b;
    b.cellX = cellX;
    b.cellZ = cellZ;
    b.layer = m.layer;
    b.emissive = emissive;
    b.texture = m.texture;
    b.textureScale = m.textureScale;
    b.textureUser = m.object;
    batches_.push_back(b);
  }
  m.batch = it->second;
  Batch& b = batches_[size_t(m.batch)];
  b.members.push_back(index);
  b.dirty = true;
}

void StaticBatches::leave(Member& m) {
  if (m.batch < 0) return;
  Batch& b = batches_[size_t(m.batch)];
  // The index comes from the member's address, so m must be an element of members_ that still
  // stands where its batch recorded it. A copy would not do.
  const uint32_t index = uint32_t(&m - members_.data());
  b.members.erase(std::remove(b.members.begin(), b.members.end(), index), b.members.end());
  b.dirty = true;
  m.batch = -1;
}

void StaticBatches::catchUp(const Engine& engine, bool structural) {
  for (Member& m : members_) m.seen = false;
  const std::vector<Scene*> scenes = engine.loadedScenes();
  for (Component* c : engine.liveComponents<MeshRenderer>()) {
    auto* r = static_cast<MeshRenderer*>(c);
    auto found = index_.find(r);
    // A new renderer can be allocated at the address of a destroyed one. Comparing the object's
    // ref as well keeps it from inheriting the old member's state.
    if (found != index_.end() && members_[found->second].ref == r->gameObject().ref()) {
      Member& m = members_[found->second];
      m.seen = true;
      // The verdict goes one way: an unfit member is not tested again while it stays live. If it
      // goes and comes back, it starts as a new member and settles afresh.
      if (structural && !m.unfit && !fits(scenes, *r)) {
        leave(m);
        m.unfit = true;
      }
      continue;
    }
    Member m;
    m.renderer = r;
    m.object = &r->gameObject();
    m.ref = m.object->ref();
    m.unfit = !fits(scenes, *r);
    m.seen = true;
    snapshot(m);
    index_[r] = uint32_t(members_.size());  // a stale entry at the same address is dropped below
    members_.push_back(std::move(m));
  }
  // Those no longer live go; the others close up, and the batches follow.
  std::vector<int64_t> moved(members_.size(), -1);
  // Each departing member leaves its batch while the indices are still the old ones; renumbering
  // waits until the loop is done. With members 0, 1, 2 and 1 gone, moved becomes 0, -1, 1. No
  // batch meets the -1, as leave has already taken that index out.
  size_t kept = 0;
  for (size_t i = 0; i < members_.size(); ++i) {
    Member& m = members_[i];
    if (!m.seen) {
      leave(m);
      auto entry = index_.find(m.renderer);
      // A newer renderer at the same address may have claimed the entry, which then points to
      // another slot and must stay.
      if (entry != index_.end() && entry->second == i) index_.erase(entry);
      continue;
    }
    moved[i] = int64_t(kept);
    if (kept != i) {
      members_[kept] = std::move(m);
      index_[members_[kept].renderer] = uint32_t(kept);
    }
    ++kept;
  }
  members_.resize(kept);
  for (Batch& b : batches_)
    for (uint32_t& index : b.members) index = uint32_t(moved[index]);
}

void StaticBatches::mergeDirty() {
  std::vector<Vertex> vertices;
  for (Batch& b : batches_) {
    if (!b.dirty) continue;
    b.dirty = false;
    ++merges_;
    layoutChanged_ = true;
    b.box = {};
    b.origins = {};
    size_t count = 0;
    for (uint32_t index : b.members) {
      const Member& m = members_[index];
      b.box.add(m.box);
      b.origins.add(m.position);
      count += meshes_.library().vertices(m.mesh).size();
    }
    // Vertices are stored relative to this point, which keeps their coordinates small, and so
    // precise, far from the world's origin.
    b.origin = b.members.empty() ? glm::vec3(0.0f) : b.box.center();
    vertices.clear();
    vertices.reserve(count);
    for (uint32_t index : b.members) {
      const Member& m = members_[index];
      glm::mat4 model = m.model;
      // Only the translation is shifted; rotation and scale stay as they are.
      model[3] -= glm::vec4(b.origin, 0.0f);
      // The inverse transpose keeps normals at right angles to the surface under uneven scale.
      const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m.model));
      // A mirrored transform turns the triangles over: they are wound back so culling keeps the outside.
      const bool mirrored = glm::determinant(glm::mat3(m.model)) < 0.0f;
      const std::vector<Vertex>& source = meshes_.library().vertices(m.mesh);
      // Adding to v avoids the wrap that size() - 2 would give on a short list, and skips an
      // incomplete last triangle.
      for (size_t v = 0; v + 2 < source.size(); v += 3) {
        for (size_t k : {size_t(0), mirrored ? size_t(2) : size_t(1), mirrored ? size_t(1) : size_t(2)}) {
          const Vertex& in = source[v + k];
          Vertex out;
          out.position = glm::vec3(model * glm::vec4(in.position, 1.0f));
          out.normal = normalMatrix * in.normal;
          out.color = in.color * m.color;
          vertices.push_back(out);
        }
      }
    }
    b.vertexCount = vertices.size();
    // Later merges update the same mesh, so its id holds for the life of the batch. A batch
    // without members is given an empty list.
    if (b.mesh == kNoMesh) b.mesh = meshes_.library().add("static batch", vertices);
    else meshes_.library().update(b.mesh, vertices);
  }
}

void StaticBatches::refresh(const Engine& engine, std::vector<MeshRenderer*>& loose) {
  // The remembered versions start at the highest value, which makes the first call a full
  // catch-up. A change in liveness alone adds and drops members without testing the rest again.
  const bool structural = engine.structureVersion() != structure_ || meshes_.copiesMade() != copies_;
  if (structural || engine.liveVersion() != live_) catchUp(engine, structural);
  structure_ = engine.structureVersion();
  live_ = engine.liveVersion();
  copies_ = meshes_.copiesMade();

  const MeshLibrary& library = meshes_.library();
  loose.clear();
  for (uint32_t i = 0; i < members_.size(); ++i) {
    Member& m = members_[i];
    if (m.unfit) {
      loose.push_back(m.renderer);
      continue;
    }
    const MeshRenderer& r = *m.renderer;
    const bool changed = m.object->transform().version() != m.version || r.color != m.color ||
                         r.emissive != m.emissive || r.castShadow != m.castShadow || m.object->layer() != m.layer ||
                         r.mesh != m.meshName || r.texture != m.texture || r.textureScale != m.textureScale;
    if (m.batch >= 0) {
      // The batch holds its own copy of the vertices, so a shared mesh rewritten since would leave
      // it out of date. Revision 1 means the mesh has not been written.
      if (!changed && library.revision(m.mesh) == 1) continue;
      leave(m);  // it moves or changes after all: it is drawn on its own from now on
      m.unfit = true;
    } else if (changed) {
      snapshot(m);
      m.settled = 0;
    } else if (m.settled < kSettleFrames) {
      ++m.settled;
    } else if (m.color.a >= 1.0f && library.revision(meshes_.shared(m.meshName)) == 1) {
      join(m, i);
      // Not listed as loose, because the merge below already draws it this frame; listing it would
      // draw it twice.
      continue;
    }
    loose.push_back(m.renderer);
  }
  mergeDirty();
  if (layoutChanged_) {
    layoutChanged_ = false;
    supports_.clear();
    casters_.clear();
    for (uint32_t i = 0; i < members_.size(); ++i) {
      const Member& m = members_[i];
      if (m.batch < 0) continue;
      supports_.add(m.object, m.box, m.mesh, m.model);
      if (m.castShadow) casters_.push_back(i);
    }
  }
}

}  // namespace rw::render
