/*
 * Tests the local games service from sign-in to its screens. Requests are answered through a
 * completion on a later frame, so the tests make a request, run frames and then look at the
 * answer, the record or the interface. Scores, unlocks and screens need a signed-in player, which
 * in turn needs activate() before authenticate(). The service under test can be replaced in
 * mid-test, either for a fresh start or, with a record on file, to stand for a restart.
 */
#include "platform/services/games/local_games_service.h"

#include <gtest/gtest.h>

#include "platform/services/games/games_screens.h"
#include "platform/ui/overlay_ui.h"
#include "platform/ui/widgets.h"
#include "services_fixture.h"

namespace rw::games {
namespace {

constexpr const char* kBoard = "board";
constexpr const char* kFirst = "first";
constexpr const char* kSecond = "second";

// The rivals' scores leave gaps for the player: 300 or 450 falls between Mara's 900 and Juno's
// 260, which is second place.
GamesCatalogue catalogue() {
  GamesCatalogue c;
  c.leaderboards.push_back({kBoard, "Ridgeway Score", {{"Mara", 900}, {"Juno", 260}, {"Kit", 90}}});
  c.achievements.push_back({kFirst, "First Finish", "Complete career level 1.", "trophy"});
  c.achievements.push_back({kSecond, "Halfway", "Complete career level 5.", "star"});
  return c;
}

// What a completion said, or that it has not been called.
struct Answer {
  // Empty means not called yet, which differs from an answer of false. In a plain true-or-false
  // check the optional tells only whether an answer came, so the tests compare with true or false
  // when the answer itself matters.
  std::optional<bool> value;
  Completion completion() {
    // The completion points back at this Answer, which must stay where it is until the request is
    // answered or the service is gone.
    return [this](bool ok) { value = ok; };
  }
};

// Supplies a service built on the catalogue above with a record in memory, on top of the shared
// fixture that runs frames and finds objects on screen.
class LocalGamesServiceTest : public rw::testing::ServicesTest {
 protected:
  LocalGamesServiceTest() { service_ = make(); }
  // The service goes first, while the rest of the fixture is still whole.
  ~LocalGamesServiceTest() override { service_.reset(); }

  std::unique_ptr<LocalGamesService> make(std::unique_ptr<GamesRecord> record = GamesRecord::inMemory()) {
    LocalGamesService::Setup setup;
    setup.catalogue = catalogue();
    setup.record = std::move(record);
    // The name is asked for through the fixture, so a test can change profileName_ after the
    // service has been built.
    setup.playerName = [this] { return profileName_; };
    // A fixed time gives unlocks a known date, which the achievements screen test relies on.
    setup.now = [] { return int64_t{1700000000}; };
    return std::make_unique<LocalGamesService>(std::move(setup));
  }

  // The frames run before `a` goes out of scope, so the completion never outlives it. A failed
  // ASSERT here leaves only this helper; the test that called it carries on.
  void signIn() {
    service_->activate();
    Answer a;
    service_->authenticate(a.completion());
    frames(2);
    ASSERT_EQ(a.value, true);
  }

