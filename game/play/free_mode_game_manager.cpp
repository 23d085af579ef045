/*
 * Sets up a free-mode run from the stored Vehicle number, keeps its own object at the followed
 * object's position, and answers the camera, pause, reset and exit buttons. The two objects depend
 * on each other: update moves the rig to the followed object, and ResetCar1 puts that object back
 * above the rig. The clock's time scale is shared by the buttons: pausing and the skip prompt set
 * it to 0, and every exit sets it to 1 before it loads or waits. Skipping and completing also
 * write the outcome record before "Game Over" loads, while restart and Menu write none.
 */
#include "game/play/free_mode_game_manager.h"

#include "game/progress/keys.h"
#include "game/shared/scene_access.h"
#include "game/shared/scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw {

namespace {
constexpr const char* kWho = "FreeModeGameManager";
}

// ---------------------------------------------------------------- set-up

void FreeModeGameManager::start() {
  // One stored number indexes two tables: vehicles gives the object to follow, BicycleList the one
  // to activate and place. Vehicle 2 means vehicles[1] and BicycleList[1], so both tables must
  // keep the same order.
  GameObject* followed = chosenEntry(vehicles, "vehicles");
  target = followed ? followed->ref() : ObjectRef{};
  engine().screen().sleepTimeout = Screen::kNeverSleep;

  GameObject* vehicle = chosenEntry(BicycleList, "BicycleList");
  Loader = vehicle ? vehicle->ref() : ObjectRef{};
  if (vehicle) {
    vehicle->setActive(true);
    if (GameObject* start = levelstart.get()) {
      vehicle->transform().setPosition(start->transform().position());
      vehicle->transform().setRotation(start->transform().rotation());
    } else {
      logLine(std::string(kWho) + ": " + gameObject().path() + ": levelstart is not set; the vehicle stays where it is");
    }
  }

  // The chase script is found by its type name on the outside camera. Without it the reference
  // stays empty, and setChaseView then changes nothing.
  GameObject* camera = OutSideCamera.get();
  Component* chase = camera ? camera->getComponent("SmoothFollowTandem") : nullptr;
  smoothFollowScript.object = chase ? camera->ref() : ObjectRef{};
  if (!chase) {
    logLine(std::string(kWho) + ": " + gameObject().path() + ": " +
            (camera ? "OutSideCamera " + camera->path() + " carries no SmoothFollowTandem"
                    : std::string("OutSideCamera is not set")) +
            "; the camera views leave the chase distance and height as they are");
  }

  // cameraPosition holds the view the next call will apply, not the one on screen. Starting at 1
  // applies the far chase here and leaves 2 for the first press.
  cameraPosition = 1;
  switchCameraFunction();
}

GameObject* FreeModeGameManager::chosenEntry(const std::vector<ObjectRef>& table, const char* tableName) const {
  const int number = progress::get(progress::kVehicle);
  // Stored numbers count from 1. The lower bound is tested before the cast and the subtraction,
  // because 0 or a negative number would become a huge index. With three entries 1 to 3 pass,
  // while 0 and 4 give null.
  if (number < 1 || static_cast<size_t>(number) > table.size()) {
    logLine(std::string(kWho) + ": " + gameObject().path() + ": stored Vehicle " + std::to_string(number) +
            " is outside " + tableName + " (1 to " + std::to_string(table.size()) + "); it selects nothing");
    return nullptr;
  }
  GameObject* entry = table[static_cast<size_t>(number - 1)].get();
  if (!entry)
    logLine(std::string(kWho) + ": " + gameObject().path() + ": " + tableName + "[" + std::to_string(number - 1) +
            "] refers to no object");
  return entry;
}

void FreeModeGameManager::checkContent(std::vector<std::string>& problems) const {
  if (BicycleList.empty()) problems.push_back("BicycleList is empty");
  if (vehicles.size() != BicycleList.size())
    problems.push_back("vehicles holds " + std::to_string(vehicles.size()) + " entries and BicycleList " +
                       std::to_string(BicycleList.size()) + "; each vehicle number needs one of each");
  for (size_t i = 0; i < BicycleList.size(); ++i) {
    if (!BicycleList[i].get()) problems.push_back("BicycleList[" + std::to_string(i) + "] is not set");
  }
  for (size_t i = 0; i < vehicles.size(); ++i) {
    if (!vehicles[i].get()) problems.push_back("vehicles[" + std::to_string(i) + "] is not set");
  }
  const char* required[] = {"pauseMenu", "OutSideCamera", "maincamea", "cameradash", "greencam", "blackcam",
                            "Loading", "levelstart"};
  // Runs parallel to the names above: both arrays need the same order and length, or a problem is
  // reported under the wrong name.
  const ObjectRef* refs[] = {&pauseMenu, &OutSideCamera, &maincamea, &cameradash, &greencam, &blackcam,
                             &Loading, &levelstart};
  for (size_t i = 0; i < std::size(required); ++i) {
    if (!refs[i]->get()) problems.push_back(std::string(required[i]) + " is not set");
  }
  if (const GameObject* camera = OutSideCamera.get(); camera && !camera->getComponent("SmoothFollowTandem"))
    problems.push_back("OutSideCamera " + camera->path() + " carries no SmoothFollowTandem");
}

