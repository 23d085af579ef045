#include "app/scenario/traffic_watch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "game/behaviours/way_points_tandem.h"
#include "platform/engine/engine.h"

namespace rw::scenario {
namespace {

constexpr float kNoLimit = std::numeric_limits<float>::max();
constexpr float kReach = 3.0f;        // half a car's length, ours or theirs
constexpr float kTimeMargin = 0.8f;   // seconds kept between us and a crossing car

}  // namespace

void TrafficWatch::refresh(const Engine& engine) {
  cars_.clear();
  for (Component* car : engine.findAllComponents(ComponentTypeName<WayPointsTandem>::value)) {
    if (car->gameObject().activeInHierarchy()) cars_.push_back(car->gameObject().ref());
  }
}

float TrafficWatch::speedLimit(glm::vec2 position, glm::vec2 facing, float speed, float brake) const {
  const glm::vec2 right(facing.y, -facing.x);
  const float ours = std::max(speed, 0.5f);
  float limit = kNoLimit;
  for (const ObjectRef& ref : cars_) {
    GameObject* car = ref.get();
    if (!car || !car->activeInHierarchy()) continue;
    const auto* traffic = car->getComponent<WayPointsTandem>();
    if (!traffic) continue;
    const glm::vec3 p = car->transform().position();
    const glm::vec3 f = car->transform().forward();
    const glm::vec2 rel = glm::vec2(p.x, p.z) - position;
    const glm::vec2 velocity = glm::vec2(f.x, f.z) * traffic->speed();
    const float along = glm::dot(rel, facing), side = glm::dot(rel, right);
    const float alongSpeed = glm::dot(velocity, facing), sideSpeed = glm::dot(velocity, right);

    // When it is in our lane, within the horizon.
    float enter = 0.0f, leave = kHorizonSeconds;
    if (std::abs(sideSpeed) < 0.2f) {
      if (std::abs(side) >= kLaneHalfWidth) continue;
    } else {
      const float t1 = (-kLaneHalfWidth - side) / sideSpeed, t2 = (kLaneHalfWidth - side) / sideSpeed;
      enter = std::max(0.0f, std::min(t1, t2));
      leave = std::min(kHorizonSeconds, std::max(t1, t2));
      if (enter >= leave) continue;
    }
    // Where along our line it is meanwhile, and when we would be there.
    const float nearest = std::min(along + alongSpeed * enter, along + alongSpeed * leave) - kReach;
    const float farthest = std::max(along + alongSpeed * enter, along + alongSpeed * leave) + kReach;
    if (farthest < -kReach) continue;  // behind us
    if (nearest <= kReach) continue;   // we are in it already: drive on through
    const float arrive = (nearest - kReach) / ours, gone = (farthest + kReach) / ours;
    if (gone < enter - kTimeMargin || arrive > leave + kTimeMargin) continue;
    const float room = nearest - kStopShort;
    limit = std::min(limit, room > 0.0f ? std::sqrt(2.0f * brake * room) : 0.0f);
  }
  return limit;
}

}  // namespace rw::scenario
