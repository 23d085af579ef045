// Cost of one headless frame (Engine::frame at 1/60 s) as the number of live
// components grows. Each component's Update does what a small game behaviour
// does: reads the frame time and moves its object along a circle.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/glm.hpp>

#include "bench/support/circler.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_files.h"

namespace rw {
namespace {

using bench::Circler;

void BM_Frame(benchmark::State& state) {
  static const bool registered = (registry().add<Circler>("BenchCircler"), true);
  (void)registered;
  const int components = static_cast<int>(state.range(0));
  Engine engine(Engine::Config{{}, true});
  // Ten components to an object, as a scene's busier objects have.
  for (int i = 0; i < components; i += 10) {
    GameObject& object = engine.createObject("Circler" + std::to_string(i));
    for (int k = i; k < components && k < i + 10; ++k) {
      auto* c = object.addComponent<Circler>();
      c->degreesPerSecond = 30.0f + static_cast<float>(k % 60);
    }
  }
  engine.frame(1.0 / 60.0);  // everyone's Start
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.counters["components"] = components;
  state.counters["per_component"] =
      benchmark::Counter(components, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Cost of replacing a scene that has many root objects (a scene built from
// generated props puts each at the root): the time per root should stay flat.
void BM_UnloadSceneOfRoots(benchmark::State& state) {
  const int roots = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / ("rw_unload_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "empty.json") << R"({ "scene": "Empty", "objects": [] })";
  {
    Engine engine(Engine::Config{dir, true});
    engine.scenes().scan();
    std::string error;
    for (auto _ : state) {
      state.PauseTiming();
      engine.loadSceneNow("Empty", &error);
      for (int i = 0; i < roots; ++i) engine.createObject("Prop");
      state.ResumeTiming();
      engine.loadSceneNow("Empty", &error);
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["roots"] = roots;
  state.counters["per_root"] =
      benchmark::Counter(roots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw
