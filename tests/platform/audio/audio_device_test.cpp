/*
 * Exercises the audio device from opening to voice bookkeeping, against real sound files and a
 * mixer that runs in real time. The fixture opens a fresh device for each test, and tests load
 * clips by path, start voices from them and then query the device by voice id. Because voices end
 * on the audio thread, tests that wait for an end poll with a deadline instead of sleeping for a
 * fixed time. Just one device may be open at a time, which is why the test of a failing open stays
 * outside the fixture.
 */
#include "platform/audio/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/engine/log.h"
#include "tests/support/test_log.h"

// The machine has no sound card: these run on SDL's dummy driver, which opens
// and mixes in real time without output.

namespace rw::audio {
namespace {

namespace fs = std::filesystem;

const char* const kGameSounds[] = {
    "click.wav",          "settings_click.wav", "level_click.wav", "checkpoint.wav",
    "ball_hit.wav",       "crash.wav",          "level_complete.wav", "countdown_beep.wav",
    "countdown_go.wav",   "engine_loop.wav",    "balloon_pop.wav", "coins.wav",
    "tyre_squeal.wav",    "engine_load.wav",    "landing_thump.wav", "crash_impact.wav",
};

fs::path soundPath(const std::string& name) {
  return fs::path(RW_REPO_DIR) / "content" / "sounds" / name;
}

// Polls until `done` or a generous deadline; the audio thread runs on its own.
template <typename Done>
bool eventually(Done done) {
  // The long deadline costs time only when a test is about to fail. The steady clock keeps changes
  // to the system time from cutting it short or stretching it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  // The driver name has to be in the environment before the device opens, since SDL reads it when
  // its audio starts. A failed open ends the test here, so test bodies can use the device without
  // a null check.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    device_ = AudioDevice::open(&error);
    ASSERT_NE(device_, nullptr) << error;
  }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed load
  // the caller goes on with an invalid clip.
  ClipId load(const std::string& name) {
    std::string error;
    const ClipId clip = device_->load(soundPath(name), &error);
    EXPECT_TRUE(clip.valid()) << error;
    return clip;
  }

