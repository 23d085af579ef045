/*
 * Rewrites the text of the Label on its own object each frame from the player's speed, and does
 * nothing when there is no Label.
 */
#include "game/play/speed_readout.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/physics/vehicle_scene_manager.h"
#include "platform/ui/widgets.h"

namespace rw {

void SpeedReadout::update() {
  Label* label = gameObject().getComponent<Label>();
  if (!label) return;
  // Rounds to the nearest whole number, halves away from zero: 86.5 shows as 87, 86.4 as 86.
  const long kmh = std::lround(VehicleSceneManager::playerSpeedKmh());
  label->text = std::to_string(kmh) + " km/h";
}

void SpeedReadout::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<Label>()) problems.push_back("needs a Label on the same object to show the speed in");
}

}  // namespace rw
