#pragma once
// Puts its object (a camera) at the driver's eye of whichever vehicle is
// active: the child named `eyeName` of the first active object tagged
// `targetTag`, or that object itself without such a child. It follows after
// all per-frame work, so it turns with the vehicle in the same frame.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class DriverEyeCamera : public Component {
 public:
  std::string targetTag = "Player";
  std::string eyeName = "DriverEye";

  static void reflect(TypeBuilder<DriverEyeCamera>& t) {
    t.field("targetTag", &DriverEyeCamera::targetTag).field("eyeName", &DriverEyeCamera::eyeName);
  }

  void lateUpdate() override;
};

}  // namespace rw
