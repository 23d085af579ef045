#pragma once
// Fits a sprite made for the 800 x 480 reference screen to the screen's
// aspect before the first frame: its x scale and x position grow with a wider
// screen. It reads the screen size before asking for landscape.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class Multires : public Component {
 public:
  void start() override;

 private:
  float x = 0;  // the reference size, kept as the sprite's authors set it
  float y = 0;
};

}  // namespace rw
