#include "game/register_components.h"

#include "game/behaviours/register_behaviours.h"
#include "game/flow/register_flow.h"
#include "game/garage/register_garage.h"
#include "game/levelselect/register_levelselect.h"
#include "game/play/register_play.h"
#include "game/play/register_result.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/reflection.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_presentation.h"
#include "platform/scene/register_scene.h"
#include "platform/ui/event_system.h"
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
  r.add<ScrollList>("ScrollList");
  r.add<EventSystem>("EventSystem");
  r.add<StandaloneInputModule>("StandaloneInputModule");
  r.add<AudioSource>("AudioSource");
  registerSceneComponents(r);
  registerPhysicsComponents(r);
  registerPresentationComponents(r);
}

}  // namespace

void registerGameComponents() {
  Registry& r = registry();
  if (r.find("ProfileInput")) return;
  // Platform types first: game components refer to them (CompRef<Label>, ...).
  registerPlatform(r);
  registerFlowComponents(r);
  registerGarageComponents(r);
  registerLevelSelectComponents(r);
  registerBehaviourComponents(r);
  registerPlayComponents(r);
  registerResultComponents(r);
}

}  // namespace rw
