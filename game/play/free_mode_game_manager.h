#pragma once
// The free-mode run: the vehicle chosen in the garage at the start, no route,
// clock or score; the camera rig on the vehicle; three camera views (far
// chase, near chase, dashboard); pause, resume, restart, menu, a vehicle
// reset, and a skip that ends the run as "LevelSkipped" once confirmed.
//
// Its own object is the camera rig: it stands at the followed vehicle every frame.

#include <string>
#include <vector>

#include "game/behaviours/smooth_follow_tandem.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class FreeModeGameManager : public Component {
 public:
  static constexpr float kFarDistance = 8.18f;
  static constexpr float kFarHeight = 4.62f;
  static constexpr float kNearDistance = 5.2f;
  static constexpr float kNearHeight = 5.82f;
  static constexpr double kRestartSeconds = 2.0;  // scaled time
  static constexpr float kResetLift = 3.0f;
  static constexpr int kEarning = 150;

  ObjectRef pauseMenu;
  ObjectRef OutSideCamera;
  ObjectRef target;
  ObjectRef maincamea;
  ObjectRef cameradash;
  ObjectRef greencam;
  ObjectRef blackcam;
  bool isPause = false;
  int cameraPosition = 0;
  ClipRef click;
  ObjectRef Loading;
  ObjectRef Loader;
  std::vector<ObjectRef> BicycleList;
  std::vector<ObjectRef> vehicles;
  ObjectRef levelstart;
  CompRef<SmoothFollowTandem> smoothFollowScript;

  static void reflect(TypeBuilder<FreeModeGameManager>& t) {
    t.field("pauseMenu", &FreeModeGameManager::pauseMenu)
        .field("OutSideCamera", &FreeModeGameManager::OutSideCamera)
        .field("target", &FreeModeGameManager::target)
        .field("maincamea", &FreeModeGameManager::maincamea)
        .field("cameradash", &FreeModeGameManager::cameradash)
        .field("greencam", &FreeModeGameManager::greencam)
        .field("blackcam", &FreeModeGameManager::blackcam)
        .field("isPause", &FreeModeGameManager::isPause)
        .field("cameraPosition", &FreeModeGameManager::cameraPosition)
        .field("click", &FreeModeGameManager::click)
        .field("Loading", &FreeModeGameManager::Loading)
        .field("Loader", &FreeModeGameManager::Loader)
        .field("BicycleList", &FreeModeGameManager::BicycleList)
        .field("vehicles", &FreeModeGameManager::vehicles)
        .field("levelstart", &FreeModeGameManager::levelstart)
        .field("smoothFollowScript", &FreeModeGameManager::smoothFollowScript)
        .op("switchCameraFunction", &FreeModeGameManager::switchCameraFunction)
        .op("PauseButton", &FreeModeGameManager::PauseButton)
        .op("pauseFunction", &FreeModeGameManager::pauseFunction)
        .op("resumeFunction", &FreeModeGameManager::resumeFunction)
        .op("restart", &FreeModeGameManager::restart)
        .op("Menu", &FreeModeGameManager::Menu)
        .op("skipLevelButtonClick", &FreeModeGameManager::skipLevelButtonClick)
        .op("skipLevelyesButton", &FreeModeGameManager::skipLevelyesButton)
        .op("skipLevelNoButton", &FreeModeGameManager::skipLevelNoButton)
        .op("ResetCar1", &FreeModeGameManager::ResetCar1)
        .op("LevelComplete", &FreeModeGameManager::LevelComplete);
  }

  void start() override;
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void switchCameraFunction();
  void PauseButton();
  void pauseFunction();
  void resumeFunction();
  void restart();
  void Menu();
  void skipLevelButtonClick();
  void skipLevelyesButton();
  void skipLevelNoButton();
  void ResetCar1();
  void LevelComplete();

 private:
  // Entry Vehicle - 1 of `table`, read from the store now; null (and a log
  // line naming `tableName`) when the stored number lies outside it.
  GameObject* chosenEntry(const std::vector<ObjectRef>& table, const char* tableName) const;
  void setChaseView(float distance, float height);
  void playClickSound();
  Routine Wait();
};

}  // namespace rw
