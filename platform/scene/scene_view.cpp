#include "platform/scene/scene_view.h"

#include "platform/engine/engine.h"

namespace rw {

void ParticleBurst::onEnable() {
  if (playOnAwake) Play();
}

void ParticleBurst::Play() {
  playedAt_ = Engine::current().clock().time();
  ++plays_;
}

}  // namespace rw
