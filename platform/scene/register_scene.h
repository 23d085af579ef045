#pragma once

namespace rw {
class Registry;
// MeshRenderer, MeshFilter, Camera, ParticleBurst and SceneLook.
void registerSceneComponents(Registry& registry);
}  // namespace rw
