#pragma once
// The follow step the chase cameras share: the camera stands `distance`
// behind its target along an eased heading, at an eased height, and looks at
// it. Only the target's heading is followed, never its pitch or roll.

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

// a + the shorter turn from a to b (degrees) times clamp(t, 0, 1).
float lerpAngleDegrees(float a, float b, float t);
float lerpClamped(float a, float b, float t);

// The settings every chase camera has, and the step itself.
class ChaseCamera : public Component {
 public:
  ObjectRef target;
  float distance = 6.0f;
  float height = 1.5f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;

  template <class T>
  static void reflectShared(TypeBuilder<T>& t) {
    t.field("target", static_cast<ObjectRef T::*>(&ChaseCamera::target))
        .field("distance", static_cast<float T::*>(&ChaseCamera::distance))
        .field("height", static_cast<float T::*>(&ChaseCamera::height))
        .field("heightDamping", static_cast<float T::*>(&ChaseCamera::heightDamping))
        .field("rotationDamping", static_cast<float T::*>(&ChaseCamera::rotationDamping));
  }

 protected:
  // One follow step over `dtSeconds` of scaled time; nothing without a target.
  void followStep(double dtSeconds);
};

}  // namespace rw
