/*
 * Checks the sample output of a single voice without any audio device, by rendering into plain
 * buffers and comparing the numbers. Helpers build a cosine clip, wrap it in a non-owning view and
 * render a chosen number of frames, with pause and master volume passed in on each render call.
 * Clicks are detected by measuring the largest jump between neighbouring samples against what the
 * clip itself contains. Timing is counted in frames, so results do not depend on the speed of the
 * machine.
 */
#include "platform/audio/voice_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace rw::audio {
namespace {

constexpr int kRate = 44100;
// Adding a half before the cast rounds to the nearest frame: a product of 220.5 would become 221,
// where the bare cast would give 220.
constexpr int kRampFrames = static_cast<int>(VoiceRenderer::kRampSeconds * kRate + 0.5f);
constexpr float kAmplitude = 30000;

// 0.1 s of a 100 Hz cosine: whole cycles, so it loops, and it starts at full
// level, so a loop that wrongly wraps into silence shows as a dip.
std::vector<int16_t> cosineClip(size_t frames = 4410, double cycles = 10) {
  // With the defaults a cycle takes 4410 / 10 = 441 frames. Samples 0 and 441 are both 30000, and
  // the frame after the last would be a crest again, which is what makes the loop seamless.
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<int16_t>(
        std::lround(kAmplitude * std::cos(2 * std::numbers::pi * cycles * static_cast<double>(i) / frames)));
  }
  return samples;
}

// Points into the vector without copying, so the vector must outlive the voice using it. The
// length is in frames: 200 samples in two channels make 100 frames.
ClipSamples view(const std::vector<int16_t>& samples, int channels = 1) {
  return ClipSamples{samples.data(), samples.size() / static_cast<size_t>(channels), channels};
}

// Meant for mono, since neighbours in interleaved stereo belong to different channels.
int maxStep(const std::vector<int16_t>& samples) {
  int step = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    step = std::max(step, std::abs(samples[i] - samples[i - 1]));
  }
  return step;
}

std::vector<int16_t> render(VoiceRenderer& voice, size_t frames, const MixState& mix = {},
                            int channels = 1) {
  // The filler is not silence, so a frame that render leaves unwritten fails the checks for zeros.
  std::vector<int16_t> out(frames * static_cast<size_t>(channels), 1234);
  voice.render(out.data(), frames, mix);
  return out;
}

// Frames rendered, one at a time, until the voice finishes.
int framesUntilFinished(VoiceRenderer& voice, int limit) {
  // The limit keeps a voice that never finishes from hanging the test; the count returned then
  // misses the expected length.
  int frames = 0;
  while (!voice.finished() && frames < limit) {
    render(voice, 1);
    ++frames;
  }
  return frames;
}

