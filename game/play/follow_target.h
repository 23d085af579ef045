#pragma once
// The end-point pointer: turns every frame to face the object tagged
// "EndPoint" that was active when the scene started.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class FollowTarget : public Component {
 public:
  ObjectRef target;

  static void reflect(TypeBuilder<FollowTarget>& t) { t.field("target", &FollowTarget::target); }

  void start() override;
  void update() override;
};

}  // namespace rw
