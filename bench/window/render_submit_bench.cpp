// What drawing many things costs the main thread: 10,000 still boxes in four
// colours, 10,000 copies of one prop (a post: a cylinder) in two, and 10,000
// boxes casting blob shadows, all in view, drawn in a real window at
// 1280 x 720 with Mesa's software GL (on a virtual display the benchmark
// starts when there is none). Each scene is
// drawn with the still scenery merged into batches, as the game draws; with
// no batches but the copies of one mesh drawn together (instanced), as the
// game draws things that move; and with every renderer a draw of its own,
// all in the same run.
//
// Per frame: "collect" is the scene walk alone (camera, culling, shadows,
// batches; no GL), "submit" the whole SceneRenderer::draw (collect, then the
// GL calls up to the end of the scene), "finish" the wait for the picture
// after it (glFinish), all on the main thread. Median and 99th percentile.
// Mesa's software renderer turns vertices into triangles on the thread that
// calls it, so "submit" holds that work too; with --driver-thread Mesa runs
// its GL on a thread of its own (mesa_glthread) and "submit" is what the
// game's thread spends.
//
//   build/default/bench/window/render_submit_bench [--driver-thread] [frames, default 120]

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/virtual_display.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/render/gl.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/scene/register_scene.h"
#include "platform/scene/scene_collector.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/static_batches.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

struct Figures {
  double median = 0, p99 = 0;
};

Figures summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return {};
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, size_t(0.99 * double(ms.size())))]};
}

// A 100 x 100 field of things 2 m apart, seen whole from above and behind.
void buildField(rw::Engine& engine, const char* mesh, const std::vector<glm::vec4>& colours, glm::vec3 scale,
                bool castShadow) {
  rw::GameObject& eye = engine.createObject("Eye");
  eye.transform().setPosition({0.0f, 120.0f, -150.0f});
  eye.transform().lookAt({0.0f, 0.0f, 0.0f});
  auto* camera = eye.addComponent<rw::Camera>();
  camera->farClip = 1000.0f;
  rw::GameObject& field = engine.createObject("Field");
  for (int i = 0; i < 10000; ++i) {
    rw::GameObject& thing = engine.createObject("Thing", &field);
    thing.transform().setLocalPosition({float(i % 100) * 2.0f - 99.0f, scale.y * 0.5f, float(i / 100) * 2.0f - 99.0f});
    thing.transform().setLocalScale(scale);
    auto* renderer = thing.addComponent<rw::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->color = colours[size_t(i) % colours.size()];
    renderer->castShadow = castShadow;
  }
}

struct Run {
  Figures collect, submit, finish;
  int draws = 0;
  int meshes = 0;
};

enum class Mode { Batched, Instanced, OneEach };

const char* nameOf(Mode mode) {
  switch (mode) {
    case Mode::Batched: return "batched";
    case Mode::Instanced: return "instanced";
    case Mode::OneEach: return "one each";
  }
  return "";
}

Run measure(rw::Engine& engine, rw::render::SceneMeshes& meshes, rw::render::Window& window, Mode mode,
            int frames) {
  const bool batching = mode == Mode::Batched;
  rw::render::SceneRenderer scene(meshes);
  std::string error;
  if (!scene.init(&error)) {
    std::fprintf(stderr, "render_submit_bench: %s\n", error.c_str());
    std::exit(1);
  }
  scene.setStaticBatching(batching);
  scene.setInstancing(mode != Mode::OneEach);
  rw::render::SceneCollector collector(meshes);
  collector.setStaticBatching(batching);
  const glm::ivec2 size = window.drawableSize();
  std::vector<double> collect, submit, finish;
  constexpr int kWarmup = 10;  // the batches form in the first frames
  for (int i = 0; i < frames + kWarmup; ++i) {
    auto start = Clock::now();
    collector.collect(engine, float(size.x) / float(size.y));
    const double collected = msSince(start);
    start = Clock::now();
    scene.draw(engine, size);
    const double submitted = msSince(start);
    start = Clock::now();
    glFinish();
    const double finished = msSince(start);
    window.swap();
    if (i < kWarmup) continue;
    collect.push_back(collected);
    submit.push_back(submitted);
    finish.push_back(finished);
  }
  Run run{summarise(collect), summarise(submit), summarise(finish), scene.renderer().lastFrameStats().drawCalls,
          int(scene.lastFrame().meshes.size())};
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool driverThread = !args.empty() && args.front() == "--driver-thread";
  if (driverThread) args.erase(args.begin());
  const int frames = !args.empty() ? std::max(20, std::atoi(args.front().c_str())) : 120;
  if (driverThread) setenv("mesa_glthread", "true", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  unsetenv("SDL_VIDEODRIVER");
  rw::bench::VirtualDisplay display;
  const char* existing = std::getenv("DISPLAY");
  if (!existing || !*existing) {
    std::string error;
    if (!display.start(&error)) {
      std::fprintf(stderr, "render_submit_bench: %s\n", error.c_str());
      return 1;
    }
  }
  rw::render::WindowConfig config;
  config.vsync = false;
  config.msaaSamples = 0;  // as the game plays on the software renderer
  std::string error;
  auto window = rw::render::Window::create(config, &error);
  if (!window) {
    std::fprintf(stderr, "render_submit_bench: %s\n", error.c_str());
    return 1;
  }
  rw::registerSceneComponents(rw::registry());

  struct Case {
    const char* name;
    const char* mesh;
    std::vector<glm::vec4> colours;
    glm::vec3 scale;
    bool castShadow = false;
  };
  const std::vector<Case> cases = {
      {"10,000 boxes, 4 colours", "box",
       {{0.8f, 0.3f, 0.2f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.3f, 0.4f, 0.8f, 1}, {0.7f, 0.7f, 0.6f, 1}},
       {1.0f, 1.0f, 1.0f}},
      {"10,000 props, 2 colours", "cylinder", {{0.45f, 0.3f, 0.2f, 1}, {0.3f, 0.5f, 0.25f, 1}}, {0.4f, 3.0f, 0.4f}},
      {"10,000 shadow casters", "box", {{0.7f, 0.7f, 0.6f, 1}}, {1.0f, 1.0f, 1.0f}, true},
  };
  for (const Case& c : cases) {
    rw::Engine engine(rw::Engine::Config{});
    rw::render::SceneMeshes meshes("");
    engine.provide(&meshes);
    buildField(engine, c.mesh, c.colours, c.scale, c.castShadow);
    for (Mode mode : {Mode::Batched, Mode::Instanced, Mode::OneEach}) {
      const Run run = measure(engine, meshes, *window, mode, frames);
      std::printf("%-24s %-9s collect median %6.2f ms p99 %6.2f | submit median %6.2f ms p99 %6.2f | finish median "
                  "%6.2f ms | %5d draw calls\n",
                  c.name, nameOf(mode), run.collect.median, run.collect.p99, run.submit.median,
                  run.submit.p99, run.finish.median, run.draws);
      std::fflush(stdout);
    }
  }
  std::printf("(1280 x 720, %s, in a real window%s%s)\n", window->glRenderer().c_str(),
              existing && *existing ? "" : " on a virtual display", driverThread ? ", GL on Mesa's own thread" : "");
  return 0;
}
