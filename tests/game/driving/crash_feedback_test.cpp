// A crash in the play scene: what shows in the frame of the contact, and
// what the result screen's crash panel makes of it.

#include <gtest/gtest.h>

#include "game/driving/camera_shake.h"
#include "game/driving/crash_feedback.h"
#include "game/play/crash_report.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_view.h"
#include "tests/game/play_fixture.h"

namespace rw {
namespace {

class CrashFeedbackTest : public testing::PlayEngine {};

TEST_F(CrashFeedbackTest, TheContactBurstsBangsAndJoltsAtOnceAndStoresTheCrash) {
  loadGamePlay(1, 1);
  frames(2);
  GameObject* car = find("/Cars/Car1");
  GameObject* pond = find("/OldLevels/Level1/Pond1");
  ASSERT_TRUE(car && pond);
  auto* crash = car->getComponent<CrashFeedback>();
  auto* shake = find("/MainCamera")->getComponent<CameraShake>();
  ASSERT_TRUE(crash && shake && crash->burst.get());
  EXPECT_EQ(crash->burst->plays(), 0);
  car->getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 25.0f});
  const size_t before = audioSystem().plays().size();

  crash->onTriggerEnter(*pond);

  EXPECT_EQ(crash->burst->plays(), 1);
  EXPECT_TRUE(crash->burst->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(shake->strength(), 1.0f);
  ASSERT_EQ(audioSystem().plays().size(), before + 1);
  EXPECT_EQ(audioSystem().plays().back().clip, "crash_impact");
  EXPECT_EQ(store().getString("crash.into"), "Pond");
  EXPECT_EQ(store().getInt("crash.speedKmh"), 90);
}

TEST_F(CrashFeedbackTest, OtherVolumesAreNoCrash) {
  loadGamePlay(1, 1);
  frames(2);
  auto* crash = find("/Cars/Car1")->getComponent<CrashFeedback>();
  crash->onTriggerEnter(*find("/OldLevels/Level1/CP1"));
  EXPECT_EQ(crash->burst->plays(), 0);
  EXPECT_FALSE(store().hasKey("crash.into"));
}

// Regression guard for the load the level run makes at once: the bang is
// heard in the very frame the car meets the pond, and that frame ends in
// the result screen.
TEST_F(CrashFeedbackTest, TheResultFollowsTheFrameOfTheContact) {
  loadGamePlay(1, 1);
  seconds(1.0);
  GameObject* car = find("/Cars/Car1");
  const glm::vec3 pond = find("/OldLevels/Level1/Pond1")->transform().position();
  car->transform().setPosition(pond + glm::vec3(0.0f, 1.0f, 0.0f));
  uint64_t bangFrame = 0;
  for (int i = 0; i < 30 && engine().activeScene()->name() == "GamePlay"; ++i) {
    frames(1);
    for (const auto& play : audioSystem().plays())
      if (play.clip == "crash_impact" && bangFrame == 0) bangFrame = play.frame;
  }
  ASSERT_NE(bangFrame, 0u) << "no bang was heard";
  EXPECT_EQ(engine().activeScene()->name(), "Game Over");
  // The loop stops after the first frame that ends on the result screen: the bang's own.
  EXPECT_EQ(engine().clock().frameCount(), bangFrame) << "the result must come at the end of the bang's frame";
  EXPECT_EQ(store().getString("GameOver"), "Crash");
}

TEST(CrashReport, TellsWhatWasHitAndHowFast) {
  const struct {
    const char* site;
    int speed;
    const char* line;
  } rows[] = {{"Pond", 87, "Into the pond at 87 km/h"},
              {"Spikes", 64, "Into the spikes at 64 km/h"},
              {"Pond", -3, "Into the pond at 0 km/h"},
              {"", 50, ""}};
  for (const auto& row : rows) EXPECT_EQ(crashLine(row.site, row.speed), row.line);
}

TEST(CrashFeedback, ASitesNameLosesTheNumberOfItsCopy) {
  EXPECT_EQ(crashSiteName("Pond3"), "Pond");
  EXPECT_EQ(crashSiteName("Spikes12"), "Spikes");
  EXPECT_EQ(crashSiteName("Wall"), "Wall");
  EXPECT_EQ(crashSiteName("42"), "42");
}

}  // namespace
}  // namespace rw
