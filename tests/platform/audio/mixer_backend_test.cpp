// AudioSource plays reaching the SDL2_mixer device through the backend, on
// SDL's silent "dummy" audio driver.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/mixer_backend.h"

namespace rw::audio {
namespace {

// Sets the driver before opening, as SDL reads it when audio starts. A failure is recorded with
// EXPECT, since a function returning a value cannot use ASSERT, and callers must return on null.
std::unique_ptr<MixerBackend> openBackend() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto backend = MixerBackend::open(std::filesystem::path(RW_REPO_DIR) / "content" / "sounds", &error);
  EXPECT_TRUE(backend) << error;
  return backend;
}

TEST(MixerBackend, LoopsPlayUntilStoppedAndFollowPauseAndVolume) {
  auto backend = openBackend();
  if (!backend) return;
  const uint32_t loop = backend->playLooped("engine_loop", 0.8f, 1.0f);
  ASSERT_NE(loop, 0u);
  EXPECT_EQ(backend->loopCount(), 1u);
  EXPECT_EQ(backend->device().playingVoiceCount(), 1);
  backend->setPitch(loop, 1.7f);
  backend->setVolume(loop, 0.3f);
  EXPECT_EQ(backend->device().playingVoiceCount(), 1) << "a quieter loop still plays";
  backend->setPaused(true);
  EXPECT_TRUE(backend->device().paused());
  backend->setPaused(false);
  backend->setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(backend->device().masterVolume(), 0.25f);
  backend->playOneShot("click", 1.0f);
  // The loop and the click each hold a voice, but just the loop has a handle to stop.
  EXPECT_EQ(backend->device().playingVoiceCount(), 2);
  backend->stop(loop);
  backend->stop(loop);  // a second stop is harmless
  EXPECT_EQ(backend->loopCount(), 0u);
}

TEST(MixerBackend, ClipsThatAreNotSoundNamesStaySilent) {
  auto backend = openBackend();
  if (!backend) return;
  // The click file exists, so the third name would play if names were simply joined to the sounds
  // folder. It must be refused like the absolute path, the empty name and the unknown one.
  for (const char* name : {"", "no_such_sound", "../sounds/click", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(backend->playLooped(name, 1.0f, 1.0f), 0u);
    backend->playOneShot(name, 1.0f);
  }
  EXPECT_EQ(backend->device().playingVoiceCount(), 0);
  backend->setPitch(12345, 2.0f);  // an unknown voice is ignored
  backend->setVolume(12345, 0.5f);
}

}  // namespace
}  // namespace rw::audio
