#include "platform/physics/register_physics.h"

#include "platform/engine/reflection.h"

namespace rw {

void registerPhysicsComponents(Registry& /*registry*/) {}

}  // namespace rw
