#pragma once

namespace rw {
class Registry;
// What the scenes add to how the game looks and sounds: SceneLook,
// MeshFilter, LoadingBar, EngineSound and CountdownCue.
void registerPresentationComponents(Registry& registry);
}  // namespace rw
