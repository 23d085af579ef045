/*
 * Plays WAV clips on a fixed set of mixer channels, one Slot with its own VoiceRenderer per
 * channel. load decodes a file once and returns a ClipId; start finds a free slot, prepares its
 * renderer and sets the channel going; the mixer then calls renderSlot for each block on its audio
 * thread. Pause and master volume reach that thread through the atomics in Shared. Finished voices
 * give up their channel only when the next start looks for one, and a VoiceId goes stale by its
 * generation once the slot is reused.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/audio/voice_renderer.h"
#include "platform/engine/log.h"

// How voices reach SDL_mixer: each busy channel loops a chunk of silence (the
// carrier) and carries an effect that overwrites that silence with its
// VoiceRenderer's output. SDL_mixer's own channel playback cannot change rate,
// and its pause and volume act per block; the renderer does both per frame.

namespace rw::audio {

namespace {

constexpr int kBufferFrames = 1024;
constexpr int kCarrierFrames = 4096;

// SDL_mixer keeps global state, so only one device may exist.
bool gDeviceOpen = false;

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// Reads the first bytes so that anything but a RIFF/WAVE file is refused with
// a clear reason instead of going to SDL_mixer's other decoders.
bool looksLikeWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char header[12] = {};
  if (!in.read(header, sizeof header)) return false;
  return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

// Two spellings of a path, such as sfx/a.wav and sfx/../sfx/a.wav, should give one key and so one
// loaded clip. If the file system cannot resolve the path, it is normalised as text alone.
std::string cacheKey(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return (ec ? path.lexically_normal() : canonical).generic_string();
}

}  // namespace

// paused and masterVolume are atomic because the game writes them while the audio thread reads
// them. sampleRate and channels are set in open before the first slot exists and stay fixed after
// that.
struct AudioDevice::Shared {
  std::atomic<bool> paused{false};
  std::atomic<float> masterVolume{1};
  int sampleRate = AudioDevice::kSampleRate;
  int channels = 2;
};

struct AudioDevice::Clip {
  Mix_Chunk* chunk = nullptr;
  ClipSamples samples;
};

// slots_ holds it by pointer, since the mixer keeps the slot's address as the effect's user data
// and growth of the vector must not move it.
struct AudioDevice::Slot {
  Slot(int sampleRate, const Shared* sharedState) : renderer(sampleRate), shared(sharedState) {}
  VoiceRenderer renderer;
  const Shared* shared;
  uint32_t generation = 0;
  bool busy = false;      // its channel is playing the carrier
  bool stopping = false;  // stopped by the game, still fading out
};

void AudioDevice::renderSlot(int /*channel*/, void* stream, int len, void* udata) {
  auto* slot = static_cast<Slot*>(udata);
  MixState mix;
  mix.paused = slot->shared->paused.load(std::memory_order_relaxed);
  mix.masterVolume = slot->shared->masterVolume.load(std::memory_order_relaxed);
  const auto frameBytes = static_cast<size_t>(slot->shared->channels) * sizeof(int16_t);
  slot->renderer.render(static_cast<int16_t*>(stream), static_cast<size_t>(len) / frameBytes, mix);
}

AudioDevice::AudioDevice() : shared_(std::make_unique<Shared>()) {}

