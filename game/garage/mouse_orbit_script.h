#pragma once
// The garage camera: it orbits its target, following the player's drags on
// the garage's drag area and turning slowly by itself otherwise. Pitch stays
// within limits; position and rotation ease towards the orbit.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class MouseOrbitScript : public Component {
 public:
  // Idle turn in degrees per frame, whatever the frame's length.
  static constexpr float kIdleDegreesPerFrame = 0.04f;
  // A drag turns by the pointer axes times the speeds times this.
  static constexpr float kDragGain = 0.02f;

  ObjectRef target;
  float distance = 10;
  float lerpSpeed = 15;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  bool isDrag = false;
  // Yaw and pitch of the orbit in degrees; yaw is never wrapped.
  float x = 0;
  float y = 0;
  // Where the camera eases towards, rewritten every frame.
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 position{0.0f};

  static void reflect(TypeBuilder<MouseOrbitScript>& t) {
    t.field("target", &MouseOrbitScript::target, kRequired)
        .field("distance", &MouseOrbitScript::distance)
        .field("lerpSpeed", &MouseOrbitScript::lerpSpeed)
        .field("xSpeed", &MouseOrbitScript::xSpeed)
        .field("ySpeed", &MouseOrbitScript::ySpeed)
        .field("yMinLimit", &MouseOrbitScript::yMinLimit)
        .field("yMaxLimit", &MouseOrbitScript::yMaxLimit)
        .field("isDrag", &MouseOrbitScript::isDrag)
        .field("x", &MouseOrbitScript::x)
        .field("y", &MouseOrbitScript::y)
        .field("position", &MouseOrbitScript::position);
  }

  void start() override;
  void update() override;

  // Wired to the scene's drag relay; also public for other callers.
  void OnPointerDrag(const PointerEvent& eventData);
  void OnEndDrag(const PointerEvent& eventData);
  // Folds the angle once into -360..360, then clamps it to min..max.
  static float ClampAngle(float angle, float min, float max);

 private:
  void HandleDragEvent();
};

}  // namespace rw
