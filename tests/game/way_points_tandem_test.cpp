// Waypoint traffic: speed growth per frame whatever the frame time, the move
// before the limit, the three rays and what brakes, the waypoint a frame
// late, "signal" volumes looping the route, and loadTargets.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/behaviours/way_points_tandem.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// Builds the road for each test: cars, waypoints and blocks made in code, with distances along z
// measured from a car's origin and not from its bumper.
class Traffic : public PlayEngine {
 protected:
  // A traffic car at `position` facing +z, with a kinematic body of its own
  // that its rays start inside.
  WayPointsTandem& car(glm::vec3 position = glm::vec3(0.0f), std::vector<ObjectRef> route = {}) {
    GameObject& o = engine().createObject("TrafficCar");
    o.transform().setPosition(position);
    o.addComponent<Rigidbody>()->setKinematic(true);
    o.addComponent<BoxCollider>()->size = {2.0f, 1.6f, 4.5f};
    auto* traffic = o.addComponent<WayPointsTandem>();
    // Without a route the car gets one waypoint far ahead on its own line, so steering does not
    // disturb the tests of speed and braking.
    if (route.empty()) route = {point({0, 0, 500})};
    traffic->waypoints = std::move(route);
    return *traffic;
  }
  ObjectRef point(glm::vec3 position) {
    GameObject& o = engine().createObject("Waypoint");
    o.transform().setPosition(position);
    return o.ref();
  }
  // A block from x0 to x1 across, its near face `distance` ahead of z.
  GameObject& block(const char* tag, float x0, float x1, float z, float distance) {
    GameObject& o = engine().createObject("Block");
    o.setTag(tag);
    // The box is 1 deep, so its centre goes half a metre beyond the near face. With z 0 and
    // distance 20 the centre is at 20.5 and the face at 20.
    o.transform().setPosition({(x0 + x1) * 0.5f, 0.5f, z + distance + 0.5f});
    o.addComponent<BoxCollider>()->size = {x1 - x0, 3.0f, 1.0f};
    return o;
  }
  static float z(const WayPointsTandem& t) { return t.transform().position().z; }
};

TEST_F(Traffic, SpeedGrowsByAccelSquaredEachFrameWhateverTheFrameTime) {
  // Both frame times must give the same speed after n frames; only the distance covered depends on
  // them.
  for (const double frame : {1.0 / 60.0, 1.0 / 25.0}) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    WayPointsTandem& t = car();
    float travelled = 0.0f;
    for (int n = 1; n <= 20; ++n) {
      const float before = z(t);
      engine().frame(frame);
      // Fifteen frames give 9.6, and the sixteenth would give 10.24, which is cut to 10.
      const float want = std::min(0.64f * float(n), 10.0f);
      ASSERT_NEAR(t.speed(), want, 1e-4f) << "after " << n << " frames";
      // It moves before the limit is applied: the frame that crosses it, and
      // every frame at it, moves 0.64 faster than the speed then reads.
      const float movedAt = std::min(0.64f * float(n - 1), 10.0f) + 0.64f;
      // Once at the limit the car moves at 10.64, so each frame covers 0.177 m at 1/60 s and 0.426
      // m at 1/25 s.
      EXPECT_NEAR(z(t) - before, float(frame) * movedAt, 1e-4f) << "frame " << n;
      travelled += z(t) - before;
      if (n < 16) {
        EXPECT_LT(t.speed(), 10.0f) << "the limit is reached in the 16th frame";
      }
    }
    EXPECT_GT(travelled, 0.0f);
    // Each pass starts its car at the origin, so the first car has to be gone before the second
    // one is made.
    engine().destroy(t.gameObject());
    frames(1);
  }
}

