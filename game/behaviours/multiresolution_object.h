#pragma once
// As Multires, for any object, reading the screen size after asking for
// landscape; MultiScaleX moves another object's x the same way.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class GameObject;

class MultiresolutionObject : public Component {
 public:
  float x = 0;  // overwritten with the reference size before the first frame
  float y = 0;

  static void reflect(TypeBuilder<MultiresolutionObject>& t) {
    t.field("x", &MultiresolutionObject::x).field("y", &MultiresolutionObject::y);
  }

  void start() override;
  // Scales `obj`'s local x position for the screen as it is now.
  static void MultiScaleX(GameObject& obj);
};

}  // namespace rw
