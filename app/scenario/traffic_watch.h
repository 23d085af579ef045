#pragma once
// What the autopilot sees of the traffic: every computer-driven car, where it
// is and where it goes, so it can slow down for one that will be in its way.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/object_ref.h"

namespace rw {
class Engine;
}

namespace rw::scenario {

class TrafficWatch {
 public:
  // Metres either side of the car's line that count as in its way, and how
  // far short of a car in its way it plans to stop.
  static constexpr float kLaneHalfWidth = 5.0f;
  static constexpr float kStopShort = 9.0f;
  static constexpr float kHorizonSeconds = 6.0f;

  // The traffic cars of the loaded scenes; looked for again now and then.
  void refresh(const Engine& engine);

  // The highest speed at which a car at `position` going along `facing` at
  // `speed` (m/s) can still stop, braking at `brake` m/s^2, short of every
  // traffic car that will cross or stand in its way before it has passed.
  // No limit (a very large number) when nothing will.
  float speedLimit(glm::vec2 position, glm::vec2 facing, float speed, float brake) const;

 private:
  std::vector<ObjectRef> cars_;
};

}  // namespace rw::scenario
