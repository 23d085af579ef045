/*
 * Generates unit-sized shapes centred on the origin as triangle lists with three vertices per
 * triangle and no index sharing. The generators work out corners and normals and pass them to
 * addTriangle(), directly or through addFlatQuad(), which settles the winding and drops triangles
 * with no area. Round shapes give their corners radial normals so that they shade smoothly, while
 * flat faces repeat one normal. boundsOf() stands apart and measures any vertex list.
 */
#include "platform/mesh/primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace rw::render {

Aabb boundsOf(const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return {};
  // Starts from a real vertex, not from zero, so a mesh far from the origin does not get bounds
  // that reach back to it.
  Aabb box{vertices.front().position, vertices.front().position};
  for (const Vertex& v : vertices) {
    box.min = glm::min(box.min, v.position);
    box.max = glm::max(box.max, v.position);
  }
  return box;
}

namespace primitives {
namespace {

// Appends a triangle wound counter-clockwise around its normals' side, so
// generators can list corners in whatever order is natural to them.
void addTriangle(std::vector<Vertex>& out, Vertex a, Vertex b, Vertex c) {
  const glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
  if (glm::dot(faceNormal, faceNormal) < 1e-12f) return;  // degenerate (sphere poles)
  // The sum of the three normals stands for the outward side, as the corners of a round shape each
  // have their own.
  if (glm::dot(faceNormal, a.normal + b.normal + c.normal) < 0.0f) std::swap(b, c);
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// The corners must go round the edge in order, either way, because the quad is split along p0 to
// p2.
void addFlatQuad(std::vector<Vertex>& out, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                 glm::vec3 normal) {
  addTriangle(out, {p0, normal}, {p1, normal}, {p2, normal});
  addTriangle(out, {p0, normal}, {p2, normal}, {p3, normal});
}

}  // namespace

std::vector<Vertex> box() {
  std::vector<Vertex> out;
  out.reserve(36);
  // (normal, u, v) with u x v = normal for each face.
  const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  const glm::vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
  for (const auto& f : faces) {
    // Half vectors put the faces at 0.5 from the centre, giving a box with sides of 1.
    const glm::vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    addFlatQuad(out, c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
  }
  return out;
}

std::vector<Vertex> cylinder(int segments) {
  segments = std::max(segments, 3);
  std::vector<Vertex> out;
  // Four triangles a segment: two for the side and one for each cap.
  out.reserve(static_cast<size_t>(segments) * 12);
  const glm::vec3 up{0, 1, 0};
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::two_pi<float>() * float(i) / float(segments);
    const float a1 = glm::two_pi<float>() * float(i + 1) / float(segments);
    const glm::vec3 r0{std::cos(a0), 0, std::sin(a0)}, r1{std::cos(a1), 0, std::sin(a1)};
    const glm::vec3 b0 = r0 * 0.5f - up * 0.5f, b1 = r1 * 0.5f - up * 0.5f;
    const glm::vec3 t0 = b0 + up, t1 = b1 + up;
    // The side uses radial normals and the caps below use up or down, so rim points are repeated
    // with different normals and the edge stays sharp.
    addTriangle(out, {b0, r0}, {b1, r1}, {t1, r1});
    addTriangle(out, {b0, r0}, {t1, r1}, {t0, r0});
    addTriangle(out, {up * 0.5f, up}, {t0, up}, {t1, up});
    addTriangle(out, {-up * 0.5f, -up}, {b1, -up}, {b0, -up});
  }
  return out;
}

std::vector<Vertex> sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto point = [&](int ring, int segment) {
    // Ring 0 is the bottom pole and the last ring the top one, with latitude running from -90 to
    // 90 degrees.
    const float lat = glm::pi<float>() * (float(ring) / float(rings) - 0.5f);
    const float lon = glm::two_pi<float>() * float(segment) / float(segments);
    const glm::vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
    return Vertex{n * 0.5f, n};
  };
  std::vector<Vertex> out;
  // An upper bound. At the poles one triangle of each quad collapses and is dropped: 8 segments
  // and 4 rings reserve 192 vertices and fill 144.
  out.reserve(static_cast<size_t>(segments) * rings * 6);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vertex a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      addTriangle(out, a, b, c);
      addTriangle(out, a, c, d);
    }
  }
  return out;
}

