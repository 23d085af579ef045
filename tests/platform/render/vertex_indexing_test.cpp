// A triangle list turned into unique vertices and indices draws the same
// triangles: shared corners are kept once, corners that differ in any way
// (normal, colour) stay apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/vertex_indexing.h"

namespace rw::render {
namespace {

// Each case passes a triangle list built from the corners of a unit square to indexVertices, then
// follows every index back to its vertex and compares that with the input corner at the same
// place. This way the order of the corners is tested as well as how many are kept.
Vertex at(float x, float z, glm::vec3 normal = {0, 1, 0}, glm::vec4 color = glm::vec4(1.0f)) {
  return {{x, 0.0f, z}, normal, color};
}

bool same(const Vertex& a, const Vertex& b) {
  return a.position == b.position && a.normal == b.normal && a.color == b.color;
}

struct Case {
  std::string name;
  std::vector<Vertex> triangles;
  size_t unique;
};

TEST(VertexIndexing, RebuildsTheListAndKeepsEachDifferentCornerOnce) {
  const Vertex a = at(0, 0), b = at(1, 0), c = at(1, 1), d = at(0, 1);
  // The quad lists six corners with a and c twice, so four stay. Giving the second a another
  // normal or colour makes it five.
  const std::vector<Case> cases = {
      {"nothing", {}, 0},
      {"one triangle", {a, b, c}, 3},
      {"a quad shares its diagonal", {a, b, c, a, c, d}, 4},
      {"a corner with another normal is its own", {a, b, c, at(0, 0, {0, 0, 1}), c, d}, 5},
      {"a corner with another colour is its own", {a, b, c, at(0, 0, {0, 1, 0}, {1, 0, 0, 1}), c, d}, 5},
      {"one triangle drawn twice", {a, b, c, a, b, c}, 3},
  };
  for (const Case& test : cases) {
    const IndexedVertices indexed = indexVertices(test.triangles);
    EXPECT_EQ(indexed.vertices.size(), test.unique) << test.name;
    // An assertion, because the loop below reads one index for each input corner.
    ASSERT_EQ(indexed.indices.size(), test.triangles.size()) << test.name;
    for (size_t i = 0; i < test.triangles.size(); ++i) {
      // Stops the test before a bad index reads past the vertices.
      ASSERT_LT(indexed.indices[i], indexed.vertices.size()) << test.name;
      EXPECT_TRUE(same(indexed.vertices[indexed.indices[i]], test.triangles[i])) << test.name << " corner " << i;
    }
  }
}

}  // namespace
}  // namespace rw::render
