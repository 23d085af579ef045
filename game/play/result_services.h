#pragma once
// What the result screen asks of the games-service wrapper: the leaderboard
// score and the two level achievements. The wrapper lives for the whole run
// of the game, not in the result scene; when it exists it hands itself to the
// engine with
//   engine().provide<ResultGamesService>(this);
// and withdraws (provide<ResultGamesService>(nullptr)) when it goes. While
// nothing is provided the result screen makes none of these calls. (Its
// adverts go through game/ads/adverts.h, as the menus' do.)

#include "platform/engine/engine.h"

namespace rw {

class ResultGamesService {
 public:
  virtual ~ResultGamesService() = default;
  // Posts the stored leaderboard score.
  virtual void postScore(int score) = 0;
  // Completed career level 1.
  virtual void UnlockAchievment01() = 0;
  // Completed career level 5.
  virtual void UnlockAchievment02() = 0;
};

// The games-service wrapper, or nullptr while there is none.
inline ResultGamesService* resultGamesService() { return Engine::current().findService<ResultGamesService>(); }

}  // namespace rw
