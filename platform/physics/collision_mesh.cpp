/*
 * Turns a mesh name into a flat list of triangle positions and keeps each list in a process-wide
 * map, so later calls get a pointer to the same vector. A name is either a primitive built in code
 * or an .obj path below the content folder. For an .obj, a hash of the source bytes names a binary
 * copy in the cache folder; when that copy is missing or refused, the text is parsed and the copy
 * written. The map has no lock, so calls to meshTriangles must not overlap.
 */
#include "platform/physics/collision_mesh.h"

#include <cstring>
#include <map>
#include <optional>

#include "platform/engine/log.h"
#include "platform/mesh/obj_loader.h"
#include "platform/mesh/primitives.h"
#include "platform/physics/cache_file.h"
#include "platform/physics/mesh_cache_folder.h"

namespace rw::physics {
namespace {

// Decides which names are built in code. A name added here also needs a branch in primitive(), or
// it yields an empty list without an error.
constexpr const char* kPrimitives[] = {"box", "cylinder", "sphere", "ramp", "plane", "torus", "capsule"};

std::vector<glm::vec3> positionsOf(const std::vector<render::Vertex>& vertices) {
  std::vector<glm::vec3> out;
  out.reserve(vertices.size());
  for (const render::Vertex& v : vertices) out.push_back(v.position);
  return out;
}

std::vector<glm::vec3> primitive(const std::string& name) {
  namespace p = render::primitives;
  // Coarser curves than the renderer's: a collider needs no smooth shading.
  if (name == "box") return positionsOf(p::box());
  if (name == "cylinder") return positionsOf(p::cylinder(16));
  if (name == "sphere") return positionsOf(p::sphere(16, 10));
  if (name == "ramp") return positionsOf(p::ramp());
  if (name == "plane") return positionsOf(p::plane());
  if (name == "torus") return positionsOf(p::torus(0.2f, 24, 8));
  return {};
}

// An OBJ file's positions kept in the cache folder, named by a hash of the
// file's bytes: reading them back is far quicker than parsing the text.
constexpr char kTrianglesMagic[8] = {'R', 'W', 'T', 'R', 'I', 'S', 'v', '1'};

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "positions are kept as they lie in memory");

// Copied raw to the front of a kept file: four 8-byte fields, 32 bytes. A box of 12 triangles has
// 36 positions of 12 bytes, so its file is 32 + 432 = 464 bytes. There is no separate format
// number, so a change of layout needs a new magic.
struct TrianglesHeader {
  char magic[8];
  uint64_t sourceHash;
  uint64_t count;  // positions
  uint64_t payloadHash;
};

std::filesystem::path keptTrianglesPath(uint64_t sourceHash) {
  const std::filesystem::path folder = physics::meshShapeCacheFolder();
  return folder.empty() ? folder : folder / (physics::hexOf(sourceHash) + ".tris");
}

// A missing file and a refused one both give nullopt, which sends objTriangles to the parser. A
// valid file with no positions gives an empty list instead.
std::optional<std::vector<glm::vec3>> keptTriangles(const std::filesystem::path& file, uint64_t sourceHash) {
  const std::optional<std::vector<char>> bytes = physics::readWholeFile(file);
  if (!bytes) return std::nullopt;  // not made yet
  const auto refuse = [&file](const char* why) -> std::optional<std::vector<glm::vec3>> {
    logLine("physics: collision cache " + file.string() + " " + why + "; reading the mesh again");
    return std::nullopt;
  };
  TrianglesHeader header;
  if (bytes->size() < sizeof header) return refuse("is damaged (too short)");
  std::memcpy(&header, bytes->data(), sizeof header);
  const char* payload = bytes->data() + sizeof header;
  const size_t payloadBytes = bytes->size() - sizeof header;
  if (std::memcmp(header.magic, kTrianglesMagic, sizeof kTrianglesMagic) != 0)
    return refuse("is stale or damaged (not a triangle list this game writes)");
  if (header.sourceHash != sourceHash) return refuse("is stale (it was made for another file)");
  // The count is held against the payload's real size before it sizes the vector below, so a bad
  // count cannot reserve memory. With 40 payload bytes, 40 / 12 gives 3 and leaves 4 over, which
  // is refused even if count says 3. The checksum starts from sourceHash, as in keepTriangles.
  if (header.count != payloadBytes / sizeof(glm::vec3) || payloadBytes % sizeof(glm::vec3) != 0 ||
      header.payloadHash != physics::hashBytes(payload, payloadBytes, sourceHash))
    return refuse("is damaged (its contents do not match their checksum)");
  std::vector<glm::vec3> triangles(header.count);
  if (payloadBytes > 0) std::memcpy(triangles.data(), payload, payloadBytes);
  return triangles;
}

void keepTriangles(const std::filesystem::path& file, uint64_t sourceHash, const std::vector<glm::vec3>& triangles) {
  TrianglesHeader header{};
  std::memcpy(header.magic, kTrianglesMagic, sizeof kTrianglesMagic);
  header.sourceHash = sourceHash;
  header.count = triangles.size();
  const size_t payloadBytes = triangles.size() * sizeof(glm::vec3);
  header.payloadHash = physics::hashBytes(triangles.data(), payloadBytes, sourceHash);
  std::vector<char> bytes(sizeof header + payloadBytes);
  std::memcpy(bytes.data(), &header, sizeof header);
  if (payloadBytes > 0) std::memcpy(bytes.data() + sizeof header, triangles.data(), payloadBytes);
  physics::writeCacheFile(file, bytes);
}

// The file's positions, from the cache folder when they were kept from
// these very bytes; parsed (and kept) otherwise.
bool objTriangles(const std::filesystem::path& path, std::vector<glm::vec3>& triangles, std::string* error) {
  std::filesystem::path kept;
  uint64_t sourceHash = 0;
  if (!physics::meshShapeCacheFolder().empty()) {
    // When the source cannot be read, kept stays empty and loadObj below decides the result and
    // the error.
    if (const std::optional<std::vector<char>> source = physics::readWholeFile(path)) {
      sourceHash = physics::hashBytes(source->data(), source->size(), source->size());
      kept = keptTrianglesPath(sourceHash);
      if (std::optional<std::vector<glm::vec3>> found = keptTriangles(kept, sourceHash)) {
        triangles = std::move(*found);
        return true;
      }
    }
  }
  std::vector<render::Vertex> vertices;
  if (!render::loadObj(path, &vertices, error)) return false;
  triangles = positionsOf(vertices);
  if (!kept.empty()) keepTriangles(kept, sourceHash, triangles);
  return true;
}

}  // namespace

