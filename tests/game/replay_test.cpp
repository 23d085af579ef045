// A level driven twice with the same inputs follows the same path, frame by
// frame and bit for bit: fixed steps, seeded randomness and no wall clock.

#include <cstring>
#include <memory>
#include <vector>

#include "game/play/hud_camera_script.h"
#include "game/register_components.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_files.h"
#include "platform/engine/store.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

namespace rw::testing {
namespace {

struct Sample {
  glm::vec3 position;
  glm::quat rotation;
  float clock;
  int score;
};

// The same thumbs on the pedals every time: straight down the course through
// the first balls and over the first ramp, then weaving left and right with
// a dab of brake now and then.
void inputsFor(int frame, Input& input) {
  int phase = frame < 12 * 60 ? 0 : (frame / 90) % 4;
  input.setVirtualAxis("throttle", phase == 3 ? 0.4f : 1.0f);
  input.setVirtualAxis("steer", phase == 1 ? 0.35f : phase == 2 ? -0.35f : 0.0f);
  input.setVirtualAxis("brake", frame % 400 > 380 ? 1.0f : 0.0f);
}

std::vector<Sample> drive(int mode, int level, int frames) {
  registerGameComponents();
  Log log;
  AudioSystem audio;
  auto store = ProgressStore::inMemory();
  auto engine = std::make_unique<Engine>(Engine::Config{RIDGEWAY_CONTENT_DIR, true});
  engine->provide<Log>(&log);
  engine->provide<AudioSystem>(&audio);
  engine->provide<ProgressStore>(store.get());
  auto physics = std::make_unique<PhysicsSystem>();
  UiSystem ui;
  engine->addSubsystem(physics.get());
  engine->provide<PhysicsSystem>(physics.get());
  engine->addSubsystem(&ui);
  engine->provide<UiSystem>(&ui);
  engine->scenes().scan();
  store->setInt("modeSelect", mode);
  store->setInt(mode == 3 ? "jumpLevel" : "Level", level);
  store->setInt("Vehicle", 1);
  store->setInt("info", 1);
  std::string error;
  EXPECT_TRUE(engine->loadSceneNow("GamePlay", &error)) << error;
  std::vector<Sample> path;
  for (int i = 0; i < frames && !engine->sceneSwitchPending(); ++i) {
    inputsFor(i, engine->input());
    engine->frame(1.0 / 60.0);
    HudCameraScript* hud = HudCameraScript::instance;
    if (!hud || !hud->target.get()) break;
    const Transform& t = hud->target.get()->transform();
    path.push_back({t.position(), t.rotation(), hud->mytime, hud->score()});
  }
  engine.reset();
  return path;
}

void expectSamePath(const std::vector<Sample>& a, const std::vector<Sample>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "frame " << i);
    ASSERT_EQ(std::memcmp(&a[i].position, &b[i].position, sizeof(glm::vec3)), 0);
    ASSERT_EQ(std::memcmp(&a[i].rotation, &b[i].rotation, sizeof(glm::quat)), 0);
    ASSERT_EQ(a[i].clock, b[i].clock);
    ASSERT_EQ(a[i].score, b[i].score);
  }
}

TEST(Replay, AJumpLevelDrivenTwiceWithTheSameInputsFollowsTheSamePath) {
  auto first = drive(3, 6, 30 * 60);
  auto second = drive(3, 6, 30 * 60);
  ASSERT_GT(first.size(), 600u);
  // The run went somewhere and hit balls, so the comparison means something.
  EXPECT_GT(glm::length(first.back().position - first.front().position), 100.0f);
  EXPECT_GT(first.back().score, 0);
  expectSamePath(first, second);
}

TEST(Replay, ACareerLevelDrivenTwiceWithTheSameInputsFollowsTheSamePath) {
  auto first = drive(1, 2, 20 * 60);
  auto second = drive(1, 2, 20 * 60);
  ASSERT_GT(first.size(), 600u);
  expectSamePath(first, second);
}

}  // namespace
}  // namespace rw::testing
