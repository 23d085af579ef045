// The free-mode run: set-up from the stored vehicle, the rig on the
// vehicle, the three camera views, reset, pause, skip and restart, and stored
// numbers or content the scene does not fit.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/behaviours/smooth_follow_tandem.h"
#include "game/play/free_mode_game_manager.h"
#include "game/progress/keys.h"
#include "platform/physics/rigidbody.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// A small free-mode scene: two cars that park on the ground, each with a
// "Follow" child that the rig follows, an outside camera and the HUD panels.
constexpr const char* kScene = R"({
  "scene": "FreeMode",
  "objects": [
    { "name": "Rig", "components": [
      { "type": "FreeModeGameManager", "pauseMenu": "/HUD/PauseMenu", "OutSideCamera": "/OutSide",
        "maincamea": "/OutSide", "cameradash": "/Dash", "greencam": "/HUD/Green", "blackcam": "/HUD/Black",
        "click": "click", "Loading": "/HUD/Loading", "BicycleList": ["/Cars/Car1", "/Cars/Car2"],
        "vehicles": ["/Cars/Car1/Follow", "/Cars/Car2/Follow"], "levelstart": "/Start" },
      { "type": "AudioSource" } ] },
    { "name": "Ground", "position": [0, -0.5, 0], "scale": [400, 1, 400], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Start", "position": [10, 0.6, 20], "rotation": [0, 90, 0] },
    { "name": "Cars", "children": [
      { "name": "Car1", "active": false, "position": [-30, 0.6, 0],
        "components": [ { "type": "Rigidbody", "mass": 1200 }, { "type": "BoxCollider", "size": [2, 1, 4] } ],
        "children": [ { "name": "Follow", "position": [0, 0.4, 0.5] } ] },
      { "name": "Car2", "active": false, "position": [30, 0.6, 0],
        "components": [ { "type": "Rigidbody", "mass": 1200 }, { "type": "BoxCollider", "size": [2, 1, 4] } ],
        "children": [ { "name": "Follow", "position": [0, 0.7, -0.5] } ] } ] },
    { "name": "OutSide", "position": [0, 5, -10], "components": [
      { "type": "Camera", "depth": 1 },
      { "type": "SmoothFollowTandem", "vehicles": ["/Cars/Car1/Follow", "/Cars/Car2/Follow"] } ] },
    { "name": "Dash", "active": false, "components": [ { "type": "Camera", "depth": 2 } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Green", "active": false }, { "name": "Black", "active": false },
      { "name": "PauseMenu", "active": false }, { "name": "Loading", "active": false } ] }
  ]
})";

// Runs FreeModeGameManager in a real engine on the small scene above. Each test calls load, which
// stores the vehicle number, loads the scene and runs one frame so that set-up is done. It then
// calls the manager's button functions directly and reads the outcome from object visibility, the
// clock, the played sounds, the log or the store. The lookups search the scene afresh on each
// call, so after a reload they give the new components, while a reference kept from before does
// not.
class FreeModeTest : public PlayEngine {
 protected:
  FreeModeTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ridgeway-freemode-XXXXXX").string();
    // mkdtemp replaces the X's in place with a unique suffix, so it needs the string's own
    // writable buffer, and it creates the directory as well.
    overlay_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(overlay_ / "scenes");
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before the scan below looks for it.
    std::ofstream(overlay_ / "scenes" / "free_mode.json") << kScene;
    engine().scenes().addOverlay(overlay_);
    engine().scenes().scan();
  }
  ~FreeModeTest() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(overlay_, ec);
  }

  // Loads the scene with "Vehicle" stored; `beforeStart` runs before the first frame.
  FreeModeGameManager& load(int vehicle, const std::function<void(FreeModeGameManager&)>& beforeStart = {}) {
    // Must come before the load, because set-up picks the car from this stored number.
    store().setInt("Vehicle", vehicle);
    std::string error;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this function
    // returns a reference.
    EXPECT_TRUE(engine().loadSceneNow("FreeMode", &error)) << error;
    FreeModeGameManager& run = manager();
    // The objects exist by now but set-up has not run, so references swapped here are the ones
    // that set-up sees.
    if (beforeStart) beforeStart(run);
    frames(1);
    return run;
  }
  FreeModeGameManager& manager() { return *find("/Rig")->getComponent<FreeModeGameManager>(); }
  SmoothFollowTandem& chase() { return *find("/OutSide")->getComponent<SmoothFollowTandem>(); }
  bool shown(const char* path) { return find(path)->activeSelf(); }
  // Counts the clicks played so far. Set-up plays one itself, so tests of a button take the count
  // after load and compare with that.
  size_t clicks() const {
    size_t n = 0;
    for (const auto& play : audioSystem().plays()) n += play.clip == "click";
    return n;
  }
  float timeScale() { return static_cast<float>(engine().clock().timeScale()); }

  std::filesystem::path overlay_;
};

