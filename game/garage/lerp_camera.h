#pragma once
// Turns its object from one reference rotation to another as the game's
// clock runs: the blend reaches `to` once speed x game time (seconds of
// scaled time since the game started, never reset by a scene load) reaches 1.

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

class lerpcamera : public Component {
 public:
  ObjectRef from;
  ObjectRef to;
  float speed = 0.1f;

  static void reflect(TypeBuilder<lerpcamera>& t) {
    t.field("from", &lerpcamera::from, kRequired)
        .field("to", &lerpcamera::to, kRequired)
        .field("speed", &lerpcamera::speed);
  }

  void update() override;
};

}  // namespace rw