std::unique_ptr<AudioDevice> AudioDevice::open(std::string* error) {
  if (gDeviceOpen) {
    setError(error, "audio: an audio device is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    setError(error, std::string("audio: cannot start SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  // No allowed changes: SDL converts to exactly this format, which the
  // renderer relies on.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    setError(error, std::string("audio: cannot open the audio device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    setError(error, "audio: the audio device did not open in 16-bit format");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }

  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->shared_->sampleRate = rate;
  device->shared_->channels = channels;
  // With two channels this is 4096 * 2 * 2 = 16384 zero bytes. The mixer uses this buffer in place
  // without copying, so it must not be resized or freed before the carrier chunk.
  device->carrierBytes_.assign(
      static_cast<size_t>(kCarrierFrames) * static_cast<size_t>(channels) * sizeof(int16_t), 0);
  device->carrier_ = Mix_QuickLoad_RAW(device->carrierBytes_.data(),
                                       static_cast<Uint32>(device->carrierBytes_.size()));
  if (!device->carrier_) {
    setError(error, std::string("audio: cannot set up the mixer: ") + Mix_GetError());
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The mixer may grant fewer channels than asked; one slot per granted channel keeps slot index
  // and channel number the same.
  const int allocated = Mix_AllocateChannels(kVoiceCount);
  for (int i = 0; i < allocated; ++i) {
    device->slots_.push_back(std::make_unique<Slot>(rate, device->shared_.get()));
  }
  gDeviceOpen = true;
  return device;
}

AudioDevice::~AudioDevice() {
  // Playback must stop first, because the audio thread reads the clips and the carrier until then.
  // The carrier's bytes belong to carrierBytes_, so freeing its chunk leaves them alone.
  Mix_HaltChannel(-1);  // also removes every voice effect
  for (auto& clip : clips_) Mix_FreeChunk(clip->chunk);
  Mix_FreeChunk(static_cast<Mix_Chunk*>(carrier_));
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gDeviceOpen = false;
}

ClipId AudioDevice::load(const std::filesystem::path& wav, std::string* error) {
  const std::string key = cacheKey(wav);
  if (auto it = clipsByPath_.find(key); it != clipsByPath_.end()) return it->second;

  const std::string where = "audio: cannot load clip '" + wav.generic_string() + "': ";
  std::error_code ec;
  if (!std::filesystem::exists(wav, ec)) {
    setError(error, where + "no such file");
    return {};
  }
  if (!std::filesystem::is_regular_file(wav, ec)) {
    setError(error, where + "not a file");
    return {};
  }
  if (!looksLikeWav(wav)) {
    setError(error, where + "not a WAV file");
    return {};
  }
  SDL_RWops* file = SDL_RWFromFile(wav.string().c_str(), "rb");
  if (!file) {
    setError(error, where + SDL_GetError());
    return {};
  }
  // The 1 makes the mixer close the file, on failure too. Loading also converts to the device's
  // format, which is why the sizes below use the device's channel count and 16-bit samples.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
  if (!chunk) {
    setError(error, where + Mix_GetError());
    return {};
  }
  const auto frameBytes = static_cast<Uint32>(shared_->channels) * sizeof(int16_t);
  if (chunk->alen < frameBytes) {
    Mix_FreeChunk(chunk);
    setError(error, where + "it holds no audio");
    return {};
  }

  auto clip = std::make_unique<Clip>();
  clip->chunk = chunk;
  clip->samples.samples = reinterpret_cast<const int16_t*>(chunk->abuf);
  clip->samples.frameCount = chunk->alen / frameBytes;
  clip->samples.channels = shared_->channels;
  clips_.push_back(std::move(clip));
  // Taken after the push, so ids count from 1: the first clip has id 1 and sits at index 0.
  const ClipId id{static_cast<uint32_t>(clips_.size())};
  clipsByPath_.emplace(key, id);
  return id;
}

double AudioDevice::clipSeconds(ClipId clip) const {
  if (!clip.valid() || clip.value > clips_.size()) return 0;
  return static_cast<double>(clips_[clip.value - 1]->samples.frameCount) / shared_->sampleRate;
}

VoiceId AudioDevice::playOneShot(ClipId clip, float volume) {
  return start(clip, false, volume, 1);
}

VoiceId AudioDevice::playLooped(ClipId clip, float volume, float pitch) {
  return start(clip, true, volume, pitch);
}

VoiceId AudioDevice::start(ClipId clip, bool looped, float volume, float pitch) {
  if (!clip.valid() || clip.value > clips_.size()) return {};
  const int channel = acquireSlot();
  if (channel < 0) {
    if (!warnedBusy_) {
      logLine("audio: all " + std::to_string(slots_.size()) +
              " voices are busy; dropping new sounds until one ends");
      warnedBusy_ = true;
    }
    return {};
  }
  Slot* slot = slots_[static_cast<size_t>(channel)].get();
  MixState mix;
  mix.paused = shared_->paused.load();
  mix.masterVolume = shared_->masterVolume.load();
  // The slot's channel is halted at this point, so the renderer is set up before the audio thread
  // can call it.
  slot->renderer.start(clips_[clip.value - 1]->samples, looped, volume, pitch, mix);
  if (Mix_RegisterEffect(channel, renderSlot, nullptr, slot) == 0 ||
      Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(carrier_), -1) != channel) {
    logLine(std::string("audio: cannot start a voice: ") + Mix_GetError());
    Mix_HaltChannel(channel);
    // If the channel never began to play, halting may not remove the effect, so it is taken off
    // explicitly; busy stays false and the slot can be used again.
    Mix_UnregisterAllEffects(channel);
    return {};
  }
  slot->busy = true;
  slot->stopping = false;
  if (++slot->generation == 0) slot->generation = 1;  // 0 marks "no voice"
  return VoiceId{static_cast<uint32_t>(channel), slot->generation};
}

int AudioDevice::acquireSlot() {
  releaseFinished();
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]->busy) return static_cast<int>(i);
  }
  // A voice still fading out after stop() may give its channel up early.
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i]->stopping) {
      Mix_HaltChannel(static_cast<int>(i));
      slots_[i]->busy = false;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The carrier loops endlessly, so a channel does not end with its clip and has to be halted here.
// A voice freed this way also re-arms the busy warning, so the next shortage is logged again.
void AudioDevice::releaseFinished() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = *slots_[i];
    if (slot.busy && slot.renderer.finished()) {
      Mix_HaltChannel(static_cast<int>(i));
      slot.busy = false;
      warnedBusy_ = false;
    }
  }
}

