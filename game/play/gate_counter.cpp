/*
 * Each frame this works out how many gates the current career level has, shows the plate only if
 * there are some, and writes the next gate's number. The mode is read once, in start; car, tracker
 * and HUD are looked up anew every frame.
 */
#include "game/play/gate_counter.h"

#include <string>

#include "game/play/hud_camera_script.h"
#include "game/play/look_at_check_point.h"
#include "game/play/run_numbers.h"
#include "game/progress/keys.h"
#include "platform/engine/game_object.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_scene_manager.h"

namespace rw {

void GateCounter::start() { career_ = run::mode("GateCounter", false) == progress::kModeCareer; }

void GateCounter::update() {
  const LookAtCheckPoint* tracker = nullptr;
  size_t gates = 0;
  if (VehicleController* car = VehicleSceneManager::activePlayerVehicle())
    tracker = car->gameObject().getComponent<LookAtCheckPoint>();
  if (HudCameraScript* hud = HudCameraScript::instance; career_ && hud && tracker) {
    if (int n = run::numberOrFirst(tracker->levelPrefs, hud->levels.size()); n > 0)
      gates = hud->levels[static_cast<size_t>(n - 1)].checkPoints.size();
  }
  if (GameObject* p = plate.get(); p && p->activeSelf() != (gates > 0)) p->setActive(gates > 0);
  Label* label = text.get();
  // Gates above 0 imply a tracker was found, so this return also guards the tracker->count reads
  // below.
  if (gates == 0 || !label) return;
  const size_t passed = tracker->count > 0 ? static_cast<size_t>(tracker->count) : 0;
  // With 4 gates, count 1 gives "Gate 2 of 4" and count 4 gives "Finish".
  label->text = passed < gates ? "Gate " + std::to_string(passed + 1) + " of " + std::to_string(gates) : "Finish";
}

}  // namespace rw