  // Declared before the device and therefore destroyed after it, so the log capture is still there
  // while the device closes.
  testing::TestLog log_;
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(AudioDeviceTest, LoadsEveryGameSound) {
  for (const char* name : kGameSounds) {
    SCOPED_TRACE(name);
    std::string error;
    const ClipId clip = device_->load(soundPath(name), &error);
    ASSERT_TRUE(clip.valid()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_GT(device_->clipSeconds(clip), 0.03);
    EXPECT_LT(device_->clipSeconds(clip), 2.0);
  }
}

TEST_F(AudioDeviceTest, LoadIsCachedByPath) {
  const ClipId click = load("click.wav");
  EXPECT_EQ(load("click.wav"), click);
  // The detour through ".." and "." names the same file, so the cache has to compare normalised
  // paths, not the text as given.
  EXPECT_EQ(device_->load(soundPath("../sounds/./click.wav"), nullptr), click);
  EXPECT_NE(load("coins.wav"), click);
}

TEST_F(AudioDeviceTest, BadFilesGiveAnErrorNamingTheFile) {
  const fs::path dir = fs::temp_directory_path() / ("rw_audio_bad_" + std::to_string(getpid()));
  // A directory with a sound's name: the path exists but cannot be read as a file. This call also
  // creates the parent folder the other cases write into.
  fs::create_directories(dir / "folder.wav");
  std::string truncatedWav;
  {
    std::ifstream in(soundPath("click.wav"), std::ios::binary);
    // Thirty bytes end inside the usual 44-byte WAV header, so the file begins like a real sound
    // but breaks off before any samples.
    truncatedWav.resize(30);
    in.read(truncatedWav.data(), 30);
  }
  const struct {
    const char* file;
    std::optional<std::string> contents;  // none: leave the file out
    const char* reason;                   // expected in the message; nullptr: SDL's words
  } cases[] = {
      {"missing.wav", std::nullopt, "no such file"},
      {"folder.wav", std::nullopt, "not a file"},
      {"notes.wav", "these are not samples\n", "not a WAV file"},
      {"empty.wav", "", "not a WAV file"},
      {"garbage.wav", "RIFF\x10\x10\x10\x10WAVEjunkjunkjunk", nullptr},
      {"truncated.wav", truncatedWav, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir / c.file;
    // Cases without contents write nothing: the missing file stays missing and the folder stays a
    // folder.
    if (c.contents) std::ofstream(path, std::ios::binary) << *c.contents;
    std::string error;
    EXPECT_FALSE(device_->load(path, &error).valid());
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    if (c.reason) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The error pointer is optional, so the same failure must also work without a place for the
    // message.
    EXPECT_FALSE(device_->load(path, nullptr).valid());
  }
  fs::remove_all(dir);
}

TEST_F(AudioDeviceTest, PlayAndStopReportState) {
  const VoiceId shot = device_->playOneShot(load("crash.wav"));
  const VoiceId loop = device_->playLooped(load("engine_loop.wav"), 0.8f, 1.2f);
  ASSERT_TRUE(shot.valid());
  ASSERT_TRUE(loop.valid());
  EXPECT_NE(shot, loop);
  EXPECT_TRUE(device_->isPlaying(loop));
  EXPECT_EQ(device_->playingVoiceCount(), 2);

  device_->stop(loop);
  // The id dies with the stop call itself, without waiting for the audio thread, so this needs no
  // polling.
  EXPECT_FALSE(device_->isPlaying(loop));
  EXPECT_EQ(device_->playingVoiceCount(), 1);
  // A stopped id is dead: using it again touches nothing.
  device_->stop(loop);
  device_->setPitch(loop, 2);
  device_->setVolume(loop, 0);
  EXPECT_TRUE(device_->isPlaying(shot));
  EXPECT_EQ(device_->playingVoiceCount(), 1);
}

TEST_F(AudioDeviceTest, InvalidClipOrVoicePlaysNothing) {
  // The default id and a number no load has returned.
  for (ClipId clip : {ClipId{}, ClipId{999}}) {
    SCOPED_TRACE(clip.value);
    EXPECT_FALSE(device_->playOneShot(clip).valid());
    EXPECT_FALSE(device_->playLooped(clip).valid());
  }
  EXPECT_EQ(device_->playingVoiceCount(), 0);
  // Nothing has played in this test, so no voice id can be live and each call must leave the
  // device as it was.
  for (VoiceId voice : {VoiceId{}, VoiceId{0, 7}, VoiceId{1000, 1}}) {
    device_->setPitch(voice, 2);
    device_->setVolume(voice, 0.5f);
    device_->stop(voice);
    EXPECT_FALSE(device_->isPlaying(voice));
  }
}

TEST_F(AudioDeviceTest, OneShotEndsOnItsOwnAndFreesItsVoice) {
  const VoiceId voice = device_->playOneShot(load("click.wav"));
  ASSERT_TRUE(voice.valid());
  // Nobody calls stop here: the voice must be released by the sound reaching its end on the audio
  // thread.
  EXPECT_TRUE(eventually([&] { return !device_->isPlaying(voice); }));
  EXPECT_EQ(device_->playingVoiceCount(), 0);
}

TEST_F(AudioDeviceTest, PitchedOneShotEndsToo) {
  const VoiceId voice = device_->playOneShot(load("click.wav"));
  device_->setPitch(voice, 2);
  EXPECT_TRUE(eventually([&] { return !device_->isPlaying(voice); }));
}

TEST_F(AudioDeviceTest, PauseHoldsVoicesAndSoundsStartedWhilePausedWaitForResume) {
  const VoiceId loop = device_->playLooped(load("engine_loop.wav"));
  // Pausing must keep the loop's voice and still let new sounds claim one. The click started below
  // gets a valid id at once but makes no progress until resume.
  device_->setPaused(true);
  EXPECT_TRUE(device_->paused());
  const VoiceId click = device_->playOneShot(load("click.wav"));
  ASSERT_TRUE(click.valid());
  // Several times the click's 50 ms: unpaused it would long be over.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(device_->isPlaying(click));
  EXPECT_TRUE(device_->isPlaying(loop));
  EXPECT_EQ(device_->playingVoiceCount(), 2);

  device_->setPaused(false);
  EXPECT_FALSE(device_->paused());
  EXPECT_TRUE(eventually([&] { return !device_->isPlaying(click); }));
  EXPECT_TRUE(device_->isPlaying(loop));
}

TEST_F(AudioDeviceTest, PitchAndVolumeTakeAnyValue) {
  const VoiceId loop = device_->playLooped(load("engine_loop.wav"));
  const float inf = std::numeric_limits<float>::infinity();
  // One loop takes the values in turn, so it must survive each of them and still be playing for
  // the next.
  for (float value : {0.5f, 2.0f, 0.0f, -1.0f, 100.0f, inf, -inf,
                      std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    device_->setPitch(loop, value);
    device_->setVolume(loop, value);
    EXPECT_TRUE(device_->isPlaying(loop));
  }
}

TEST_F(AudioDeviceTest, MasterVolumeIsClamped) {
  const struct {
    float set;
    float expected;
  } cases[] = {
      {0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    device_->setMasterVolume(c.set);
    EXPECT_FLOAT_EQ(device_->masterVolume(), c.expected);
  }
}

TEST_F(AudioDeviceTest, WhenAllVoicesAreBusyNewSoundsAreDroppedWithOneLogLine) {
  const ClipId engine = load("engine_loop.wav");
  std::vector<VoiceId> voices;
  // Loops never end on their own, so the voices stay taken for as long as the test needs them.
  for (int i = 0; i < AudioDevice::kVoiceCount; ++i) {
    voices.push_back(device_->playLooped(engine));
    ASSERT_TRUE(voices.back().valid()) << "voice " << i;
  }
  // Opening and loading may have logged already, so the check counts from here. Two dropped sounds
  // must add one line between them.
  const size_t linesBefore = log_.lines().size();
  EXPECT_FALSE(device_->playOneShot(engine).valid());
  EXPECT_FALSE(device_->playOneShot(engine).valid());
  const auto& lines = log_.lines();
  ASSERT_EQ(lines.size(), linesBefore + 1);
  EXPECT_NE(lines.back().find("busy"), std::string::npos) << lines.back();

  // A stopped voice gives its channel up at once, even mid fade-out.
  device_->stop(voices[5]);
  EXPECT_TRUE(device_->playOneShot(engine).valid());
  // Back at the full count and not above it: the stopped voice is no longer counted once its place
  // is taken.
  EXPECT_EQ(device_->playingVoiceCount(), AudioDevice::kVoiceCount);
}

TEST_F(AudioDeviceTest, OnlyOneDeviceOpensAtATime) {
  std::string error;
  EXPECT_EQ(AudioDevice::open(&error), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

// A plain TEST, because the fixture would already hold the one device allowed and the open would
// fail for that reason instead.
TEST(AudioDeviceOpen, UnknownDriverFailsWithAReasonAndALaterOpenStillWorks) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::string error;
  EXPECT_EQ(AudioDevice::open(&error), nullptr);
  EXPECT_NE(error.find("audio"), std::string::npos);
  EXPECT_NE(error.find("no_such_driver"), std::string::npos) << error;
  EXPECT_EQ(AudioDevice::open(nullptr), nullptr);

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The returned pointer is a temporary, so this device closes again at the end of the statement
  // and leaves the slot free.
  EXPECT_NE(AudioDevice::open(&error), nullptr) << error;
}

}  // namespace
}  // namespace rw::audio
