#pragma once
// The game's audio output on SDL2_mixer: loads WAV clips, plays them as
// one-shots or loops, and pauses everything at once. It knows nothing of game
// objects; AudioSource components drive it through clip and voice ids.
//
// Every voice goes through a VoiceRenderer, so any voice can change pitch,
// volume or stop at any moment without a click. Global pause holds every voice
// where it is; a sound started while paused waits silently at its first frame
// and plays from the start when the pause ends.
//
// Only one device can be open at a time (SDL_mixer is global). All calls come
// from the game's main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_ids.h"

namespace rw::audio {

class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kVoiceCount = 32;

  // Opens the default audio device (the driver SDL picks, or SDL_AUDIODRIVER).
  // On failure, e.g. no sound card or a device already open, returns nullptr
  // and sets *error (if given) to a plain reason; the game then runs silent.
  static std::unique_ptr<AudioDevice> open(std::string* error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Loads a WAV file, converted to the device's format. Cached by path: the
  // same file gives the same id. On failure returns an invalid id and sets
  // *error (if given) to a message naming the file.
  ClipId load(const std::filesystem::path& wav, std::string* error);
  // Length of a loaded clip at normal pitch; 0 for an invalid id.
  double clipSeconds(ClipId clip) const;

  // Start a sound. Volume is clamped to 0..1, pitch to 0.25..4 (1 = as
  // recorded). An invalid clip, or all kVoiceCount voices busy, gives an
  // invalid id and no sound.
  VoiceId playOneShot(ClipId clip, float volume = 1);
  VoiceId playLooped(ClipId clip, float volume = 1, float pitch = 1);

  // Controls of a started sound. An id that is invalid, finished or stopped is
  // ignored. Pitch resamples the clip and glides over a few milliseconds, so
  // it can follow e.g. the car's speed every frame.
  void setPitch(VoiceId voice, float pitch);
  void setVolume(VoiceId voice, float volume);
  void stop(VoiceId voice);  // fades out over 10 ms

  // True from play until a one-shot ends or the voice is stopped; a paused
  // voice counts as playing.
  bool isPlaying(VoiceId voice) const;
  int playingVoiceCount() const;

  // Global pause (all voices, including ones started while paused).
  void setPaused(bool paused);
  bool paused() const;

  void setMasterVolume(float volume);  // clamped to 0..1; not finite is ignored
  float masterVolume() const;

 private:
  struct Clip;
  struct Slot;
  struct Shared;

  AudioDevice();
  VoiceId start(ClipId clip, bool looped, float volume, float pitch);
  // Index of a free channel slot, or -1.
  int acquireSlot();
  void releaseFinished();
  Slot* find(VoiceId voice) const;
  // SDL_mixer channel effect: writes a slot's voice over the carrier.
  static void renderSlot(int channel, void* stream, int len, void* slot);

  std::unique_ptr<Shared> shared_;
  std::vector<std::unique_ptr<Clip>> clips_;
  std::unordered_map<std::string, ClipId> clipsByPath_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<uint8_t> carrierBytes_;
  void* carrier_ = nullptr;  // the Mix_Chunk every channel loops; see the .cpp
  bool warnedBusy_ = false;
};

}  // namespace rw::audio
