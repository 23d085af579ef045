/*
 * Turns collider settings into shape descriptions for physics, and checks the same settings as
 * content. Enabling, disabling or reshaping a collider marks the owner of its body dirty in the
 * current PhysicsSystem, if there is one. describe() multiplies the world scale into the shape, or
 * returns false when it cannot build one. A mesh collider takes the first source that yields
 * triangles: its own list, then, if `mesh` is empty, the MeshFilters and the registered mesh
 * source, and last the mesh name.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/collision_mesh.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_desc.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_view.h"

namespace rw {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(glm::vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Shared checks of every collider's settings, as content problems.
void checkCenter(glm::vec3 center, std::vector<std::string>& problems) {
  if (!finite(center)) problems.push_back("center " + text(center) + " is not a finite point");
}

void checkPositive(float value, const char* name, std::vector<std::string>& problems) {
  // NaN fails every comparison, so isfinite() has to catch it.
  if (!std::isfinite(value) || value <= 0.0f)
    problems.push_back(std::string(name) + " " + std::to_string(value) + " must be above 0");
}

float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// A collider reaching past the world bound is no scene's: refuse it before physics meets it.
void checkWithinWorld(const Collider& collider, const char* what, glm::vec3 extent,
                      std::vector<std::string>& problems) {
  // Each axis is measured by itself: a size of (10, 1, 1) at scale (3, 1, 1) counts as 30 m. An
  // extent that is not finite is passed over here, as the comparison means nothing for it.
  const glm::vec3 scale = collider.gameObject().transform().lossyScale();
  const glm::vec3 world = glm::abs(extent * scale);
  if (finite(extent) && std::max({world.x, world.y, world.z}) > kWorldBound)
    problems.push_back(std::string(what) + " " + text(extent) + " at scale " + text(scale) + " reaches beyond " +
                       std::to_string(static_cast<int>(kWorldBound)) + " m");
}

MeshCollider::MeshSource& meshSource() {
  // Built on first use, so a source can be set at any point of start-up. Until then it is empty
  // and tests false.
  static MeshCollider::MeshSource source;
  return source;
}

// `point` of `part` in the space of `top`, an object above it.
glm::vec3 placedUnder(const GameObject& top, const GameObject& part, glm::vec3 point) {
  // Climbs from the part, applying scale, rotation and position at each level, and stops before
  // `top`, whose own transform is left out. Unrotated, a part at (1, 0, 0) with scale 2 takes the
  // point (1, 0, 0) to (3, 0, 0).
  for (const GameObject* node = &part; node && node != &top; node = node->parent()) {
    const Transform& t = node->transform();
    point = t.localPosition() + t.localRotation() * (t.localScale() * point);
  }
  return point;
}

// The MeshFilters whose vertices make `object`'s mesh: its own, or on an
// object that draws nothing itself those of the objects below it, down to the
// next Rigidbody, in hierarchy order; with `activeOnly`, of the active ones.
std::vector<const MeshFilter*> meshFiltersOf(const GameObject& object, bool activeOnly = true) {
  if (const auto* own = object.getComponent<MeshFilter>()) return {own};
  // Drawn without a MeshFilter: no parts are gathered, so describe() goes on to the mesh source or
  // the renderer's mesh name.
  if (object.getComponent<MeshRenderer>()) return {};
  std::vector<const MeshFilter*> parts;
  std::vector<const GameObject*> stack;
  // Pushed last child first, so the first child is popped first and hierarchy order holds.
  for (size_t i = object.childCount(); i-- > 0;) stack.push_back(object.child(i));
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Skipping happens before the children are pushed, so an inactive object or one with a
    // Rigidbody takes everything below it along.
    if ((activeOnly && !o->activeInHierarchy()) || o->getComponent<Rigidbody>()) continue;
    if (const auto* filter = o->getComponent<MeshFilter>()) parts.push_back(filter);
    for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
  }
  return parts;
}

// Welding is exact: corners merge only when all three coordinates compare equal, so the tiniest
// gap keeps them apart.
struct VertexKey {
  glm::vec3 p;
  bool operator==(const VertexKey& o) const { return p == o.p; }
};
struct VertexKeyHash {
  size_t operator()(const VertexKey& k) const {
    // Hashing the float rather than its raw bits matters for 0.0 and -0.0, which compare equal and
    // so must hash alike.
    const auto bits = [](float f) { return std::hash<float>{}(f); };
    return bits(k.p.x) * 73856093u ^ bits(k.p.y) * 19349663u ^ bits(k.p.z) * 83492791u;
  }
};

// The MeshFilters' triangles as one welded mesh in `object`'s space: a dense
// panel repeats each corner in up to six triangles, and a hull is built
// faster from each point once.
bool filterShape(const GameObject& object, glm::vec3 worldScale, physics::ShapeDesc& shape) {
  const std::vector<const MeshFilter*> filters = meshFiltersOf(object);
  if (filters.empty()) return false;
  std::unordered_map<VertexKey, uint32_t, VertexKeyHash> index;
  shape.meshVertices.clear();
  shape.meshIndices.clear();
  for (const MeshFilter* filter : filters) {
    const std::vector<glm::vec3> vertices = filter->vertices();
    const GameObject& part = filter->gameObject();
    // Corners left over after the last full triangle are dropped.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
      for (size_t k = 0; k < 3; ++k) {
        // The part's place under `object` comes first and the world scale last, so the welded
        // points are already scaled.
        const glm::vec3 p = (&part == &object ? vertices[i + k] : placedUnder(object, part, vertices[i + k])) * worldScale;
        // The index offered is the one a new point would get; a known point keeps its old one. Two
        // triangles sharing an edge end as 4 vertices and 6 indices.
        auto [it, added] = index.emplace(VertexKey{p}, static_cast<uint32_t>(shape.meshVertices.size()));
        if (added) shape.meshVertices.push_back(p);
        shape.meshIndices.push_back(it->second);
      }
    }
  }
  // False when the filters held no full triangle, so that describe() can try its next source.
  return shape.meshIndices.size() >= 3;
}

}  // namespace

// Collider ----------------------------------------------------------------------

void Collider::onEnable() {
  // The body may belong to a Rigidbody further up, so its owner is marked, not this object.
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->markDirty(PhysicsSystem::bodyOwnerOf(gameObject()));
}

void Collider::onDisable() {
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->markDirty(PhysicsSystem::bodyOwnerOf(gameObject()));
}

void Collider::shapeChanged() {
  // Counted even while the collider is inactive, so the change still shows in shapeRevision();
  // marking can wait, as onEnable() does it.
  ++shapeRevision_;
  if (!isActiveAndEnabled()) return;
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->markDirty(PhysicsSystem::bodyOwnerOf(gameObject()));
}

// BoxCollider ---------------------------------------------------------------------

bool BoxCollider::describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const {
  // Mirrored scales are negative, hence the absolute value: size (2, 1, 4) at scale (3, -2, 0.5)
  // gives half extents (3, 1, 1).
  const glm::vec3 half = glm::abs(size * worldScale) * 0.5f;
  if (!finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
    *problem = "BoxCollider size " + text(size) + " at scale " + text(worldScale) + " has no volume";
    return false;
  }
  shape.kind = physics::ShapeKind::Box;
  shape.halfExtents = half;
  // The centre keeps the sign of the scale, so mirroring an object moves the box to its other
  // side.
  shape.center = center * worldScale;
  return true;
}

void BoxCollider::checkContent(std::vector<std::string>& problems) const {
  checkCenter(center, problems);
  checkWithinWorld(*this, "center", center, problems);
  checkWithinWorld(*this, "size", size, problems);
  // Stricter than describe(), which would take a negative size by its absolute value.
  if (!finite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)
    problems.push_back("size " + text(size) + " must be above 0 on every axis");
}

// SphereCollider ------------------------------------------------------------------

bool SphereCollider::describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const {
  // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, -3, 2)
  // becomes 1.5.
  const float scaled = radius * std::max(largest(worldScale.x, worldScale.y), std::abs(worldScale.z));
  if (!std::isfinite(scaled) || scaled <= 0.0f) {
    *problem = "SphereCollider radius " + std::to_string(radius) + " at scale " + text(worldScale) + " has no volume";
    return false;
  }
  shape.kind = physics::ShapeKind::Sphere;
  shape.radius = scaled;
  shape.center = center * worldScale;
  return true;
}

void SphereCollider::checkContent(std::vector<std::string>& problems) const {
  checkCenter(center, problems);
  checkWithinWorld(*this, "center", center, problems);
  // The radius is put on all three axes so that the largest scale decides, as it does in
  // describe().
  checkWithinWorld(*this, "radius", glm::vec3(radius), problems);
  checkPositive(radius, "radius", problems);
}

// CapsuleCollider -----------------------------------------------------------------

bool CapsuleCollider::describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const {
  // Radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5 and height 3: the two caps meet and
  // the capsule is a sphere.
  const float scaledRadius = radius * largest(worldScale.x, worldScale.z);
  // Never shorter than its two caps.
  const float scaledHeight = std::max(height * std::abs(worldScale.y), 2.0f * scaledRadius);
  if (!std::isfinite(scaledRadius) || !std::isfinite(scaledHeight) || scaledRadius <= 0.0f) {
    *problem = "CapsuleCollider radius " + std::to_string(radius) + " at scale " + text(worldScale) +
               " has no volume";
    return false;
  }
  shape.kind = physics::ShapeKind::Capsule;
  shape.radius = scaledRadius;
  shape.height = scaledHeight;
  shape.center = center * worldScale;
  return true;
}

void CapsuleCollider::checkContent(std::vector<std::string>& problems) const {
  checkCenter(center, problems);
  checkWithinWorld(*this, "center", center, problems);
  checkWithinWorld(*this, "radius", glm::vec3(radius), problems);
  checkWithinWorld(*this, "height", glm::vec3(height), problems);
  checkPositive(radius, "radius", problems);
  checkPositive(height, "height", problems);
}

// MeshCollider --------------------------------------------------------------------

std::string MeshCollider::meshName() const {
  if (!mesh.empty()) return mesh;
  if (const auto* renderer = gameObject().getComponent<MeshRenderer>()) return renderer->mesh;
  return {};
}

void MeshCollider::setMeshSource(MeshSource source) { meshSource() = std::move(source); }

void MeshCollider::setTriangles(std::vector<glm::vec3> triangles) {
  triangles_ = std::move(triangles);
  // Keeps whole triangles only: 7 positions become 6, and fewer than 3 become none, which returns
  // to the named mesh.
  triangles_.resize(triangles_.size() / 3 * 3);
  // sizeKey() is constant for mesh colliders, so the revision is what shows that the triangles
  // changed.
  shapeChanged();
}

bool MeshCollider::describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const {
  // MeshFilters count only when neither own triangles nor a mesh name were given. If they yield
  // nothing, the sources below are tried.
  if (triangles_.empty() && mesh.empty() && filterShape(gameObject(), worldScale, shape)) {
    shape.kind = physics::ShapeKind::Mesh;
    shape.center = center * worldScale;
    return true;
  }
  const std::string name = meshName();
  const std::vector<glm::vec3>* triangles = &triangles_;
  std::vector<glm::vec3> current;
  // A source that returns true but fills in nothing is treated like one that declined.
  if (triangles_.empty() && mesh.empty() && meshSource() && meshSource()(gameObject(), current) && !current.empty()) {
    current.resize(current.size() / 3 * 3);
    // Points at a local list, which is good only until this call returns; the loop below copies
    // from it.
    triangles = &current;
  } else if (triangles_.empty()) {
    if (name.empty()) {
      *problem = "MeshCollider has no mesh and its object no MeshRenderer";
      return false;
    }
    if (name == "capsule") {
      // As the capsule primitive is drawn: 0.5 across and 1 tall before scaling.
      shape.kind = physics::ShapeKind::Capsule;
      shape.radius = 0.25f * largest(worldScale.x, worldScale.z);
      // At scale (3, 1, 3) the radius is 0.75, so the height rises from 1 to 1.5 to hold both
      // caps.
      shape.height = std::max(std::abs(worldScale.y), 2.0f * shape.radius);
      shape.center = center * worldScale;
      return shape.radius > 0.0f;
    }
    std::string error;
    triangles = physics::meshTriangles(name, Engine::current().config().contentDir, &error);
    if (!triangles) {
      *problem = "MeshCollider: " + error;
      return false;
    }
  }
  if (triangles->size() < 3) {
    *problem = "MeshCollider mesh \"" + name + "\" has no triangles";
    return false;
  }
  shape.kind = physics::ShapeKind::Mesh;
  shape.center = center * worldScale;
  shape.meshVertices.clear();
  shape.meshIndices.clear();
  shape.meshVertices.reserve(triangles->size());
  shape.meshIndices.reserve(triangles->size());
  // No welding on this path: each corner becomes its own vertex and index i names vertex i, so 4
  // triangles give 12 of both.
  for (size_t i = 0; i < triangles->size(); ++i) {
    shape.meshVertices.push_back((*triangles)[i] * worldScale);
    shape.meshIndices.push_back(static_cast<uint32_t>(i));
  }
  return true;
}

void MeshCollider::checkContent(std::vector<std::string>& problems) const {
  checkCenter(center, problems);
  checkWithinWorld(*this, "center", center, problems);
  const std::string name = meshName();
  if (name.empty()) {
    // Inactive parts count here, unlike in describe(), since they may be active by the time the
    // body is built.
    if (mesh.empty() && !meshFiltersOf(gameObject(), false).empty()) return;  // checked before it wakes
    problems.push_back("mesh is empty and the object has no MeshRenderer, nor parts with a MeshFilter, to take it from");
    return;
  }
  // describe() makes this one from its measures alone, so there are no triangles to look up.
  if (name == "capsule") return;
  std::string error;
  // The triangles themselves are not used here; the lookup is made for its error.
  if (!physics::meshTriangles(name, Engine::current().config().contentDir, &error)) problems.push_back(error);
}

}  // namespace rw
