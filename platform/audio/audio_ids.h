#pragma once
// Handles the audio device gives out. Both are plain values; the device checks
// them on every call, so a stale or empty handle is harmless.

#include <cstdint>

namespace rw::audio {

// A loaded clip. value 0 means "no clip" (what a failed load returns).
struct ClipId {
  uint32_t value = 0;
  bool valid() const { return value != 0; }
  friend bool operator==(ClipId, ClipId) = default;
};

// A started sound: the channel slot it plays on and which sound on that slot
// it was, so the id of a finished sound never reaches the next one on the
// same slot. generation 0 means "no voice".
struct VoiceId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool valid() const { return generation != 0; }
  friend bool operator==(VoiceId, VoiceId) = default;
};

}  // namespace rw::audio
