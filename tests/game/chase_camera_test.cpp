// The chase cameras' follow step: heading and height easing, the shorter
// turn, no overshoot on long frames, and the followed object going away.

#include <cmath>

#include <glm/glm.hpp>

#include "game/behaviours/chase_follow.h"
#include "game/behaviours/smooth_follow_arrow.h"
#include "game/behaviours/smooth_follow_tandem.h"
#include "game/behaviours/smooth_follow_tandem_vehicles.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// The turn is the difference b - a wrapped to at most half a circle, then scaled by t held between
// 0 and 1. The result is not folded back into 0 to 360: 720 to 10 is a wrapped turn of +10 and
// gives 730, and 350 to 10 ends at 370. From 10 to 350 the turn is -20, so half of it gives 0.
TEST(LerpAngle, TurnsTheShorterWayAndClampsT) {
  struct Row {
    float a, b, t, want;
  };
  const Row rows[] = {
      {350, 10, 1.0f, 370},   // through 0, not back through 180
      {350, 10, 0.5f, 360},
      {10, 350, 0.5f, 0},
      {0, 180, 0.5f, 90},     // exactly half way round goes the positive way
      {0, 181, 1.0f, -179},
      {0, 90, 2.0f, 90},      // t above 1 snaps, never overshoots
      {0, 90, -1.0f, 0},
      {720, 10, 1.0f, 730},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.a << " -> " << row.b << " t " << row.t);
    EXPECT_NEAR(lerpAngleDegrees(row.a, row.b, row.t), row.want, 1e-3);
  }
}

// Builds bare cars and cameras in an engine without a game scene, so each test sets the starting
// pose and steps the frames itself. A camera takes its target from its list on its first frame,
// which is why the list is filled before frames are run. After that each step eases heading and
// height towards the target and places the camera at a set distance behind it.
class ChaseCameraTest : public PlayEngine {
 protected:
  GameObject& car(glm::vec3 position, float heading) {
    GameObject& o = engine().createObject("Car");
    o.transform().setPosition(position);
    o.transform().setRotation(eulerDegrees(0, heading, 0));
    return o;
  }
  SmoothFollowTandemVehicles& camera(GameObject& followed, glm::vec3 position, float heading) {
    GameObject& o = engine().createObject("Camera");
    o.transform().setPosition(position);
    o.transform().setRotation(eulerDegrees(0, heading, 0));
    auto* cam = o.addComponent<SmoothFollowTandemVehicles>();
    cam->cameraTaget = {followed.ref()};
    return *cam;
  }
  static float heading(const GameObject& o) { return headingDegrees(o.transform().rotation()); }
};

TEST_F(ChaseCameraTest, HeadingClosesFivePercentOfTheGapEachFrameAtSixtyFrames) {
  GameObject& target = car({0, 0, 0}, 90);
  SmoothFollowTandemVehicles& cam = camera(target, {0, 1.5f, -6}, 0);
  frames(1);
  EXPECT_NEAR(heading(cam.gameObject()), 4.5f, 0.05f);  // 90 * 3 / 60
  frames(1);
  // The second step works on the gap that is left: 90 - 4.5 = 85.5, and 5% of that is 4.275,
  // giving 8.775 degrees.
  EXPECT_NEAR(heading(cam.gameObject()), 4.5f + 85.5f * 0.05f, 0.05f);
}

TEST_F(ChaseCameraTest, FollowsAcrossNorthTheShortWay) {
  GameObject& target = car({0, 0, 0}, 10);
  SmoothFollowTandemVehicles& cam = camera(target, {0, 1.5f, -6}, 350);
  frames(1);
  float h = heading(cam.gameObject());
  // The short way from 350 to 10 is +20 degrees, and 5% of it is 1.
  EXPECT_NEAR(h, 351.0f, 0.05f);
  for (int i = 0; i < 300; ++i) frames(1);
  // After 300 frames the 20 degree gap has shrunk by 0.95 each time to almost nothing. Adding 360
  // before fmod folds a negative heading into the same range.
  EXPECT_NEAR(std::fmod(heading(cam.gameObject()) + 360.0f, 360.0f), 10.0f, 0.05f);
}

