/*
 * Passes the frame update and the Close buttons on to the games service, doing nothing while none
 * is set.
 */
#include "platform/services/games/games_overlay.h"

#include "platform/engine/engine.h"
#include "platform/services/games/local_games_service.h"

namespace rw::games {

void registerLocalGamesComponents(Registry& registry) {
  if (!registry.find("LocalGamesOverlay")) registry.add<LocalGamesOverlay>("LocalGamesOverlay");
}

void LocalGamesOverlay::update() {
  if (!service) return;
  service->deliver();
  // Unscaled time keeps the notices running at normal speed when game time is slowed or stopped.
  service->tickNotices(Engine::current().clock().unscaledDeltaTime());
}

void LocalGamesOverlay::CloseLeaderboard() {
  if (service) service->closeLeaderboard();
}

void LocalGamesOverlay::CloseAchievements() {
  if (service) service->closeAchievements();
}

}  // namespace rw::games
