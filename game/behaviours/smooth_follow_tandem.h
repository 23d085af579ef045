#pragma once
// The chase camera that follows the vehicle chosen in the garage.

#include <vector>

#include "game/behaviours/chase_follow.h"

namespace rw {

class SmoothFollowTandem : public ChaseCamera {
 public:
  static constexpr float kResetLift = 3.0f;

  std::vector<ObjectRef> vehicles;  // entry k - 1 is vehicle number k

  static void reflect(TypeBuilder<SmoothFollowTandem>& t) {
    reflectShared(t);
    t.field("vehicles", &SmoothFollowTandem::vehicles).op("ResetCar1", &SmoothFollowTandem::ResetCar1);
  }

  void start() override;
  void update() override;
  // Snaps the camera to 3 units above the followed object.
  void ResetCar1();
};

}  // namespace rw
