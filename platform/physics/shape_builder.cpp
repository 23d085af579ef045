#include "platform/physics/shape_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/input_check.h"
#include "platform/physics/mesh_shape_cache.h"

namespace rw::physics {
namespace {

float positiveOr(float value, float fallback, std::string_view where, const char* name) {
  if (isFinite(value) && value > 0.0f) return value;
  reportBadInput(where, std::string(name) + " " + std::to_string(value) +
                            " must be a positive number; using " + std::to_string(fallback));
  return fallback;
}

glm::vec3 checkedHalfExtents(glm::vec3 halfExtents, std::string_view where) {
  if (isFinite(halfExtents) && halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f) {
    return halfExtents;
  }
  reportBadInput(where, "box half extents " + toText(halfExtents) +
                            " must be positive numbers; using (0.5, 0.5, 0.5)");
  return glm::vec3(0.5f);
}

// Copies the mesh out of the description with `center` baked into the
// vertices; nullptr (after a log line) when the mesh cannot be used.
std::unique_ptr<MeshData> readMesh(const ShapeDesc& desc, std::string_view where) {
  const size_t vertexCount = desc.meshVertices.size();
  const size_t indexCount = desc.meshIndices.size();
  if (vertexCount < 3 || indexCount < 3 || indexCount % 3 != 0) {
    reportBadInput(where, "mesh needs at least 3 vertices and a whole number of triangles (has " +
                              std::to_string(vertexCount) + " vertices, " +
                              std::to_string(indexCount) + " indices); shape dropped");
    return nullptr;
  }
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.reserve(vertexCount * 3);
  for (size_t i = 0; i < vertexCount; ++i) {
    const glm::vec3 v = desc.rotation * desc.meshVertices[i] + desc.center;
    if (!isFinite(v)) {
      reportBadInput(where, "mesh vertex " + std::to_string(i) + " " + toText(v) +
                                " is not finite; shape dropped");
      return nullptr;
    }
    mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
  }
  mesh->indices.reserve(indexCount);
  for (size_t i = 0; i < indexCount; ++i) {
    if (desc.meshIndices[i] >= vertexCount) {
      reportBadInput(where, "mesh index " + std::to_string(i) + " (" +
                                std::to_string(desc.meshIndices[i]) + ") is past the " +
                                std::to_string(vertexCount) + " vertices; shape dropped");
      return nullptr;
    }
    mesh->indices.push_back(static_cast<int>(desc.meshIndices[i]));
  }
  return mesh;
}

std::unique_ptr<btCollisionShape> makeConvexHull(const MeshData& mesh) {
  auto hull = std::make_unique<btConvexHullShape>(mesh.vertices.data(),
                                                  static_cast<int>(mesh.vertices.size() / 3),
                                                  static_cast<int>(3 * sizeof(btScalar)));
  hull->optimizeConvexHull();
  hull->setMargin(0.02f);
  return hull;
}

// A static triangle mesh with the data it reads, shared by every body with
// the same triangles: Bullet's mesh shapes can be, and building one (its
// tree and its inner edges) costs far more than looking for a twin.
struct SharedTriangleMesh {
  MeshData mesh;
  std::unique_ptr<PreparedMesh> prepared;  // the tree and inner edges the shape reads
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

bool sameTriangles(const MeshData& a, const MeshData& b) {
  return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(btScalar)) == 0;
}

// What Bullet's own constructor would build for the mesh, worked out here so
// that it can be kept: the shape's box, its tree and its inner edges.
std::unique_ptr<PreparedMesh> prepare(uint64_t meshHash, MeshData& mesh, btBvhTriangleMeshShape& shape) {
  auto prepared = std::make_unique<PreparedMesh>();
  prepared->aabbMin = shape.getLocalAabbMin();
  prepared->aabbMax = shape.getLocalAabbMax();
  prepared->bvh = std::make_unique<StoredBvh>();
  prepared->bvh->build(mesh.array.get(), true, prepared->aabbMin, prepared->aabbMax);
  shape.setOptimizedBvh(prepared->bvh.get());
  prepared->edges = std::make_unique<StoredEdges>();
  btGenerateInternalEdgeInfo(&shape, prepared->edges.get());
  savePreparedMesh(meshHash, mesh.vertices, mesh.indices, *prepared);
  return prepared;
}

std::shared_ptr<btCollisionShape> makeTriangleMesh(std::unique_ptr<MeshData> data) {
  static std::mutex guard;
  static std::unordered_map<uint64_t, std::vector<std::weak_ptr<SharedTriangleMesh>>> built;
  const uint64_t key = hashMeshData(data->vertices, data->indices);
  std::lock_guard<std::mutex> lock(guard);
  if (built.size() > 1024) {
    for (auto it = built.begin(); it != built.end();) {
      std::erase_if(it->second, [](const auto& twin) { return twin.expired(); });
      it = it->second.empty() ? built.erase(it) : std::next(it);
    }
  }
  auto& twins = built[key];
  std::erase_if(twins, [](const auto& twin) { return twin.expired(); });
  for (const auto& twin : twins) {
    if (auto shared = twin.lock(); shared && sameTriangles(shared->mesh, *data))
      return std::shared_ptr<btCollisionShape>(shared, shared->shape.get());
  }
  auto shared = std::make_shared<SharedTriangleMesh>();
  MeshData& mesh = shared->mesh;
  mesh.vertices = std::move(data->vertices);
  mesh.indices = std::move(data->indices);
  mesh.array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(),
      static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices.size() / 3),
      mesh.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  shared->prepared = loadPreparedMesh(key, mesh.vertices, mesh.indices);
  // Given its box, the shape's constructor skips its own pass over every triangle.
  if (shared->prepared) mesh.array->setPremadeAabb(shared->prepared->aabbMin, shared->prepared->aabbMax);
  shared->shape = std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true, false);
  if (shared->prepared) {
    shared->shape->setOptimizedBvh(shared->prepared->bvh.get());
    shared->shape->setTriangleInfoMap(shared->prepared->edges.get());
  } else {
    shared->prepared = prepare(key, mesh, *shared->shape);
  }
  twins.push_back(shared);
  return std::shared_ptr<btCollisionShape>(shared, shared->shape.get());
}

