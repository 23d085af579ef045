// The game host provides every platform service, fresh for each host: no
// test has to reset a log, a sound record or a list of opened links by hand.

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "platform/physics/physics_system.h"
#include "platform/services/url_opener.h"

namespace rw {
namespace {

HostOptions gameOptions() {
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  return options;
}

TEST(GameHost, ProvidesEveryPlatformService) {
  GameHost host(gameOptions());
  Engine& engine = host.engine();
  EXPECT_NE(engine.findService<Log>(), nullptr);
  EXPECT_NE(engine.findService<ProgressStore>(), nullptr);
  EXPECT_NE(engine.findService<AudioSystem>(), nullptr);
  EXPECT_NE(engine.findService<UrlOpener>(), nullptr);
  EXPECT_NE(engine.findService<UiSystem>(), nullptr);
  EXPECT_NE(PhysicsSystem::current(), nullptr);
}

// Regression: the log, the sound record and the opened links were process
// singletons, and a second run in one test program saw the first one's.
TEST(GameHost, ASecondHostStartsWithFreshServices) {
  {
    GameHost first(gameOptions());
    logLine("from the first run");
    audioSystem().setPaused(true);
    audioSystem().setMasterVolume(0.25f);
    urlOpener().open("https://example.com/first");
    store().setInt("FirstRun", 1);
  }
  GameHost second(gameOptions());
  EXPECT_TRUE(runLog().lines().empty());
  EXPECT_FALSE(audioSystem().paused());
  EXPECT_FLOAT_EQ(audioSystem().masterVolume(), 1.0f);
  EXPECT_TRUE(audioSystem().plays().empty());
  EXPECT_TRUE(urlOpener().opened().empty());
  EXPECT_FALSE(store().hasKey("FirstRun"));
}

}  // namespace
}  // namespace rw
