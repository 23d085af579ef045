/*
 * Runs OrvelManager in a real engine, with local versions of the games service, the device bridge
 * and the native dialogs behind it. The fixture writes small scene files to a temporary directory,
 * and a test loads one, signs in where it needs to and then calls the manager's operations.
 * Sign-ins, scores and unlocks are answered in later frames, so the tests step the engine before
 * they look at the service, the log or the dialogs. A single manager serves across scene loads and
 * is reached through its static Instance.
 */
#include "game/services/orvel_manager.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/register_components.h"
#include "game/services/games_sign_in.h"
#include "game/services/register_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_files.h"
#include "platform/services/dialogs/local_native_dialogs.h"
#include "platform/services/games/games_app.h"
#include "platform/services/games/local_device.h"
#include "platform/services/games/local_games_service.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Used both in the scene files and in the service's catalogue; the two have to agree for a posted
// score to find its board.
constexpr const char* kBoard = "lb";

// Numbers start at 1, as the unlock operations do, so UnlockAchievment01 goes with "a1".
std::string achievementId(int k) { return "a" + std::to_string(k); }

// A scene with one OrvelManager on a root object named `object`, holding `ids` achievement identifiers.
std::string managerScene(const std::string& scene, const std::string& object, int ids) {
  // Builds the inside of a JSON array. The separator goes in front of every entry but the first,
  // so two identifiers give "a1", "a2" and none gives an empty list.
  std::string list;
  for (int k = 1; k <= ids; ++k) list += (k > 1 ? ", \"" : "\"") + achievementId(k) + "\"";
  return R"({ "scene": ")" + scene + R"(", "objects": [ { "name": ")" + object +
         R"(", "components": [ { "type": "OrvelManager", "LeaderboardID": ")" + kBoard +
         R"(", "AchievementIDs": [)" + list + "] } ] } ] }";
}

class OrvelManagerTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  OrvelManagerTest() {
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // apart the fixtures within one process.
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() / ("rw_orvel_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir_ / "scenes");
    // Both scenes hold a manager, so loading the second after the first produces the duplicate
    // that has to remove itself.
    write("First", managerScene("First", "Services", 23));
    write("Later", managerScene("Later", "Services", 23));
    // The component types have to be registered before a scene is loaded, because scene files
    // refer to them by name.
    registerGameComponents();
    registerServiceComponents(registry());
    engine_ = std::make_unique<Engine>(Engine::Config{dir_, true});
    // The engine is handed plain pointers; the fixture goes on owning the log, the user interface
    // and the services, and has to outlive the engine's use of them.
    engine_->provide<Log>(&log_);
    engine_->provide<UrlOpener>(&urlOpener_);
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
    games::LocalGamesService::Setup setup;
    // The board starts with another player's score. playerBest still finds nothing until the
    // player's own score has been posted.
    setup.catalogue.leaderboards.push_back({kBoard, "Ridgeway Score", {{"Mara", 900}}});
    // One catalogue entry for each unlock operation, with the same identifiers as the scene files.
    for (int k = 1; k <= OrvelManager::kAchievementOperations; ++k)
      setup.catalogue.achievements.push_back({achievementId(k), "Title " + std::to_string(k), "Do it.", "star"});
    setup.playerName = [] { return std::string("Ada"); };
    service_ = std::make_unique<games::LocalGamesService>(std::move(setup));
    dialogs_ = std::make_unique<dialogs::LocalNativeDialogs>();
    engine_->provide<games::GamesService>(service_.get());
    engine_->provide<games::AppBridge>(&device_);
    engine_->provide<dialogs::NativeDialogs>(dialogs_.get());
    // Comes after the files are written. A test that writes another scene later has to scan again
    // before loading it.
    engine_->scenes().scan();
  }
  ~OrvelManagerTest() override {
    // The engine goes first, since its components can still reach the dialogs and the service
    // while they are being torn down.
    engine_.reset();
    dialogs_.reset();
    service_.reset();
    // Taking an error code keeps remove_all from reporting errors by exception inside a
    // destructor; a directory left behind does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void write(const std::string& scene, const std::string& json) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // any scan reads it.
    std::ofstream(dir_ / "scenes" / (scene + ".json")) << json;
  }
  // Steps one frame after loading so that the new scene's components have started. A failed
  // assertion here leaves only this helper; the calling test carries on.
  void load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow(scene, &error)) << error;
    frames();
  }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine_->frame(kFrame);
  }
  // Looks the instance up afresh on each call, so no test holds on to a manager that a scene load
  // has replaced.
  OrvelManager& manager() {
    OrvelManager* m = OrvelManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // The answer arrives in a later frame, hence the two steps. Call it after load, as it needs a
  // manager.
  void signIn() {
    manager().OrvelSignIn();
    frames(2);
    ASSERT_TRUE(service_->authenticated());
  }
  // Goes through the registered operation table and not the C++ method, so it also checks that the
  // operation is registered under exactly this name.
  void call(const std::string& operation) {
    const OperationDesc* op = manager().type().operation(operation);
    ASSERT_NE(op, nullptr) << operation;
    op->call(manager(), {});
  }
  // Log lines written since the mark.
  std::vector<std::string> newLines() const {
    const auto& lines = log_.lines();
    // The mark is an index into the log; everything from there to the end was written after the
    // last clearMark.
    return {lines.begin() + long(log_.markIndex()), lines.end()};
  }
  // Counts whole lines that match exactly, over the complete log and not only since the mark.
  size_t count(const std::string& line) const {
    size_t n = 0;
    for (const auto& l : log_.lines()) n += l == line;
    return n;
  }
  bool shows(const std::string& path) const {
    GameObject* o = engine_->findByPath(path);
    // An object switched off through a parent, or already destroyed, does not count as shown.
    return o && o->activeInHierarchy() && !o->destroyed();
  }

  fs::path dir_;
  Log log_;
  UrlOpener urlOpener_;
  UiSystem ui_;
  games::LocalDevice device_;
  std::unique_ptr<games::LocalGamesService> service_;
  std::unique_ptr<dialogs::LocalNativeDialogs> dialogs_;
  // Declared last so that it would also be destroyed first by default, ahead of everything it
  // points to.
  std::unique_ptr<Engine> engine_;
};

