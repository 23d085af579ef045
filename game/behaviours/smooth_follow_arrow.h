#pragma once
// A chase camera over a list of objects, switched by number; it follows
// after all per-frame work.

#include <string_view>
#include <vector>

#include "game/behaviours/chase_follow.h"

namespace rw {

class SmoothFollowArrow : public ChaseCamera {
 public:
  std::vector<ObjectRef> cameraTargets;
  ObjectRef CameraTarget;

  static void reflect(TypeBuilder<SmoothFollowArrow>& t) {
    reflectShared(t);
    t.field("cameraTargets", &SmoothFollowArrow::cameraTargets)
        .field("CameraTarget", &SmoothFollowArrow::CameraTarget)
        .op("SwitchTarget", &SmoothFollowArrow::switchTargetArgument);
  }

  void start() override;
  void lateUpdate() override;
  // Follows cameraTargets[id - 1]; an id outside the list keeps the current target.
  void SwitchTarget(int id);
  // The button form: the id as text.
  void switchTargetArgument(std::string_view id);
};

}  // namespace rw
