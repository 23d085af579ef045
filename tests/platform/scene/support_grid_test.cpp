// Whatever its size, a box a blob shadow may fall on is offered for every
// point of the ground plan it covers: small boxes by their cells, land
// chunks by the coarse cells, and boxes wider still (or unbounded) always.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/support_grid.h"

namespace rw::render {
namespace {

WorldBox square(float x0, float z0, float x1, float z1) {
  WorldBox box;
  box.add(glm::vec3(x0, 0.0f, z0));
  box.add(glm::vec3(x1, 1.0f, z1));
  return box;
}

struct Case {
  std::string name;
  WorldBox box;
  std::vector<glm::vec2> inside;
};

TEST(SupportGrid, OffersEveryBoxAtEachPointItCovers) {
  WorldBox endless;
  endless.min = glm::vec3(-INFINITY, 0.0f, -INFINITY);
  endless.max = glm::vec3(INFINITY, 1.0f, INFINITY);
  const std::vector<Case> cases = {
      {"a crate", square(1, 1, 2, 2), {{1.5f, 1.5f}, {1.0f, 2.0f}}},
      {"a crate across cells", square(-3, 6, 3, 10), {{-2.9f, 6.1f}, {2.9f, 9.9f}, {0.0f, 8.0f}}},
      {"a land chunk", square(-40, -40, 60, 60), {{-39.0f, -39.0f}, {59.0f, 59.0f}, {10.0f, -20.0f}}},
      {"a whole valley", square(-2000, -2000, 2000, 2000), {{-1999.0f, 1999.0f}, {0.0f, 0.0f}, {1500.0f, -700.0f}}},
      {"endless ground", endless, {{0.0f, 0.0f}, {1e6f, -1e6f}}},
  };
  SupportGrid grid;
  std::vector<int> owners(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) grid.add(reinterpret_cast<const GameObject*>(&owners[i]), cases[i].box);
  for (size_t i = 0; i < cases.size(); ++i) {
    for (glm::vec2 p : cases[i].inside) {
      std::set<const GameObject*> offered;
      grid.near(p.x, p.y, [&](const SupportGrid::Support& s) { offered.insert(s.object); });
      EXPECT_TRUE(offered.count(reinterpret_cast<const GameObject*>(&owners[i])))
          << cases[i].name << " not offered at (" << p.x << ", " << p.y << ")";
    }
  }
}

// A box reaching far out on the plan once overflowed the count of the cells it covers.
TEST(SupportGrid, ABoxFarOutIsStillOffered) {
  SupportGrid grid;
  int owner = 0;
  grid.add(reinterpret_cast<const GameObject*>(&owner), square(-1e12f, -1e12f, 1e12f, 1e12f));
  int seen = 0;
  grid.near(5.0f, 5.0f, [&](const SupportGrid::Support&) { ++seen; });
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace rw::render
