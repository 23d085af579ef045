#pragma once
// Circles its object about the vertical line through (0, -4.5, 0), turning
// it as it goes, at `rotationSpeed` degrees per second of scaled time.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class RotateAround : public Component {
 public:
  static constexpr glm::vec3 kPivot{0.0f, -4.5f, 0.0f};

  float rotationSpeed = 0;

  static void reflect(TypeBuilder<RotateAround>& t) { t.field("rotationSpeed", &RotateAround::rotationSpeed); }

  void update() override;
};

}  // namespace rw
