/*
 * Fills the one shared registry with the component types of the platform and then of the game.
 * Each folder has its own register function, and this code only fixes their order and keeps a
 * second call from repeating the work. A new folder's function has to be called from here for its
 * types to be known.
 */
#include "game/register_components.h"

#include "game/ads/register_ads.h"
#include "game/behaviours/register_behaviours.h"
#include "game/driving/register_driving.h"
#include "game/flow/register_flow.h"
#include "game/garage/register_garage.h"
#include "game/levelselect/register_levelselect.h"
#include "game/play/register_play.h"
#include "game/play/register_result.h"
#include "game/services/register_services.h"
#include "platform/audio/register_audio.h"
#include "platform/engine/reflection.h"
#include "platform/physics/register_physics.h"
#include "platform/scene/register_scene.h"
#include "platform/services/dialogs/local_native_dialogs.h"
#include "platform/services/games/games_overlay.h"
#include "platform/ui/register_ui.h"

namespace rw {

namespace {

// Each platform folder registers its own components.
void registerPlatform(Registry& r) {
  registerUiComponents(r);
  registerAudioComponents(r);
  registerSceneComponents(r);
  registerPhysicsComponents(r);
  games::registerLocalGamesComponents(r);
  dialogs::registerNativeDialogComponents(r);
}

}  // namespace

void registerGameComponents() {
  Registry& r = registry();
  // Finding "ProfileInput" is taken to mean that an earlier call filled the registry, so calling
  // again adds nothing twice. If that type is renamed, this check must follow.
  if (r.find("ProfileInput")) return;
  // Platform types first: game components refer to them (CompRef<Label>, ...).
  registerPlatform(r);
  registerFlowComponents(r);
  registerGarageComponents(r);
  registerLevelSelectComponents(r);
  registerBehaviourComponents(r);
  registerDrivingComponents(r);
  registerPlayComponents(r);
  registerResultComponents(r);
  registerAdComponents(r);
  registerServiceComponents(r);
}

}  // namespace rw
