/*
 * Registers the four flow components with the given registry, each under a string equal to its
 * class name, which does not follow a rename in C++.
 */
#include "game/flow/register_flow.h"

#include "game/flow/main_menu.h"
#include "game/flow/profile_input.h"
#include "game/flow/settings_panel.h"
#include "game/flow/splash_controller.h"
#include "platform/engine/reflection.h"

namespace rw {

void registerFlowComponents(Registry& r) {
  r.add<ProfileInput>("ProfileInput");
  r.add<SplashController>("SplashController");
  r.add<SettingsPanel>("SettingsPanel");
  r.add<MainMenu>("MainMenu");
}

}  // namespace rw
