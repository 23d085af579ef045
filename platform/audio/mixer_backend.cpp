/*
 * Translates the clip names and plain integer handles of AudioSource into the device's ClipId and
 * VoiceId. Each play resolves its name through clip(), which loads a file on first use and
 * remembers the outcome. Loops are entered in loops_ under a fresh handle, and the later controls
 * look it up there; one-shots get no handle and cannot be changed once started.
 */
#include "platform/audio/mixer_backend.h"

#include "platform/engine/log.h"

namespace rw::audio {

std::unique_ptr<MixerBackend> MixerBackend::open(std::filesystem::path soundsDir, std::string* error) {
  auto device = AudioDevice::open(error);
  if (!device) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(device), std::move(soundsDir)));
}

MixerBackend::MixerBackend(std::unique_ptr<AudioDevice> device, std::filesystem::path soundsDir)
    : device_(std::move(device)), soundsDir_(std::move(soundsDir)) {}

ClipId MixerBackend::clip(const std::string& name) {
  if (auto found = clips_.find(name); found != clips_.end()) return found->second;
  ClipId id;
  // A clip name is a file stem, never a path: content cannot reach outside the sounds folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    logLine("audio: clip \"" + name + "\" is not a sound name (the stem of a .wav file in " + soundsDir_.string() + ")");
  } else {
    std::string error;
    id = device_->load(soundsDir_ / (name + ".wav"), &error);
    if (!id.valid()) logLine(error);
  }
  // Failures are stored too, so a bad name is tried and logged once; a file added afterwards is
  // not picked up by this backend.
  clips_.emplace(name, id);
  return id;
}

void MixerBackend::playOneShot(const std::string& name, float volume) {
  if (ClipId id = clip(name); id.valid()) device_->playOneShot(id, volume);
}

uint32_t MixerBackend::playLooped(const std::string& name, float volume, float pitch) {
  const ClipId id = clip(name);
  // 0 tells AudioSource that no loop is playing.
  if (!id.valid()) return 0;
  const VoiceId voice = device_->playLooped(id, volume, pitch);
  if (!voice.valid()) return 0;
  const uint32_t handle = nextLoop_++;
  // Skips 0 when the counter wraps, because 0 means no voice.
  if (nextLoop_ == 0) nextLoop_ = 1;
  loops_[handle] = voice;
  return handle;
}

void MixerBackend::setPitch(uint32_t voice, float pitch) {
  if (auto found = loops_.find(voice); found != loops_.end()) device_->setPitch(found->second, pitch);
}

void MixerBackend::setVolume(uint32_t voice, float volume) {
  if (auto found = loops_.find(voice); found != loops_.end()) device_->setVolume(found->second, volume);
}

void MixerBackend::stop(uint32_t voice) {
  auto found = loops_.find(voice);
  // An unknown or already stopped handle is ignored.
  if (found == loops_.end()) return;
  device_->stop(found->second);
  loops_.erase(found);
}

void MixerBackend::setPaused(bool paused) { device_->setPaused(paused); }

void MixerBackend::setMasterVolume(float volume) { device_->setMasterVolume(volume); }

}  // namespace rw::audio