void append(std::vector<int16_t>& to, const std::vector<int16_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

TEST(VoiceRenderer, PlaysClipAsRecordedAtPitchOneThenSilence) {
  const auto clip = cosineClip();
  VoiceRenderer voice(kRate);
  voice.start(view(clip), false, 1, 1, {});
  // Exact equality: at pitch and volume one there may be no fade-in, rounding error or
  // interpolation that alters a sample.
  EXPECT_EQ(render(voice, clip.size()), clip);
  EXPECT_TRUE(voice.finished());
  EXPECT_EQ(render(voice, 16), std::vector<int16_t>(16, 0));
}

TEST(VoiceRenderer, OneShotLengthFollowsPitch) {
  const auto clip = cosineClip();
  const struct {
    float pitch;
    double expectedFrames;
  } cases[] = {
      {1.0f, 4410},
      {0.5f, 8820},
      {2.0f, 2205},
      {VoiceRenderer::kMaxPitch, 4410 / VoiceRenderer::kMaxPitch},
      {100.0f, 4410 / VoiceRenderer::kMaxPitch},  // clamped
      {0.0f, 4410 / VoiceRenderer::kMinPitch},    // clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    VoiceRenderer voice(kRate);
    voice.start(view(clip), false, 1, c.pitch, {});
    // Pitch is the reading speed, so 4410 frames last 8820 at 0.5 and 2205 at 2. One frame of
    // slack allows for lengths that are not whole.
    EXPECT_NEAR(framesUntilFinished(voice, 100000), c.expectedFrames, 1.0);
  }
}

TEST(VoiceRenderer, LoopWrapsWithoutASeamAtAnyPitch) {
  const auto clip = cosineClip();
  for (float pitch : {1.0f, 0.73f, 1.37f, 3.1f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    VoiceRenderer voice(kRate);
    voice.start(view(clip), true, 1, pitch, {});
    // Five clip lengths wrap several times even at the slowest pitch: 0.73 reads 3.65 clips, 3.1
    // reads 15.5.
    const auto out = render(voice, clip.size() * 5);
    EXPECT_FALSE(voice.finished());
    // Reading 3.1 times faster makes steps up to 3.1 times larger, so the bound grows with pitch
    // but never drops below the clip's own step. The 2% and the 2 leave room for rounding.
    EXPECT_LE(maxStep(out), maxStep(clip) * std::max(1.0f, pitch) * 1.02 + 2);
    // Every wrap lands back on the cosine's crest, never in a dip.
    EXPECT_GT(*std::max_element(out.end() - static_cast<long>(clip.size()), out.end()),
              0.99 * kAmplitude);
  }
}

// Any change mid-sound ramps instead of jumping: the largest step between two
// output frames stays near what the clip itself has.
TEST(VoiceRenderer, ChangesMidSoundDoNotClick) {
  const auto clip = cosineClip();
  // A full-scale fade spread over the ramp adds at most this much per frame, with 2 for rounding.
  const int rampStep = static_cast<int>(kAmplitude / kRampFrames) + 2;
  const struct {
    const char* name;
    void (*change)(VoiceRenderer&, MixState&);
    // The highest pitch heard in the case, used to scale the bound. Slowing to 0.25 still needs 1,
    // because the part before the change plays at pitch 1.
    float maxPitch;
  } cases[] = {
      {"volume to 0", [](VoiceRenderer& v, MixState&) { v.setVolume(0); }, 1},
      {"volume to 0.2", [](VoiceRenderer& v, MixState&) { v.setVolume(0.2f); }, 1},
      {"stop", [](VoiceRenderer& v, MixState&) { v.stop(); }, 1},
      {"pause", [](VoiceRenderer&, MixState& m) { m.paused = true; }, 1},
      {"master to 0", [](VoiceRenderer&, MixState& m) { m.masterVolume = 0; }, 1},
      {"pitch to 4", [](VoiceRenderer& v, MixState&) { v.setPitch(4); }, 4},
      {"pitch to 0.25", [](VoiceRenderer& v, MixState&) { v.setPitch(0.25f); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceRenderer voice(kRate);
    MixState mix;
    voice.start(view(clip), true, 1, 1, mix);
    // Change near a crest, where a jump would be largest.
    auto out = render(voice, 4410 * 3, mix);
    c.change(voice, mix);
    append(out, render(voice, 4410 * 3, mix));
    EXPECT_LE(maxStep(out), maxStep(clip) * c.maxPitch * 1.02 + rampStep);
  }
}

TEST(VoiceRenderer, StopFadesOutThenFinishes) {
  const auto clip = cosineClip();
  VoiceRenderer voice(kRate);
  voice.start(view(clip), true, 1, 1, {});
  render(voice, 1000);
  voice.stop();
  // Stopping just begins the fade; the voice finishes after enough frames have been rendered to
  // bring it to silence.
  EXPECT_FALSE(voice.finished());
  EXPECT_NEAR(framesUntilFinished(voice, 100000), kRampFrames, 2);
  EXPECT_EQ(render(voice, 64), std::vector<int16_t>(64, 0));
}

TEST(VoiceRenderer, PauseHoldsThePositionAndResumesFromIt) {
  const auto clip = cosineClip();
  VoiceRenderer voice(kRate);
  MixState mix;
  voice.start(view(clip), false, 1, 1, mix);
  render(voice, 1000, mix);
  mix.paused = true;
  // The position still advances during the fade-out, so one frame more than the ramp is rendered
  // before the held position is read.
  render(voice, kRampFrames + 1, mix);
  const double held = voice.positionFrames();
  EXPECT_EQ(render(voice, 5000, mix), std::vector<int16_t>(5000, 0));
  EXPECT_EQ(voice.positionFrames(), held);
  EXPECT_FALSE(voice.finished());

  mix.paused = false;
  render(voice, 10, mix);
  EXPECT_GT(voice.positionFrames(), held);
}

TEST(VoiceRenderer, VoiceStartedWhilePausedWaitsAtItsFirstFrame) {
  const auto clip = cosineClip();
  VoiceRenderer voice(kRate);
  MixState mix;
  mix.paused = true;
  voice.start(view(clip), false, 1, 1, mix);
  EXPECT_EQ(render(voice, 10000, mix), std::vector<int16_t>(10000, 0));
  // Nothing was audible yet, so there is no fade-out to play and not even the first frame may be
  // used up.
  EXPECT_EQ(voice.positionFrames(), 0);
  EXPECT_FALSE(voice.finished());

  mix.paused = false;
  const auto out = render(voice, clip.size() + 10, mix);
  EXPECT_TRUE(voice.finished());
  // It fades in from silence rather than starting on the crest.
  EXPECT_LE(std::abs(out[0]), kAmplitude / kRampFrames + 1);
  // Past the ramp the output equals the clip at the same index, so the fade-in plays over the
  // clip's own first frames and does not delay them.
  EXPECT_EQ(out[kRampFrames + 5], clip[kRampFrames + 5]);
}

TEST(VoiceRenderer, VolumeAndMasterVolumeScaleTheOutput) {
  const auto clip = cosineClip();
  VoiceRenderer voice(kRate);
  MixState mix;
  mix.masterVolume = 0.5f;
  voice.start(view(clip), false, 0.5f, 1, mix);
  const auto out = render(voice, 100, mix);
  for (size_t i = 0; i < out.size(); ++i) {
    // The two volumes multiply, 0.5 * 0.5 = 0.25, so the crest of 30000 comes out as 7500. This
    // holds from frame 0, without a ramp up from silence.
    ASSERT_NEAR(out[i], clip[i] * 0.25, 1.0) << "frame " << i;
  }
}

TEST(VoiceRenderer, StopWhileSilentFinishesAtOnce) {
  const auto clip = cosineClip();
  VoiceRenderer voice(kRate);
  voice.start(view(clip), true, 0, 1, {});
  render(voice, 100);
  voice.stop();
  // At volume 0 there is no level to fade, so one frame is enough where an audible voice needs the
  // whole ramp.
  render(voice, 1);
  EXPECT_TRUE(voice.finished());
}

TEST(VoiceRenderer, ValuesThatAreNotFiniteAreIgnored) {
  const auto clip = cosineClip();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  VoiceRenderer voice(kRate);
  voice.start(view(clip), false, 1, 1, {});
  voice.setPitch(nan);
  voice.setPitch(inf);
  voice.setVolume(nan);
  voice.setVolume(-inf);
  EXPECT_EQ(render(voice, clip.size()), clip);
  EXPECT_TRUE(voice.finished());

  VoiceRenderer started(kRate);
  // With no earlier value to keep, start must fall back to 1 for both volume and pitch, as the
  // unchanged output below shows.
  started.start(view(clip), false, nan, nan, {});
  EXPECT_EQ(render(started, clip.size()), clip);
}

TEST(VoiceRenderer, StereoChannelsStaySeparate) {
  std::vector<int16_t> clip;
  // One channel climbs while the other falls at half the rate, so swapped or blended channels
  // would change the numbers.
  for (int i = 0; i < 100; ++i) {
    clip.push_back(static_cast<int16_t>(100 * i));
    clip.push_back(static_cast<int16_t>(-50 * i));
  }
  VoiceRenderer voice(kRate);
  voice.start(view(clip, 2), false, 1, 1, {});
  EXPECT_EQ(render(voice, 100, {}, 2), clip);
}

TEST(VoiceRenderer, EmptyClipIsFinishedAndSilent) {
  VoiceRenderer voice(kRate);
  // Looping is on, yet an empty clip has no frame to wrap to, so the voice must count as finished
  // from the start.
  voice.start(ClipSamples{}, true, 1, 1, {});
  EXPECT_TRUE(voice.finished());
  EXPECT_EQ(render(voice, 8), std::vector<int16_t>(8, 0));
}

}  // namespace
}  // namespace rw::audio
