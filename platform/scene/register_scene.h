#pragma once

namespace rw {
class Registry;
// MeshRenderer, Camera, ParticleBurst and SceneLook.
void registerSceneComponents(Registry& registry);
}  // namespace rw
