#pragma once
// A jolt of the camera it sits on: kick() shakes it at once, and the shake
// dies away over a fraction of a second. The shake only pitches and rolls the
// view, after every follow step of the frame, so a chase camera that steers
// by its own heading and height never drifts with it.

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class CameraShake : public Component {
 public:
  float maxDegrees = 3.5f;      // the tilt of a full kick
  float decayPerSecond = 5.0f;  // how fast a kick dies away (e-folds per second)

  static void reflect(TypeBuilder<CameraShake>& t) {
    t.field("maxDegrees", &CameraShake::maxDegrees).field("decayPerSecond", &CameraShake::decayPerSecond);
  }

  // Shakes the view with `strength` 0..1 from this frame on; a weaker kick
  // than the shake still running changes nothing.
  void kick(float strength);
  // What is left of the last kick now (0..1).
  float strength() const;
  // The tilt in degrees the shake gave the view this frame.
  float tiltDegrees() const { return tilt_; }

  void lateUpdate() override;
  void onDisable() override;

 private:
  float strengthAt(double now) const;

  void undoTilt();

  float kicked_ = 0.0f;
  double kickedAt_ = -1.0;
  float tilt_ = 0.0f;
  // The tilt put on last frame and the rotation it left, so a camera that
  // nothing turns again (one standing still) is set straight afterwards.
  glm::quat applied_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat left_{1.0f, 0.0f, 0.0f, 0.0f};
  bool tilted_ = false;
};

}  // namespace rw
