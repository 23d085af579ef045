#include "platform/physics/shape_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/input_check.h"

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

std::unique_ptr<btCollisionShape> makeTriangleMesh(MeshData& mesh) {
  mesh.array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(),
      static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices.size() / 3),
      mesh.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  return std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true);
}

// Builds one shape. Meshes already carry their offset; the rest are placed
// by the caller. Returns nullptr for a dropped shape.
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc, bool staticMesh,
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
      std::unique_ptr<btCollisionShape> shape =
          staticMesh ? makeTriangleMesh(*mesh) : makeConvexHull(*mesh);
      built.meshes.push_back(std::move(mesh));
      return shape;
    }
  }
  reportBadInput(where, "unknown shape kind; shape dropped");
  return nullptr;
}

// Bullet's ray tests and its general convex contacts lose precision against
// boxes hundreds of metres across (a car's wheel rays fall through a large
// ground slab), so a large box that never moves is laid as tiles of at most
// this half size. At most kMaxTiles a side keeps huge slabs affordable.
constexpr float kTileHalfSize = 25.0f;
constexpr int kMaxTiles = 64;

// The tiles of a static box, in the box's own space; one tile when it is small.
std::vector<std::pair<glm::vec3, glm::vec3>> boxTiles(glm::vec3 halfExtents) {
  int counts[3];
  for (int axis = 0; axis < 3; ++axis) {
    counts[axis] = std::clamp(static_cast<int>(std::ceil(halfExtents[axis] / kTileHalfSize)), 1, kMaxTiles);
  }
  const glm::vec3 tileHalf = halfExtents / glm::vec3(counts[0], counts[1], counts[2]);
  std::vector<std::pair<glm::vec3, glm::vec3>> tiles;
  tiles.reserve(static_cast<size_t>(counts[0]) * counts[1] * counts[2]);
  for (int x = 0; x < counts[0]; ++x) {
    for (int y = 0; y < counts[1]; ++y) {
      for (int z = 0; z < counts[2]; ++z) {
        const glm::vec3 index(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        tiles.emplace_back(-halfExtents + tileHalf * (2.0f * index + 1.0f), tileHalf);
      }
    }
  }
  return tiles;
}

}  // namespace

BuiltShape buildShape(const std::vector<ShapeDesc>& shapes, bool staticMesh, std::string_view where) {
  BuiltShape built;
  struct Part {
    std::unique_ptr<btCollisionShape> shape;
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
      const auto tiles = boxTiles(half);
      if (tiles.size() > 1) {
        const glm::vec3 center = checkedVector(desc.center, glm::vec3(0.0f), where, "shape center");
        for (const auto& [offset, tileHalf] : tiles) {
          Part part;
          part.shape = std::make_unique<btBoxShape>(toBt(tileHalf));
          part.offset = center + desc.rotation * offset;
          part.rotation = desc.rotation;
          parts.push_back(std::move(part));
        }
        continue;
      }
    }
    std::unique_ptr<btCollisionShape> shape = makeShape(desc, staticMesh, where, built);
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
