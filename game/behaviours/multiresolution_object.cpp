/*
 * Scales its own object once at start, and offers the position part alone for other objects.
 */
#include "game/behaviours/multiresolution_object.h"

#include "game/behaviours/aspect_scale.h"
#include "platform/engine/engine.h"

namespace rw {

void MultiresolutionObject::start() {
  x = kReferenceWidth;
  y = kReferenceHeight;
  Screen& screen = engine().screen();
  screen.orientation = Orientation::LandscapeLeft;
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  scaleXForScreen(gameObject(), w, h);
  scalePositionXForScreen(gameObject(), w, h);
}

// The result replaces the old x, so calls compound: at 1000 x 480, 100 becomes 125, then 156.25.
void MultiresolutionObject::MultiScaleX(GameObject& obj) {
  const Screen& screen = engine().screen();
  scalePositionXForScreen(obj, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

}  // namespace rw
