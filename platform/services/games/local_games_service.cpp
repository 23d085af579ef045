/*
 * Queues sign-ins, score posts and achievement reports as closures, which deliver runs in order on
 * a later frame. Their conditions are tested when the closure runs, so a score posted straight
 * after authenticate is accepted if the sign-in ahead of it succeeds. Screens skip the queue: they
 * are built at once from what the record holds at that moment. New unlocks feed a second queue, of
 * notices, which tickNotices shows one at a time.
 */
#include "platform/services/games/local_games_service.h"

// Sections: set-up | requests | answers | screens | notices.

#include <chrono>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/games/games_overlay.h"
#include "platform/services/games/games_screens.h"
#include "platform/ui/overlay_ui.h"

namespace rw::games {

// ---------------------------------------------------------------- set-up

namespace {

int64_t systemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const char* spanText(TimeSpan span) {
  switch (span) {
    case TimeSpan::AllTime: return "All time";
    case TimeSpan::Weekly: return "This week";
    case TimeSpan::Daily: return "Today";
  }
  return "All time";
}

// Hidden at once, gone at the end of the frame.
void clearChildren(GameObject& parent) {
  // The pointers are gathered before any child is touched, so the walk by index does not depend on
  // what destroying does to the child list.
  std::vector<GameObject*> children;
  for (size_t i = 0; i < parent.childCount(); ++i) children.push_back(parent.child(i));
  for (GameObject* child : children) {
    child->setActive(false);
    Engine::current().destroy(*child);
  }
}

}  // namespace

// A missing record is replaced by one in memory and a missing clock by the system's, so both are
// used below without a test. The name source may stay empty and is tested at sign-in.
LocalGamesService::LocalGamesService(Setup setup)
    : catalogue_(std::move(setup.catalogue)),
      record_(setup.record ? std::move(setup.record) : GamesRecord::inMemory()),
      playerNameSource_(std::move(setup.playerName)),
      now_(setup.now ? std::move(setup.now) : systemNow) {
  registerLocalGamesComponents(registry());
  // This runs at every start; scores stored in earlier runs survive because seeding only adds
  // rivals a board lacks.
  for (const LeaderboardInfo& board : catalogue_.leaderboards) record_->seed(board.id, board.rivals);
}

LocalGamesService::~LocalGamesService() {
  if (!Engine::exists()) return;
  if (GameObject* root = root_.get()) {
    // The overlay object can outlive the service, so its pointer back is cleared here to keep it
    // from dangling.
    if (auto* overlay = root->getComponent<LocalGamesOverlay>()) overlay->service = nullptr;
  }
}

// ---------------------------------------------------------------- requests

void LocalGamesService::enqueue(std::function<void()> answer) {
  overlayRoot();  // its update is what answers
  // A request made on frame 10 is stamped 10, so deliver passes it over on that frame and answers
  // it from frame 11 on.
  pending_.push_back({Engine::current().clock().frameCount(), std::move(answer)});
}

// Reading the flag clears it, so one failNext(true) fails one request. Callers ask only after
// their own checks have passed; a request refused for another reason leaves the failure waiting
// for the next.
bool LocalGamesService::consumeFailure() {
  bool fail = failNext_;
  failNext_ = false;
  return fail;
}

void LocalGamesService::authenticate(Completion done) {
  enqueue([this, done = std::move(done)] {
    if (!active_) {
      logLine("games: sign-in refused: the games service is not the active social platform");
      if (done) done(false);
      return;
    }
    if (consumeFailure()) {
      if (done) done(false);
      return;
    }
    std::string name = playerNameSource_ ? playerNameSource_() : std::string();
    // The name is read at sign-in and kept, so a later change of profile name shows only after
    // another authenticate.
    playerName_ = name.empty() ? kDefaultPlayerName : name;
    signedIn_ = true;
    logLine("games: signed in as " + playerName_);
    if (done) done(true);
  });
}

void LocalGamesService::reportScore(int64_t score, std::string_view leaderboardId, Completion done) {
  // The id is copied into a string because the caller's view may no longer be valid when the
  // answer runs. Capturing this is sound since the closure is owned by pending_, a member of the
  // service.
  enqueue([this, score, board = std::string(leaderboardId), done = std::move(done)] {
    bool ok = false;
    if (!signedIn_) logLine("games: score not posted: nobody is signed in");
    else if (!catalogue_.leaderboard(board)) logLine("games: score not posted: no leaderboard \"" + board + "\"");
    else if (score < 0) logLine("games: score not posted: " + std::to_string(score) + " is below 0");
    else if (!consumeFailure()) ok = record_->postScore(board, kLocalPlayerId, playerName_, score, now_());
    if (done) done(ok);
  });
}

void LocalGamesService::reportProgress(std::string_view achievementId, double percent, Completion done) {
  enqueue([this, percent, id = std::string(achievementId), done = std::move(done)] {
    bool ok = false;
    const AchievementInfo* info = catalogue_.achievement(id);
    if (!signedIn_) logLine("games: achievement not reported: nobody is signed in");
    else if (!info) logLine("games: achievement not reported: no achievement \"" + id + "\"");
    else if (!std::isfinite(percent) || percent < 0.0)
      logLine("games: achievement \"" + id + "\" not reported: progress " + std::to_string(percent) + " is not a percentage");
    else if (!consumeFailure()) {
      // Repeating 100 for an achievement already unlocked succeeds without a write or a second
      // notice. A value above 100, such as 150, unlocks just as 100 does.
      ok = true;
      // Progress short of 100 % is accepted and not kept: the game's achievements are all or nothing.
      if (percent >= 100.0 && !record_->unlockedAt(id)) {
        ok = record_->unlock(id, now_());
        if (ok) {
          notices_.push_back(info->title);
          // The notice on show stays at the front until its time is up, so a size of 1 means none
          // was showing. Otherwise tickNotices reaches the new one in turn.
          if (notices_.size() == 1) showNextNotice();
        }
      }
    }
    if (done) done(ok);
  });
}

// ---------------------------------------------------------------- answers

void LocalGamesService::deliver() {
  // Requests are added in frame order, so once the front one is too recent, those behind it are
  // too.
  const uint64_t frame = Engine::current().clock().frameCount();
  // Answers may ask again; those wait for the next frame.
  while (!pending_.empty() && pending_.front().frame < frame) {
    // The request leaves the queue before it runs, so its answer can add new ones freely and is
    // not run again if it throws.
    Request request = std::move(pending_.front());
    pending_.pop_front();
    request.answer();
  }
}

std::optional<int64_t> LocalGamesService::playerBest(std::string_view leaderboardId) const {
  return record_->bestScore(leaderboardId, kLocalPlayerId);
}

bool LocalGamesService::unlocked(std::string_view achievementId) const {
  return record_->unlockedAt(achievementId).has_value();
}

// ---------------------------------------------------------------- screens

GameObject& LocalGamesService::overlayRoot() {
  // The canvas is made on first use, and made again if the reference no longer finds it.
  if (GameObject* root = root_.get()) return *root;
  GameObject& root = overlay::canvas(Engine::current(), "GamesService", overlay::kServiceScreensOrder);
  root.addComponent<LocalGamesOverlay>()->service = this;
  root_ = root.ref();
  return root;
}

// With nothing open this only resets the reference, so closing a screen twice does no harm.
void LocalGamesService::replaceScreen(ObjectRef& screen) {
  if (GameObject* old = screen.get()) {
    old->setActive(false);
    Engine::current().destroy(*old);
  }
  screen = {};
}

void LocalGamesService::showLeaderboardUI(std::string_view leaderboardId, TimeSpan span) {
  const LeaderboardInfo* board = catalogue_.leaderboard(leaderboardId);
  // Refusals come before anything is replaced, so a leaderboard already open stays up.
  if (!signedIn_ || !board) {
    logLine(board ? "games: the leaderboard needs a signed-in player"
                  : "games: no leaderboard \"" + std::string(leaderboardId) + "\" to show");
    return;
  }
  // The local board has no history: every span shows the best scores so far.
  LeaderboardView view{board->title, spanText(span), record_->ranking(board->id), kLocalPlayerId};
  GameObject& root = overlayRoot();
  replaceScreen(leaderboard_);
  leaderboard_ = buildLeaderboard(root, root.ref(), view).ref();
}

void LocalGamesService::showAchievementsUI() {
  if (!signedIn_) {
    logLine("games: the achievements need a signed-in player");
    return;
  }
  std::vector<AchievementView> list;
  for (const AchievementInfo& a : catalogue_.achievements)
    list.push_back({a.title, a.description, a.icon, record_->unlockedAt(a.id)});
  GameObject& root = overlayRoot();
  replaceScreen(achievements_);
  achievements_ = buildAchievements(root, root.ref(), list).ref();
}

void LocalGamesService::closeLeaderboard() { replaceScreen(leaderboard_); }
void LocalGamesService::closeAchievements() { replaceScreen(achievements_); }

// ---------------------------------------------------------------- notices

void LocalGamesService::showNextNotice() {
  if (notices_.empty()) return;
  GameObject* root = noticeRoot_.get();
  if (!root) {
    root = &overlay::canvas(Engine::current(), "GamesServiceNotice", overlay::kNoticeOrder);
    noticeRoot_ = root->ref();
  }
  clearChildren(*root);
  // The position is read as the notice is built; changing it moves the next notice, not the one
  // showing.
  buildNotice(*root, notices_.front(), popUps_ == PopUpPosition::Bottom);
  noticeLeft_ = kNoticeSeconds;
}

void LocalGamesService::tickNotices(double realSeconds) {
  if (notices_.empty()) return;
  // Time overrun is not carried over: with 0.1 s left and a step of 0.5 s, the next notice still
  // gets its full 4 s.
  noticeLeft_ -= realSeconds;
  if (noticeLeft_ > 0.0) return;
  notices_.pop_front();
  if (!notices_.empty()) {
    showNextNotice();
    return;
  }
  // Only the notice goes; its canvas is kept for the next unlock.
  if (GameObject* root = noticeRoot_.get()) clearChildren(*root);
}

}  // namespace rw::games