TEST_F(FreeModeTest, VehicleTwoActivatesTheSecondEntryAtTheStartAndTheRigFollowsTheSecondPosition) {
  FreeModeGameManager& run = load(2);
  GameObject* car1 = find("/Cars/Car1");
  GameObject* car2 = find("/Cars/Car2");
  EXPECT_FALSE(car1->activeSelf());
  EXPECT_TRUE(car2->activeSelf());
  EXPECT_EQ(run.Loader, car2->ref());
  EXPECT_EQ(run.target, find("/Cars/Car2/Follow")->ref());
  // The car has already had one frame in which to fall a little, hence the slack of 0.05.
  EXPECT_NEAR(glm::distance(car2->transform().position(), glm::vec3(10, 0.6f, 20)), 0.0f, 0.05f);
  EXPECT_NEAR(headingDegrees(car2->transform().rotation()), 90.0f, 0.5f);
  EXPECT_EQ(engine().screen().sleepTimeout, Screen::kNeverSleep);
  frames(30);
  // Car2's Follow child has a different offset from Car1's, and the car has been turned by 90
  // degrees, so the rig matches only if it tracks this child's world position.
  const glm::vec3 follow = find("/Cars/Car2/Follow")->transform().position();
  EXPECT_NEAR(glm::distance(run.transform().position(), follow), 0.0f, 1e-4f);
}

TEST_F(FreeModeTest, SetUpStartsInTheFarViewWithOneClickAndTheNextPressGivesViewTwo) {
  FreeModeGameManager& run = load(1);
  // cameraPosition holds the view that the next press will give, not the one on show: the far view
  // is view 1, and the value is already 2.
  EXPECT_EQ(run.cameraPosition, 2);
  EXPECT_EQ(clicks(), 1u);
  EXPECT_TRUE(shown("/OutSide"));
  EXPECT_FALSE(shown("/Dash"));
  EXPECT_FLOAT_EQ(chase().distance, 8.18f);
  EXPECT_FLOAT_EQ(chase().height, 4.62f);
  EXPECT_EQ(run.smoothFollowScript.get(), &chase());
}

TEST_F(FreeModeTest, ThreeCameraPressesAfterSetUpGiveViewsTwoThreeAndOne) {
  FreeModeGameManager& run = load(1);
  struct Row {
    const char* view;
    bool outside, dash, overlay;
    float distance, height;
    int next;
  };
  // The rows are successive presses in one run, so their order matters: the dashboard row expects
  // the 5.2 and 5.82 left by the row before it.
  const Row rows[] = {
      {"2: nearer and higher", true, false, false, 5.2f, 5.82f, 3},
      {"3: dashboard", false, true, true, 5.2f, 5.82f, 1},  // the chase settings stay
      {"1: far again", true, false, false, 8.18f, 4.62f, 2},
  };
  size_t before = clicks();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.view);
    run.switchCameraFunction();
    frames(1);
    // Raises the expected total with each press, so a press that clicked twice or not at all fails
    // here.
    EXPECT_EQ(clicks(), ++before);
    EXPECT_EQ(shown("/OutSide"), row.outside);
    EXPECT_EQ(shown("/Dash"), row.dash);
    EXPECT_EQ(shown("/HUD/Green"), row.overlay);
    EXPECT_EQ(shown("/HUD/Black"), row.overlay);
    EXPECT_FLOAT_EQ(chase().distance, row.distance);
    EXPECT_FLOAT_EQ(chase().height, row.height);
    EXPECT_EQ(run.cameraPosition, row.next);
  }
}

TEST_F(FreeModeTest, ACameraPositionOutsideTheTableChangesNothingButClicks) {
  FreeModeGameManager& run = load(1);
  // The views run from 1 to 3, so 7 selects none of them. The press still clicks, but the value is
  // neither advanced nor wrapped.
  run.cameraPosition = 7;
  size_t before = clicks();
  run.switchCameraFunction();
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(run.cameraPosition, 7);
  EXPECT_TRUE(shown("/OutSide"));
  EXPECT_FLOAT_EQ(chase().distance, 8.18f);
}

