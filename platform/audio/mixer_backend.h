#pragma once
// The AudioBackend that is heard: AudioSource plays go to the SDL2_mixer
// device, clips named by their file stem under the sounds folder
// ("engine_loop" is content/sounds/engine_loop.wav), loaded on first use.
// A clip that cannot be loaded is logged once and stays silent.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"

namespace rw::audio {

class MixerBackend : public AudioBackend {
 public:
  // Opens the default audio device; nullptr and the reason when there is none.
  static std::unique_ptr<MixerBackend> open(std::filesystem::path soundsDir, std::string* error);

  void playOneShot(const std::string& clip, float volume) override;
  uint32_t playLooped(const std::string& clip, float volume, float pitch) override;
  void setPitch(uint32_t voice, float pitch) override;
  void setVolume(uint32_t voice, float volume) override;
  void stop(uint32_t voice) override;
  void setPaused(bool paused) override;
  void setMasterVolume(float volume) override;

  AudioDevice& device() { return *device_; }
  // Looped voices the game holds.
  size_t loopCount() const { return loops_.size(); }

 private:
  MixerBackend(std::unique_ptr<AudioDevice> device, std::filesystem::path soundsDir);
  ClipId clip(const std::string& name);

  std::unique_ptr<AudioDevice> device_;
  std::filesystem::path soundsDir_;
  std::unordered_map<std::string, ClipId> clips_;  // failed loads are kept as invalid ids
  std::unordered_map<uint32_t, VoiceId> loops_;
  uint32_t nextLoop_ = 1;
};

}  // namespace rw::audio
