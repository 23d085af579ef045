/*
 * Turns calls on a source into a recorded play and, when a backend is attached, a sound. The
 * record is made before the backend is asked, so it does not depend on a device. One-shots are
 * handed over and forgotten, while a loop leaves a handle in voice_ that later stop, pitch and
 * volume calls use.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace rw {

void AudioSource::playOneShot(const ClipRef& oneShot) {
  if (oneShot.empty()) return;
  AudioSystem& system = audioSystem();
  system.record(*this, oneShot.name);
  if (AudioBackend* backend = system.backend()) backend->playOneShot(oneShot.name, volume);
}

void AudioSource::play() {
  if (clip.empty()) return;
  if (!loop) {
    playOneShot(clip);
    return;
  }
  // voice_ holds one handle, so overwriting it would leave the old loop running with nothing to
  // stop it.
  stop();
  AudioSystem& system = audioSystem();
  system.record(*this, clip.name);
  if (AudioBackend* backend = system.backend()) voice_ = backend->playLooped(clip.name, volume, pitch);
  else voice_ = 1;
}

void AudioSource::stop() {
  if (voice_ == 0) return;
  if (AudioBackend* backend = audioSystem().backend()) backend->stop(voice_);
  voice_ = 0;
}

void AudioSource::setPitch(float p) {
  pitch = p;
  if (voice_ == 0) return;
  if (AudioBackend* backend = audioSystem().backend()) backend->setPitch(voice_, p);
}

void AudioSource::setVolume(float v) {
  // std::clamp lets NaN through, so it must be turned away first.
  if (!std::isfinite(v)) return;
  volume = std::clamp(v, 0.0f, 1.0f);
  if (voice_ == 0) return;
  if (AudioBackend* backend = audioSystem().backend()) backend->setVolume(voice_, volume);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSystem::record(const AudioSource& source, const std::string& clip) {
  // Plays recorded without an engine count as frame 0.
  uint64_t frame = Engine::exists() ? Engine::current().clock().frameCount() : 0;
  plays_.push({source.gameObject().ref(), clip, frame});
}

void AudioSystem::setPaused(bool paused) {
  paused_ = paused;
  if (backend_) backend_->setPaused(paused);
}

void AudioSystem::setMasterVolume(float volume) {
  if (!std::isfinite(volume)) return;
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (backend_) backend_->setMasterVolume(masterVolume_);
}

void AudioSystem::setBackend(AudioBackend* backend) {
  backend_ = backend;
  if (!backend_) return;
  backend_->setPaused(paused_);
  backend_->setMasterVolume(masterVolume_);
}

}  // namespace rw
