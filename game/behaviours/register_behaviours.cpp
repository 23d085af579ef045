#include "game/behaviours/register_behaviours.h"

#include "platform/engine/reflection.h"

namespace rw {

void registerBehaviourComponents(Registry& /*registry*/) {}

}  // namespace rw