std::vector<Vertex> ramp() {
  std::vector<Vertex> out;
  out.reserve(24);
  const float h = 0.5f;
  const glm::vec3 lb{-h, -h, -h}, rb{h, -h, -h};     // low edge, on the ground
  const glm::vec3 lbb{-h, -h, h}, rbb{h, -h, h};     // back edge, on the ground
  const glm::vec3 lt{-h, h, h}, rt{h, h, h};         // top edge
  addFlatQuad(out, lb, rb, rbb, lbb, {0, -1, 0});
  addFlatQuad(out, lbb, rbb, rt, lt, {0, 0, 1});
  // The slope climbs from the low edge at -z to the top edge at +z, so its normal leans up and
  // back towards -z.
  addFlatQuad(out, lb, rb, rt, lt, glm::normalize(glm::vec3{0, 1, -1}));
  addTriangle(out, {lb, {-1, 0, 0}}, {lbb, {-1, 0, 0}}, {lt, {-1, 0, 0}});
  addTriangle(out, {rb, {1, 0, 0}}, {rbb, {1, 0, 0}}, {rt, {1, 0, 0}});
  return out;
}

std::vector<Vertex> plane() {
  std::vector<Vertex> out;
  // Two triangles facing up; there is no underside.
  addFlatQuad(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  return out;
}

std::vector<Vertex> torus(float tube, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  // Keeps the tube from vanishing and the hole from closing.
  tube = std::clamp(tube, 0.01f, 0.99f);
  const float tubeRadius = tube * 0.5f;
  // The outer radius stays 0.5 whatever the tube: 0.4 gives a tube radius of 0.2 around a ring of
  // 0.3, leaving a hole of radius 0.1.
  const float ringRadius = 0.5f - tubeRadius;
  auto point = [&](int segment, int side) {
    const float u = glm::two_pi<float>() * float(segment) / float(segments);
    const float v = glm::two_pi<float>() * float(side) / float(sides);
    const glm::vec3 radial{std::cos(u), 0, std::sin(u)};
    const glm::vec3 n = radial * std::cos(v) + glm::vec3{0, std::sin(v), 0};
    return Vertex{radial * ringRadius + n * tubeRadius, n};
  };
  std::vector<Vertex> out;
  out.reserve(static_cast<size_t>(segments) * sides * 6);
  for (int s = 0; s < segments; ++s) {
    for (int t = 0; t < sides; ++t) {
      const Vertex a = point(s, t), b = point(s + 1, t), c = point(s + 1, t + 1), d = point(s, t + 1);
      addTriangle(out, a, b, c);
      addTriangle(out, a, c, d);
    }
  }
  return out;
}

std::vector<Vertex> capsule(int segments, int rings) {
  segments = std::max(segments, 3);
  // Clearing the lowest bit turns 5 into 4; ring rings / 2 then lies exactly at latitude 0.
  rings = std::max(rings, 2) & ~1;  // even, so the equator splits the two caps
  // Radius 0.25 and height 1 along y: a sphere's rings, its two halves moved
  // apart by the straight middle (0.5 long).
  constexpr float kRadius = 0.25f, kHalfMiddle = 0.25f;
  // The caller picks the half because the equator ring is needed twice, once at y = -0.25 and once
  // at 0.25.
  auto point = [&](int ring, int segment, bool upperHalf) {
    const float lat = glm::pi<float>() * (float(ring) / float(rings) - 0.5f);
    const float lon = glm::two_pi<float>() * float(segment) / float(segments);
    const glm::vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
    return Vertex{n * kRadius + glm::vec3(0, upperHalf ? kHalfMiddle : -kHalfMiddle, 0), n};
  };
  std::vector<Vertex> out;
  // The extra ring leaves room for the straight middle.
  out.reserve(static_cast<size_t>(segments) * (rings + 1) * 6);
  for (int r = 0; r < rings; ++r) {
    // Both rows of a band get the same shift, so a cap moves as a whole and no band is stretched.
    const bool upper = r >= rings / 2;
    for (int s = 0; s < segments; ++s) {
      const Vertex a = point(r, s, upper), b = point(r, s + 1, upper);
      const Vertex c = point(r + 1, s + 1, upper), d = point(r + 1, s, upper);
      addTriangle(out, a, b, c);
      addTriangle(out, a, c, d);
    }
  }
  // The straight middle joins the two equators.
  for (int s = 0; s < segments; ++s) {
    // Both rows have the equator's level normals, the same as the cap edges they meet, so no seam
    // shows in the shading.
    const Vertex a = point(rings / 2, s, false), b = point(rings / 2, s + 1, false);
    const Vertex c = point(rings / 2, s + 1, true), d = point(rings / 2, s, true);
    addTriangle(out, a, b, c);
    addTriangle(out, a, c, d);
  }
  return out;
}

}  // namespace primitives
}  // namespace rw::render
