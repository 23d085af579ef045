/*
 * Renders a clip frame by frame, interpolating between samples while gain, pause level and pitch
 * move towards their targets. The control methods just store atomics; render() reads them once at
 * the start of a block, so a change is heard from the next block on. Position and the current ramp
 * values are plain fields that render() advances, which is why start() must not overlap it.
 * finished_ is set when a one-shot runs out or a stop has faded, and from then on render() writes
 * silence.
 */
#include "platform/audio/voice_renderer.h"

#include <algorithm>
#include <cmath>

namespace rw::audio {

namespace {

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

float clampPitch(float pitch) {
  return std::clamp(pitch, VoiceRenderer::kMinPitch, VoiceRenderer::kMaxPitch);
}

// Moves `value` towards `target` by at most `step`.
float approach(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

// At 44100 Hz a full 0 to 1 ramp takes 441 frames, and a half-size change half of that. The glide
// is exponential instead, closing about 63% of the pitch gap in 882 frames.
VoiceRenderer::VoiceRenderer(int sampleRate)
    : rampStep_(1.0f / (kRampSeconds * static_cast<float>(sampleRate))),
      glideCoeff_(1.0f - std::exp(-1.0f / (kPitchGlideSeconds * static_cast<float>(sampleRate)))) {}

void VoiceRenderer::start(ClipSamples clip, bool looped, float volume, float pitch,
                          const MixState& mix) {
  clip_ = clip;
  looped_ = looped;
  position_ = 0;
  volume_.store(std::isfinite(volume) ? clampVolume(volume) : 1.0f);
  targetPitch_.store(std::isfinite(pitch) ? clampPitch(pitch) : 1.0f);
  // Begins at the requested pitch, with no glide from the previous sound.
  pitch_ = targetPitch_.load();
  // The clip brings its own attack, so a new voice starts at full level.
  gain_ = volume_.load() * clampVolume(mix.masterVolume);
  pauseGain_ = mix.paused ? 0.0f : 1.0f;
  stopRequested_.store(false);
  finished_.store(clip.samples == nullptr || clip.frameCount == 0 || clip.channels < 1,
                  std::memory_order_release);
}

void VoiceRenderer::setVolume(float volume) {
  if (std::isfinite(volume)) volume_.store(clampVolume(volume));
}

void VoiceRenderer::setPitch(float pitch) {
  if (std::isfinite(pitch)) targetPitch_.store(clampPitch(pitch));
}

void VoiceRenderer::stop() { stopRequested_.store(true); }

float VoiceRenderer::sampleAt(size_t frame, int channel) const {
  // Interpolation reads one frame past the last: a loop wraps to its first frame, a one-shot
  // blends into silence.
  if (frame >= clip_.frameCount) {
    if (!looped_) return 0.0f;
    frame %= clip_.frameCount;
  }
  return static_cast<float>(clip_.samples[frame * static_cast<size_t>(clip_.channels) +
                                          static_cast<size_t>(channel)]);
}

void VoiceRenderer::render(int16_t* out, size_t frameCount, const MixState& mix) {
  const int channels = clip_.channels;
  size_t frame = 0;
  if (!finished()) {
    const bool stopping = stopRequested_.load();
    const float targetGain = stopping ? 0.0f : volume_.load() * clampVolume(mix.masterVolume);
    const float targetPause = mix.paused ? 0.0f : 1.0f;
    const float targetPitch = targetPitch_.load();
    const double length = static_cast<double>(clip_.frameCount);

    for (; frame < frameCount; ++frame) {
      gain_ = approach(gain_, targetGain, rampStep_);
      pauseGain_ = approach(pauseGain_, targetPause, rampStep_);
      const float level = gain_ * pauseGain_;
      // While fully paused the level is already 0, so a stopped voice finishes at once.
      if (stopping && level <= 0.0f) {
        finished_.store(true, std::memory_order_release);
        break;
      }
      int16_t* dest = out + frame * static_cast<size_t>(channels);
      if (mix.paused && pauseGain_ <= 0.0f) {
        // Fully paused: hold the position so the sound resumes where it was.
        std::fill(dest, dest + channels, int16_t{0});
        continue;
      }
      const auto index = static_cast<size_t>(position_);
      // At position 10.25 the output is three quarters of frame 10 and one quarter of frame 11.
      const auto fraction = static_cast<float>(position_ - static_cast<double>(index));
      for (int c = 0; c < channels; ++c) {
        const float a = sampleAt(index, c);
        const float b = sampleAt(index + 1, c);
        const float value = (a + (b - a) * fraction) * level;
        dest[c] = static_cast<int16_t>(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
      }
      pitch_ += (targetPitch - pitch_) * glideCoeff_;
      position_ += pitch_;
      if (position_ >= length) {
        if (looped_) {
          // Keeps the overshoot so the loop stays in time: with length 100, position 101.5 becomes
          // 1.5.
          position_ = std::fmod(position_, length);
        } else {
          finished_.store(true, std::memory_order_release);
          // Counts the frame just written, so the silence fill below does not erase it.
          ++frame;
          break;
        }
      }
    }
  }
  std::fill(out + frame * static_cast<size_t>(channels),
            out + frameCount * static_cast<size_t>(channels), int16_t{0});
}

}  // namespace rw::audio
