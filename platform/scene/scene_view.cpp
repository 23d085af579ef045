/*
 * Checks a mesh's texture settings, and stamps each play of a particle burst with a time and a
 * running count, for others to poll through playedAt and plays.
 */
#include "platform/scene/scene_view.h"

#include "platform/engine/engine.h"

namespace rw {

void MeshRenderer::checkContent(std::vector<std::string>& problems) const {
  if (texture.empty()) return;
  // The test is negated so that a NaN scale is reported too.
  if (!(textureScale.x > 0.0f && textureScale.y > 0.0f)) problems.push_back("textureScale must be above 0 metres");
  if (textureMapping != "world" && textureMapping != "object")
    problems.push_back("textureMapping must be \"world\" or \"object\", not \"" + textureMapping + "\"");
}

void ParticleBurst::onEnable() {
  if (playOnAwake) Play();
}

void ParticleBurst::Play() {
  playedAt_ = Engine::current().clock().time();
  ++plays_;
}

}  // namespace rw
