#pragma once
// One voice of the mixer: reads a clip at a variable rate and applies volume,
// pause and stop. Every change is ramped so that nothing clicks: volume and
// master volume over kRampSeconds, pause and stop as a fade of the same
// length, pitch as a short glide. Knows nothing of SDL; the device feeds it
// blocks from the audio thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace rw::audio {

// Interleaved 16-bit frames in the device's format. The data must outlive
// the voice that plays it.
struct ClipSamples {
  const int16_t* samples = nullptr;
  size_t frameCount = 0;
  int channels = 1;
};

// What the whole device asks of every voice for one block.
struct MixState {
  bool paused = false;
  float masterVolume = 1;
};

class VoiceRenderer {
 public:
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;
  static constexpr float kRampSeconds = 0.01f;
  static constexpr float kPitchGlideSeconds = 0.02f;

  explicit VoiceRenderer(int sampleRate);

  // Resets the voice to the start of `clip`. A voice started while `mix` is
  // paused stays silent at its first frame until the pause ends. Call only
  // while no render() can run on this voice.
  void start(ClipSamples clip, bool looped, float volume, float pitch, const MixState& mix);

  // Controls; safe to call from any thread while the audio thread renders.
  // Volume is clamped to 0..1 and pitch to kMinPitch..kMaxPitch; a value that
  // is not finite is ignored.
  void setVolume(float volume);
  void setPitch(float pitch);
  // Fades out, then finishes. A stopped voice never sounds again.
  void stop();

  // True once a one-shot has played its last frame or a stop has faded out.
  bool finished() const { return finished_.load(std::memory_order_acquire); }

  // Read position in clip frames; for the audio thread and tests.
  double positionFrames() const { return position_; }

  // Writes `frameCount` frames of the voice over `out` (clip.channels samples
  // a frame); silence once finished.
  void render(int16_t* out, size_t frameCount, const MixState& mix);

 private:
  float sampleAt(size_t frame, int channel) const;

  float rampStep_;
  float glideCoeff_;

  ClipSamples clip_;
  bool looped_ = false;
  // Audio-thread state.
  double position_ = 0;
  float gain_ = 0;
  float pauseGain_ = 1;
  float pitch_ = 1;

  std::atomic<float> volume_{1};
  std::atomic<float> targetPitch_{1};
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> finished_{true};
};

}  // namespace rw::audio
