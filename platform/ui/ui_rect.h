#pragma once
// Where a UI element sits on the 1280 x 720 logical screen. `rect` is
// [x, y, width, height] in logical pixels, measured from the point of the
// parent's rectangle that `anchor` names ([0, 0] its top-left, [0.5, 0.5] its
// centre, [1, 1] its bottom-right) to the same point of this element. With
// `stretch` the element fills its parent and `rect` is ignored.

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class UiRect : public Component {
 public:
  glm::vec4 rect{0, 0, 200, 60};
  glm::vec2 anchor{0, 0};
  bool stretch = false;

  static void reflect(TypeBuilder<UiRect>& t) {
    t.field("rect", &UiRect::rect).field("anchor", &UiRect::anchor).field("stretch", &UiRect::stretch);
  }
};

// The root of a UI tree; canvases with a higher sortOrder draw on top.
class Canvas : public Component {
 public:
  int sortOrder = 0;
  static void reflect(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }
};

}  // namespace rw
