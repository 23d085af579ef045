#pragma once
// Audio sources and the record of what played. Headless, nothing is heard but
// every play is recorded, so tests can count them; with a device the plays
// also go to the backend. The game host owns the AudioSystem and provides it
// to the engine; audioSystem() reaches it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/kept_records.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

class AudioSource : public Component {
 public:
  ClipRef clip;  // the clip play() uses
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;

  static void reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake);
  }

  void playOneShot(const ClipRef& oneShot);
  void play();
  void stop();
  bool isPlaying() const { return voice_ != 0; }
  void setPitch(float p);
  // Volume of what plays next and of the playing loop, at once (0..1).
  void setVolume(float v);

  void onEnable() override;
  void onDisable() override;

 private:
  uint32_t voice_ = 0;
};

// What an audio backend (the real device) must do; headless has none.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void playOneShot(const std::string& clip, float volume) = 0;
  virtual uint32_t playLooped(const std::string& clip, float volume, float pitch) = 0;
  virtual void setPitch(uint32_t voice, float pitch) = 0;
  virtual void setVolume(uint32_t /*voice*/, float /*volume*/) {}
  virtual void stop(uint32_t voice) = 0;
  virtual void setPaused(bool paused) = 0;
  // 0 silent .. 1 full.
  virtual void setMasterVolume(float /*volume*/) {}
};

class AudioSystem {
 public:
  struct Play {
    ObjectRef source;
    std::string clip;
    uint64_t frame;
  };

  void record(const AudioSource& source, const std::string& clip);
  // Plays kept over a long session, as the log keeps its lines.
  static constexpr size_t kKeptPlays = 20000;

  const std::vector<Play>& plays() const { return plays_.entries(); }
  size_t markIndex() const { return plays_.markIndex(); }
  // Plays recorded since the mark that are no longer kept.
  size_t droppedSinceMark() const { return plays_.droppedSinceMark(); }
  void clearMark() { plays_.clearMark(); }

  // The global pause: every source falls silent until it is lifted.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // The player's volume setting, 0..1 (not finite is ignored); every sound follows it at once.
  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  // A new backend takes over the current pause and volume.
  void setBackend(AudioBackend* backend);
  AudioBackend* backend() const { return backend_; }

 private:
  KeptRecords<Play> plays_{kKeptPlays};
  bool paused_ = false;
  float masterVolume_ = 1.0f;
  AudioBackend* backend_ = nullptr;
};

// The running engine's audio, provided by the game host; throws when none is.
inline AudioSystem& audioSystem() { return engine().service<AudioSystem>(); }

}  // namespace rw