bool isPrimitiveMesh(const std::string& name) {
  for (const char* known : kPrimitives) {
    if (name == known) return true;
  }
  return false;
}

const std::vector<glm::vec3>* meshTriangles(const std::string& name, const std::filesystem::path& contentDir,
                                            std::string* error) {
  // Keyed by the file too, so engines with different content folders never share.
  static std::map<std::string, std::vector<glm::vec3>> cache;
  const bool isPrimitive = isPrimitiveMesh(name);
  // The "#" keeps primitives apart from files, and normalising lets two spellings share an entry:
  // under "content", "a.obj" and "props/../a.obj" both become "content/a.obj".
  const std::string key = isPrimitive ? "#" + name : (contentDir / name).lexically_normal().string();
  if (auto found = cache.find(key); found != cache.end()) return &found->second;

  std::vector<glm::vec3> triangles;
  if (isPrimitive) {
    triangles = primitive(name);
  } else {
    if (name.empty() || !name.ends_with(".obj")) {
      *error = "mesh \"" + name + "\" is neither a primitive (box, cylinder, sphere, ramp, plane, torus, capsule) "
               "nor an .obj file";
      return nullptr;
    }
    if (!objTriangles(contentDir / name, triangles, error)) return nullptr;
  }
  // Inserting into a std::map moves no other entry and nothing is erased, so pointers handed out
  // earlier stay valid. Failures return before this line and are tried again on the next call.
  return &cache.emplace(key, std::move(triangles)).first->second;
}

}  // namespace rw::physics