bool smoothInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int part0, int index0,
                         const btCollisionObjectWrapper* object1, int part1, int index1) {
  // Whichever side is the triangle; the other call returns at once.
  btAdjustInternalEdgeContacts(point, object1, object0, part1, index1);
  btAdjustInternalEdgeContacts(point, object0, object1, part0, index0);
  return true;
}

// Builds one shape. Meshes already carry their offset; the rest are placed
// by the caller. Returns nullptr for a dropped shape.
std::shared_ptr<btCollisionShape> makeShape(const ShapeDesc& desc, bool staticMesh,
                                            std::string_view where, BuiltShape& built) {
  switch (desc.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(toBt(checkedHalfExtents(desc.halfExtents, where)));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(positiveOr(desc.radius, 0.5f, where, "sphere radius"));
    case ShapeKind::Capsule: {
      const float radius = positiveOr(desc.radius, 0.5f, where, "capsule radius");
      const float height = positiveOr(desc.height, 2.0f, where, "capsule height");
      // Bullet's capsule height is the straight part between the two caps.
      return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
    }
    case ShapeKind::Mesh: {
      std::unique_ptr<MeshData> mesh = readMesh(desc, where);
      if (!mesh) return nullptr;
      built.hasTriangleMesh |= staticMesh;
      if (staticMesh) return makeTriangleMesh(std::move(mesh));
      std::shared_ptr<btCollisionShape> shape = makeConvexHull(*mesh);
      built.meshes.push_back(std::move(mesh));
      return shape;
    }
  }
  reportBadInput(where, "unknown shape kind; shape dropped");
  return nullptr;
}

// Bullet's ray tests against boxes hundreds of metres across are not exact
// (a car's wheel rays sink into a large ground slab, and its edges are
// rounded), so a large box that never moves collides as a triangle mesh of
// its faces, cut into cells of at most kCellSize so no triangle is huge. At
// most kMaxCells a side keeps huge slabs affordable.
constexpr float kLargeBoxHalfSize = 50.0f;
constexpr float kCellSize = 20.0f;
constexpr int kMaxCells = 128;