TEST_F(OrvelManagerTest, BeforeSignInTheScoreAchievementAndScreenOperationsDoNothingAndLogNothing) {
  load("First");
  log_.clearMark();
  call("ShowLeaderboard");
  call("ShowAchievement");
  manager().postScore(150);
  for (int k = 1; k <= OrvelManager::kAchievementOperations; ++k) {
    char name[32];
    // Pads the number to two digits, giving UnlockAchievment01, 02 and so on; the spelling has to
    // match the registered names.
    std::snprintf(name, sizeof name, "UnlockAchievment%02d", k);
    call(name);
  }
  frames(3);
  EXPECT_EQ(newLines(), std::vector<std::string>{});
  // Nothing waiting shows that no request was even made, as opposed to one that was made and
  // refused.
  EXPECT_EQ(service_->pendingCount(), 0u);
  EXPECT_FALSE(shows("/GamesService/Leaderboard"));
  EXPECT_FALSE(shows("/GamesService/Achievements"));
  EXPECT_EQ(service_->playerBest(kBoard), std::nullopt);
  EXPECT_FALSE(service_->unlocked(achievementId(1)));
}

TEST_F(OrvelManagerTest, StartMakesTheServiceTheActiveSocialPlatformWithoutSigningIn) {
  // Inactive before the load, so it is the manager's start that makes the service active and not
  // the service's creation.
  EXPECT_FALSE(service_->isActive());
  load("First");
  EXPECT_TRUE(service_->isActive());
  frames(3);
  EXPECT_FALSE(service_->authenticated());
}

TEST_F(OrvelManagerTest, ASignInSetsThePopUpsToTheBottom) {
  load("First");
  // Records the starting position, so that the change to Bottom can only come from the sign-in.
  EXPECT_EQ(service_->popUpPosition(), games::PopUpPosition::Top);
  log_.clearMark();
  signIn();
  EXPECT_EQ(service_->popUpPosition(), games::PopUpPosition::Bottom);
  EXPECT_EQ(count("Login Failed"), 0u);
  // A sign-in asks once whether the games app is installed, and that question writes this line.
  EXPECT_EQ(count(" ********LaunchOtherApp "), 1u);
}

