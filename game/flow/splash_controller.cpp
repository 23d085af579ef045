/*
 * Keeps the screen from sleeping and schedules LoadSplash under its reflected name, which then
 * loads the main menu asynchronously.
 */
#include "game/flow/splash_controller.h"

#include "game/progress/waits.h"

#include "game/shared/scenes.h"
#include "platform/engine/engine.h"

namespace rw {

void SplashController::start() {
  engine().screen().sleepTimeout = Screen::kNeverSleep;
  invoke("LoadSplash", progress::loadingWait(kSplashSeconds));
}

void SplashController::LoadSplash() { engine().loadSceneAsync(scenes::kMainMenu); }

}  // namespace rw
