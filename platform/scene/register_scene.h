#pragma once

namespace rw {
class Registry;
// MeshRenderer, Camera and ParticleBurst.
void registerSceneComponents(Registry& registry);
}  // namespace rw
