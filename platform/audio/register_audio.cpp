/*
 * Adds both audio components to the given registry, each under its own class name.
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/engine_sound.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerAudioComponents(Registry& r) {
  r.add<AudioSource>("AudioSource");
  r.add<EngineSound>("EngineSound");
}

}  // namespace rw
