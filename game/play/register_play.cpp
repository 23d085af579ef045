#include "game/play/register_play.h"

#include "platform/engine/reflection.h"

namespace rw {

void registerPlayComponents(Registry& /*registry*/) {}

}  // namespace rw
