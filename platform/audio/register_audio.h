#pragma once

namespace rw {
class Registry;
// AudioSource and EngineSound.
void registerAudioComponents(Registry& registry);
}  // namespace rw
