#pragma once
// The level run of the play scene: sets the run up from the stored mode,
// level and vehicle, shows the info panel once, counts "2", "1", "GO", runs
// the level clock, keeps the HUD score, pauses, resumes, restarts and leaves,
// and ends the run with the outcome record and the result scene.
//
// Other components of the scene reach it through `instance`.

#include <string>
#include <vector>

#include "game/play/level_info.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class VehicleController;

class HudCameraScript : public Component {
 public:
  static constexpr int kLevelTableSize = 10;      // levels and spawn entries the scene must hold
  static constexpr float kHighSpeedKmh = 60.0f;   // above this the vehicle's second child shows
  static constexpr int kScoreStep = 10;
  static constexpr int kEarning = 150;
  static constexpr double kCountdownStepSeconds = 1.0;  // real time
  static constexpr double kLeaveSeconds = 6.0;          // scaled time
  static constexpr float kResetLift = 3.0f;

  // The one level run of the scene; null when none is loaded.
  static HudCameraScript* instance;

  ObjectRef pauseMenu;
  ObjectRef target;
  bool isPause = false;
  bool gameOver = false;
  float mytime = 0;
  CompRef<Label> timeRemaning;
  CompRef<Label> scoreshow;
  ClipRef click;
  ObjectRef Loading;
  std::vector<ObjectRef> Spawnpoints;
  ObjectRef loaderspawnobj;
  ObjectRef Loader;
  std::vector<ObjectRef> Cars;
  int levelpref = 0;
  std::vector<LevelInfo> levels;
  ObjectRef controls;
  ObjectRef CurrentEndPoint;
  ObjectRef counter;
  CompRef<Label> GoText;
  ObjectRef timebg;
  ObjectRef coinbg;
  ObjectRef info;
  ObjectRef jumplevels;
  ObjectRef oldlevels;
  // For tests: when 0 or more, the high-speed check reads this instead of the vehicle's speed.
  float speedOverrideKmh = -1;

  static void reflect(TypeBuilder<HudCameraScript>& t) {
    t.field("pauseMenu", &HudCameraScript::pauseMenu, kRequired)
        .field("target", &HudCameraScript::target)
        .field("isPause", &HudCameraScript::isPause)
        .field("gameOver", &HudCameraScript::gameOver)
        .field("mytime", &HudCameraScript::mytime)
        .field("timeRemaning", &HudCameraScript::timeRemaning, kRequired)
        .field("scoreshow", &HudCameraScript::scoreshow, kRequired)
        .field("click", &HudCameraScript::click)
        .field("Loading", &HudCameraScript::Loading, kRequired)
        .field("Spawnpoints", &HudCameraScript::Spawnpoints)
        .field("loaderspawnobj", &HudCameraScript::loaderspawnobj, kRequired)
        .field("Loader", &HudCameraScript::Loader)
        .field("Cars", &HudCameraScript::Cars, kRequired)
        .field("levelpref", &HudCameraScript::levelpref)
        .field("levels", &HudCameraScript::levels)
        .field("controls", &HudCameraScript::controls, kRequired)
        .field("CurrentEndPoint", &HudCameraScript::CurrentEndPoint)
        .field("counter", &HudCameraScript::counter, kRequired)
        .field("GoText", &HudCameraScript::GoText, kRequired)
        .field("timebg", &HudCameraScript::timebg, kRequired)
        .field("coinbg", &HudCameraScript::coinbg, kRequired)
        .field("info", &HudCameraScript::info, kRequired)
        .field("jumplevels", &HudCameraScript::jumplevels, kRequired)
        .field("oldlevels", &HudCameraScript::oldlevels, kRequired)
        .field("speedOverrideKmh", &HudCameraScript::speedOverrideKmh)
        .op("OnclickInfo", &HudCameraScript::OnclickInfo)
        .op("ResetCar1", &HudCameraScript::ResetCar1)
        .op("pauseFunction", &HudCameraScript::pauseFunction)
        .op("resumeFunction", &HudCameraScript::resumeFunction)
        .op("restart", &HudCameraScript::restart)
        .op("Menu", &HudCameraScript::Menu)
        .op("scoreadd", &HudCameraScript::scoreadd)
        .op("LevelComplete", &HudCameraScript::LevelComplete)
        .op("LevelFailed", &HudCameraScript::LevelFailed)
        .op("TimeCalcultion", &HudCameraScript::TimeCalcultion);
  }

  void awake() override;
  void update() override;
  void onDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void OnclickInfo();
  void ResetCar1();
  void pauseFunction();
  void resumeFunction();
  void restart();
  void Menu();
  void scoreadd();
  void LevelComplete();
  void LevelFailed();
  void TimeCalcultion();

  int score() const { return gscore; }
  // The clock's text for `seconds` left: "1:30" from a minute up, "59Sec" below.
  static std::string clockText(float seconds);
  // Whole seconds left, truncated toward zero, as the outcome record stores them (never below 0).
  static int wholeSeconds(float seconds);
  // Truncated toward zero and kept inside the int range (NaN reads 0).
  static int wholeSecondsSigned(float seconds);

 private:
  void LStart();
  void jLStart();
  void levelSetUp(int storedLevel, const char* key, int firstNumber);
  void freeDriveSetUp();
  // Cars[Vehicle - 1], with the stored number checked; null when there are no cars.
  GameObject* chosenVehicle();
  VehicleController* targetController() const;
  void startCountdown();
  void TimeOver();
  void leaveToResult();
  Routine two();
  Routine three();
  Routine Go();
  Routine HideShow();
  Routine Wait();
  Routine menuWait();
  void playClickSound();
  void showCount(const char* text);

  int gscore = 0;
};

}  // namespace rw
