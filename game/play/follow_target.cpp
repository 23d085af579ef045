#include "game/play/follow_target.h"

#include "platform/engine/engine.h"

namespace rw {

void FollowTarget::start() {
  GameObject* end = engine().findWithTag("EndPoint");
  target = end ? end->ref() : ObjectRef{};
}

void FollowTarget::update() {
  // Without an end point the pointer keeps the pose it has.
  if (GameObject* end = target.get()) transform().lookAt(end->transform().position());
}

}  // namespace rw
