#pragma once
// Turns its object about the vertical by the curve: each frame the yaw steps
// by the curve's value at the time since the first frame, times `speed`
// (degrees a frame, not per second), and pitch and roll go back to level.

#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class Rotator : public Component {
 public:
  AnimationCurve curve;
  float speed = 0;

  static void reflect(TypeBuilder<Rotator>& t) { t.field("curve", &Rotator::curve).field("speed", &Rotator::speed); }

  void update() override;
  float elapsed() const { return time; }

 private:
  float time = 0;
};

}  // namespace rw