TEST_F(ChaseCameraTest, ALongFrameSnapsHeadingAndHeightWithoutOvershoot) {
  GameObject& target = car({0, 4, 0}, 120);
  SmoothFollowTandemVehicles& cam = camera(target, {0, 20, -6}, 0);
  // Makes the height's easing factor 3 * 1/3 = 1 on the capped frame, so the height lands on its
  // goal in one step as the heading does.
  cam.heightDamping = 3.0f;
  engine().frame(0.5);  // capped to a third of a second: damping times frame time reaches 1
  EXPECT_NEAR(heading(cam.gameObject()), 120.0f, 0.05f);
  EXPECT_NEAR(cam.transform().position().y, 4 + 1.5f, 1e-3);
  glm::vec3 back = target.transform().position() - cam.transform().position();
  // Measured in the ground plane, since the follow distance leaves out the difference in height.
  EXPECT_NEAR(glm::length(glm::vec2(back.x, back.z)), 6.0f, 1e-3);
}

TEST_F(ChaseCameraTest, StaysBehindAtDistanceWhileTheHeightTrailsAClimb) {
  GameObject& target = car({0, 0, 0}, 0);
  SmoothFollowTandemVehicles& cam = camera(target, {0, 1.5f, -6}, 0);
  // Picks up the target and settles the camera before the car starts to move.
  frames(1);
  for (int i = 1; i <= 30; ++i) {
    target.transform().setPosition({0, 0.1f * i, 0.5f * i});
    frames(1);
    glm::vec3 c = cam.transform().position();
    glm::vec3 t = target.transform().position();
    EXPECT_NEAR(c.x, t.x, 1e-3);
    // The distance is set afresh each frame and not eased, so it holds at 6 while the car moves
    // 0.5 forward per frame; the height alone lags.
    EXPECT_NEAR(t.z - c.z, 6.0f, 1e-3);
    EXPECT_LT(c.y, t.y + 1.5f);  // behind the climb
  }
}

TEST_F(ChaseCameraTest, AFollowedObjectThatIsDestroyedLeavesTheCameraWhereItWas) {
  GameObject& target = car({0, 0, 0}, 0);
  SmoothFollowTandemVehicles& cam = camera(target, {0, 1.5f, -6}, 0);
  frames(2);
  glm::vec3 before = cam.transform().position();
  glm::quat turned = cam.transform().rotation();
  // The camera holds a reference and not a pointer, so it can find its target gone and skip the
  // step. The pose is compared exactly because nothing at all may move it.
  engine().destroy(target);
  frames(3);
  EXPECT_EQ(cam.transform().position(), before);
  EXPECT_EQ(cam.transform().rotation(), turned);
}

TEST_F(ChaseCameraTest, PausedTimeStopsTheEasing) {
  GameObject& target = car({0, 0, 0}, 90);
  SmoothFollowTandemVehicles& cam = camera(target, {0, 1.5f, -6}, 0);
  frames(1);
  float h = heading(cam.gameObject());
  // A time scale of 0 makes the frame time 0, so the easing factor is 0 as well and ten frames
  // turn nothing.
  engine().clock().setTimeScale(0);
  frames(10);
  EXPECT_NEAR(heading(cam.gameObject()), h, 1e-3);
}

TEST_F(ChaseCameraTest, SwitchingToANumberOutsideTheListKeepsTheTarget) {
  GameObject& first = car({0, 0, 0}, 0);
  GameObject& second = car({50, 0, 0}, 0);
  SmoothFollowTandemVehicles& cam = camera(first, {0, 1.5f, -6}, 0);
  cam.cameraTaget.push_back(second.ref());
  frames(1);
  EXPECT_EQ(cam.target, first.ref());
  // Numbers count from 1, so 2 picks the second entry. With two entries 0, 3 and -1 all fall
  // outside the list.
  cam.SwitchCameraTarget(2);
  EXPECT_EQ(cam.target, second.ref());
  for (int bad : {0, 3, -1}) {
    cam.SwitchCameraTarget(bad);
    EXPECT_EQ(cam.target, second.ref()) << bad;
  }
  // The text form must hold a number: "seven" is ignored, while "1" switches back to the first
  // car.
  cam.switchCameraTargetArgument("seven");
  EXPECT_EQ(cam.target, second.ref());
  cam.switchCameraTargetArgument("1");
  EXPECT_EQ(cam.target, first.ref());
}

TEST_F(ChaseCameraTest, ArrowCameraStartsOnItsFirstEntry) {
  GameObject& first = car({0, 0, 0}, 0);
  GameObject& o = engine().createObject("ArrowCam");
  auto* cam = o.addComponent<SmoothFollowArrow>();
  cam->cameraTargets = {first.ref()};
  frames(1);
  EXPECT_EQ(cam->CameraTarget, first.ref());
  EXPECT_EQ(cam->target, first.ref());
  // The list has one entry, so 5 is out of range and the target stays.
  cam->SwitchTarget(5);
  EXPECT_EQ(cam->target, first.ref());
}

// Adds a camera that chooses its vehicle from the stored "Vehicle" number. That number is read on
// the camera's first frame, so tests store it before they run one.
class TandemCameraTest : public ChaseCameraTest {
 protected:
  SmoothFollowTandem& tandem(std::vector<ObjectRef> vehicles) {
    GameObject& o = engine().createObject("Camera");
    o.transform().setPosition({0, 1.5f, -6});
    auto* cam = o.addComponent<SmoothFollowTandem>();
    cam->vehicles = std::move(vehicles);
    return *cam;
  }
};

TEST_F(TandemCameraTest, FollowsTheStoredVehicleAndFallsBackToTheFirst) {
  GameObject& a = car({0, 0, 0}, 0);
  GameObject& b = car({30, 0, 0}, 0);
  struct Row {
    int stored;
    GameObject* want;
  };
  // The stored number counts from 1, so 2 means b. Zero, negative numbers, 3 and the largest int
  // all fall outside a list of two and lead to a.
  const Row rows[] = {{2, &b}, {1, &a}, {0, &a}, {3, &a}, {-4, &a}, {2147483647, &a}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    store().setInt("Vehicle", row.stored);
    // A new camera for each row, because the stored number is taken up when a camera starts.
    SmoothFollowTandem& cam = tandem({a.ref(), b.ref()});
    frames(1);
    EXPECT_EQ(cam.target, row.want->ref());
  }
  EXPECT_TRUE(loggedContaining("stored Vehicle 0 is outside vehicles (1 to 2); following vehicle 1"));
}

TEST_F(TandemCameraTest, ResetPutsTheCameraThreeUnitsAboveThenEasesBackDown) {
  GameObject& a = car({10, 2, 20}, 45);
  store().setInt("Vehicle", 1);
  SmoothFollowTandem& cam = tandem({a.ref()});
  seconds(3);
  cam.ResetCar1();
  // The car stands at height 2, so three units above it is 5, with no distance behind it until the
  // next step.
  EXPECT_EQ(cam.transform().position(), glm::vec3(10, 5, 20));
  frames(1);
  glm::vec3 c = cam.transform().position();
  glm::vec3 back = a.transform().position() - c;
  EXPECT_NEAR(glm::length(glm::vec2(back.x, back.z)), 6.0f, 1e-3);
  // The goal is the car's height plus 1.5, that is 3.5. One frame closes 2/60 of the gap of -1.5,
  // so the height goes from 5 to 4.95.
  EXPECT_NEAR(c.y, 5.0f + (3.5f - 5.0f) * 2.0f / 60.0f, 1e-3);
  // The reset moves the camera and must leave the car where it stands.
  EXPECT_EQ(a.transform().position(), glm::vec3(10, 2, 20));
}

}  // namespace
}  // namespace rw::testing
