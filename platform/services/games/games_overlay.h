#pragma once
// The local games service's place in the scene that survives scene changes:
// it answers the service's requests once a frame on the main thread, times
// the unlock notices, and carries the operations the Close buttons of the
// service's screens call.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw::games {

class LocalGamesService;

// LocalGamesOverlay, whose operations the Close buttons call. Safe to call more than once.
void registerLocalGamesComponents(Registry& registry);

class LocalGamesOverlay : public Component {
 public:
  LocalGamesService* service = nullptr;  // set by the service that made it

  static void reflect(TypeBuilder<LocalGamesOverlay>& t) {
    t.op("CloseLeaderboard", &LocalGamesOverlay::CloseLeaderboard)
        .op("CloseAchievements", &LocalGamesOverlay::CloseAchievements);
  }

  void update() override;
  void CloseLeaderboard();
  void CloseAchievements();
};

}  // namespace rw::games