bool isLargeBox(glm::vec3 halfExtents) {
  return halfExtents.x > kLargeBoxHalfSize || halfExtents.y > kLargeBoxHalfSize || halfExtents.z > kLargeBoxHalfSize;
}

int cellsAlong(float length) {
  // Clamped before the conversion: a box longer than an int counts overflows it.
  const float cells = std::ceil(length / kCellSize);
  if (!(cells < static_cast<float>(kMaxCells))) return kMaxCells;
  return std::max(1, static_cast<int>(cells));
}

// The faces of a box as a grid of triangles, placed by the box's centre and rotation.
ShapeDesc boxMesh(const ShapeDesc& box, glm::vec3 halfExtents) {
  ShapeDesc mesh;
  mesh.kind = ShapeKind::Mesh;
  mesh.center = box.center;
  mesh.rotation = box.rotation;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const int cellsU = cellsAlong(2.0f * halfExtents[u]);
    const int cellsV = cellsAlong(2.0f * halfExtents[v]);
    for (const float side : {-1.0f, 1.0f}) {
      const auto first = static_cast<uint32_t>(mesh.meshVertices.size());
      for (int i = 0; i <= cellsU; ++i) {
        for (int j = 0; j <= cellsV; ++j) {
          glm::vec3 p(0.0f);
          p[axis] = side * halfExtents[axis];
          p[u] = -halfExtents[u] + 2.0f * halfExtents[u] * static_cast<float>(i) / static_cast<float>(cellsU);
          p[v] = -halfExtents[v] + 2.0f * halfExtents[v] * static_cast<float>(j) / static_cast<float>(cellsV);
          mesh.meshVertices.push_back(p);
        }
      }
      const auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (cellsV + 1) + j); };
      for (int i = 0; i < cellsU; ++i) {
        for (int j = 0; j < cellsV; ++j) {
          // Wound to face outwards on both sides.
          if (side > 0) {
            mesh.meshIndices.insert(mesh.meshIndices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            mesh.meshIndices.insert(mesh.meshIndices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
          } else {
            mesh.meshIndices.insert(mesh.meshIndices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            mesh.meshIndices.insert(mesh.meshIndices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
          }
        }
      }
    }
  }
  return mesh;
}

}  // namespace

void installInternalEdgeSmoothing() { gContactAddedCallback = &smoothInternalEdges; }

BuiltShape buildShape(const std::vector<ShapeDesc>& shapes, bool staticMesh, std::string_view where) {
  BuiltShape built;
  struct Part {
    std::shared_ptr<btCollisionShape> shape;
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed() const { return offset != glm::vec3(0.0f) || rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
  };
  std::vector<Part> parts;
  for (const ShapeDesc& source : shapes) {
    ShapeDesc desc = source;
    desc.rotation = checkedRotation(source.rotation, where);
    if (desc.kind == ShapeKind::Box && staticMesh) {
      const glm::vec3 half = checkedHalfExtents(desc.halfExtents, where);
      if (isLargeBox(half)) {
        desc = boxMesh(desc, half);
        desc.center = checkedVector(desc.center, glm::vec3(0.0f), where, "shape center");
      }
    }
    std::shared_ptr<btCollisionShape> shape = makeShape(desc, staticMesh, where, built);
    if (!shape) continue;
    Part part;
    part.shape = std::move(shape);
    // Meshes carry their placement in their vertices.
    if (desc.kind != ShapeKind::Mesh) {
      part.offset = checkedVector(desc.center, glm::vec3(0.0f), where, "shape center");
      part.rotation = desc.rotation;
    }
    parts.push_back(std::move(part));
  }

  if (parts.empty()) {
    built.root = std::make_unique<btEmptyShape>();
    return built;
  }
  built.empty = false;
  if (parts.size() == 1 && !parts[0].placed()) {
    built.root = std::move(parts[0].shape);
    return built;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  for (Part& part : parts) {
    compound->addChildShape(toBt(part.offset, part.rotation), part.shape.get());
    built.children.push_back(std::move(part.shape));
  }
  built.root = std::move(compound);
  return built;
}

}  // namespace rw::physics
