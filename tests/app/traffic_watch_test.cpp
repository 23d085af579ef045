// The autopilot's look at the traffic: which cars make it slow down, and to
// what speed.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/scenario/traffic_watch.h"
#include "game/behaviours/way_points_tandem.h"
#include "game/register_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw::scenario {
namespace {

constexpr float kBrake = 4.5f;

// Our car at the origin facing +z at 30 m/s; one traffic car at 10 m/s.
TEST(TrafficWatch, SlowsOnlyForACarThatWillBeInTheWay) {
  registerGameComponents();
  struct Row {
    const char* name;
    glm::vec2 at;        // the traffic car, on the ground
    float heading;       // degrees, 0 along +z, 90 along +x
    bool moving;
    float wantLimit;     // < 0: no limit
  };
  const float stopBefore100 = std::sqrt(2.0f * kBrake * (100.0f - 3.0f - TrafficWatch::kStopShort));
  const Row rows[] = {
      {"crossing 100 m ahead, in our lane as we get there", {-30.0f, 100.0f}, 90.0f, true, stopBefore100},
      {"crossing 100 m ahead, gone before we get there", {2.0f, 100.0f}, 90.0f, true, -1.0f},
      {"crossing 160 m ahead, there long after we passed", {-80.0f, 160.0f}, 90.0f, true, -1.0f},
      {"crossing behind us", {-10.0f, -20.0f}, 90.0f, true, -1.0f},
      {"on a side road 110 m off, going our way", {110.0f, 50.0f}, 0.0f, true, -1.0f},
      {"standing in our lane 60 m ahead", {0.0f, 60.0f}, 90.0f, false,
       std::sqrt(2.0f * kBrake * (60.0f - 3.0f - TrafficWatch::kStopShort))},
      {"standing 5 m beside our lane", {8.5f, 60.0f}, 0.0f, false, -1.0f},
      {"so near a stop is no longer possible", {0.0f, 10.0f}, 90.0f, false, 0.0f},
      {"around us already: we drive on through", {0.0f, 2.0f}, 90.0f, false, -1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log log;
    Engine engine(Engine::Config{});
    engine.provide<Log>(&log);
    GameObject& car = engine.createObject("Traffic");
    auto* traffic = car.addComponent<WayPointsTandem>();
    GameObject& ahead = engine.createObject("Ahead");
    ahead.transform().setPosition({0, 0, 1000});
    traffic->waypoints = {ahead.ref()};
    traffic->smoothRotation = false;
    if (row.moving) {
      for (int i = 0; i < 20; ++i) engine.frame(1.0 / 60.0);  // up to its 10 m/s
    }
    car.transform().setPosition({row.at.x, 0, row.at.y});
    car.transform().setRotation(glm::angleAxis(glm::radians(row.heading), glm::vec3(0, 1, 0)));
    TrafficWatch watch;
    watch.refresh(engine);
    const float limit = watch.speedLimit({0, 0}, {0, 1}, 30.0f, kBrake);
    if (row.wantLimit < 0) {
      EXPECT_EQ(limit, std::numeric_limits<float>::max());
    } else {
      EXPECT_NEAR(limit, row.wantLimit, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace rw::scenario
