#pragma once
// The desktop's games service: the local player signs in under the profile
// name, the leaderboards and achievements come from content, and the scores
// and unlocks are kept in the games record beside the progress store. Its
// own screens (the leaderboard, the achievements, the unlock notice) are
// drawn over the game on canvases of their own.
//
// Sign-in lasts for the run. Each request is answered on a later frame, on
// the main thread, by LocalGamesOverlay (see games_overlay.h); a request can
// be made to fail (failNext) so every path can be tried.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/object_ref.h"
#include "platform/services/games/games_catalogue.h"
#include "platform/services/games/games_record.h"
#include "platform/services/games/games_service.h"

namespace rw::games {

class LocalGamesService : public GamesService {
 public:
  static constexpr const char* kDefaultPlayerName = "Player";
  static constexpr const char* kLocalPlayerId = "local";
  // How long an unlock notice stays, in seconds of real time.
  static constexpr double kNoticeSeconds = 4.0;

  struct Setup {
    GamesCatalogue catalogue;
    std::unique_ptr<GamesRecord> record;
    // The name the local player signs in under; empty: kDefaultPlayerName.
    std::function<std::string()> playerName;
    // Seconds since 1970, for the unlock dates and the order of equal scores.
    std::function<int64_t()> now;
  };

  explicit LocalGamesService(Setup setup);
  ~LocalGamesService() override;

  // --- GamesService
  void activate() override { active_ = true; }
  bool isActive() const override { return active_; }
  bool authenticated() const override { return signedIn_; }
  std::string localPlayerName() const override { return signedIn_ ? playerName_ : std::string(); }
  void authenticate(Completion done) override;
  void reportScore(int64_t score, std::string_view leaderboardId, Completion done) override;
  void reportProgress(std::string_view achievementId, double percent, Completion done) override;
  void showLeaderboardUI(std::string_view leaderboardId, TimeSpan span) override;
  void showAchievementsUI() override;
  void setPopUpPosition(PopUpPosition position) override { popUps_ = position; }

  // --- for the desktop and scenarios
  // The next sign-in, score post or achievement report fails (true) or not (false).
  void failNext(bool fail) { failNext_ = fail; }
  PopUpPosition popUpPosition() const { return popUps_; }
  std::optional<int64_t> playerBest(std::string_view leaderboardId) const;
  bool unlocked(std::string_view achievementId) const;
  const GamesCatalogue& catalogue() const { return catalogue_; }
  GamesRecord& record() { return *record_; }
  // Requests waiting for their answer.
  size_t pendingCount() const { return pending_.size(); }

  // Answers the requests made before this frame; called once a frame by the overlay.
  void deliver();
  // Steps the unlock notices on by `realSeconds`.
  void tickNotices(double realSeconds);
  void closeLeaderboard();
  void closeAchievements();

 private:
  struct Request {
    uint64_t frame;  // answered only on a later frame
    std::function<void()> answer;
  };

  void enqueue(std::function<void()> answer);
  bool consumeFailure();
  GameObject& overlayRoot();
  void replaceScreen(ObjectRef& screen);
  void showNextNotice();

  GamesCatalogue catalogue_;
  std::unique_ptr<GamesRecord> record_;
  std::function<std::string()> playerNameSource_;
  std::function<int64_t()> now_;

  bool active_ = false;
  bool signedIn_ = false;
  std::string playerName_;
  bool failNext_ = false;
  PopUpPosition popUps_ = PopUpPosition::Top;
  std::deque<Request> pending_;

  ObjectRef root_;
  ObjectRef leaderboard_;
  ObjectRef achievements_;
  ObjectRef noticeRoot_;
  std::deque<std::string> notices_;  // titles of unlocks still to be announced
  double noticeLeft_ = 0.0;
};

}  // namespace rw::games
