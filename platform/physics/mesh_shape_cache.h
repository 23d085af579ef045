#pragma once
// Preparing a static triangle mesh for Bullet (the tree its contacts and rays
// search, and which of its edges lie inside a surface) costs far more than
// reading the result back: the land alone takes a quarter of a second. The
// result is kept on disk, one file a mesh, named by a hash of its triangles,
// so a changed mesh never meets an old file. A file of another format or
// Bullet version is stale, one that does not read back whole is damaged:
// either is said in the log and made again. Internal to physics.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "platform/physics/mesh_cache_folder.h"

namespace rw::physics {

// A fast hash of a mesh's triangle data, which names its file.
uint64_t hashMeshData(const std::vector<btScalar>& vertices, const std::vector<int>& indices);

// A tree that can be written out and read back as it was built.
class StoredBvh : public btOptimizedBvh {
 public:
  void writeTo(std::vector<char>& out) const;
  bool readFrom(const char*& at, const char* end);
  // Whether every leaf names one of `triangles` triangles of the mesh's one part.
  bool leavesWithin(int triangles) const;
};

// Inner-edge angles that can be written out and read back as they were found.
struct StoredEdges : public btTriangleInfoMap {
  void writeTo(std::vector<char>& out) const;
  bool readFrom(const char*& at, const char* end);
};

// What Bullet needs for one mesh besides its triangles.
struct PreparedMesh {
  btVector3 aabbMin{0, 0, 0};  // the shape's own box, as its constructor works it out
  btVector3 aabbMax{0, 0, 0};
  std::unique_ptr<StoredBvh> bvh;
  std::unique_ptr<StoredEdges> edges;
};

// The mesh's file read back, or nullptr when there is none (quietly) or it is
// stale or damaged (with a log line naming the file). `meshHash` is
// hashMeshData(vertices, indices).
std::unique_ptr<PreparedMesh> loadPreparedMesh(uint64_t meshHash, const std::vector<btScalar>& vertices,
                                               const std::vector<int>& indices);
// Writes the mesh's file whole or not at all; a failure is logged once a process.
void savePreparedMesh(uint64_t meshHash, const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                      const PreparedMesh& mesh);
// The file a mesh is kept in; empty without a cache folder.
std::filesystem::path preparedMeshPath(uint64_t meshHash);
std::filesystem::path preparedMeshPath(const std::vector<btScalar>& vertices, const std::vector<int>& indices);

}  // namespace rw::physics
