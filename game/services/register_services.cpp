/*
 * Registers the two service components; the OrvelManager entry stands for both, so a repeated call
 * changes nothing.
 */
#include "game/services/register_services.h"

#include "game/services/games_sign_in.h"
#include "game/services/orvel_manager.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerServiceComponents(Registry& r) {
  if (r.find("OrvelManager")) return;
  r.add<OrvelManager>("OrvelManager");
  r.add<GamesSignIn>("GamesSignIn");
}

}  // namespace rw
