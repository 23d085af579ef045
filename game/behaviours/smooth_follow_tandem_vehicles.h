#pragma once
// A chase camera over a list of positions, switched by number; it follows
// after all per-frame work.

#include <string_view>
#include <vector>

#include "game/behaviours/chase_follow.h"

namespace rw {

class SmoothFollowTandemVehicles : public ChaseCamera {
 public:
  std::vector<ObjectRef> cameraTaget;

  static void reflect(TypeBuilder<SmoothFollowTandemVehicles>& t) {
    reflectShared(t);
    t.field("cameraTaget", &SmoothFollowTandemVehicles::cameraTaget)
        .op("SwitchCameraTarget", &SmoothFollowTandemVehicles::switchCameraTargetArgument);
  }

  void start() override;
  void lateUpdate() override;
  // Follows cameraTaget[id - 1]; an id outside the list keeps the current target.
  void SwitchCameraTarget(int id);
  void switchCameraTargetArgument(std::string_view id);
};

}  // namespace rw
