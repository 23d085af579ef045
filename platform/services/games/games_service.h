#pragma once
// The online games service client: the local player's sign-in, one or more
// leaderboards, achievements, and the service's own leaderboard and
// achievement screens. A phone build puts the platform's client behind this;
// the desktop build has LocalGamesService.
//
// Every completion is called later on the game's main thread, never inside
// the call that asked for it, and never after the service is gone.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace rw::games {

using Completion = std::function<void(bool success)>;

// Where the service's pop-up notices (an unlocked achievement) appear.
enum class PopUpPosition { Top, Bottom };

enum class TimeSpan { AllTime, Weekly, Daily };

class GamesService {
 public:
  virtual ~GamesService() = default;

  // Makes this service the engine's active social platform.
  virtual void activate() = 0;
  virtual bool isActive() const = 0;

  // True while the local player is signed in.
  virtual bool authenticated() const = 0;
  // The signed-in player's display name; empty while nobody is signed in.
  virtual std::string localPlayerName() const = 0;
  // Signs the local player in; `done(true)` once signed in.
  virtual void authenticate(Completion done) = 0;

  // Posts `score` to the leaderboard `leaderboardId`; the board keeps each player's best.
  virtual void reportScore(int64_t score, std::string_view leaderboardId, Completion done) = 0;
  // Reports progress on an achievement, 0 to 100 per cent; 100 unlocks it.
  virtual void reportProgress(std::string_view achievementId, double percent, Completion done) = 0;

  // The service's own screens, over the game until the player closes them.
  virtual void showLeaderboardUI(std::string_view leaderboardId, TimeSpan span) = 0;
  virtual void showAchievementsUI() = 0;
  virtual void setPopUpPosition(PopUpPosition position) = 0;
};

// The running game's games service, provided by the game host; throws when none is.
inline GamesService& gamesService() { return engine().service<GamesService>(); }

}  // namespace rw::games
