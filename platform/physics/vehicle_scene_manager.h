#pragma once
// Which car the player drives, for the HUD and the level run.

namespace rw {

class VehicleController;

class VehicleSceneManager {
 public:
  // The first VehicleController (in scene order) with isPlayer set whose
  // object is active in the hierarchy; nullptr when there is none. Whether
  // the controller is enabled does not matter: a paused car is still the
  // player's.
  static VehicleController* activePlayerVehicle();
  // That vehicle's absolute speed in km/h; 0 without one.
  static float playerSpeedKmh();
};

}  // namespace rw
