/*
 * Decides once, at start, whether the SceneLook beside it stays enabled, by comparing its level
 * with the run's levelpref. The run must have set levelpref before that, since a later change is
 * not followed.
 */
#include "game/play/level_look.h"

#include <string>

#include "game/play/hud_camera_script.h"
#include "platform/engine/game_object.h"
#include "platform/scene/scene_look.h"

namespace rw {

void LevelLook::start() {
  auto* look = gameObject().getComponent<SceneLook>();
  if (!look) return;
  const HudCameraScript* run = HudCameraScript::instance;
  // With no run loaded the look goes off too; testing run first keeps levelpref from being read
  // through null.
  look->setEnabled(run && run->levelpref == level);
}

void LevelLook::checkContent(std::vector<std::string>& problems) const {
  // levelpref begins at 0, so a level left at its default 0 would match a run that is not set up.
  if (level < 1) problems.push_back("level must be a level number from 1, not " + std::to_string(level));
  if (!gameObject().getComponent<SceneLook>()) problems.push_back("needs a SceneLook on the same object");
}

}  // namespace rw
