/*
 * Casts rays into small worlds and checks which body World::rayCast reports, where it was hit and
 * how far away. Each test builds its own World, keeps the BodyId that addBody returns and compares
 * it with the body in the hit, so the tests share no state. Nothing steps the simulation between
 * adding or moving a body and casting, so a ray has to see the change at once. An empty result
 * means that nothing was hit within the given length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/world.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace rw::physics {
namespace {

using testing::box;
using testing::groundMesh;
using testing::staticBody;
using testing::triggerBox;

TEST(WorldRay, HitsTheGroundMeshFromAbove) {
  World world;
  const BodyId ground = world.addBody(staticBody(groundMesh()));
  // The direction has length 2, yet the distance expected below is 10, the true drop from y = 10
  // to the ground, and not 5 multiples of the direction.
  const auto hit = world.rayCast({3, 10, -7}, {0, -2, 0}, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, ground);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 3.0f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->point.z, -7.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
}

// A static box far longer than any level is still cut into cells, not into
// one pair of triangles per face of a size no ray test can trust.
TEST(WorldRay, HitsAStaticBoxTooLongToCountItsCells) {
  for (const float halfLength : {5e10f, 1e30f}) {
    SCOPED_TRACE(halfLength);
    World world;
    // Box sizes are half extents, so a 1 here puts the top face at y = 1.
    const BodyId slab = world.addBody(staticBody(box({halfLength, 1, 2})));
    const auto hit = world.rayCast({0.5f, 10, 0.5f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, slab);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
  }
}

// A road slab a few centimetres thick: every ray from above stops on its top,
// never on the ground under it (Bullet's GJK cast went through a third of them).
TEST(WorldRay, FindsTheTopOfAThinSlabEverywhere) {
  World world;
  world.addBody(staticBody(groundMesh()));
  // Half the thickness is 0.02 and the centre is raised by 0.02, so the slab rests on the ground
  // and its top is at y = 0.04, the height checked below.
  const BodyId slab = world.addBody(staticBody(box({7, 0.02f, 50}), {0, 0.02f, 0}));
  std::mt19937 rng(5);
  // Both ranges stop 0.1 short of the half sizes 7 and 50, so no ray can pass beside the slab.
  std::uniform_real_distribution<float> across(-6.9f, 6.9f), along(-49.9f, 49.9f);
  int throughTheSlab = 0;
  for (int i = 0; i < 5000; ++i) {
    const auto hit = world.rayCast({across(rng), 1.0f, along(rng)}, {0, -1, 0}, 3.0f);
    if (!hit || hit->body != slab || std::abs(hit->point.y - 0.04f) > 1e-3f) ++throughTheSlab;
  }
  EXPECT_EQ(throughTheSlab, 0);
}

TEST(WorldRay, StopsAtItsLength) {
  World world;
  world.addBody(staticBody(groundMesh()));
  // The ground is 10 away, so this ray ends 0.1 above it.
  EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 9.9f).has_value());
  EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 0.0f).has_value());
}

TEST(WorldRay, LayerMaskPicksWhatItHits) {
  World world;
  // With half size 1, boxes centred at z = 5, 10 and 15 have their near faces at 4, 9 and 14, the
  // distances in the table.
  BodyDesc nearDesc = staticBody(box({1, 1, 1}), {0, 0, 5});
  nearDesc.layer = 3;
  const BodyId nearBox = world.addBody(nearDesc);
  BodyDesc farDesc = staticBody(box({1, 1, 1}), {0, 0, 10});
  farDesc.layer = 0;
  const BodyId farBox = world.addBody(farDesc);
  BodyDesc lastDesc = staticBody(box({1, 1, 1}), {0, 0, 15});
  lastDesc.layer = 31;
  const BodyId lastBox = world.addBody(lastDesc);

  struct Case {
    const char* name;
    uint32_t mask;
    BodyId expected;  // none: no hit
    float distance;
  };
  const Case cases[] = {
      {"all layers", kAllLayers, nearBox, 4.0f},
      {"layer 3 only", 1u << 3, nearBox, 4.0f},
      {"layer 0 only", 1u << 0, farBox, 9.0f},
      {"layer 31 only", 1u << 31, lastBox, 14.0f},
      {"all but 3", ~(1u << 3), farBox, 9.0f},
      {"unused layer", 1u << 7, {}, 0.0f},
      {"no layer", 0u, {}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.rayCast({0, 0, 0}, {0, 0, 1}, 50.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
  }
}

TEST(WorldRay, SkipsTriggersUnlessAsked) {
  World world;
  const BodyId trigger = world.addBody(triggerBox({0, 0, 5}, {1, 1, 1}));
  const BodyId wall = world.addBody(staticBody(box({1, 1, 1}), {0, 0, 10}));
  // The trigger stands in front of the wall, so getting the wall means the ray went through it.
  EXPECT_EQ(world.rayCast({0, 0, 0}, {0, 0, 1}, 50.0f)->body, wall);
  EXPECT_EQ(world.rayCast({0, 0, 0}, {0, 0, 1}, 50.0f, kAllLayers, true)->body, trigger);
}

TEST(WorldRay, SeesABodyWhereItWasTeleported) {
  World world;
  BodyDesc desc = staticBody(box({1, 1, 1}), {0, 0, 5});
  const BodyId moved = world.addBody(desc);
  world.setPose(moved, {20, 0, 0}, glm::quat(1, 0, 0, 0));
  // The ray through the old place must now miss; a hit would mean the cast still used the pose
  // from addBody.
  EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 1}, 50.0f).has_value());
  const auto hit = world.rayCast({0, 0, 0}, {1, 0, 0}, 50.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, moved);
}

}  // namespace
}  // namespace rw::physics
