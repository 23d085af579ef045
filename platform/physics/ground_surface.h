#pragma once
// The surface of the ground a body's colliders make: "asphalt" (also what
// any ground without this component is), "dirt", "grass", "sand" or "snow". The
// wheels of a car read it under each tyre for their grip and rolling drag.
// It is read when the body is built; a change takes effect with the next
// rebuild of the body (activating the object again, say).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class GroundSurface : public Component {
 public:
  std::string surface = "asphalt";

  static void reflect(TypeBuilder<GroundSurface>& t) { t.field("surface", &GroundSurface::surface); }

  void onEnable() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
