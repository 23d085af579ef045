// What a car's wheels stand on: the ground and anything fixed or heavy, never
// a light loose prop (a ball under a wheel would be pressed into the ground by
// the spring and kick the car round).

#include <gtest/gtest.h>

#include "tests/platform/physics/physics_test_scene.h"

namespace rw::physics::testing {
namespace {

// How far the front left wheel stands above the front right once the car has
// settled with a slab under the left one. `mass` 0 makes the slab static.
float leftWheelLift(float mass) {
  CarScene scene;
  const glm::vec3 wheel = VehicleTuning{}.wheelPositions[0];
  BodyDesc slab = staticBody(box({0.4f, 0.1f, 0.4f}), {wheel.x, 0.1f, wheel.z});
  slab.mass = mass;
  scene.world.addBody(slab);
  scene.drive(2.0f, 0.0f, 0.0f, 1.0f);
  return scene.world.wheelPose(scene.car, 0).position.y - scene.world.wheelPose(scene.car, 1).position.y;
}

TEST(WorldWheels, StandOnWhatIsFixedOrHeavyButNotOnALightLooseProp) {
  EXPECT_GT(leftWheelLift(0.0f), 0.15f) << "a kerb of the ground";
  EXPECT_GT(leftWheelLift(1000.0f), 0.15f) << "a heavy crate";
  EXPECT_NEAR(leftWheelLift(3.0f), 0.0f, 0.03f) << "a 3 kg prop is not stood on";
}

}  // namespace
}  // namespace rw::physics::testing