  std::string profileName_ = "Ada";
  std::unique_ptr<LocalGamesService> service_;
};

TEST_F(LocalGamesServiceTest, SignInAnswersOnALaterFrameUnderTheProfileName) {
  service_->activate();
  Answer a;
  service_->authenticate(a.completion());
  EXPECT_FALSE(a.value) << "answered inside the call";
  EXPECT_FALSE(service_->authenticated());
  frames(2);
  EXPECT_EQ(a.value, true);
  EXPECT_TRUE(service_->authenticated());
  EXPECT_EQ(service_->localPlayerName(), "Ada");
}

TEST_F(LocalGamesServiceTest, WithoutAProfileNameThePlayerSignsInUnderTheDefault) {
  // Cleared after the service was made but before signing in, and the default name must still be
  // used.
  profileName_.clear();
  signIn();
  EXPECT_EQ(service_->localPlayerName(), LocalGamesService::kDefaultPlayerName);
}

TEST_F(LocalGamesServiceTest, SignInIsRefusedUntilTheServiceIsActive) {
  // activate() is left out on purpose. The request is still answered, with false, rather than left
  // hanging.
  Answer a;
  service_->authenticate(a.completion());
  frames(2);
  EXPECT_EQ(a.value, false);
  EXPECT_FALSE(service_->authenticated());
  EXPECT_EQ(service_->localPlayerName(), "");
}

TEST_F(LocalGamesServiceTest, AFailureAskedForFailsOnlyTheNextRequest) {
  service_->activate();
  // The failure is used up by the first request made after it, so the second succeeds although
  // both wait for the same frames.
  service_->failNext(true);
  Answer first, second;
  service_->authenticate(first.completion());
  service_->authenticate(second.completion());
  frames(2);
  EXPECT_EQ(first.value, false);
  EXPECT_EQ(second.value, true);
  EXPECT_TRUE(service_->authenticated());
}

TEST_F(LocalGamesServiceTest, ScoresAndAchievementsNeedASignedInPlayerAndAKnownId) {
  struct Case {
    const char* name;
    bool signedIn;
    const char* id;
    bool ok;
  };
  const Case cases[] = {
      {"not signed in", false, kBoard, false},
      {"unknown board", true, "nope", false},
      {"known board", true, kBoard, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new service with an empty record of its own, so neither a sign-in nor a
    // score carries over from the case before.
    auto service = make();
    service_ = std::move(service);
    if (c.signedIn) signIn();
    Answer score, achievement;
    service_->reportScore(150, c.id, score.completion());
    // Turns the board's id into a known achievement and passes "nope" on unchanged, so the
    // achievement request is good or bad together with the score request.
    service_->reportProgress(std::string(c.id) == kBoard ? kFirst : c.id, 100.0, achievement.completion());
    frames(2);
    EXPECT_EQ(score.value, c.ok);
    EXPECT_EQ(achievement.value, c.ok);
    EXPECT_EQ(service_->playerBest(kBoard).has_value(), c.ok);
    EXPECT_EQ(service_->unlocked(kFirst), c.ok);
  }
}

TEST_F(LocalGamesServiceTest, TheBoardKeepsThePlayersBestAndRanksItAmongTheRivals) {
  signIn();
  Answer a;
  service_->reportScore(300, kBoard, a.completion());
  // The lower score comes second and must not replace 300. A null completion is allowed for
  // callers who do not want the answer.
  service_->reportScore(150, kBoard, nullptr);
  frames(2);
  EXPECT_EQ(service_->playerBest(kBoard), 300);
  auto board = service_->record().ranking(kBoard);
  ASSERT_EQ(board.size(), 4u);
  // The order is 900, 300, 260, 90, which puts Ada at index 1.
  EXPECT_EQ(board[1].playerName, "Ada");
  EXPECT_EQ(board[1].score, 300);
}

TEST_F(LocalGamesServiceTest, ProgressBelowAHundredUnlocksNothing) {
  signIn();
  Answer a, bad;
  service_->reportProgress(kFirst, 50.0, a.completion());
  // Fifty per cent is accepted without unlocking anything, whereas NaN is refused. NaN compares
  // false with every number, so a range check has to be written with it in mind.
  service_->reportProgress(kFirst, std::nan(""), bad.completion());
  frames(2);
  EXPECT_EQ(a.value, true);
  EXPECT_EQ(bad.value, false);
  EXPECT_FALSE(service_->unlocked(kFirst));
}

TEST_F(LocalGamesServiceTest, AnUnlockShowsItsNoticeWhereThePopUpsAreSetForFourSeconds) {
  signIn();
  service_->setPopUpPosition(PopUpPosition::Bottom);
  service_->reportProgress(kFirst, 100.0, nullptr);
  frames(2);
  ASSERT_TRUE(shows("/GamesServiceNotice/Notice"));
  EXPECT_EQ(text("/GamesServiceNotice/Notice/Title"), "First Finish");
  glm::vec4 r = ui_.rectOf(*find("/GamesServiceNotice/Notice"));
  // The rectangle holds x, y, width and height, so y plus w is its lower edge, which must lie
  // within 60 units of the bottom of the screen.
  EXPECT_GT(r.y + r.w, UiSystem::kLogicalSize.y - 60.0f) << "not at the bottom";
  // Taps go through the notice to the game.
  EXPECT_EQ(ui_.hitTest({r.x + r.z / 2, r.y + r.w / 2}).object, nullptr);

  // Unlocking again shows nothing new.
  service_->reportProgress(kFirst, 100.0, nullptr);
  // Enough frames for the first notice to run out at 60 a second: 242 if it lasts four seconds. A
  // notice for the repeated unlock would have taken its place and still be showing.
  frames(int(LocalGamesService::kNoticeSeconds * 60) + 2);
  EXPECT_FALSE(shows("/GamesServiceNotice/Notice"));
}

TEST_F(LocalGamesServiceTest, BeforeThePopUpsAreMovedTheNoticeShowsAtTheTop) {
  signIn();
  service_->reportProgress(kFirst, 100.0, nullptr);
  frames(2);
  ASSERT_TRUE(shows("/GamesServiceNotice/Notice"));
  EXPECT_LT(ui_.rectOf(*find("/GamesServiceNotice/Notice")).y, 60.0f);
}

TEST_F(LocalGamesServiceTest, AServiceThatGoesWithRequestsOutstandingAnswersNone) {
  signIn();
  Answer a;
  // The request is made but no frame runs before the service goes, so it is still waiting at that
  // point. The answer must stay empty; even false would count as a call.
  service_->reportScore(150, kBoard, a.completion());
  service_.reset();
  frames(3);
  EXPECT_FALSE(a.value);
}

TEST_F(LocalGamesServiceTest, TwoUnlocksAreAnnouncedOneAfterTheOther) {
  signIn();
  service_->reportProgress(kFirst, 100.0, nullptr);
  service_->reportProgress(kSecond, 100.0, nullptr);
  frames(2);
  EXPECT_EQ(text("/GamesServiceNotice/Notice/Title"), "First Finish");
  // One notice's length in frames, plus one for the next to take over. The second unlock waited
  // its turn instead of replacing the first.
  frames(int(LocalGamesService::kNoticeSeconds * 60) + 1);
  EXPECT_EQ(text("/GamesServiceNotice/Notice/Title"), "Halfway");
}

TEST_F(LocalGamesServiceTest, TheLeaderboardScreenHighlightsThePlayersRowAndCloses) {
  signIn();
  service_->reportScore(450, kBoard, nullptr);
  frames(2);
  service_->showLeaderboardUI(kBoard, TimeSpan::AllTime);
  frames();
  ASSERT_TRUE(shows("/GamesService/Leaderboard"));
  EXPECT_EQ(text("/GamesService/Leaderboard/Box/Title"), "Ridgeway Score");
  EXPECT_EQ(text("/GamesService/Leaderboard/Box/Span"), "All time");
  EXPECT_EQ(text("/GamesService/Leaderboard/Box/Rows/Row2/Name"), "Ada");
  EXPECT_EQ(text("/GamesService/Leaderboard/Box/Rows/Row2/Rank"), "2");
  EXPECT_EQ(text("/GamesService/Leaderboard/Box/Rows/Row2/Score"), "450");
  // Rows are numbered from 1. With 450 points Ada stands second, and the highlight must be on that
  // row and on none of the other three.
  for (int row = 1; row <= 4; ++row) {
    auto* panel = find("/GamesService/Leaderboard/Box/Rows/Row" + std::to_string(row))->getComponent<Panel>();
    EXPECT_EQ(panel->color == overlay::kHighlight, row == 2) << "row " << row;
  }
  // The screen is modal: a tap anywhere else lands on it, not on the game.
  EXPECT_TRUE(ui_.hitTest({5, 5}).blockedByModal);
  tap("/GamesService/Leaderboard/Box/CloseButton");
  frames();
  EXPECT_FALSE(shows("/GamesService/Leaderboard"));
}

TEST_F(LocalGamesServiceTest, TheAchievementsScreenListsUnlockedAndLockedOnes) {
  signIn();
  service_->reportProgress(kFirst, 100.0, nullptr);
  frames(2);
  service_->showAchievementsUI();
  frames();
  ASSERT_TRUE(shows("/GamesService/Achievements"));
  EXPECT_EQ(text("/GamesService/Achievements/Box/Count"), "1 of 2 unlocked");
  EXPECT_EQ(text("/GamesService/Achievements/Box/Rows/Row1/Title"), "First Finish");
  // The date comes from the fixture's fixed clock.
  EXPECT_EQ(text("/GamesService/Achievements/Box/Rows/Row1/Status"), "Unlocked " + dateText(1700000000));
  EXPECT_EQ(find("/GamesService/Achievements/Box/Rows/Row1/Icon")->getComponent<Image>()->sprite, "trophy");
  EXPECT_EQ(text("/GamesService/Achievements/Box/Rows/Row2/Status"), "Locked");
  // A locked achievement shows the lock in place of its own star.
  EXPECT_EQ(find("/GamesService/Achievements/Box/Rows/Row2/Icon")->getComponent<Image>()->sprite, "lock");
  tap("/GamesService/Achievements/Box/CloseButton");
  frames();
  EXPECT_FALSE(shows("/GamesService/Achievements"));
}

TEST_F(LocalGamesServiceTest, TheScreensNeedASignedInPlayer) {
  // Nobody has signed in, and the service has not even been activated, so both calls must do
  // nothing.
  service_->showLeaderboardUI(kBoard, TimeSpan::AllTime);
  service_->showAchievementsUI();
  frames();
  EXPECT_FALSE(shows("/GamesService/Leaderboard"));
  EXPECT_FALSE(shows("/GamesService/Achievements"));
}

TEST_F(LocalGamesServiceTest, OpeningAScreenAgainShowsItOnce) {
  signIn();
  service_->showLeaderboardUI(kBoard, TimeSpan::AllTime);
  service_->showLeaderboardUI(kBoard, TimeSpan::AllTime);
  frames();
  int screens = 0;
  GameObject* root = find("/GamesService");
  // Children are counted by name, because looking up a path would find the first screen and say
  // nothing of a second.
  for (size_t i = 0; i < root->childCount(); ++i) screens += root->child(i)->name() == "Leaderboard";
  EXPECT_EQ(screens, 1);
}

TEST_F(LocalGamesServiceTest, TheScoreAndTheUnlockAreThereAfterARestart) {
  const auto file = folder_.dir() / "games.db";
  service_ = make(std::make_unique<GamesRecord>(file));
  signIn();
  service_->reportScore(150, kBoard, nullptr);
  service_->reportProgress(kFirst, 100.0, nullptr);
  frames(2);
  // The new service is built before the assignment drops the old one, so the second record opens
  // the file while the first still has it. The score and the unlock must have been written by
  // then, not saved up for closing.
  service_ = make(std::make_unique<GamesRecord>(file));
  EXPECT_FALSE(service_->authenticated()) << "sign-in lasts for one run";
  EXPECT_EQ(service_->playerBest(kBoard), 150);
  EXPECT_TRUE(service_->unlocked(kFirst));
  // Three rivals and Ada: the second service seeds the same board and must add nobody.
  EXPECT_EQ(service_->record().ranking(kBoard).size(), 4u) << "rivals seeded once";
}

TEST(LeaderboardRows, ThePlayerFarDownTheBoardTakesTheLastRow) {
  std::vector<BoardEntry> board;
  // Twelve entries already in rank order, with the player at rank 11 and scores falling from 99 to
  // 88.
  for (int i = 1; i <= 12; ++i) board.push_back({i, i == 11 ? "local" : "r" + std::to_string(i), "n", 100 - i});
  auto rows = visibleRows(board, "local");
  ASSERT_EQ(rows.size(), kLeaderboardRows);
  EXPECT_EQ(rows.back().playerId, "local");
  EXPECT_EQ(rows.back().rank, 11);
  // The player takes the place of the last visible row only, so the row above still has its
  // ordinary rank.
  EXPECT_EQ(rows[kLeaderboardRows - 2].rank, int(kLeaderboardRows) - 1);
  // Moves the player to rank 3, which is visible anyway, so the last row goes back to the entry
  // that belongs there.
  board[10].playerId = "r11";
  board[2].playerId = "local";
  rows = visibleRows(board, "local");
  EXPECT_EQ(rows.back().rank, int(kLeaderboardRows));
}

}  // namespace
}  // namespace rw::games
