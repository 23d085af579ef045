/*
 * Checks how single bodies behave in a World: falling and resting, fast motion, kinematic
 * switching, frozen rotation, waking, removal and teleporting. Each test builds its own World,
 * adds bodies from the shared descriptions, advances it in fixed steps of 0.02 s and reads back
 * pose and velocity through the body's id. Exact comparisons are used where nothing may move at
 * all, tolerances where the solver settles a contact. An id stays usable only until its body is
 * removed; after that it must read as unknown.
 */
#include <gtest/gtest.h>

#include "platform/physics/world.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace rw::physics {
namespace {

using testing::ball;
using testing::box;
using testing::groundMesh;
using testing::kStep;
using testing::staticBody;
using testing::stepsFor;

void stepSeconds(World& world, float seconds) {
  // The duration is rounded to whole steps, so 3 s are 150 steps.
  for (int i = 0; i < stepsFor(seconds); ++i) world.step(kStep);
}

TEST(WorldBody, BallFallsAndRestsOnTheGround) {
  struct Case {
    const char* name;
    ShapeDesc ground;
    glm::vec3 groundPosition;
  };
  // Both grounds have their surface at y = 0: the box reaches 1 m up from its centre at y = -1.
  // The ball must therefore rest at its radius, 0.5, on either.
  const Case cases[] = {
      {"triangle mesh", groundMesh(), {0, 0, 0}},
      {"box", box({50, 1, 50}), {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.addBody(staticBody(c.ground, c.groundPosition));
    const BodyId body = world.addBody(ball({0, 5, 0}, 0.5f));
    world.step(kStep);
    EXPECT_LT(world.pose(body).position.y, 5.0f);
    EXPECT_LT(world.linearVelocity(body).y, 0.0f);
    stepSeconds(world, 3.0f);
    EXPECT_NEAR(world.pose(body).position.y, 0.5f, 0.02f);
    EXPECT_NEAR(world.linearVelocity(body).y, 0.0f, 0.05f);
  }
}

TEST(WorldBody, FastBallDoesNotPassThroughTheGroundMesh) {
  World world;
  world.addBody(staticBody(groundMesh()));
  const BodyId body = world.addBody(ball({0, 3, 0}, 0.3f));
  // At 80 m/s the ball moves 1.6 m a step, more than twice its 0.6 m diameter, so looking for
  // overlaps only at the end of each step could miss the surface.
  world.setLinearVelocity(body, {0, -80, 0});
  stepSeconds(world, 1.0f);
  EXPECT_GT(world.pose(body).position.y, 0.0f);
}

TEST(WorldBody, ShapeCenterOffsetsTheColliderFromTheBody) {
  World world;
  world.addBody(staticBody(groundMesh()));
  BodyDesc desc = staticBody(box({0.5f, 0.5f, 0.5f}, {0, 1, 0}), {0, 3, 0});
  // The mass is what makes a body built with staticBody dynamic, so that it falls.
  desc.mass = 5.0f;
  const BodyId body = world.addBody(desc);
  stepSeconds(world, 3.0f);
  // The box's bottom is 0.5 m above the body's position, so the body sinks 0.5 m
  // below the ground's surface.
  EXPECT_NEAR(world.pose(body).position.y, -0.5f, 0.03f);
}

TEST(WorldBody, KinematicBodyFreezesWhereItIsAndIsNotPushed) {
  World world;
  world.addBody(staticBody(groundMesh()));
  const BodyId body = world.addBody(ball({0, 10, 0}, 0.5f));
  // Half a second of falling gives the body a speed of nearly 5 m/s, so the zero velocity read
  // below shows that freezing dropped it.
  stepSeconds(world, 0.5f);
  ASSERT_LT(world.linearVelocity(body).y, -1.0f);
  world.setKinematic(body, true);
  EXPECT_TRUE(world.isKinematic(body));
  const Pose frozen = world.pose(body);
  EXPECT_EQ(world.linearVelocity(body), glm::vec3(0.0f));

  // The hammer is five times as heavy and starts with a gap of 2 m, which it crosses in about 0.1
  // s.
  const BodyId hammer = world.addBody(ball(frozen.position + glm::vec3(-3, 0, 0), 0.5f, 50.0f));
  world.setLinearVelocity(hammer, {20, 0, 0});
  stepSeconds(world, 1.0f);
  EXPECT_EQ(world.pose(body).position, frozen.position);
  EXPECT_LT(world.linearVelocity(hammer).x, 20.0f);  // it hit the frozen ball
}

TEST(WorldBody, KinematicBallMadeDynamicFallsAndCanBeKnockedAway) {
  World world;
  world.addBody(staticBody(groundMesh()));
  BodyDesc desc = ball({0, 4, 0}, 0.5f);
  desc.kinematic = true;
  const BodyId body = world.addBody(desc);
  stepSeconds(world, 1.0f);
  EXPECT_EQ(world.pose(body).position, glm::vec3(0, 4, 0));

  world.setKinematic(body, false);
  EXPECT_FALSE(world.isKinematic(body));
  // The fall of 3.5 m takes about 0.85 s, which leaves the ball time to settle.
  stepSeconds(world, 2.0f);
  EXPECT_NEAR(world.pose(body).position.y, 0.5f, 0.02f);

  const BodyId knocker = world.addBody(ball({-4, 0.5f, 0}, 0.5f, 40.0f));
  world.setLinearVelocity(knocker, {15, 0, 0});
  stepSeconds(world, 1.0f);
  EXPECT_GT(world.pose(body).position.x, 2.0f);
}

TEST(WorldBody, FrozenRotationKeepsABoxUprightWhenHitOffCentre) {
  // The free box is the control: it shows that the same hit does turn a box whose rotation is not
  // frozen.
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    World world;
    BodyDesc desc = staticBody(box({0.5f, 0.5f, 0.5f}), {0, 0, 0});
    desc.mass = 1.0f;
    desc.gravity = false;
    desc.freezeRotation = frozen;
    const BodyId target = world.addBody(desc);
    // The bullet hits 0.45 m above the centre, just under the top edge at 0.5 m, so the blow has a
    // long lever about z.
    const BodyId bullet = world.addBody(ball({-3, 0.45f, 0}, 0.1f, 1.0f));
    world.setLinearVelocity(bullet, {20, 0, 0});
    stepSeconds(world, 0.5f);
    const float turned = glm::angle(world.pose(target).rotation);
    if (frozen) {
      EXPECT_FLOAT_EQ(turned, 0.0f);
      EXPECT_EQ(world.angularVelocity(target), glm::vec3(0.0f));
    } else {
      EXPECT_GT(turned, 0.05f);
    }
  }
}

TEST(WorldBody, RemovingTheSupportWakesARestingBody) {
  World world;
  world.addBody(staticBody(groundMesh()));
  const BodyId shelf = world.addBody(staticBody(box({2, 0.25f, 2}), {0, 3, 0}));
  const BodyId body = world.addBody(ball({0, 4, 0}, 0.5f));
  stepSeconds(world, 5.0f);  // long enough to fall asleep
  // The shelf's top is at 3 + 0.25 and the ball's radius is 0.5, which gives 3.75.
  ASSERT_NEAR(world.pose(body).position.y, 3.75f, 0.03f);
  // A sleeping body is not moved by the step, so without being woken the ball would hang in the
  // air where the shelf was.
  world.removeBody(shelf);
  stepSeconds(world, 2.0f);
  EXPECT_NEAR(world.pose(body).position.y, 0.5f, 0.03f);
}

// A fast body ends its step with a swept contact against what it is about to
// hit; removing that body and then the fast one must not reach the first.
TEST(WorldBody, RemovingBodiesAfterASweptContactTouchesNoRemovedBody) {
  struct Case {
    const char* name;
    bool groundFirst;
  };
  const Case cases[] = {{"ground first", true}, {"ball first", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    const BodyId ground = world.addBody(staticBody(box({20, 1, 20}), {0, -1, 0}));
    const BodyId fast = world.addBody(ball({0, 1.2f, 0}, 0.3f));
    const BodyId resting = world.addBody(ball({5, 0.5f, 0}, 0.5f));
    // The ball's underside is 0.9 m above the ground and it would travel 1.6 m in the step, so it
    // meets the ground within that single step.
    world.setLinearVelocity(fast, {0, -80, 0});
    world.step(kStep);
    world.removeBody(c.groundFirst ? ground : fast);
    world.removeBody(c.groundFirst ? fast : ground);
    world.removeBody(resting);
    // One more step after the removals would run into any contact that still referred to a removed
    // body.
    world.step(kStep);
    EXPECT_FALSE(world.contains(ground));
    EXPECT_FALSE(world.contains(fast));
  }
}

TEST(WorldBody, RemovedIdReadsAsUnknownEvenWhenItsSlotIsReused) {
  World world;
  const BodyId first = world.addBody(ball({1, 2, 3}));
  world.removeBody(first);
  const BodyId second = world.addBody(ball({4, 5, 6}));
  // The slot is the same and yet the ids differ, so an id is more than its index and an old one
  // can be told apart.
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_FALSE(world.contains(first));
  EXPECT_TRUE(world.contains(second));

  // Calls with the old id must not touch the new body.
  world.setPose(first, {9, 9, 9}, glm::quat(1, 0, 0, 0));
  world.setKinematic(first, true);
  world.removeBody(first);
  EXPECT_TRUE(world.contains(second));
  EXPECT_EQ(world.pose(second).position, glm::vec3(4, 5, 6));
  EXPECT_FALSE(world.isKinematic(second));
  // Reading the pose of an unknown id gives the origin, not the new body's position.
  EXPECT_EQ(world.pose(first).position, glm::vec3(0.0f));
  EXPECT_FALSE(world.contains(BodyId{}));
}

TEST(WorldBody, SetPoseTeleportsAndKeepsVelocity) {
  World world;
  BodyDesc desc = ball({0, 0, 0});
  desc.gravity = false;
  const BodyId body = world.addBody(desc);
  world.setLinearVelocity(body, {1, 0, 0});
  const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  world.setPose(body, {10, 20, 30}, turned);
  EXPECT_EQ(world.pose(body).position, glm::vec3(10, 20, 30));
  EXPECT_NEAR(glm::dot(world.pose(body).rotation, turned), 1.0f, 1e-5f);
  world.step(kStep);
  // One step at 1 m/s adds 0.02 m. The 10 m jump itself must not be turned into speed.
  EXPECT_NEAR(world.pose(body).position.x, 10.02f, 1e-4f);
  EXPECT_NEAR(world.linearVelocity(body).x, 1.0f, 1e-5f);
}

TEST(WorldBody, BodyWithoutGravityFloats) {
  World world;
  BodyDesc desc = ball({0, 5, 0});
  desc.gravity = false;
  const BodyId body = world.addBody(desc);
  stepSeconds(world, 1.0f);
  EXPECT_EQ(world.pose(body).position, glm::vec3(0, 5, 0));
}

}  // namespace
}  // namespace rw::physics
