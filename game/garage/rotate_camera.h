#pragma once
// Turns its object around a fixed point at a constant rate, facing it: the
// main menu's camera circling the showroom's vehicle.

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

class rotatecamera : public Component {
 public:
  // Degrees per second per unit of speedMod.
  static constexpr float kDegreesPerSecond = 20.0f;

  ObjectRef target;
  float speedMod = 2;

  static void reflect(TypeBuilder<rotatecamera>& t) {
    t.field("target", &rotatecamera::target, kRequired).field("speedMod", &rotatecamera::speedMod);
  }

  // The point is the target's position when the scene starts; it never follows the target.
  void start() override;
  void update() override;

 private:
  glm::vec3 point{0.0f};
};

}  // namespace rw
