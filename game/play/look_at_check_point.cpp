#include "game/play/look_at_check_point.h"

#include <string>

#include "game/play/hud_camera_script.h"
#include "game/play/run_numbers.h"
#include "game/progress/keys.h"
#include "game/shared/scene_access.h"
#include "game/shared/scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw {

void LookAtCheckPoint::start() {
  engine().clock().setTimeScale(1);
  // The route is chosen by "Level" in every mode; a jump course has no
  // checkpoints of its own, so there the career record is never advanced.
  levelPrefs = progress::get(progress::kLevel);
  if (HudCameraScript* hud = HudCameraScript::instance)
    run::checkedNumber(levelPrefs, hud->levels.size(), "Level", "LookAtCheckPoint", "the level records");
}

void LookAtCheckPoint::onTriggerEnter(GameObject& other) {
  if (other.tag() == "CheckPoint") passCheckPoint(other);
  if (other.tag() == "GameOver") crash();
}

void LookAtCheckPoint::passCheckPoint(GameObject& checkPoint) {
  checkPoint.setActive(false);
  logLine("is triggerd");
  ++count;
  HudCameraScript* hud = HudCameraScript::instance;
  if (!hud) return;
  hud->mytime += kBonusSeconds;
  int n = run::numberOrFirst(levelPrefs, hud->levels.size());
  if (n == 0) return;
  const LevelInfo& level = hud->levels[static_cast<size_t>(n - 1)];
  size_t passed = static_cast<size_t>(count);
  // A stray checkpoint after the end point was shown has no next object.
  if (passed == level.checkPoints.size()) setActive(level.EndPoint, true);
  else if (passed < level.checkPoints.size()) setActive(level.checkPoints[passed], true);
}

void LookAtCheckPoint::crash() {
  logLine("okie");
  progress::writeOutcome(0, 0, progress::kCrash);
  engine().clock().setTimeScale(1);
  engine().loadScene(scenes::kGameOver);
}

}  // namespace rw