TEST_F(FreeModeTest, StoredVehicleOutsideTheTablesActivatesNothingAndIsLogged) {
  // 0 and 3 lie just outside the valid range of 1 to 2, and -1 covers a negative number.
  for (int stored : {0, 3, -1}) {
    SCOPED_TRACE(stored);
    FreeModeGameManager& run = load(stored);
    EXPECT_FALSE(find("/Cars/Car1")->activeSelf());
    EXPECT_FALSE(find("/Cars/Car2")->activeSelf());
    EXPECT_FALSE(run.target);
    EXPECT_FALSE(run.Loader);
    // The message carries the stored number, so a line logged by an earlier pass of the loop
    // cannot satisfy this one.
    EXPECT_TRUE(loggedContaining("FreeModeGameManager: /Rig: stored Vehicle " + std::to_string(stored) +
                                 " is outside BicycleList (1 to 2)"));
    const glm::vec3 rig = run.transform().position();
    // With no target set, a reset must do nothing, and the rig must stay where it is over the
    // following frames too.
    run.ResetCar1();
    frames(10);
    EXPECT_EQ(run.transform().position(), rig);
    EXPECT_EQ(run.cameraPosition, 2);  // the views still work
  }
}

TEST_F(FreeModeTest, ACameraWithoutTheChaseComponentSwitchesViewsWithoutChaseSettings) {
  // Dash has a Camera but no SmoothFollowTandem, so set-up finds no chase component to adjust on
  // it.
  FreeModeGameManager& run = load(1, [&](FreeModeGameManager& m) { m.OutSideCamera = find("/Dash")->ref(); });
  EXPECT_FALSE(run.smoothFollowScript.get());
  EXPECT_TRUE(loggedContaining("OutSideCamera /Dash carries no SmoothFollowTandem"));
  EXPECT_FLOAT_EQ(chase().distance, 6.0f);  // the other camera's defaults, untouched
  // Three presses go right round the views, 2 to 3 to 1 and back to 2, so each one runs without a
  // chase component.
  for (int i = 0; i < 3; ++i) run.switchCameraFunction();
  EXPECT_EQ(run.cameraPosition, 2);
  EXPECT_FLOAT_EQ(chase().height, 1.5f);
}

TEST_F(FreeModeTest, ResetLiftsACarOnItsRoofThreeUnitsAboveTheRigWithoutTurningOrStoppingIt) {
  // The rig follows the car's own object here, so the reset lifts the whole car.
  FreeModeGameManager& run = load(1, [&](FreeModeGameManager& m) {
    m.vehicles = {find("/Cars/Car1")->ref(), find("/Cars/Car2")->ref()};
  });
  GameObject* car = find("/Cars/Car1");
  // The roll of 180 degrees puts the car on its roof; the heading of 30 makes a reset that
  // straightened the car show up in the rotation check.
  car->transform().setRotation(eulerDegrees(0, 30, 180));
  frames(40);  // it settles on its roof
  auto* body = car->getComponent<Rigidbody>();
  body->setVelocity({2, 0, 1});
  frames(1);
  // Read after the extra frame, so the rig has caught up with the moving car and its position is
  // the point the lift is measured from.
  const glm::vec3 rig = run.transform().position();
  const glm::quat rotation = car->transform().rotation();
  const glm::vec3 velocity = body->velocity();
  run.ResetCar1();
  EXPECT_NEAR(glm::distance(car->transform().position(), rig + glm::vec3(0, 3, 0)), 0.0f, 1e-4f);
  // The dot product is 1 for an upright car and -1 for one exactly on its roof; below -0.9 allows
  // about 25 degrees of tilt.
  EXPECT_LT(glm::dot(car->transform().up(), glm::vec3(0, 1, 0)), -0.9f);  // still upside down
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), rotation)), 1.0f, 1e-5f);
  // Exact equality holds because no frame has run since the velocity was read.
  EXPECT_EQ(body->velocity(), velocity);
  frames(1);
  EXPECT_NEAR(body->velocity().x, velocity.x, 0.05f);  // it flies on from up there
  // The lift is 3 units; the half unit of slack leaves room for the fall during one frame.
  EXPECT_GT(car->transform().position().y, rig.y + 2.5f);
}

TEST_F(FreeModeTest, PauseStopsTheWorldWithTheClickAndResumeStartsItWithout) {
  FreeModeGameManager& run = load(1);
  size_t before = clicks();
  run.PauseButton();
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_TRUE(run.isPause);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(shown("/HUD/PauseMenu"));
  EXPECT_FALSE(audioSystem().paused());  // the game's audio is left alone
  run.resumeFunction();
  // The total is still one above the starting count, so resuming added no click of its own.
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(run.isPause);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(shown("/HUD/PauseMenu"));
}

TEST_F(FreeModeTest, SkipAnsweredNoResumesAndHidesThePausePanelShownOrNot) {
  for (bool pausedFirst : {false, true}) {
    SCOPED_TRACE(pausedFirst ? "from the pause panel" : "while driving");
    FreeModeGameManager& run = load(1);
    // In this pass the clock is already stopped and the panel is up before the skip question, yet
    // answering no must resume driving and not return to the pause.
    if (pausedFirst) run.PauseButton();
    run.skipLevelButtonClick();
    EXPECT_EQ(timeScale(), 0.0f);
    run.skipLevelNoButton();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(run.isPause);
    EXPECT_FALSE(shown("/HUD/PauseMenu"));
    EXPECT_FALSE(engine().sceneSwitchPending());
  }
}

TEST_F(FreeModeTest, SkipConfirmedAfterACompletedRunCreditsNothing) {
  // Leaves a completed run's 150 and 45 in the store, so the zeros expected below show that
  // skipping overwrites them.
  progress::writeOutcome(150, 45, progress::kLevelComplete);
  store().setInt("TotalEarning", 500);
  FreeModeGameManager& run = load(1);
  run.skipLevelButtonClick();
  run.skipLevelyesButton();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(store().getInt("Earning"), 0);
  EXPECT_EQ(store().getInt("Time"), 0);
  EXPECT_EQ(store().getString("GameOver"), "LevelSkipped");
  frames(1);
  ASSERT_EQ(engine().activeScene()->name(), "Game Over");
  // Gives the Game Over scene time to act on the stored record; a leftover 150 credited there
  // would move the total from 500.
  frames(30);
  EXPECT_EQ(store().getInt("TotalEarning"), 500);
}

TEST_F(FreeModeTest, RestartFromThePausePanelRunsItsTwoSecondWaitThenLoadsFreeModeAgain) {
  FreeModeGameManager& run = load(1);
  run.PauseButton();
  run.restart();
  EXPECT_EQ(timeScale(), 1.0f);  // first, or the wait would never end
  EXPECT_TRUE(shown("/HUD/Loading"));
  // 1.9 seconds and then 0.2 more bracket the two-second wait: nothing may switch before it ends,
  // and the new scene must be up by 2.1.
  seconds(1.9);
  EXPECT_EQ(&manager(), &run);
  EXPECT_FALSE(engine().sceneSwitchPending());
  seconds(0.2);
  // Only addresses are compared. The old reference belongs to the scene that was left, so it must
  // not be used from here on.
  EXPECT_NE(&manager(), &run);  // a fresh run of the scene
  EXPECT_EQ(engine().activeScene()->name(), "FreeMode");
  EXPECT_FALSE(shown("/HUD/Loading"));
}

TEST_F(FreeModeTest, MenuLeavesForTheMainMenuAtOnceWithTheWorldRunning) {
  FreeModeGameManager& run = load(1);
  run.PauseButton();
  run.Menu();
  EXPECT_EQ(timeScale(), 1.0f);
  // One frame is enough for the switch, as Menu has no wait like the one in restart.
  frames(1);
  EXPECT_EQ(engine().activeScene()->name(), "Main Menu");
}

TEST_F(FreeModeTest, LevelCompleteWritesTheCompletionRecordWithNoSecondsLeft) {
  // Starts from a crash record with 37 seconds, so each of the three values checked below must
  // have been rewritten.
  progress::writeOutcome(0, 37, progress::kCrash);
  FreeModeGameManager& run = load(1);
  run.LevelComplete();
  EXPECT_EQ(store().getInt("Earning"), 150);
  EXPECT_EQ(store().getInt("Time"), 0);
  EXPECT_EQ(store().getString("GameOver"), "LevelComplete");
  frames(1);
  EXPECT_EQ(engine().activeScene()->name(), "Game Over");
}

}  // namespace
}  // namespace rw::testing