// ---------------------------------------------------------------- per frame

void FreeModeGameManager::update() {
  // Only the position is copied; the rig keeps its own rotation.
  if (GameObject* followed = target.get()) transform().setPosition(followed->transform().position());
}

// ---------------------------------------------------------------- camera views

void FreeModeGameManager::setChaseView(float distance, float height) {
  if (SmoothFollowTandem* chase = smoothFollowScript.get()) {
    chase->distance = distance;
    chase->height = height;
  }
}

// Steps through the views in the order far chase, near chase, dashboard, then far again. Any other
// cameraPosition changes no view and stays as it is.
void FreeModeGameManager::switchCameraFunction() {
  playClickSound();
  switch (cameraPosition) {
    case 1:
      setActive(maincamea, true);
      setActive(cameradash, false);
      setActive(greencam, false);
      setActive(blackcam, false);
      setChaseView(kFarDistance, kFarHeight);
      cameraPosition = 2;
      break;
    case 2:
      // The main camera is already on from view 1, so the near chase needs only new distances.
      setChaseView(kNearDistance, kNearHeight);
      cameraPosition = 3;
      break;
    case 3:
      setActive(maincamea, false);
      setActive(cameradash, true);
      setActive(greencam, true);
      setActive(blackcam, true);
      cameraPosition = 1;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- buttons

void FreeModeGameManager::playClickSound() { playOnOwnSource(*this, click); }

void FreeModeGameManager::PauseButton() {
  playClickSound();
  pauseFunction();
}

void FreeModeGameManager::pauseFunction() {
  isPause = true;
  engine().clock().setTimeScale(0);
  setActive(pauseMenu, true);
}

void FreeModeGameManager::resumeFunction() {
  isPause = false;
  setActive(pauseMenu, false);
  engine().clock().setTimeScale(1);
}

void FreeModeGameManager::restart() {
  playClickSound();
  // Wait counts scaled time, so a restart from the pause menu would never finish its wait at time
  // scale 0.
  engine().clock().setTimeScale(1);
  setActive(Loading, true);
  startRoutine(Wait());
}

Routine FreeModeGameManager::Wait() {
  co_await seconds(kRestartSeconds);
  engine().loadScene(scenes::kFreeMode);
}

void FreeModeGameManager::Menu() {
  playClickSound();
  engine().clock().setTimeScale(1);
  engine().loadScene(scenes::kMainMenu);
}

// Freezes the run while the question is open, without setting isPause or showing pauseMenu. Either
// answer sets the time scale back to 1.
void FreeModeGameManager::skipLevelButtonClick() {
  playClickSound();
  engine().clock().setTimeScale(0);
}

void FreeModeGameManager::skipLevelyesButton() {
  engine().clock().setTimeScale(1);
  progress::writeOutcome(0, 0, progress::kLevelSkipped);
  engine().loadScene(scenes::kGameOver);
}

void FreeModeGameManager::skipLevelNoButton() {
  engine().clock().setTimeScale(1);
  // Also hides pauseMenu and clears isPause, so the run goes on even if the skip was asked for
  // while paused.
  resumeFunction();
}

void FreeModeGameManager::ResetCar1() {
  // The rig still stands where update last put it, so the object lands kResetLift (3) above that
  // point: from height 1 to height 4. A second call before the next update gives 4 again, not 7.
  // The rotation is left alone.
  if (GameObject* followed = target.get())
    followed->transform().setPosition(transform().position() + glm::vec3(0, kResetLift, 0));
}

// The run has no clock, so "Time" is 0: left alone it would keep the seconds
// of an earlier career run, and the result screen would show them.
void FreeModeGameManager::LevelComplete() {
  engine().clock().setTimeScale(1);
  progress::writeOutcome(kEarning, 0, progress::kLevelComplete);
  engine().loadScene(scenes::kGameOver);
}

}  // namespace rw