// An id kept from an earlier voice fails on the generation: when slot 3 is reused, its count moves
// from 5 to 6 and the id with 5 finds nothing. A stopping voice is also out of reach, so it cannot
// be changed or stopped twice.
AudioDevice::Slot* AudioDevice::find(VoiceId voice) const {
  if (!voice.valid() || voice.slot >= slots_.size()) return nullptr;
  Slot* slot = slots_[voice.slot].get();
  if (!slot->busy || slot->stopping || slot->generation != voice.generation) return nullptr;
  return slot;
}

void AudioDevice::setPitch(VoiceId voice, float pitch) {
  if (Slot* slot = find(voice)) slot->renderer.setPitch(pitch);
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
  if (Slot* slot = find(voice)) slot->renderer.setVolume(volume);
}

void AudioDevice::stop(VoiceId voice) {
  if (Slot* slot = find(voice)) {
    slot->renderer.stop();
    // The slot stays busy, so its channel keeps playing while the voice fades out.
    slot->stopping = true;
  }
}

bool AudioDevice::isPlaying(VoiceId voice) const {
  const Slot* slot = find(voice);
  return slot && !slot->renderer.finished();
}

int AudioDevice::playingVoiceCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& slot) {
    return slot->busy && !slot->stopping && !slot->renderer.finished();
  }));
}

void AudioDevice::setPaused(bool paused) { shared_->paused.store(paused); }

bool AudioDevice::paused() const { return shared_->paused.load(); }

void AudioDevice::setMasterVolume(float volume) {
  // NaN and infinities are ignored and keep the old volume, since clamp would pass NaN on; 1.5
  // becomes 1.
  if (std::isfinite(volume)) shared_->masterVolume.store(std::clamp(volume, 0.0f, 1.0f));
}

float AudioDevice::masterVolume() const { return shared_->masterVolume.load(); }

}  // namespace rw::audio
