// Cost of one 0.02 s physics step in a busy jump level: the car driving
// through 40 balls on a ground mesh.

#include <benchmark/benchmark.h>

#include "platform/physics/world.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace rw::physics {
namespace {

using testing::ball;
using testing::groundMesh;
using testing::kStep;
using testing::staticBody;

void BM_StepCarAnd40Balls(benchmark::State& state) {
  testing::CarScene scene;
  World& world = scene.world;
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(i % 5) * 1.5f - 3.0f;
    const float z = 15.0f + static_cast<float>(i / 5) * 1.5f;
    world.addBody(ball({x, 0.5f + static_cast<float>(i % 3), z}, 0.5f, 20.0f));
  }
  // Drive into the balls in a slow circle so the step keeps colliding.
  world.setVehicleInput(scene.car, 0.6f, 0.2f, 0.0f);
  for (auto _ : state) {
    world.step(kStep);
    benchmark::DoNotOptimize(world.newContacts().data());
  }
  state.counters["speedKmh"] = world.speedKmh(scene.car);
}
BENCHMARK(BM_StepCarAnd40Balls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw::physics
