#include "platform/physics/collision_mesh.h"

#include <map>

#include "platform/mesh/obj_loader.h"
#include "platform/mesh/primitives.h"

namespace rw::physics {
namespace {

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
    std::vector<render::Vertex> vertices;
    if (!render::loadObj(contentDir / name, &vertices, error)) return nullptr;
    triangles = positionsOf(vertices);
  }
  return &cache.emplace(key, std::move(triangles)).first->second;
}

}  // namespace rw::physics
