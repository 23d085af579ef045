/*
 * Runs a driven level from set-up to result. awake chooses the set-up by the stored mode; career
 * and jump levels share levelSetUp, which finds car, level record and spawn pose by numbers that
 * count from 1. The car it stores in target is what update follows and what pause, resume and
 * reset act on. The countdown is a chain of routines, each starting the next, and the last one
 * shows the controls. LevelComplete, LevelFailed and TimeOver each write the outcome first and
 * then go through leaveToResult.
 */
#include "game/play/hud_camera_script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "game/ads/ad_manager.h"
#include "game/play/run_numbers.h"
#include "game/progress/keys.h"
#include "game/progress/waits.h"
#include "game/shared/scene_access.h"
#include "game/shared/scenes.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_scene_manager.h"

namespace rw {

// Set in awake and cleared in onDestroy, so other components such as GateCounter must test it for
// null.
HudCameraScript* HudCameraScript::instance = nullptr;

namespace {
constexpr const char* kWho = "HudCameraScript";
}

// ---------------------------------------------------------------- set-up

void HudCameraScript::awake() {
  instance = this;
  onAdManager(&AdManager::ShowBanner);
  setActive(Loading, true);
  setActive(controls, false);
  switch (run::mode(kWho, true)) {
    case progress::kModeFreeDrive:
      freeDriveSetUp();
      break;
    case progress::kModeJump:
      setActive(jumplevels, true);
      setActive(oldlevels, false);
      jLStart();
      break;
    default:
      setActive(jumplevels, false);
      setActive(oldlevels, true);
      LStart();
      break;
  }
  // A zero flag means the info panel has not been shown yet. The countdown then waits for
  // OnclickInfo, and the flag is stored as soon as the panel opens, not when it is closed.
  if (progress::get(progress::kInfo) != 0) {
    setActive(info, false);
    if (Label* go = GoText.get()) go->gameObject().setActive(true);
    startCountdown();
  } else {
    setActive(info, true);
    progress::set(progress::kInfo, 1);
  }
}

// Reads no level record and no spawn entry: the car is activated where the scene has it, and the
// time and coin displays are hidden. update runs no clock in this mode.
void HudCameraScript::freeDriveSetUp() {
  setActive(jumplevels, false);
  setActive(oldlevels, true);
  if (GameObject* car = chosenVehicle()) {
    target = car->ref();
    car->setActive(true);
  }
  setActive(timebg, false);
  setActive(coinbg, false);
  setActive(loaderspawnobj, false);
  setActive(Loading, false);
}

void HudCameraScript::LStart() { levelSetUp(progress::get(progress::kLevel), "Level", 1); }

// Jump level numbers start after the offset; a bad one falls back to the first jump level.
void HudCameraScript::jLStart() {
  levelSetUp(progress::get(progress::kJumpLevel), "jumpLevel", progress::kJumpLevelOffset + 1);
}

// Prepares car, route, start pose and clock for one level. Each part is skipped by itself when its
// data is missing, so a bad level number still leaves the chosen car active and the loading panel
// closed.
void HudCameraScript::levelSetUp(int storedLevel, const char* key, int firstNumber) {
  // Restart and Menu reset the time scale but not the audio pause, so a run left from the pause
  // menu can hand paused audio to this one.
  audioSystem().setPaused(false);
  setActive(controls, false);
  GameObject* car = chosenVehicle();
  target = car ? car->ref() : ObjectRef{};

  GameObject* spawnRoot = loaderspawnobj.get();
  // A missing root counts as zero entries. The smaller of the two counts is the limit: 20 records
  // and 18 spawn entries leave 18 usable levels, so n can index both tables.
  size_t spawnCount = spawnRoot ? spawnRoot->childCount() : 0;
  // The level must have both a record and a spawn entry.
  size_t tableSize = std::min(levels.size(), spawnCount);
  int n = run::checkedNumberFrom(storedLevel, firstNumber, tableSize, key, kWho, "the level records and spawn entries");
  levelpref = n;
  engine().screen().sleepTimeout = Screen::kNeverSleep;

  // n is 0 when no level is usable; level is then null, and the route, the start pose and the
  // clock are left alone.
  const LevelInfo* level = n > 0 ? &levels[static_cast<size_t>(n - 1)] : nullptr;
  if (level) {
    if (GameObject* end = level->EndPoint.get()) {
      // The end point's parent groups the whole route, so switching it on brings up this level's
      // objects. FollowTarget looks for an active "EndPoint" at scene start, so the route must be
      // on by then.
      if (GameObject* route = end->parent()) route->setActive(true);
      CurrentEndPoint = end->ref();
    }
  }
  Loader = target;
  if (car) car->setActive(true);

  if (spawnRoot) {
    // Entries are appended in child order, which makes index n - 1 the entry of level n.
    // Spawnpoints must therefore be empty before this loop.
    for (size_t i = 0; i < spawnRoot->childCount(); ++i) Spawnpoints.push_back(spawnRoot->child(i)->ref());
  }
  if (car && n > 0) {
    GameObject* entry = Spawnpoints[static_cast<size_t>(n - 1)].get();
    // The pose comes from the entry's first child, not from the entry itself.
    GameObject* start = entry ? entry->child(0) : nullptr;
    if (start) {
      car->transform().setPosition(start->transform().position());
      car->transform().setRotation(start->transform().rotation());
    } else {
      logLine(std::string(kWho) + ": spawn entry " + std::to_string(n) + " has no start pose as its first child");
    }
  }
  if (level) mytime = level->levelTime;
  if (VehicleController* controller = targetController()) controller->setEnabled(true);
  setActive(Loading, false);
}

GameObject* HudCameraScript::chosenVehicle() {
  // The result counts from 1, with 0 for no usable car: Vehicle 3 gives Cars[2]. Callers must
  // handle null, both for that case and for an entry that refers to nothing.
  int v = run::checkedNumber(progress::get(progress::kVehicle), Cars.size(), "Vehicle", kWho, "Cars");
  if (v == 0) return nullptr;
  GameObject* car = Cars[static_cast<size_t>(v - 1)].get();
  if (!car) logLine(std::string(kWho) + ": Cars[" + std::to_string(v - 1) + "] refers to no object");
  return car;
}

VehicleController* HudCameraScript::targetController() const {
  GameObject* car = target.get();
  return car ? car->getComponent<VehicleController>() : nullptr;
}

void HudCameraScript::onDestroy() {
  // If a newer HUD has already put itself in instance, the old one must not clear that pointer
  // when it is destroyed.
  if (instance == this) instance = nullptr;
}

void HudCameraScript::checkContent(std::vector<std::string>& problems) const {
  if (levels.size() < static_cast<size_t>(kLevelTableSize))
    problems.push_back("levels holds " + std::to_string(levels.size()) + " records; the game needs " +
                       std::to_string(kLevelTableSize));
  if (const GameObject* spawn = loaderspawnobj.get()) {
    if (spawn->childCount() < static_cast<size_t>(kLevelTableSize))
      problems.push_back("loaderspawnobj " + spawn->path() + " holds " + std::to_string(spawn->childCount()) +
                         " spawn entries; the game needs " + std::to_string(kLevelTableSize));
    for (size_t i = 0; i < spawn->childCount(); ++i) {
      if (spawn->child(i)->childCount() == 0)
        problems.push_back("spawn entry " + spawn->child(i)->path() + " has no start pose (a first child)");
    }
  }
  if (Cars.empty()) problems.push_back("Cars is empty");
  for (size_t i = 0; i < Cars.size(); ++i) {
    const GameObject* car = Cars[i].get();
    // An entry that refers to no object is passed over here; chosenVehicle logs it when it is
    // picked.
    if (!car) continue;
    if (!car->getComponent<VehicleController>())
      problems.push_back("Cars[" + std::to_string(i) + "] " + car->path() + " has no VehicleController");
    else if (car->childCount() < 2)
      problems.push_back("Cars[" + std::to_string(i) + "] " + car->path() +
                         " needs a first child (shown at the finish) and a second (high speed)");
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelInfo& level = levels[i];
    std::string where = "levels[" + std::to_string(i) + "]";
    const GameObject* end = level.EndPoint.get();
    if (end && !end->parent())
      problems.push_back(where + ".EndPoint " + end->path() + " needs a parent (the route group)");
    // Written as a negated comparison so that NaN is reported along with negative times.
    if (!(level.levelTime >= 0)) problems.push_back(where + ".levelTime must be 0 or more");
  }
}

// ---------------------------------------------------------------- countdown

void HudCameraScript::startCountdown() { startRoutine(two()); }

// Switching the label off and on around the change gives its object a fresh activation for each
// text.
void HudCameraScript::showCount(const char* text) {
  Label* label = GoText.get();
  if (!label) return;
  label->gameObject().setActive(false);
  label->text = text;
  label->gameObject().setActive(true);
}

Routine HudCameraScript::two() {
  // The countdown steps wait in real time, so they pass at any time scale. From startCountdown,
  // "2" comes after one step, "1" after two, "GO" after three, and the controls after four.
  co_await realSeconds(kCountdownStepSeconds);
  setActive(Loading, false);
  if (Label* label = GoText.get()) {
    label->text = "2";
    label->gameObject().setActive(true);
  }
  startRoutine(three());
}

Routine HudCameraScript::three() {
  co_await realSeconds(kCountdownStepSeconds);
  showCount("1");
  startRoutine(Go());
}

Routine HudCameraScript::Go() {
  co_await realSeconds(kCountdownStepSeconds);
  showCount("GO");
  startRoutine(HideShow());
}

Routine HudCameraScript::HideShow() {
  co_await realSeconds(kCountdownStepSeconds);
  if (Label* label = GoText.get()) label->gameObject().setActive(false);
  setActive(counter, false);
  // The set-up hid the controls; this brings them back once "GO" has stood for one step.
  setActive(controls, true);
}

// Starts the countdown that awake held back while the info panel was open.
void HudCameraScript::OnclickInfo() {
  playClickSound();
  setActive(info, false);
  if (Label* go = GoText.get()) go->gameObject().setActive(true);
  startCountdown();
}

// ---------------------------------------------------------------- per frame

void HudCameraScript::update() {
  if (VehicleController* player = VehicleSceneManager::activePlayerVehicle()) {
    // An override of 0 or more replaces the measured speed; a negative one means the measured
    // speed counts.
    float kmh = speedOverrideKmh >= 0 ? speedOverrideKmh : VehicleSceneManager::playerSpeedKmh();
    // The car's second child is the high-speed marker, so the order of the car's children matters;
    // checkContent asks for at least two.
    if (GameObject* marker = player->gameObject().child(1)) marker->setActive(kmh > kHighSpeedKmh);
  }
  // Keeps this object at the car's position, which ResetCar1 later uses as its reference point.
  if (GameObject* car = target.get()) transform().setPosition(car->transform().position());
  int mode = run::mode(kWho, false);
  if (mode == progress::kModeCareer || mode == progress::kModeJump) TimeCalcultion();
}

std::string HudCameraScript::clockText(float seconds) {
  int s = wholeSecondsSigned(seconds);
  if (seconds < 60) return std::to_string(s) + "Sec";
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

int HudCameraScript::wholeSecondsSigned(float seconds) {
  if (std::isnan(seconds)) return 0;
  // Truncation and range checks are done in double, which holds both int limits exactly.
  // Converting a float outside the int range straight to int would be undefined behaviour.
  double t = std::trunc(static_cast<double>(seconds));
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

// Never returns less than 0, so a clock that has just run below zero is stored as 0 and not as a
// negative time.
int HudCameraScript::wholeSeconds(float seconds) {
  int s = wholeSecondsSigned(seconds);
  return s < 0 ? 0 : s;
}

void HudCameraScript::TimeCalcultion() {
  // The test comes before the subtraction, so the run ends one call after the clock drops below
  // zero: 0.01 less a step of 0.02 shows "0Sec", and the next call ends the run. NaN fails the
  // comparison too and ends it at once.
  if (!(mytime >= 0)) {
    TimeOver();
    return;
  }
  mytime -= static_cast<float>(engine().clock().deltaTime());
  setText(timeRemaning, clockText(mytime));
}

// ---------------------------------------------------------------- buttons

void HudCameraScript::playClickSound() { playOnOwnSource(*this, click); }

void HudCameraScript::ResetCar1() {
  GameObject* car = target.get();
  // Sets the car kResetLift above the position update last recorded. The rotation is kept, and
  // repeated calls before the next update do not add up.
  if (car) car->transform().setPosition(transform().position() + glm::vec3(0, kResetLift, 0));
}

// Stops the car, the clock and the audio together. resumeFunction undoes every one of these
// changes, so anything added here needs its counterpart there.
void HudCameraScript::pauseFunction() {
  playClickSound();
  if (VehicleController* controller = targetController()) controller->setEnabled(false);
  setActive(controls, false);
  isPause = true;
  engine().clock().setTimeScale(0);
  audioSystem().setPaused(true);
  setActive(pauseMenu, true);
}

void HudCameraScript::resumeFunction() {
  playClickSound();
  if (VehicleController* controller = targetController()) controller->setEnabled(true);
  setActive(controls, true);
  isPause = false;
  audioSystem().setPaused(false);
  setActive(pauseMenu, false);
  engine().clock().setTimeScale(1);
}

void HudCameraScript::restart() {
  playClickSound();
  // Wait counts scaled time; with the pause menu's time scale of 0 it would never reach the scene
  // load.
  engine().clock().setTimeScale(1);
  setActive(Loading, true);
  startRoutine(Wait());
  showAdSequence(0);
  onAdManager(&AdManager::HideBanner);
}

void HudCameraScript::Menu() {
  playClickSound();
  engine().clock().setTimeScale(1);
  setActive(Loading, true);
  startRoutine(menuWait());
  showAdSequence(3);
  onAdManager(&AdManager::HideBanner);
}

Routine HudCameraScript::Wait() {
  co_await seconds(progress::loadingWait(kLeaveSeconds));
  // The rectangle banner may stay through the loading wait and is hidden just before the next
  // scene is requested.
  onAdManager(&AdManager::HidePylonBannerRectangle);
  engine().loadSceneAsync(scenes::kGamePlay);
}

Routine HudCameraScript::menuWait() {
  co_await seconds(progress::loadingWait(kLeaveSeconds));
  onAdManager(&AdManager::HidePylonBannerRectangle);
  engine().loadSceneAsync(scenes::kMainMenu);
}

// ---------------------------------------------------------------- score and outcomes

void HudCameraScript::scoreadd() {
  // gscore feeds only the on-screen label here; LevelComplete stores the fixed kEarning instead.
  gscore += kScoreStep;
  setText(scoreshow, std::to_string(gscore));
}

void HudCameraScript::LevelComplete() {
  // The transaction object lives until the function returns, so leaveToResult is called while it
  // is still open. The time left is stored in whole seconds: 42.9 becomes 42.
  auto together = progress::store().transaction();  // the outcome record is saved as one
  progress::set(progress::kEarning, kEarning);
  progress::set(progress::kTime, wholeSeconds(mytime));
  setActive(controls, false);
  progress::set(progress::kGameOver, progress::kLevelComplete);
  leaveToResult();
}

void HudCameraScript::LevelFailed() {
  gameOver = true;
  setActive(controls, false);
  // The zeros replace the earning and time of an earlier run, which the result screen would
  // otherwise read as this run's.
  progress::writeOutcome(0, 0, progress::kCrash);
  leaveToResult();
}

// Reached from TimeCalcultion once the clock is below zero, and stores zero earning and time just
// as a crash does.
void HudCameraScript::TimeOver() {
  gameOver = true;
  progress::writeOutcome(0, 0, progress::kTimeUp);
  leaveToResult();
}

void HudCameraScript::leaveToResult() {
  // A run can end while paused (the clock is checked before it is stepped);
  // the result screen must never open frozen.
  engine().clock().setTimeScale(1);
  engine().loadScene(scenes::kGameOver);
}

}  // namespace rw
