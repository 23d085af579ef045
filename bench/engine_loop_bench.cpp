// The engine's frame against a plain loop of virtual calls doing the same
// work, in one process: each Update reads the frame time and moves its object
// along a circle. Two scenes of 100,000 components, ten to an object:
//   every   every component has an Update
//   mixed   one in ten has an Update, the rest have no per-frame callback
//           (as most of a level's renderers and colliders), which the plain
//           loop never visits
// Prints, per scene, the median and 99th percentile of the per-component cost
// over many frames, and the ratio engine / plain loop (the goal is <= 1.3).
//
//   build/default/bench/engine_loop_bench [components]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "bench/support/circler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace rw {
namespace {

// A component with settings but no per-frame callback.
class LoopStill : public Component {
 public:
  float weight = 1.0f;
};

struct Figures {
  double median;
  double p99;
};

Figures summarise(std::vector<double> nsPerComponent) {
  std::sort(nsPerComponent.begin(), nsPerComponent.end());
  auto at = [&](double p) {
    return nsPerComponent[std::min(nsPerComponent.size() - 1, size_t(p * double(nsPerComponent.size())))];
  };
  return {at(0.5), at(0.99)};
}

void runScene(const char* label, int components, int updateEvery) {
  Engine engine(Engine::Config{{}, true});
  std::vector<Component*> updaters;
  for (int i = 0; i < components; i += 10) {
    GameObject& object = engine.createObject("Object" + std::to_string(i));
    for (int k = i; k < components && k < i + 10; ++k) {
      if (k % updateEvery == 0) {
        auto* c = object.addComponent<bench::Circler>();
        c->degreesPerSecond = 30.0f + static_cast<float>(k % 60);
        updaters.push_back(c);
      } else {
        object.addComponent<LoopStill>();
      }
    }
  }
  engine.frame(1.0 / 60.0);  // everyone's Start

  constexpr int kWarmup = 20;
  constexpr int kSamples = 300;
  std::vector<double> engineNs;
  std::vector<double> plainNs;
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < kWarmup + kSamples; ++i) {
    // Interleaved, so that both see the same machine load.
    auto t0 = Clock::now();
    engine.frame(1.0 / 60.0);
    auto t1 = Clock::now();
    for (Component* c : updaters) c->update();
    auto t2 = Clock::now();
    if (i < kWarmup) continue;
    engineNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / double(updaters.size()));
    plainNs.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / double(updaters.size()));
  }
  const Figures e = summarise(engineNs);
  const Figures p = summarise(plainNs);
  std::printf("%-6s %7d components, %6zu with Update: engine %6.2f ns median %6.2f p99 | plain loop %6.2f ns median "
              "%6.2f p99 | ratio %.2f (goal <= 1.30)\n",
              label, components, updaters.size(), e.median, e.p99, p.median, p.p99, e.median / p.median);
}

}  // namespace
}  // namespace rw

int main(int argc, char** argv) {
  rw::registry().add<rw::bench::Circler>("BenchLoopCircler");
  rw::registry().add<rw::LoopStill>("BenchLoopStill");
  const int components = argc > 1 ? std::atoi(argv[1]) : 100000;
  rw::runScene("every", components, 1);
  rw::runScene("mixed", components, 10);
  return 0;
}
