/*
 * Builds and refines triangle lists so that a surface has enough vertices to be bent. gridBox()
 * makes a box from scratch, while stretched() and subdivided() take an existing list and return a
 * new one, leaving the input alone. gridBox() and subdivided() both get their number of cuts from
 * cutsAlong(), which holds the limits on density.
 */
#include "platform/mesh/mesh_shaping.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace rw::render {
namespace {

// Cuts per side beyond which a mesh would outgrow what a frame can draw.
constexpr int kMaxCuts = 256;

// The small subtraction keeps rounding from adding a cut: a quotient of 4.00001 gives 4, not 5. A
// zero length still gives one cut. The upper limit wins over the cell size, so 10 m at 0.02 asks
// for 500 cuts and gets 256, with larger cells.
int cutsAlong(float length, float cellSize) {
  if (cellSize <= 0.0f) return 1;
  const float cell = std::max(cellSize, kMinCellSize);
  return std::clamp(static_cast<int>(std::ceil(length / cell - 1e-4f)), 1, kMaxCuts);
}

void addTriangle(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal) {
  // A cross product pointing away from the normal means the corners run clockwise seen from
  // outside; swapping two of them turns the triangle round. gridBox() relies on this, as it lists
  // corners in the same order for both sides of an axis.
  if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, c);
  out.push_back({a, normal});
  out.push_back({b, normal});
  out.push_back({c, normal});
}

}  // namespace

std::vector<Vertex> gridBox(glm::vec3 size, float cellSize) {
  const glm::vec3 half = glm::abs(size) * 0.5f;
  int cuts[3];
  // One count per axis, used by each face that runs along it; this is what makes neighbouring
  // faces split their common edge at the same points.
  for (int axis = 0; axis < 3; ++axis) cuts[axis] = cutsAlong(2.0f * half[axis], cellSize);
  std::vector<Vertex> out;
  // Two faces per axis, two triangles per cell.
  out.reserve(size_t(12) * size_t(cuts[0] * cuts[1] + cuts[1] * cuts[2] + cuts[2] * cuts[0]));
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (const float side : {1.0f, -1.0f}) {
      glm::vec3 normal(0.0f);
      normal[axis] = side;
      // Grid point (i, j) on this face. With a side of 2 and 4 cuts, i = 0 to 4 gives -1, -0.5, 0,
      // 0.5 and 1.
      const auto at = [&](int i, int j) {
        glm::vec3 p(0.0f);
        p[axis] = side * half[axis];
        p[u] = -half[u] + 2.0f * half[u] * float(i) / float(cuts[u]);
        p[v] = -half[v] + 2.0f * half[v] * float(j) / float(cuts[v]);
        return p;
      };
      for (int i = 0; i < cuts[u]; ++i) {
        for (int j = 0; j < cuts[v]; ++j) {
          addTriangle(out, at(i, j), at(i + 1, j), at(i + 1, j + 1), normal);
          addTriangle(out, at(i, j), at(i + 1, j + 1), at(i, j + 1), normal);
        }
      }
    }
  }
  return out;
}

std::vector<Vertex> stretched(const std::vector<Vertex>& vertices, glm::vec3 size) {
  std::vector<Vertex> out = vertices;
  // Normals take the inverse scale, so they stay square to stretched faces.
  const glm::vec3 inverse(size.x != 0.0f ? 1.0f / size.x : 0.0f, size.y != 0.0f ? 1.0f / size.y : 0.0f,
                          size.z != 0.0f ? 1.0f / size.z : 0.0f);
  for (Vertex& v : out) {
    v.position *= size;
    const glm::vec3 n = v.normal * inverse;
    const float length = glm::length(n);
    // A normal left with no length cannot be normalised, so the old one stays.
    if (length > 1e-12f) v.normal = n / length;
  }
  return out;
}

std::vector<Vertex> subdivided(const std::vector<Vertex>& vertices, float cellSize) {
  float longest = 0.0f;
  // Leftover vertices that do not make up a full triangle are dropped.
  const size_t whole = vertices.size() / 3 * 3;
  for (size_t i = 0; i < whole; i += 3) {
    const glm::vec3 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
    longest = std::max({longest, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
  }
  // The longest edge of the whole mesh decides: 1 m at a cell size of 0.3 gives n = 4 for the
  // small triangles too.
  const int n = cutsAlong(longest, cellSize);
  if (n <= 1) return std::vector<Vertex>(vertices.begin(), vertices.begin() + std::ptrdiff_t(whole));

  std::vector<Vertex> out;
  out.reserve(whole * size_t(n) * size_t(n));
  const auto blend = [&](size_t first, int i, int j) {
    // Barycentric grid point: i steps towards the second corner, j towards the third.
    const float wb = float(i) / float(n), wc = float(j) / float(n), wa = 1.0f - wb - wc;
    const Vertex& a = vertices[first];
    const Vertex& b = vertices[first + 1];
    const Vertex& c = vertices[first + 2];
    Vertex v;
    v.position = a.position * wa + b.position * wb + c.position * wc;
    const glm::vec3 normal = a.normal * wa + b.normal * wb + c.normal * wc;
    const float length = glm::length(normal);
    // Corner normals that cancel out leave no direction, so the first corner's is used.
    v.normal = length > 1e-12f ? normal / length : a.normal;
    v.color = a.color * wa + b.color * wb + c.color * wc;
    return v;
  };
  for (size_t first = 0; first < whole; first += 3) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; i + j < n; ++j) {
        // Same winding as the source triangle: (i, j) -> (i+1, j) -> (i, j+1).
        out.push_back(blend(first, i, j));
        out.push_back(blend(first, i + 1, j));
        out.push_back(blend(first, i, j + 1));
        // The second triangle fills the gap between neighbours and does not fit in the last cell
        // of a row. For n = 2 the cells (0,0), (0,1) and (1,0) give 2 + 1 + 1 = 4 triangles, which
        // is n * n.
        if (i + j + 1 < n) {
          out.push_back(blend(first, i + 1, j));
          out.push_back(blend(first, i + 1, j + 1));
          out.push_back(blend(first, i, j + 1));
        }
      }
    }
  }
  return out;
}

}  // namespace rw::render