TEST_F(OrvelManagerTest, AFailedSignInIsOnlyLogged) {
  load("First");
  // Only the next request fails; later ones succeed again, as the unlock test relies on.
  service_->failNext(true);
  manager().OrvelSignIn();
  frames(2);
  EXPECT_FALSE(service_->authenticated());
  EXPECT_EQ(count("Login Failed"), 1u);
  // The pop-ups are moved only on success, so they stay where they were.
  EXPECT_EQ(service_->popUpPosition(), games::PopUpPosition::Top);
  // Another half second of frames gives a retry the time to show itself, if there were one.
  frames(30);
  EXPECT_EQ(count("Login Failed"), 1u) << "a sign-in is never retried";
  EXPECT_EQ(service_->pendingCount(), 0u);
}

TEST_F(OrvelManagerTest, SignedInAScoreIsPostedAndShownOnTheBoard) {
  load("First");
  signIn();
  manager().postScore(150);
  frames(2);
  EXPECT_EQ(count("Score post Success"), 1u);
  EXPECT_EQ(service_->playerBest(kBoard), 150);
  log_.clearMark();
  manager().ShowLeaderboard();
  frames();
  // The text is compared letter for letter, so the expected line keeps the spelling that the
  // manager logs. It must also be the only line written since the mark.
  EXPECT_EQ(newLines(), std::vector<std::string>{"learderboard"});
  EXPECT_TRUE(shows("/GamesService/Leaderboard"));
  log_.clearMark();
  manager().ShowAchievement();
  frames();
  EXPECT_EQ(newLines(), std::vector<std::string>{"Achievements"});
  EXPECT_TRUE(shows("/GamesService/Achievements"));
}

TEST_F(OrvelManagerTest, AFailedPostLogsScorePostFailedAndIsNeverRetried) {
  load("First");
  signIn();
  service_->failNext(true);
  manager().postScore(300);
  frames(2);
  EXPECT_EQ(count("Score post Failed"), 1u);
  // Two seconds of frames. The failed score must neither be sent again nor be recorded as the
  // player's best.
  frames(120);
  EXPECT_EQ(count("Score post Failed"), 1u);
  EXPECT_EQ(count("Score post Success"), 0u);
  EXPECT_EQ(service_->pendingCount(), 0u);
  EXPECT_EQ(service_->playerBest(kBoard), std::nullopt);
}

TEST_F(OrvelManagerTest, EachUnlockOperationReportsItsOwnAchievementWithItsTexts) {
  load("First");
  signIn();
  const char* successes[] = {"1st achievement Success", "2nd achievement Success", "3rd achievement Success",
                             "4th achievement Success"};
  const char* failures[] = {"1st achievement Failed", "2nd achievement Failed", "3rd achievement Failed",
                            "4th achievement Failed"};
  for (int k = 1; k <= OrvelManager::kAchievementOperations; ++k) {
    SCOPED_TRACE(k);
    char name[32];
    std::snprintf(name, sizeof name, "UnlockAchievment%02d", k);
    // From the fifth on, the operations share one text: number 17 also logs "5th achievement
    // Success". What tells them apart is the identifier unlocked in the service.
    const std::string success = k <= 4 ? successes[k - 1] : "5th achievement Success";
    const std::string failure = k <= 4 ? failures[k - 1] : "5th achievement Failed";

    // Failure comes first, then the same call again: a failed unlock leaves the achievement locked
    // and does not stop a later attempt.
    service_->failNext(true);
    log_.clearMark();
    call(name);
    frames(2);
    EXPECT_EQ(newLines(), std::vector<std::string>{failure});
    EXPECT_FALSE(service_->unlocked(achievementId(k)));

    log_.clearMark();
    call(name);
    frames(2);
    EXPECT_EQ(newLines(), std::vector<std::string>{success});
    EXPECT_TRUE(service_->unlocked(achievementId(k)));
    // Only higher numbers are checked, because the lower ones were unlocked in earlier rounds of
    // the loop.
    for (int other = k + 1; other <= OrvelManager::kAchievementOperations; ++other)
      EXPECT_FALSE(service_->unlocked(achievementId(other))) << "unlocked " << other;
  }
}

