#pragma once
// A point light at its object's position: it adds `color` times `intensity`
// to the surfaces within `range` metres, fading to nothing at the range. The
// sun and the sky light every scene already; point lights are the lamps,
// beacons and garage lights on top. Switching the component off puts the
// light out; its object stays. A `nightOnly` light (a car's headlights, a
// road lamp) shines only under a night SceneLook.

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.95f, 0.85f, 1.0f};  // sRGB; alpha unused
  float range = 10.0f;                        // metres
  float intensity = 1.0f;                     // 1 lights a surface at the light as the sun would
  bool nightOnly = false;

  static void reflect(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("range", &Light::range).field("intensity", &Light::intensity)
        .field("nightOnly", &Light::nightOnly);
  }

  // Whether it lights anything this frame: on, on an active object, reaching somewhere, not black.
  bool shining() const;
};

}  // namespace rw
