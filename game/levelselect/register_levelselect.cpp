#include "game/levelselect/register_levelselect.h"

#include "platform/engine/reflection.h"

namespace rw {

void registerLevelSelectComponents(Registry& /*registry*/) {}

}  // namespace rw
