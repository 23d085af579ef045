#include "platform/scene/surface_heights.h"

#include <algorithm>
#include <cmath>

#include "platform/mesh/mesh_library.h"

namespace rw::render {
namespace {

constexpr float kTilt = 1e-4f;      // how far from upright an axis may lean and still count as upright
constexpr float kOnEdge = 1e-5f;    // barycentric slack, so a point on a shared edge finds a triangle
constexpr float kUpwards = 1e-3f;   // the y of a triangle's unit normal that counts as facing up

}  // namespace

bool SurfaceHeights::upright(const glm::mat4& model) {
  const float scale = std::max({std::abs(model[0][0]), std::abs(model[1][1]), std::abs(model[2][2]), 1e-6f});
  return std::abs(model[0][1]) <= kTilt * scale && std::abs(model[2][1]) <= kTilt * scale &&
         std::abs(model[1][0]) <= kTilt * scale && std::abs(model[1][2]) <= kTilt * scale && model[1][1] > 0.0f &&
         std::abs(model[0][3]) + std::abs(model[1][3]) + std::abs(model[2][3]) <= kTilt && model[3][3] == 1.0f;
}

const SurfaceHeights::Filed& SurfaceHeights::filed(const MeshLibrary& library, MeshId mesh) {
  Filed& f = meshes_[mesh];
  const uint64_t revision = library.revision(mesh);
  if (f.revision == revision && !f.start.empty()) return f;
  f = Filed{};
  f.revision = revision;
  const std::vector<Vertex>& v = library.vertices(mesh);
  const Aabb box = library.bounds(mesh);
  f.origin = {box.min.x, box.min.z};
  const glm::vec2 span{box.max.x - box.min.x, box.max.z - box.min.z};
  // Wide meshes get wider cells, so the table stays within kMaxCells.
  f.cell = std::max(kCell, std::sqrt(std::max(span.x * span.y, 0.0f) / float(kMaxCells)) * 1.01f);
  f.columns = std::max(1, int(std::ceil(span.x / f.cell)));
  f.rows = std::max(1, int(std::ceil(span.y / f.cell)));
  const size_t cells = size_t(f.columns) * size_t(f.rows);
  const auto cellRange = [&](size_t first, int& c0, int& c1, int& r0, int& r1) {
    glm::vec2 lo{INFINITY}, hi{-INFINITY};
    for (size_t k = 0; k < 3; ++k) {
      lo = glm::min(lo, glm::vec2(v[first + k].position.x, v[first + k].position.z));
      hi = glm::max(hi, glm::vec2(v[first + k].position.x, v[first + k].position.z));
    }
    c0 = std::clamp(int((lo.x - f.origin.x) / f.cell), 0, f.columns - 1);
    c1 = std::clamp(int((hi.x - f.origin.x) / f.cell), 0, f.columns - 1);
    r0 = std::clamp(int((lo.y - f.origin.y) / f.cell), 0, f.rows - 1);
    r1 = std::clamp(int((hi.y - f.origin.y) / f.cell), 0, f.rows - 1);
  };
  // Two passes: count per cell, then file.
  std::vector<uint32_t> count(cells + 1, 0);
  for (size_t t = 0; t + 2 < v.size(); t += 3) {
    int c0, c1, r0, r1;
    cellRange(t, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++count[size_t(r) * size_t(f.columns) + size_t(c)];
  }
  f.start.assign(cells + 1, 0);
  for (size_t i = 0; i < cells; ++i) f.start[i + 1] = f.start[i] + count[i];
  f.triangles.assign(f.start[cells], 0);
  std::vector<uint32_t> next(f.start.begin(), f.start.end() - 1);
  for (size_t t = 0; t + 2 < v.size(); t += 3) {
    int c0, c1, r0, r1;
    cellRange(t, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) f.triangles[next[size_t(r) * size_t(f.columns) + size_t(c)]++] = uint32_t(t);
  }
  return f;
}

std::optional<SurfaceHeights::Hit> SurfaceHeights::under(const MeshLibrary& library, MeshId mesh,
                                                         const glm::mat4& model, float x, float z, float highest) {
  if (!library.contains(mesh) || !upright(model) || !std::isfinite(x) || !std::isfinite(z)) return std::nullopt;
  // The ground plan's own map: world (x, z) = A * local (x, z) + t.
  const glm::mat2 plan{model[0][0], model[0][2], model[2][0], model[2][2]};
  if (std::abs(glm::determinant(plan)) < 1e-12f) return std::nullopt;
  const glm::vec2 local = glm::inverse(plan) * (glm::vec2(x, z) - glm::vec2(model[3][0], model[3][2]));
  const Filed& f = filed(library, mesh);
  const glm::vec2 cellAt = (local - f.origin) / f.cell;
  if (cellAt.x < 0.0f || cellAt.y < 0.0f || cellAt.x > float(f.columns) || cellAt.y > float(f.rows))
    return std::nullopt;
  const int c = std::min(int(cellAt.x), f.columns - 1), r = std::min(int(cellAt.y), f.rows - 1);
  const size_t cell = size_t(r) * size_t(f.columns) + size_t(c);
  const std::vector<Vertex>& v = library.vertices(mesh);
  // Upright, world y is the local y scaled and moved: the triangles are tested where they are made.
  const float highestLocal = (highest - model[3][1]) / model[1][1];
  std::optional<float> bestLocal;
  glm::vec3 bestNormal{0, 1, 0};
  const glm::vec2 p = local;
  for (uint32_t i = f.start[cell]; i < f.start[cell + 1]; ++i) {
    const uint32_t t = f.triangles[i];
    const glm::vec3 a = v[t].position, b = v[t + 1].position, d = v[t + 2].position;
    // Where the vertical line through p meets the triangle's plane, and whether that is inside it.
    const glm::vec2 pa{a.x, a.z}, pb{b.x, b.z}, pd{d.x, d.z};
    const float area = (pb.x - pa.x) * (pd.y - pa.y) - (pd.x - pa.x) * (pb.y - pa.y);
    // cross(b - a, d - a).y is -area: a top has it above 0.
    if (-area < 1e-10f) continue;  // an underside, or a wall
    const float u = ((p.x - pa.x) * (pd.y - pa.y) - (pd.x - pa.x) * (p.y - pa.y)) / area;
    const float w = ((pb.x - pa.x) * (p.y - pa.y) - (p.x - pa.x) * (pb.y - pa.y)) / area;
    if (u < -kOnEdge || w < -kOnEdge || u + w > 1.0f + kOnEdge) continue;
    const float height = a.y + u * (b.y - a.y) + w * (d.y - a.y);
    if (height > highestLocal || (bestLocal && height <= *bestLocal)) continue;
    const glm::vec3 normal = glm::cross(b - a, d - a);
    bestLocal = height;
    bestNormal = normal;
  }
  if (!bestLocal) return std::nullopt;
  // Normals go by the inverse transpose. Tops as made stay tops: an upright placement keeps up as up, mirrored or not.
  const glm::mat3 toWorld = glm::transpose(glm::inverse(glm::mat3(model)));
  glm::vec3 normal = toWorld * bestNormal;
  const float length = glm::length(normal);
  if (length <= 0.0f) return std::nullopt;
  normal /= length;
  if (normal.y < kUpwards) return std::nullopt;  // an underside or a wall: no surface to lie on
  return Hit{model[1][1] * *bestLocal + model[3][1], normal};
}

}  // namespace rw::render
