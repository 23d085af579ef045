#pragma once
// The HUD's gate counter on a career level: "Gate 2 of 4" names the gate the
// car heads for, read from the car's checkpoint tracker and the level's
// record; "Finish" once the last gate is passed. On a jump course and in the
// timer-less drive there are no gates: its plate stays hidden.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class GateCounter : public Component {
 public:
  ObjectRef plate;        // shown only while a route with gates is driven
  CompRef<Label> text;

  static void reflect(TypeBuilder<GateCounter>& t) {
    t.field("plate", &GateCounter::plate, kRequired).field("text", &GateCounter::text, kRequired);
  }

  void start() override;
  void update() override;

 private:
  bool career_ = false;
};

}  // namespace rw