TEST_F(Traffic, OnlyAHardleOrTruckOnTheThirdRayBrakes) {
  struct Row {
    const char* name;
    const char* tag;
    float x0, x1;  // across the road; rays at +0.6, 0 and -0.6
    float distance;
    bool brakes;
  };
  // The spans pick out the rays: -1.0 to -0.4 covers only -0.6, 0.4 to 1.0 only +0.6, -0.2 to 0.2
  // only the middle one, and -0.2 to 1.0 the first two. The distances 7.9 and 8.1 stand on either
  // side of the reach of 8.
  const Row rows[] = {
      {"a Truck 7.9 along ray 3", "Truck", -1.0f, -0.4f, 7.9f, true},
      {"a Truck 8.1 along ray 3: out of reach", "Truck", -1.0f, -0.4f, 8.1f, false},
      {"a Hardle on all three", "Hardle", -2.0f, 2.0f, 5.0f, true},
      {"a Truck on ray 1 alone", "Truck", 0.4f, 1.0f, 5.0f, false},
      {"a Truck on ray 2 alone", "Truck", -0.2f, 0.2f, 5.0f, false},
      {"a Truck on rays 1 and 2", "Truck", -0.2f, 1.0f, 5.0f, false},
      {"an untagged wall on all three", "Untagged", -2.0f, 2.0f, 5.0f, false},
      {"a Player on all three", "Player", -2.0f, 2.0f, 5.0f, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WayPointsTandem& t = car();
    // The limit takes 16 frames to reach, so after 20 the car is at a steady 10 and any drop comes
    // from the block.
    frames(20);
    ASSERT_FLOAT_EQ(t.speed(), 10.0f);
    GameObject& b = block(row.tag, row.x0, row.x1, z(t), row.distance);
    frames(1);
    EXPECT_EQ(t.braking(), row.brakes);
    // One frame of braking takes off 1. Without it, the speed stays at the limit.
    EXPECT_NEAR(t.speed(), row.brakes ? 9.0f : 10.0f, 1e-4f);
    engine().destroy(b);
    engine().destroy(t.gameObject());
    frames(1);
  }
}

TEST_F(Traffic, BehindABarrierItStopsAndWhenItGoesItDrivesOn) {
  WayPointsTandem& t = car();
  GameObject& barrier = block("Hardle", -3.0f, 3.0f, 0.0f, 20.0f);
  seconds(6.0);
  EXPECT_FLOAT_EQ(t.speed(), 0.0f);
  const float stoppedAt = z(t);
  // The barrier's face is at 20 and the reach is 8, so braking starts near 12; the further 2 is
  // slack. The upper bound adds 2.25, half the car's length, to compare its front with the face.
  EXPECT_GT(stoppedAt, 20.0f - 8.0f - 2.0f) << "it came on until the barrier was in reach";
  EXPECT_LT(stoppedAt + 2.25f, 20.0f) << "and stopped short of it";
  seconds(2.0);
  EXPECT_NEAR(z(t), stoppedAt, 1e-3f) << "it stays while the barrier does";
  engine().destroy(barrier);
  frames(1);
  // Sixteen frames at 0.64 are just enough to get from standstill to 10. The frame run straight
  // after the removal is not counted among them.
  frames(16);
  EXPECT_FLOAT_EQ(t.speed(), 10.0f);
  EXPECT_GT(z(t), stoppedAt + 1.0f);
}

TEST_F(Traffic, ItTurnsTowardsTheWaypointFromTheSecondFrame) {
  WayPointsTandem& t = car({0, 0, 0}, {point({50, 0, 0})});
  frames(1);
  EXPECT_NEAR(headingDegrees(t.transform().rotation()), 0.0f, 1e-3f) << "no waypoint yet in the first frame";
  frames(1);
  const float heading = headingDegrees(t.transform().rotation());
  // The turn covers 6 times the frame time of the remaining angle, so 90 * 6 / 60 = 9 degrees in
  // this first step.
  EXPECT_NEAR(heading, 90.0f * 6.0f / 60.0f, 0.5f) << "a tenth of the way at 60 frames a second";
  seconds(3.0);
  // The car has moved forward a little while turning, so the direction to the waypoint is slightly
  // past 90 by now. At about 10 m/s for three seconds it is still short of the 50 m.
  EXPECT_NEAR(headingDegrees(t.transform().rotation()), 90.0f, 2.0f);
}

TEST_F(Traffic, WithoutSmoothRotationItKeepsItsHeadingForEver) {
  WayPointsTandem& t = car({0, 0, 0}, {point({50, 0, 0})});
  t.smoothRotation = false;
  seconds(5.0);
  EXPECT_NEAR(headingDegrees(t.transform().rotation()), 0.0f, 1e-3f);
  // The waypoint is 50 to the side, so an x of 0 shows that the route has no pull on the car's
  // path either.
  EXPECT_NEAR(t.transform().position().x, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t.speed(), 10.0f) << "it only changes speed";
}

TEST_F(Traffic, SignalsMoveItOnAndThePastTheLastGoesBackToTheFirst) {
  WayPointsTandem& t = car({0, 0, 0}, {point({0, 0, 100}), point({100, 0, 100}), point({100, 0, 0})});
  GameObject& signal = engine().createObject("Signal");
  signal.setTag("signal");
  GameObject& other = engine().createObject("Other");
  // Four signals on three waypoints: the third wraps from 2 to 0, and the fourth shows that
  // counting goes on from there.
  const int want[] = {1, 2, 0, 1};
  for (int expected : want) {
    // Sent before each real signal, so if it counted, the index would be ahead of the expected
    // one.
    t.onTriggerEnter(other);  // untagged: no change
    t.onTriggerEnter(signal);
    EXPECT_EQ(t.waypointIndex(), expected);
    EXPECT_TRUE(t.braking()) << "until the next frame's rays";
  }
  frames(20);
  EXPECT_FALSE(t.braking()) << "on an open road a signal only switches the target";
  EXPECT_FLOAT_EQ(t.speed(), 10.0f);
}

TEST_F(Traffic, DrivingThroughSignalVolumesItFollowsTheLoop) {
  // A square of 40 m with a signal volume just before each corner.
  const glm::vec3 corners[] = {{0, 0, 40}, {40, 0, 40}, {40, 0, 0}, {0, 0, 0}};
  std::vector<ObjectRef> route;
  for (const glm::vec3& c : corners) route.push_back(point(c));
  WayPointsTandem& t = car({0, 0, 0}, route);
  // Each volume is 6 m wide and centred on its corner, so it begins 3 m before it and the car
  // switches target before it arrives.
  for (const glm::vec3& c : corners) {
    GameObject& volume = engine().createObject("Signal");
    volume.setTag("signal");
    volume.transform().setPosition(c);
    auto* box = volume.addComponent<BoxCollider>();
    box->size = {6, 4, 6};
    box->isTrigger = true;
  }
  int laps = 0;
  int last = t.waypointIndex();
  // A lap is about 160 m, some 16 seconds at 10 m/s. The cap of 3600 frames is a minute, which
  // leaves room for two laps and still ends the loop if the car gets stuck.
  for (int i = 0; i < 60 * 60 && laps < 2; ++i) {
    frames(1);
    // Only the step from the last waypoint to the first counts as a lap, so each round is counted
    // once.
    if (last == 3 && t.waypointIndex() == 0) ++laps;
    last = t.waypointIndex();
    const glm::vec3 p = t.transform().position();
    ASSERT_TRUE(p.x > -8 && p.x < 48 && p.z > -8 && p.z < 48) << "it keeps to the loop";
  }
  EXPECT_EQ(laps, 2);
}

TEST_F(Traffic, LoadTargetsFillsTheArrayWithoutGrowingIt) {
  GameObject& parent = engine().createObject("Route");
  for (int i = 0; i < 3; ++i) engine().createObject("P" + std::to_string(i), &parent);
  WayPointsTandem& t = car();
  t.targetPoints = parent.ref();
  const ObjectRef kept = point({1, 2, 3});
  // Two slots for three children: P0 and P1 are taken in order, and P2 is left out because the
  // array keeps its size.
  t.waypoints = {ObjectRef{}, ObjectRef{}};
  t.loadTargets();
  ASSERT_EQ(t.waypoints.size(), 2u);
  EXPECT_EQ(t.waypoints[0].get(), parent.child(0));
  EXPECT_EQ(t.waypoints[1].get(), parent.child(1));
  // More waypoints than children: those past the children stay as they were.
  t.waypoints = {ObjectRef{}, ObjectRef{}, ObjectRef{}, kept, kept};
  t.loadTargets();
  ASSERT_EQ(t.waypoints.size(), 5u);
  EXPECT_EQ(t.waypoints[2].get(), parent.child(2));
  // Slots 0 to 2 take the three children, and slot 3 has no child to match, so it must still hold
  // the reference put there before the call.
  EXPECT_EQ(t.waypoints[3], kept);
  EXPECT_TRUE(loggedContaining("targetPoints has 3 children for 5 waypoints"));
}

TEST_F(Traffic, AnEmptyRouteIsAContentErrorAndNoCrash) {
  WayPointsTandem& t = car();
  // The route is emptied afterwards because car() replaces an empty one with its default waypoint.
  t.waypoints.clear();
  std::vector<std::string> problems;
  t.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("waypoints is empty"), std::string::npos);
  // The frames run with no waypoint to look up, and speed still builds to the limit as it does on
  // a normal route.
  frames(20);
  EXPECT_FLOAT_EQ(t.speed(), 10.0f) << "it drives straight on";
}

}  // namespace
}  // namespace rw::testing
