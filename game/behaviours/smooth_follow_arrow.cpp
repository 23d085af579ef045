/*
 * Start and the text form both go through SwitchTarget, and the inherited follow step then runs on
 * the chosen object.
 */
#include "game/behaviours/smooth_follow_arrow.h"

#include <string>

#include "game/behaviours/target_id.h"
#include "platform/engine/engine.h"

namespace rw {

void SmoothFollowArrow::start() { SwitchTarget(1); }

void SmoothFollowArrow::lateUpdate() { followStep(engine().clock().deltaTime()); }

void SmoothFollowArrow::SwitchTarget(int id) {
  if (!targetIdInRange(id, cameraTargets.size(), "SmoothFollowArrow", gameObject(), "cameraTargets")) return;
  CameraTarget = cameraTargets[static_cast<size_t>(id - 1)];
  // The follow step reads only the base class's target, so setting CameraTarget alone would not
  // move the camera.
  target = CameraTarget;
}

void SmoothFollowArrow::switchTargetArgument(std::string_view id) {
  if (auto n = parseTargetId(id, "SmoothFollowArrow", gameObject())) SwitchTarget(*n);
}

}  // namespace rw
