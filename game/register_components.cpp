#include "game/register_components.h"

#include "game/flow/profile_input.h"
#include "game/flow/splash_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"

namespace rw {

namespace {

void registerPlatform(Registry& r) {
  r.add<UiRect>("UiRect");
  r.add<Canvas>("Canvas");
  r.add<Panel>("Panel");
  r.add<Label>("Label");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<InputField>("InputField");
  r.add<HoldButton>("HoldButton");
  r.add<DragRelay>("DragRelay");
  r.add<AudioSource>("AudioSource");
}

void registerGame(Registry& r) {
  r.add<ProfileInput>("ProfileInput");
  r.add<SplashController>("SplashController");
}

}  // namespace

void registerGameComponents() {
  Registry& r = registry();
  if (r.find("ProfileInput")) return;
  registerPlatform(r);
  registerGame(r);
}

}  // namespace rw
