#pragma once
// The HUD's speed readout: put it on a Label. Every frame the label shows
// the player's car's speed in whole km/h, as "87 km/h"; without a car it
// shows "0 km/h".

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class SpeedReadout : public Component {
 public:
  static void reflect(TypeBuilder<SpeedReadout>&) {}

  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
