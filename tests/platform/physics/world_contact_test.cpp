/*
 * Checks which touching pairs a World reports as new contacts, how often, and with what data. A
 * test places bodies, steps the world and reads newContacts after every step, because the list
 * holds only what began in the latest one. A pair is reported when it starts to touch and again
 * only after it has parted, so most tests count these enters with entersBetween. The rest look
 * into a contact: the order of its bodies, relative velocity, points and normals.
 */
#include <cmath>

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
using testing::triggerBox;

// The pair matches in either order, so counting does not depend on which body the world puts
// first.
bool isPair(const Contact& contact, BodyId one, BodyId other) {
  return (contact.a == one && contact.b == other) || (contact.a == other && contact.b == one);
}

// Steps for `seconds` and counts the enters reported for the pair.
int entersBetween(World& world, BodyId one, BodyId other, float seconds) {
  int enters = 0;
  for (int i = 0; i < stepsFor(seconds); ++i) {
    world.step(kStep);
    // The list is read inside the loop since the next step replaces it; each match adds 1.
    for (const Contact& contact : world.newContacts()) enters += isPair(contact, one, other);
  }
  return enters;
}

TEST(WorldContact, TriggerReportsABallFallingThroughItOnce) {
  World world;
  world.addBody(staticBody(groundMesh()));
  // The trigger spans y = 2 to 4, between the ball's start at 6 and the ground.
  const BodyId trigger = world.addBody(triggerBox({0, 3, 0}, {2, 1, 2}));
  const BodyId body = world.addBody(ball({0, 6, 0}));
  int enters = 0;
  for (int i = 0; i < stepsFor(3.0f); ++i) {
    world.step(kStep);
    for (const Contact& contact : world.newContacts()) {
      // The ball also lands on the ground during these three seconds, and that contact is not the
      // one being counted.
      if (!isPair(contact, trigger, body)) continue;
      ++enters;
      EXPECT_TRUE(contact.trigger);
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_NEAR(world.pose(body).position.y, 0.5f, 0.02f);  // it fell through to the ground
}

TEST(WorldContact, TriggerSeesAKinematicBodyTeleportedIntoIt) {
  for (const bool kinematicTrigger : {false, true}) {
    SCOPED_TRACE(kinematicTrigger ? "kinematic trigger" : "static trigger");
    World world;
    BodyDesc triggerDesc = triggerBox({10, 0, 0}, {1, 1, 1});
    triggerDesc.kinematic = kinematicTrigger;
    const BodyId trigger = world.addBody(triggerDesc);
    BodyDesc moverDesc = ball({0, 0, 0});
    moverDesc.kinematic = true;
    const BodyId mover = world.addBody(moverDesc);
    // The mover is still 10 m away, so an enter here would be a false one.
    EXPECT_EQ(entersBetween(world, trigger, mover, 0.2f), 0);

    world.setPose(mover, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    world.step(kStep);
    ASSERT_EQ(world.newContacts().size(), 1u);
    EXPECT_TRUE(world.newContacts()[0].trigger);
    EXPECT_EQ(world.newContacts()[0].a, trigger);  // added first
    // A teleport is no motion: the jump of 10 m must not show up as an impact speed.
    EXPECT_EQ(world.newContacts()[0].relativeVelocity, glm::vec3(0.0f));
    EXPECT_EQ(entersBetween(world, trigger, mover, 1.0f), 0) << "stays inside: no second enter";

    world.setPose(mover, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The steps taken outside let the world see that the pair has parted, which makes the return a
    // new enter.
    EXPECT_EQ(entersBetween(world, trigger, mover, 0.1f), 0);
    world.setPose(mover, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(entersBetween(world, trigger, mover, 0.1f), 1) << "left and came back";
  }
}

TEST(WorldContact, PairsThatNeverTouch) {
  enum Kind { Static, Kinematic, Floating };
  struct Case {
    const char* name;
    Kind first;
    bool firstTrigger;
    Kind second;
    bool secondTrigger;
  };
  // No row pairs a dynamic solid body with anything: they are two triggers, or bodies of which
  // neither is dynamic.
  const Case cases[] = {
      {"static trigger, static trigger", Static, true, Static, true},
      {"static trigger, kinematic trigger", Static, true, Kinematic, true},
      {"static trigger, dynamic trigger", Static, true, Floating, true},
      {"static trigger, static body", Static, true, Static, false},
      {"static body, static body", Static, false, Static, false},
      {"static body, kinematic body", Static, false, Kinematic, false},
      {"kinematic body, kinematic body", Kinematic, false, Kinematic, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    const auto make = [&](Kind kind, bool trigger, glm::vec3 position) {
      BodyDesc desc = staticBody(box({1, 1, 1}), position);
      desc.trigger = trigger;
      desc.kinematic = kind == Kinematic;
      // The mass is what makes a body dynamic. Only the Floating kind gets one, and without
      // gravity it stays inside the other box.
      desc.mass = kind == Floating ? 1.0f : 0.0f;
      desc.gravity = false;
      return world.addBody(desc);
    };
    const BodyId one = make(c.first, c.firstTrigger, {0, 0, 0});
    // The boxes reach 1 m from their centres and lie 0.5 m apart, so they overlap from the start.
    // Zero enters then means the pair is left out, not that it never met.
    const BodyId other = make(c.second, c.secondTrigger, {0.5f, 0, 0});
    EXPECT_EQ(entersBetween(world, one, other, 0.5f), 0);
    // Moving into each other does not change that.
    world.setPose(other, {0.2f, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(entersBetween(world, one, other, 0.5f), 0);
  }
}

TEST(WorldContact, LandingReportsRelativeVelocityPointsAndNormalsOnce) {
  World world;
  const BodyId ground = world.addBody(staticBody(groundMesh()));
  const float dropHeight = 5.0f;
  // The centre starts one radius above the drop height, so the underside falls exactly 5 m.
  const BodyId body = world.addBody(ball({0, 0.5f + dropHeight, 0}));
  int enters = 0;
  for (int i = 0; i < stepsFor(4.0f); ++i) {
    world.step(kStep);
    for (const Contact& contact : world.newContacts()) {
      ASSERT_TRUE(isPair(contact, ground, body));
      ++enters;
      EXPECT_FALSE(contact.trigger);
      EXPECT_EQ(contact.a, ground);
      EXPECT_EQ(contact.b, body);
      // b's velocity minus a's: the ball's fall speed, about sqrt(2 g h).
      const float impact = std::sqrt(2.0f * 9.81f * dropHeight);
      EXPECT_NEAR(contact.relativeVelocity.y, -impact, 0.5f);
      EXPECT_NEAR(contact.relativeVelocity.x, 0.0f, 1e-4f);
      ASSERT_FALSE(contact.points.empty());
      ASSERT_EQ(contact.points.size(), contact.normals.size());
      for (size_t p = 0; p < contact.points.size(); ++p) {
        EXPECT_NEAR(contact.points[p].y, 0.0f, 0.1f);
        EXPECT_NEAR(contact.points[p].x, 0.0f, 0.1f);
        EXPECT_NEAR(contact.normals[p].y, 1.0f, 1e-3f) << "from a (ground) towards b (ball)";
      }
    }
  }
  EXPECT_EQ(enters, 1) << "resting on the ground is one contact, not one a step";
}

TEST(WorldContact, BallsMeetingHeadOnReportTheirClosingSpeed) {
  World world;
  BodyDesc left = ball({-3, 0, 0});
  left.gravity = false;
  BodyDesc right = ball({3, 0, 0});
  right.gravity = false;
  const BodyId a = world.addBody(left);
  const BodyId b = world.addBody(right);
  world.setLinearVelocity(a, {5, 0, 0});
  world.setLinearVelocity(b, {-5, 0, 0});
  // The centres are 6 m apart and the radii take up 1 m, so at a closing speed of 10 m/s the balls
  // meet after about 0.5 s, halfway through the loop.
  for (int i = 0; i < stepsFor(1.0f); ++i) {
    world.step(kStep);
    if (world.newContacts().empty()) continue;
    const Contact& contact = world.newContacts()[0];
    EXPECT_EQ(contact.a, a);
    // The velocity is b's minus a's: -5 - 5 = -10. The normal points from a towards b, hence +x.
    EXPECT_NEAR(contact.relativeVelocity.x, -10.0f, 1e-3f);
    ASSERT_FALSE(contact.normals.empty());
    EXPECT_NEAR(contact.normals[0].x, 1.0f, 1e-3f);
    EXPECT_NEAR(contact.points[0].x, 0.0f, 0.1f);
    // Only the first contact is examined. Running out of the loop is a failure, so the test cannot
    // pass without a meeting.
    return;
  }
  ADD_FAILURE() << "the balls never met";
}

TEST(WorldContact, ABodyInAReusedSlotGetsItsOwnEnter) {
  World world;
  const BodyId ground = world.addBody(staticBody(groundMesh()));
  const BodyId first = world.addBody(ball({0, 0.5f, 0}));
  ASSERT_EQ(entersBetween(world, ground, first, 0.5f), 1);
  world.removeBody(first);
  const BodyId second = world.addBody(ball({0, 0.5f, 0}));
  // Without the reused slot the last check would prove nothing, so it is required first.
  ASSERT_EQ(second.index, first.index);
  // If touching pairs were remembered by slot alone, the new ball would pass for the old one still
  // resting there, and its enter would be lost.
  EXPECT_EQ(entersBetween(world, ground, second, 0.5f), 1);
}

// A large static box collides as a grid of triangles; where cells meet, a
// resting ball lost its contact points now and then and landed again and again.
TEST(WorldContact, BallRestingOnALargeSlabLandsOnce) {
  // The ball is dropped at the middle, at a point off to one side, and 20 m from the edges near a
  // corner, since the slab reaches 600 m each way.
  for (const glm::vec3 at : {glm::vec3(0, 5.5f, 0), glm::vec3(13, 5.5f, -7), glm::vec3(580, 5.5f, 580)}) {
    SCOPED_TRACE(at.x);
    World world;
    const BodyId slab = world.addBody(staticBody(box({600, 1, 600}), {0, -1, 0}));
    const BodyId body = world.addBody(ball(at));
    EXPECT_EQ(entersBetween(world, slab, body, 6.0f), 1);
    EXPECT_NEAR(world.pose(body).position.y, 0.5f, 0.02f);
    // The ray starts 2 m and 1 m to the side, clear of the ball, and its length of 10 m is enough
    // to reach the surface 5.5 m below.
    const auto hit = world.rayCast(at + glm::vec3(2.0f, 0, 1.0f), {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
  }
}

// Sliding over the seams between triangles, a box loses its contact points for
// a step now and then; that is no new landing.
TEST(WorldContact, BoxSlidingOverTriangleSeamsTouchesOnce) {
  World world;
  const BodyId ground = world.addBody(staticBody(groundMesh()));
  BodyDesc crate = staticBody(box({0.5f, 0.5f, 0.5f}), {0, 0.5f, 0});
  crate.mass = 50.0f;
  // Low friction keeps the crate sliding long enough to cross several of the mesh's cells, which
  // are 10 m wide.
  crate.friction = 0.1f;
  const BodyId body = world.addBody(crate);
  // The path is diagonal, so the crate crosses seams in both directions.
  world.setLinearVelocity(body, {6, 0, 9});
  EXPECT_EQ(entersBetween(world, ground, body, 4.0f), 1);
  EXPECT_GT(world.pose(body).position.z, 20.0f) << "it slid over many cells";
}

// A body put elsewhere and straight back (a scenario's touch, a reset) has
// left: coming back is a new enter, however quick.
TEST(WorldContact, TeleportedOutAndStraightBackIsANewEnter) {
  World world;
  const BodyId trigger = world.addBody(triggerBox({0, 0, 0}, {2, 2, 2}));
  BodyDesc moverDesc = ball({0, 0, 0});
  moverDesc.gravity = false;
  const BodyId mover = world.addBody(moverDesc);
  // The mover is placed inside the trigger, and overlapping from the first step counts as an
  // enter.
  EXPECT_EQ(entersBetween(world, trigger, mover, 0.1f), 1);
  world.setPose(mover, {20, 0, 0}, glm::quat(1, 0, 0, 0));
  // A single step outside is enough for the pair to count as parted, unlike a contact that is lost
  // for a step while sliding.
  world.step(kStep);
  world.setPose(mover, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(entersBetween(world, trigger, mover, 0.1f), 1);
  // Put elsewhere inside it, it never left.
  world.setPose(mover, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  // At x = 1 with a radius of 0.5 the ball is still within the trigger, which reaches to 2, so
  // moving it there is no new enter.
  EXPECT_EQ(entersBetween(world, trigger, mover, 0.1f), 0);
}

TEST(WorldContact, ContactsClearAfterTheNextStep) {
  World world;
  world.addBody(staticBody(groundMesh()));
  world.addBody(ball({0, 0.5f, 0}));
  world.step(kStep);
  // The ball starts exactly one radius above the ground, so it touches in the first step.
  ASSERT_EQ(world.newContacts().size(), 1u);
  world.step(kStep);
  // The ball still rests on the ground, but the list holds new contacts only and so is empty.
  EXPECT_TRUE(world.newContacts().empty());
}

}  // namespace
}  // namespace rw::physics
