#pragma once
// The per-frame work the engine benchmarks time: each Update reads the frame
// time and moves its object along a circle.

#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace rw::bench {

class Circler : public Component {
 public:
  float radius = 2.0f;
  float degreesPerSecond = 90.0f;

  void update() override {
    angleDegrees_ += degreesPerSecond * static_cast<float>(Engine::current().clock().deltaTime());
    if (angleDegrees_ >= 360.0f) angleDegrees_ -= 360.0f;
    const float a = glm::radians(angleDegrees_);
    transform().setLocalPosition({radius * std::sin(a), 0.0f, radius * std::cos(a)});
  }

 private:
  float angleDegrees_ = 0.0f;
};

}  // namespace rw::bench