TEST_F(OrvelManagerTest, AnAchievementListShorterThanTheNumberCalledReportsNothing) {
  load("First");
  // The content checker refuses such a scene; a list cut short while the game runs gets here.
  manager().AchievementIDs.resize(1);
  signIn();
  log_.clearMark();
  // With one entry left, number 2 would read index 1 and number 23 index 22, both past the end.
  // Neither may reach the service.
  manager().UnlockAchievment02();
  manager().UnlockAchievment23();
  frames(2);
  EXPECT_EQ(service_->pendingCount(), 0u);
  // Looks only for the result texts and does not ask for an empty log, so other lines are allowed
  // here.
  for (const auto& line : newLines()) {
    EXPECT_EQ(line.find("achievement Success"), std::string::npos) << line;
    EXPECT_EQ(line.find("achievement Failed"), std::string::npos) << line;
  }
  EXPECT_FALSE(service_->unlocked(achievementId(2)));
  // The entry that is left still works, so a short list disables only the operations beyond its
  // end.
  manager().UnlockAchievment01();
  frames(2);
  EXPECT_TRUE(service_->unlocked(achievementId(1)));
}

TEST_F(OrvelManagerTest, WithoutTheGamesAppEverySignInOffersItAndYesOpensItsStorePage) {
  // Taken away before the load, so the manager never sees the app as installed.
  device_.setInstalled(games::kGamesAppPackage, false);
  load("First");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    manager().OrvelSignIn();
    frames(2);
    ASSERT_TRUE(dialogs_->isOpen());
    EXPECT_EQ(dialogs_->top().title, "Install Orvel App");
    EXPECT_EQ(dialogs_->top().message, "Do you want to install Gamehall to use Achievements and Leaderboard?");
    EXPECT_EQ(dialogs_->top().yesLabel, "Yes");
    EXPECT_EQ(dialogs_->top().noLabel, "No");
    EXPECT_EQ(dialogs_->top().url, games::kGamesAppStorePage);
    EXPECT_FALSE(service_->authenticated());
    // The first round answers Yes and the second No. That the dialog opens again in round two
    // shows that a Yes does not stop the offer, and the checks below then expect one opened page
    // and one line for each button.
    dialogs_->answer(attempt == 1);
  }
  EXPECT_EQ(urlOpener_.opened(), std::vector<std::string>{games::kGamesAppStorePage});
  EXPECT_EQ(count("Yes button pressed"), 1u);
  EXPECT_EQ(count("No button pressed"), 1u);
  EXPECT_EQ(service_->pendingCount(), 0u) << "no sign-in was asked for";
}

TEST_F(OrvelManagerTest, IsAppInstalledAsksThePackageManagerAndLogsOnTheWay) {
  load("First");
  log_.clearMark();
  EXPECT_TRUE(manager().IsAppInstalled(games::kGamesAppPackage));
  EXPECT_FALSE(manager().IsAppInstalled("com.example.none"));
  // One line for each question, whatever the answer was.
  EXPECT_EQ(newLines(), (std::vector<std::string>{" ********LaunchOtherApp ", " ********LaunchOtherApp "}));
}

TEST_F(OrvelManagerTest, ABridgeErrorIsLoggedAndCountsAsNotInstalled) {
  load("First");
  device_.failBridge("no current activity");
  log_.clearMark();
  EXPECT_FALSE(manager().IsAppInstalled(games::kGamesAppPackage));
  // The error text follows "exception" with nothing between them. The usual line is absent, so the
  // error cuts the question short before it is logged.
  EXPECT_EQ(newLines(), std::vector<std::string>{"exceptionno current activity"});
  // The bridge goes on failing, so the sign-in meets the same error and takes the path for a
  // missing app.
  manager().OrvelSignIn();
  EXPECT_TRUE(dialogs_->isOpen()) << "treated as not installed: the install dialog";
}

TEST_F(OrvelManagerTest, TheCopyInALaterSceneDestroysItselfAndTheFirstKeepsServing) {
  load("First");
  OrvelManager* first = OrvelManager::Instance();
  ASSERT_NE(first, nullptr);
  // The manager moves to the persistent scene when it starts; otherwise loading the next scene
  // would take it away.
  EXPECT_EQ(first->gameObject().scene(), &engine_->persistentScene());
  load("Later");
  EXPECT_EQ(OrvelManager::Instance(), first);
  int managers = 0;
  // Each comparison adds 0 or 1, so the sum counts the managers left after the frame that load
  // runs.
  engine_->forEachObject([&](GameObject& o) { managers += o.getComponent<OrvelManager>() != nullptr; });
  EXPECT_EQ(managers, 1);
  signIn();
  manager().postScore(150);
  frames(2);
  EXPECT_EQ(count("Score post Success"), 1u);
}

