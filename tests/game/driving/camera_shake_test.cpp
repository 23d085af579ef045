// The camera's jolt on landings, knocks and crashes.

#include <gtest/gtest.h>

#include "game/driving/camera_shake.h"
#include "platform/engine/transform.h"
#include "tests/game/play_fixture.h"

namespace rw {
namespace {

class CameraShakeTest : public testing::PlayEngine {
 protected:
  void SetUp() override {
    loadGamePlay(2, 1);
    frames(30);
    camera = find("/MainCamera");
    shake = camera->getComponent<CameraShake>();
    ASSERT_TRUE(shake);
  }
  GameObject* camera = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AKickTiltsTheViewAtOnceAndDiesAwayWithinASecond) {
  shake->kick(1.0f);
  frames(1);
  EXPECT_GT(shake->tiltDegrees(), 0.5f * shake->maxDegrees) << "the frame of the kick shows it in full";
  seconds(1.2);
  EXPECT_LT(shake->strength(), 0.01f);
  EXPECT_LT(shake->tiltDegrees(), 0.01f);
}

TEST_F(CameraShakeTest, AWeakerKickDoesNotCutAStrongOneShort) {
  shake->kick(0.9f);
  shake->kick(0.2f);
  EXPECT_FLOAT_EQ(shake->strength(), 0.9f);
  shake->kick(std::numeric_limits<float>::quiet_NaN());
  shake->kick(5.0f);
  EXPECT_FLOAT_EQ(shake->strength(), 1.0f) << "a kick is at most 1";
}

// Regression guard: the tilt is put on after the chase camera's step and
// never fed back into it, so the chase ends where it would have without it.
TEST_F(CameraShakeTest, TheChaseCameraKeepsItsHeadingAndHeight) {
  frames(60);
  const glm::vec3 before = camera->transform().position();
  const float heading = headingDegrees(camera->transform().rotation());
  for (int i = 0; i < 5; ++i) {
    shake->kick(1.0f);
    frames(12);
  }
  seconds(1.5);
  EXPECT_NEAR(camera->transform().position().y, before.y, 0.05f);
  EXPECT_NEAR(headingDegrees(camera->transform().rotation()), heading, 0.5f);
}

}  // namespace
}  // namespace rw
