#pragma once
// Emphasises the entry of a horizontal list nearest a centre marker: the
// centred entry eases to full size, its neighbours to a little less, and
// every other entry is drawn small. It only scales; the list scrolls by itself.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"

namespace rw {

class ScrollRectSnap : public Component {
 public:
  // The far zone's fixed easing rate per second: with a 0.02 s step the far
  // scale is 0.7 x full size - 0.3.
  static constexpr float kFarEasingPerSecond = 15.0f;

  std::vector<CompRef<Button>> btn;
  CompRef<UiRect> center;
  float width = 0;
  float Height = 0;
  float speed = 0;

  static void reflect(TypeBuilder<ScrollRectSnap>& t) {
    t.field("btn", &ScrollRectSnap::btn, kRequired)
        .field("center", &ScrollRectSnap::center, kRequired)
        .field("width", &ScrollRectSnap::width)
        .field("Height", &ScrollRectSnap::Height)
        .field("speed", &ScrollRectSnap::speed)
        .field("distance", &ScrollRectSnap::distance);
  }

  void start() override;
  void fixedUpdate() override;

  enum class Zone { Centred, Neighbour, Far };
  // d is the centre's horizontal position minus the entry's, in UI world units.
  static Zone zoneOf(float d);

 private:
  std::vector<float> distance;  // the last measured d of each entry
  glm::vec2 oldSize{0.0f};
  glm::vec2 userSize{0.0f};
};

}  // namespace rw
