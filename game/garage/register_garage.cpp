#include "game/garage/register_garage.h"

#include "platform/engine/reflection.h"

namespace rw {

void registerGarageComponents(Registry& /*registry*/) {}

}  // namespace rw
