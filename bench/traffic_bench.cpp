// Cost of waypoint traffic: the per-frame work of N traffic cars (three rays
// each, the move and the turn; goal for 100 cars: at most 0.5 ms a frame), and
// a whole headless frame of a level-sized world with and without them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/behaviours/way_points_tandem.h"
#include "game/register_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace rw {
namespace {

// Ground, a thousand roadside props and `cars` traffic cars looping on
// square routes, a lane each.
class TrafficScene {
 public:
  explicit TrafficScene(int cars) : engine_(Engine::Config{{}, true}) {
    registerGameComponents();
    engine_.addSubsystem(&physics_);
    engine_.provide<PhysicsSystem>(&physics_);
    GameObject& ground = engine_.createObject("Ground");
    ground.setTag("Concrete");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>()->size = {4000, 1, 4000};
    for (int i = 0; i < 1000; ++i) {
      GameObject& prop = engine_.createObject("Prop" + std::to_string(i));
      prop.transform().setPosition({-1500.0f + 97.0f * float(i % 31), 1.0f, -1500.0f + 89.0f * float(i / 31)});
      prop.addComponent<BoxCollider>()->size = {2, 2, 2};
    }
    for (int i = 0; i < cars; ++i) {
      const float x = -900.0f + 18.0f * float(i);
      std::vector<ObjectRef> route;
      for (const glm::vec3 corner : {glm::vec3(x, 0, 300), glm::vec3(x + 12, 0, 300), glm::vec3(x + 12, 0, -300),
                                     glm::vec3(x, 0, -300)}) {
        GameObject& point = engine_.createObject("Waypoint");
        point.transform().setPosition(corner);
        route.push_back(point.ref());
      }
      GameObject& car = engine_.createObject("Traffic" + std::to_string(i));
      car.setTag(i % 3 == 0 ? "Truck" : "Untagged");
      car.transform().setPosition({x, 0.0f, -250.0f});
      car.addComponent<Rigidbody>()->setKinematic(true);
      car.addComponent<BoxCollider>()->size = {2.0f, 1.6f, 4.5f};
      auto* traffic = car.addComponent<WayPointsTandem>();
      traffic->waypoints = route;
      traffic_.push_back(traffic);
    }
    for (int i = 0; i < 120; ++i) engine_.frame(1.0 / 60.0);  // up to speed
  }
  Engine& engine() { return engine_; }
  const std::vector<WayPointsTandem*>& traffic() const { return traffic_; }

 private:
  Engine engine_;
  PhysicsSystem physics_;
  std::vector<WayPointsTandem*> traffic_;
};

void BM_TrafficUpdate(benchmark::State& state) {
  TrafficScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (WayPointsTandem* car : scene.traffic()) car->update();
  }
  state.counters["cars"] = static_cast<double>(scene.traffic().size());
}
BENCHMARK(BM_TrafficUpdate)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTraffic(benchmark::State& state) {
  TrafficScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.engine().frame(1.0 / 60.0);
  state.counters["cars"] = static_cast<double>(scene.traffic().size());
}
BENCHMARK(BM_FrameWithTraffic)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw
