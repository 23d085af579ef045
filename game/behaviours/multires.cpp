/*
 * Both scalings use the size read before the orientation request. On a 1000 x 480 screen each x is
 * multiplied by 1.25.
 */
#include "game/behaviours/multires.h"

#include "game/behaviours/aspect_scale.h"
#include "platform/engine/engine.h"

namespace rw {

void Multires::start() {
  x = kReferenceWidth;
  y = kReferenceHeight;
  Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  screen.orientation = Orientation::LandscapeLeft;
  scaleXForScreen(gameObject(), w, h);
  scalePositionXForScreen(gameObject(), w, h);
}

}  // namespace rw