TEST_F(OrvelManagerTest, TheDialogListenerHearsEveryNativeDialogOnlyWhileTheManagerIsEnabled) {
  load("First");
  // This dialog was not opened by the manager, yet its answer is logged: the listener hears
  // whatever goes through the shared dialog service.
  dialogs_->showYesNo({"Other", "Another dialog of the game", "Yes", "No", ""});
  dialogs_->answer(false);
  EXPECT_EQ(count("No button pressed"), 1u);
  manager().gameObject().setActive(false);
  dialogs_->showYesNo({"Other", "Again", "Yes", "No", ""});
  dialogs_->answer(true);
  EXPECT_EQ(count("Yes button pressed"), 0u);
  manager().gameObject().setActive(true);
  // Closed is not an answer. Were it taken for a Yes, the count at the end would be 2.
  dialogs_->completion().notify(dialogs::DialogState::Closed);
  // Switching the object off and on must leave one listener; a second would log each answer twice.
  EXPECT_EQ(dialogs_->completion().listenerCount(), 1u);
  dialogs_->showYesNo({"Other", "Again", "Yes", "No", ""});
  dialogs_->answer(true);
  EXPECT_EQ(count("Yes button pressed"), 1u);
}

TEST_F(OrvelManagerTest, TheContentCheckerRefusesAManagerWithoutTheTwoAchievements) {
  // One identifier is too few, so the load must fail, with a message that gives the file, the
  // object's path and the number of entries found.
  write("Short", managerScene("Short", "Services", 1));
  engine_->scenes().scan();
  std::string error;
  EXPECT_FALSE(engine_->loadSceneNow("Short", &error));
  EXPECT_NE(error.find("[Short.json] /Services: OrvelManager: AchievementIDs has 1 entries"), std::string::npos) << error;
}

TEST_F(OrvelManagerTest, TheSignInControlSignsInAndSaysWhoIsSignedIn) {
  load("First");
  GameObject& control = engine_->createObject("SignIn");
  auto* label = control.addComponent<Label>();
  GameObject& mark = engine_->createObject("Mark", &control);
  auto* signInControl = control.addComponent<GamesSignIn>();
  // The label sits on the control itself, while the mark is a child that can be switched off
  // without hiding the text.
  signInControl->statusLabel.object = control.ref();
  signInControl->signedInMark = mark.ref();
  frames();
  EXPECT_EQ(label->text, "Sign in");
  EXPECT_FALSE(mark.activeSelf());
  signInControl->SignIn();
  // Allows time for the sign-in to be answered and then for the control to pick up the new state
  // and change its label.
  frames(3);
  EXPECT_TRUE(service_->authenticated());
  EXPECT_EQ(label->text, "Signed in as Ada");
  EXPECT_TRUE(mark.activeSelf());
}

TEST_F(OrvelManagerTest, TheSignInControlWithoutAManagerSaysSo) {
  write("Empty", R"({ "scene": "Empty", "objects": [] })");
  engine_->scenes().scan();
  load("Empty");
  GameObject& control = engine_->createObject("SignIn");
  // Called in a scene without a manager: the control has to check for an empty Instance and log
  // its own path, without touching a manager.
  control.addComponent<GamesSignIn>()->SignIn();
  EXPECT_EQ(count("GamesSignIn: /SignIn: there is no OrvelManager to sign in with"), 1u);
}

TEST_F(OrvelManagerTest, WithoutAManagerInstanceIsEmpty) {
  write("Empty", R"({ "scene": "Empty", "objects": [] })");
  engine_->scenes().scan();
  load("Empty");
  // When other tests have run earlier in the same process, this also shows that the static pointer
  // is cleared when their managers are destroyed.
  EXPECT_EQ(OrvelManager::Instance(), nullptr);
}

}  // namespace
}  // namespace rw
