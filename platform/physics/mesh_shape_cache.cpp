/*
 * Stores a mesh's Bullet tree and inner-edge map on disk, so a later run can load them instead of
 * building them. Saving packs the bounds, tree and edges into one payload, hashes it and puts a
 * header in front. Loading checks the header, the hash and then the decoded structure, and returns
 * null at the first mismatch. The payload carries no field names, so each writeTo and its readFrom
 * must handle the same fields in the same order. The cache folder is a process-wide setting behind
 * a mutex; while it is empty, nothing is loaded or saved.
 */
#include "platform/physics/mesh_shape_cache.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/log.h"
#include "platform/physics/cache_file.h"

namespace rw::physics {
namespace {

// File layout: a header, then the payload its hash covers. Bump kFormat
// whenever what is written changes.
constexpr char kMagic[8] = {'R', 'W', 'T', 'R', 'I', 'M', 'S', 'H'};
constexpr uint32_t kFormat = 1;

struct Header {
  char magic[8];
  uint32_t format;
  uint32_t bulletVersion;
  // The sizes of what is copied as it lies in memory: another build of Bullet
  // or another machine cannot read it back.
  uint32_t scalarBytes;
  uint32_t nodeBytes;
  uint32_t quantizedNodeBytes;
  uint32_t subtreeBytes;
  uint32_t triangleInfoBytes;
  // Fills the eighth 4-byte slot: 8 + 8 * 4 = 40, so the 8-byte fields below start aligned without
  // hidden padding.
  uint32_t unused = 0;
  uint64_t meshHash;
  uint64_t vertexFloats;
  uint64_t indexCount;
  uint64_t payloadBytes;
  uint64_t payloadHash;
};
static_assert(std::is_trivially_copyable_v<Header>);

// Fills in what describes the build and leaves the mesh and payload fields at zero for
// savePreparedMesh. Loading takes its expected values from here too, so both sides agree.
Header currentHeader() {
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.format = kFormat;
  header.bulletVersion = static_cast<uint32_t>(btGetVersion());
  header.scalarBytes = sizeof(btScalar);
  header.nodeBytes = sizeof(btOptimizedBvhNode);
  header.quantizedNodeBytes = sizeof(btQuantizedBvhNode);
  header.subtreeBytes = sizeof(btBvhSubtreeInfo);
  header.triangleInfoBytes = sizeof(btTriangleInfo);
  return header;
}

// A new size field in Header must be compared here as well, or files from a build that differs in
// it would be accepted. The magic is left to the caller, which tests it first.
bool sameBuild(const Header& a, const Header& b) {
  return a.format == b.format && a.bulletVersion == b.bulletVersion && a.scalarBytes == b.scalarBytes &&
         a.nodeBytes == b.nodeBytes && a.quantizedNodeBytes == b.quantizedNodeBytes &&
         a.subtreeBytes == b.subtreeBytes && a.triangleInfoBytes == b.triangleInfoBytes;
}

template <class T>
void put(std::vector<char>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* p = reinterpret_cast<const char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// Writes an 8-byte count and then the elements as raw memory. An empty array is the count alone,
// since &array[0] needs an element.
template <class T>
void putArray(std::vector<char>& out, const btAlignedObjectArray<T>& array) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto count = static_cast<uint64_t>(array.size());
  put(out, count);
  if (count == 0) return;
  const auto* p = reinterpret_cast<const char*>(&array[0]);
  out.insert(out.end(), p, p + count * sizeof(T));
}

// Moves `at` only on success. The bytes left are compared before anything is read, and memcpy is
// used because a value may lie at an unaligned address.
template <class T>
bool take(const char*& at, const char* end, T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (static_cast<size_t>(end - at) < sizeof(T)) return false;
  std::memcpy(&value, at, sizeof(T));
  at += sizeof(T);
  return true;
}

// `capacity`: the array is given at least that much room first (a hash
// map's buckets follow its arrays' capacity, so it must come back as it was).
template <class T>
bool takeArray(const char*& at, const char* end, btAlignedObjectArray<T>& array, uint64_t capacity = 0) {
  // The count is tested against the bytes left divided by the element size, because multiplying
  // could overflow: with 20 bytes left and 4-byte elements, 5 passes and 6 is refused. For 5
  // elements a capacity of 8 passes, as 8 is within 2 * 5 + 1 = 11, while 16 is refused.
  uint64_t count = 0;
  if (!take(at, end, count)) return false;
  // Arrays grow by doubling, so more room than twice the count was never
  // asked for: refusing it keeps a bad file from reserving gigabytes.
  if (count > static_cast<uint64_t>(end - at) / sizeof(T) || count > 0x3fffffffull || capacity > 2 * count + 1)
    return false;
  array.clear();
  // Reserving before resizing gives the array its stored capacity, which the resize then leaves
  // alone. The largest capacity let through is 2 * 0x3fffffff + 1 = 0x7fffffff, which still fits
  // an int.
  array.reserve(static_cast<int>(std::max(count, capacity)));
  array.resize(static_cast<int>(count));
  if (count > 0) std::memcpy(&array[0], at, count * sizeof(T));
  at += count * sizeof(T);
  return true;
}

void putVector(std::vector<char>& out, const btVector3& v) {
  for (int i = 0; i < 4; ++i) put(out, v.m_floats[i]);
}

bool takeVector(const char*& at, const char* end, btVector3& v) {
  for (int i = 0; i < 4; ++i) {
    if (!take(at, end, v.m_floats[i])) return false;
  }
  return true;
}

std::mutex folderGuard;
// Built on first use. Hold folderGuard for as long as the returned reference is used.
std::filesystem::path& folderSetting() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

void setMeshShapeCacheFolder(std::filesystem::path folder) {
  std::lock_guard<std::mutex> lock(folderGuard);
  folderSetting() = std::move(folder);
}

// Returns a copy made under the lock, so a later change of folder does not touch the caller's
// path.
std::filesystem::path meshShapeCacheFolder() {
  std::lock_guard<std::mutex> lock(folderGuard);
  return folderSetting();
}

// The vertex hash is the starting value for the index hash, so one number depends on both lists.
uint64_t hashMeshData(const std::vector<btScalar>& vertices, const std::vector<int>& indices) {
  const uint64_t h = hashBytes(vertices.data(), vertices.size() * sizeof(btScalar), 0x5eed);
  return hashBytes(indices.data(), indices.size() * sizeof(int), h);
}

// The tree --------------------------------------------------------------------

void StoredBvh::writeTo(std::vector<char>& out) const {
  putVector(out, m_bvhAabbMin);
  putVector(out, m_bvhAabbMax);
  putVector(out, m_bvhQuantization);
  // Cast to a fixed width, so that the int, bool and enum members take the 4 bytes readFrom
  // expects of each.
  put(out, static_cast<int32_t>(m_curNodeIndex));
  put(out, static_cast<int32_t>(m_useQuantization));
  put(out, static_cast<int32_t>(m_traversalMode));
  put(out, static_cast<int32_t>(m_subtreeHeaderCount));
  putArray(out, m_leafNodes);
  putArray(out, m_contiguousNodes);
  putArray(out, m_quantizedLeafNodes);
  putArray(out, m_quantizedContiguousNodes);
  putArray(out, m_SubtreeHeaders);
}

bool StoredBvh::readFrom(const char*& at, const char* end) {
  // After a false return the tree may be partly filled and must be thrown away, as
  // loadPreparedMesh does by dropping the whole PreparedMesh.
  int32_t nodes = 0, quantized = 0, mode = 0, subtrees = 0;
  if (!takeVector(at, end, m_bvhAabbMin) || !takeVector(at, end, m_bvhAabbMax) ||
      !takeVector(at, end, m_bvhQuantization) || !take(at, end, nodes) || !take(at, end, quantized) ||
      !take(at, end, mode) || !take(at, end, subtrees) || !takeArray(at, end, m_leafNodes) ||
      !takeArray(at, end, m_contiguousNodes) || !takeArray(at, end, m_quantizedLeafNodes) ||
      !takeArray(at, end, m_quantizedContiguousNodes) || !takeArray(at, end, m_SubtreeHeaders))
    return false;
  m_curNodeIndex = nodes;
  m_useQuantization = quantized != 0;
  m_traversalMode = static_cast<btTraversalMode>(mode);
  m_subtreeHeaderCount = subtrees;
  // The walks trust these: a tree that reads back whole yet points outside
  // itself is refused rather than walked.
  const int used = m_useQuantization ? m_quantizedContiguousNodes.size() : m_contiguousNodes.size();
  if (nodes < 0 || nodes > used || subtrees != m_SubtreeHeaders.size()) return false;
  if (mode < TRAVERSAL_STACKLESS || mode > TRAVERSAL_RECURSIVE) return false;
  for (int i = 0; i < m_SubtreeHeaders.size(); ++i) {
    // A subtree covers the nodes from its root up to root + size: root 10 with size 6 needs at
    // least 16 nodes in use.
    const btBvhSubtreeInfo& subtree = m_SubtreeHeaders[i];
    if (subtree.m_rootNodeIndex < 0 || subtree.m_subtreeSize < 0 ||
        subtree.m_rootNodeIndex + subtree.m_subtreeSize > nodes)
      return false;
  }
  return true;
}

// Separate from readFrom because the stored tree does not know how many triangles the mesh has.
// For 12 triangles, leaf indices 0 to 11 pass. The part must be 0, and both node arrays are
// checked whichever one the tree uses.
bool StoredBvh::leavesWithin(int triangles) const {
  // Each leaf names a triangle the walks hand to the mesh: one past the end
  // would read past its indices.
  for (int i = 0; i < m_quantizedContiguousNodes.size(); ++i) {
    const btQuantizedBvhNode& node = m_quantizedContiguousNodes[i];
    // A quantized node keeps its escape index and its triangle in the same integer, so the
    // triangle means something only once the node is known to be a leaf.
    if (node.isLeafNode() && (node.getPartId() != 0 || node.getTriangleIndex() < 0 ||
                              node.getTriangleIndex() >= triangles))
      return false;
  }
  for (int i = 0; i < m_contiguousNodes.size(); ++i) {
    const btOptimizedBvhNode& node = m_contiguousNodes[i];
    if (node.m_escapeIndex == -1 && (node.m_subPart != 0 || node.m_triangleIndex < 0 ||
                                     node.m_triangleIndex >= triangles))
      return false;
  }
  return true;
}

// The inner edges ---------------------------------------------------------------

void StoredEdges::writeTo(std::vector<char>& out) const {
  for (btScalar setting : {m_convexEpsilon, m_planarEpsilon, m_equalVertexThreshold, m_edgeDistanceThreshold,
                           m_maxEdgeAngleThreshold, m_zeroAreaThreshold})
    put(out, setting);
  // Written ahead of the arrays because readFrom must know the capacity before it fills the values
  // and keys.
  put(out, static_cast<uint64_t>(m_valueArray.capacity()));
  putArray(out, m_hashTable);
  putArray(out, m_next);
  putArray(out, m_valueArray);
  putArray(out, m_keyArray);
}

bool StoredEdges::readFrom(const char*& at, const char* end) {
  uint64_t capacity = 0;
  if (!take(at, end, m_convexEpsilon) || !take(at, end, m_planarEpsilon) ||
      !take(at, end, m_equalVertexThreshold) || !take(at, end, m_edgeDistanceThreshold) ||
      !take(at, end, m_maxEdgeAngleThreshold) || !take(at, end, m_zeroAreaThreshold) || !take(at, end, capacity) ||
      !takeArray(at, end, m_hashTable) || !takeArray(at, end, m_next) || !takeArray(at, end, m_valueArray, capacity) ||
      !takeArray(at, end, m_keyArray, capacity))
    return false;
  // Lookups mask the hash with the capacity and follow the chains: both must
  // stay inside the arrays.
  const int count = m_valueArray.size();
  // The mask works only for a power of two: 8 & 7 is 0 and passes, 6 & 5 is 4 and is refused. An
  // empty map with capacity 0 passes as well.
  const int buckets = m_valueArray.capacity();
  if (count != m_keyArray.size() || (buckets & (buckets - 1)) != 0) return false;
  if (count > 0 && (m_hashTable.size() != buckets || m_next.size() != buckets)) return false;
  for (int i = 0; i < m_hashTable.size(); ++i) {
    // BT_HASH_NULL ends a chain; other entries must be the index of a stored value.
    if (m_hashTable[i] != BT_HASH_NULL && (m_hashTable[i] < 0 || m_hashTable[i] >= count)) return false;
  }
  for (int i = 0; i < m_next.size(); ++i) {
    if (m_next[i] != BT_HASH_NULL && (m_next[i] < 0 || m_next[i] >= count)) return false;
  }
  return true;
}

// Files -------------------------------------------------------------------------

std::filesystem::path preparedMeshPath(uint64_t meshHash) {
  // An empty path means that caching is off, and both loading and saving test for it.
  const std::filesystem::path folder = meshShapeCacheFolder();
  if (folder.empty()) return {};
  return folder / (hexOf(meshHash) + ".trimesh");
}

// Hashes the whole mesh on every call; a caller that already has the hash can use the overload
// above.
std::filesystem::path preparedMeshPath(const std::vector<btScalar>& vertices, const std::vector<int>& indices) {
  return preparedMeshPath(hashMeshData(vertices, indices));
}

std::unique_ptr<PreparedMesh> loadPreparedMesh(uint64_t meshHash, const std::vector<btScalar>& vertices,
                                               const std::vector<int>& indices) {
  const std::filesystem::path path = preparedMeshPath(meshHash);
  if (path.empty()) return nullptr;
  std::optional<std::vector<char>> file = readWholeFile(path);
  if (!file) return nullptr;  // not made yet
  const auto refuse = [&path](const std::string& why) -> std::unique_ptr<PreparedMesh> {
    logLine("physics: collision cache " + path.string() + " " + why + "; building the mesh again");
    return nullptr;
  };
  const std::vector<char>& bytes = *file;
  if (bytes.size() < sizeof(Header)) return refuse("is damaged (too short)");
  Header header;
  std::memcpy(&header, bytes.data(), sizeof header);
  const Header expected = currentHeader();
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return refuse("is damaged (not a collision cache file)");
  if (!sameBuild(header, expected))
    return refuse("is stale (format " + std::to_string(header.format) + ", Bullet " +
                  std::to_string(header.bulletVersion) + "; this game writes format " + std::to_string(kFormat) +
                  ", Bullet " + std::to_string(expected.bulletVersion) + ")");
  // The two counts back up the hash: a different mesh that happened to share it would still be
  // refused if its sizes differ.
  if (header.meshHash != meshHash || header.vertexFloats != vertices.size() ||
      header.indexCount != indices.size())
    return refuse("is stale (it was made for other triangles)");
  const char* at = bytes.data() + sizeof header;
  const char* end = bytes.data() + bytes.size();
  // The size is compared first, so a cut-off file is refused without hashing it. Decoding starts
  // only after the checksum matches.
  if (header.payloadBytes != static_cast<uint64_t>(end - at) ||
      header.payloadHash != hashBytes(at, static_cast<size_t>(end - at), kFormat))
    return refuse("is damaged (its contents do not match their checksum)");

  auto mesh = std::make_unique<PreparedMesh>();
  mesh->bvh = std::make_unique<StoredBvh>();
  mesh->edges = std::make_unique<StoredEdges>();
  // Reads in the order savePreparedMesh writes. Bytes left over at the end count as damage, and
  // leavesWithin comes last because it needs the nodes in place; 36 indices make 12 triangles.
  if (!takeVector(at, end, mesh->aabbMin) || !takeVector(at, end, mesh->aabbMax) || !mesh->bvh->readFrom(at, end) ||
      !mesh->edges->readFrom(at, end) || at != end ||
      !mesh->bvh->leavesWithin(static_cast<int>(indices.size() / 3)))
    return refuse("is damaged (its tree or edges do not fit the mesh)");
  return mesh;
}

// The mesh's bvh and edges are followed without a test, so both must be set. The hash must be the
// one later passed to loadPreparedMesh, as it names the file and is checked again on loading.
void savePreparedMesh(uint64_t meshHash, const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                      const PreparedMesh& mesh) {
  const std::filesystem::path path = preparedMeshPath(meshHash);
  if (path.empty()) return;
  std::vector<char> payload;
  putVector(payload, mesh.aabbMin);
  putVector(payload, mesh.aabbMax);
  mesh.bvh->writeTo(payload);
  mesh.edges->writeTo(payload);
  // Filled in after the payload is complete, because its size and hash go into the header.
  Header header = currentHeader();
  header.meshHash = meshHash;
  header.vertexFloats = vertices.size();
  header.indexCount = indices.size();
  header.payloadBytes = payload.size();
  header.payloadHash = hashBytes(payload.data(), payload.size(), kFormat);

  std::vector<char> bytes(sizeof header + payload.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, payload.data(), payload.size());
  writeCacheFile(path, bytes);
}

}  // namespace rw::physics
