// Frame time of the windowed game at 1280 x 720 under Mesa's software
// renderer, drawn off screen: a whole frame each time (events, the engine's
// frame, the 3D scene, the UI and the buffer swap, vsync off). The scene is a
// level of the size the game's levels have: a long road with kerbs, a few
// hundred trees, balls with shadows, a checkpoint ring, particle bursts and
// the HUD, with the camera driving along the road. Reports the median and the
// 99th percentile of 600 frames. If the game's own "GamePlay" and "FreeMode"
// scenes exist, they are measured too; in free roam the car drives a wide
// curve across the world with the far chase camera behind it.
//
//   build/default/bench/window/frame_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "app/game_host.h"
#include "app/window_host.h"
#include "platform/render/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/store.h"
#include "platform/scene/scene_view.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr int kWarmupFrames = 30;
constexpr int kMeasuredFrames = 600;

std::string box(const std::string& name, glm::vec3 p, glm::vec3 s, glm::vec4 c, const char* mesh = "box",
                bool shadow = false) {
  std::ostringstream o;
  o << R"({ "name": ")" << name << R"(", "position": [)" << p.x << "," << p.y << "," << p.z << R"(], "scale": [)"
    << s.x << "," << s.y << "," << s.z << R"(], "components": [ { "type": "MeshRenderer", "mesh": ")" << mesh
    << R"(", "color": [)" << c.r << "," << c.g << "," << c.b << "," << c.a << R"(], "castShadow": )"
    << (shadow ? "true" : "false") << " } ] }";
  return o.str();
}

std::string levelScene() {
  std::vector<std::string> objects;
  objects.push_back(R"({ "name": "Eye", "position": [0, 4, -12], "rotation": [12, 0, 0],
    "components": [ { "type": "Camera", "fieldOfView": 60, "farClip": 600 } ] })");
  for (int i = 0; i < 40; ++i) {
    const float z = float(i) * 10.0f;
    objects.push_back(box("Road" + std::to_string(i), {0, 0.05f, z}, {9, 0.1f, 10}, {0.25f, 0.26f, 0.28f, 1}));
    for (int side : {-1, 1}) {
      objects.push_back(box("Kerb" + std::to_string(i) + std::to_string(side), {side * 4.85f, 0.08f, z},
                            {0.7f, 0.16f, 10}, i % 2 ? glm::vec4(0.8f, 0.15f, 0.13f, 1) : glm::vec4(0.92f, 0.92f, 0.9f, 1)));
    }
    objects.push_back(box("Line" + std::to_string(i), {0, 0.105f, z}, {0.2f, 0.01f, 4}, {0.95f, 0.93f, 0.85f, 1}));
  }
  for (int i = 0; i < 200; ++i) {
    const float side = i % 2 ? -1.0f : 1.0f;
    const float x = side * (12.0f + float((i * 7) % 23));
    const float z = float(i) * 2.0f;
    const float h = 3.0f + float((i * 5) % 4) * 0.8f;
    objects.push_back(box("Trunk" + std::to_string(i), {x, h * 0.3f, z}, {0.4f, h * 0.6f, 0.4f}, {0.42f, 0.28f, 0.17f, 1},
                          "cylinder"));
    objects.push_back(box("Crown" + std::to_string(i), {x, h * 0.75f, z}, {h * 0.8f, h * 0.9f, h * 0.8f},
                          {0.2f, 0.45f, 0.17f, 1}, "sphere", true));
  }
  for (int i = 0; i < 20; ++i) {
    objects.push_back(box("Ball" + std::to_string(i), {float(i % 5) * 1.6f - 3.2f, 0.7f, 30.0f + float(i) * 6.0f},
                          glm::vec3(1.2f), {0.15f + 0.04f * float(i % 5), 0.45f, 0.95f, 1}, "sphere", true));
  }
  objects.push_back(box("Ring", {0, 4.6f, 120}, {9.5f, 9.5f, 9.5f}, {0.2f, 0.9f, 0.4f, 1}, "torus"));
  objects.push_back(box("Car", {0, 0.7f, 0}, {1.9f, 0.8f, 4.1f}, {0.86f, 0.1f, 0.12f, 1}, "box", true));
  objects.push_back(R"({ "name": "Dust", "position": [0, 0.4, -2],
    "components": [ { "type": "ParticleBurst", "count": 80, "color": [0.72, 0.64, 0.52, 0.5], "lifetime": 2 } ] })");
  objects.push_back(R"({ "name": "Confetti", "position": [0, 3, 120],
    "components": [ { "type": "ParticleBurst", "count": 150, "lifetime": 3 } ] })");
  objects.push_back(R"({ "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "UiRect", "stretch": true } ],
    "children": [
      { "name": "Clock", "components": [ { "type": "UiRect", "rect": [0, 18, 220, 84], "anchor": [0.5, 0] },
        { "type": "Panel", "style": "hud", "color": [0.1, 0.12, 0.18, 0.85] } ],
        "children": [ { "name": "Time", "components": [ { "type": "UiRect", "stretch": true },
          { "type": "Label", "text": "1:59", "fontSize": 60 } ] } ] },
      { "name": "Level", "components": [ { "type": "UiRect", "rect": [24, 22, 400, 104] },
        { "type": "Panel", "color": [0.97, 0.97, 0.98, 0.94] } ],
        "children": [ { "name": "Name", "components": [ { "type": "UiRect", "rect": [24, 20, 360, 60] },
          { "type": "Label", "text": "Level 1 - Ridge Run", "fontSize": 34, "align": "left", "color": [0.1, 0.1, 0.15, 1] } ] } ] },
      { "name": "Speed", "components": [ { "type": "UiRect", "rect": [40, 600, 300, 90] },
        { "type": "Label", "text": "87 km/h", "fontSize": 64, "align": "left" } ] },
      { "name": "Pause", "components": [ { "type": "UiRect", "rect": [-40, 30, 90, 90], "anchor": [1, 0] },
        { "type": "Button", "color": [0.95, 0.6, 0.1, 1], "rounding": 45 },
        { "type": "Image", "sprite": "pause" } ] },
      { "name": "Left", "components": [ { "type": "UiRect", "rect": [40, -40, 150, 150], "anchor": [0, 1] },
        { "type": "HoldButton", "axis": "steer", "value": -1, "sprite": "arrowLeft" } ] },
      { "name": "Right", "components": [ { "type": "UiRect", "rect": [220, -40, 150, 150], "anchor": [0, 1] },
        { "type": "HoldButton", "axis": "steer", "value": 1, "sprite": "arrow" } ] },
      { "name": "Gas", "components": [ { "type": "UiRect", "rect": [-40, -40, 150, 150], "anchor": [1, 1] },
        { "type": "HoldButton", "axis": "throttle", "value": 1, "sprite": "arrowUp" } ] },
      { "name": "Brake", "components": [ { "type": "UiRect", "rect": [-220, -40, 150, 150], "anchor": [1, 1] },
        { "type": "HoldButton", "axis": "brake", "value": 1, "sprite": "arrowDown" } ] }
    ] })");
  std::string json = R"({ "scene": "Bench Level", "objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) json += (i ? ",\n" : "\n") + objects[i];
  return json + "\n] }\n";
}

class BenchContent {
 public:
  BenchContent() : dir_(fs::temp_directory_path() / ("rw_frame_bench_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    const fs::path game = RIDGEWAY_CONTENT_DIR;
    for (const char* part : {"fonts", "sounds", "prefabs", "meshes", "textures"}) {
      if (fs::exists(game / part)) fs::create_directory_symlink(game / part, dir_ / part);
    }
    std::ofstream(dir_ / "scenes" / "bench_level.json") << levelScene();
    if (fs::exists(game / "scenes")) {
      for (const auto& entry : fs::directory_iterator(game / "scenes"))
        fs::create_symlink(entry.path(), dir_ / "scenes" / entry.path().filename());
    }
  }
  ~BenchContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// `beforeBoot` runs once the game host exists and before the scene starts (store values, held inputs).
void measureFrames(benchmark::State& state, const std::string& scene, bool drive, bool asPlayed,
                   const std::function<void(Engine&)>& beforeBoot = {}) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  BenchContent content;
  HostOptions options;
  options.contentDir = content.dir();
  options.window = WindowOptions{{1280, 720}, false, false, false};
  options.window->fastOnSoftwareGl = asPlayed;
  GameHost host(options);
  if (beforeBoot) beforeBoot(host.engine());
  std::string error;
  if (!host.boot(scene, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameObject* eye = host.engine().findByPath("/Eye");
  GameObject* car = host.engine().findByPath("/Car");
  std::vector<double> frameMs;
  frameMs.reserve(kMeasuredFrames);
  for (auto _ : state) {
    for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
      if (drive && eye && car) {
        // Along the road at 90 km/h, the bursts replaying now and then.
        const float z = float(i) * 25.0f / 60.0f;
        eye->transform().setPosition({0, 4, z - 12});
        car->transform().setPosition({0, 0.7f, z});
        if (i % 90 == 0) host.engine().findByPath("/Dust")->getComponent<ParticleBurst>()->Play();
      }
      const auto start = std::chrono::steady_clock::now();
      host.frame();
      const auto end = std::chrono::steady_clock::now();
      if (i >= kWarmupFrames) frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  std::sort(frameMs.begin(), frameMs.end());
  auto percentile = [&](double p) { return frameMs[std::min(frameMs.size() - 1, size_t(p * double(frameMs.size())))]; };
  state.counters["median_ms"] = percentile(0.5);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["median_fps"] = 1000.0 / percentile(0.5);
  state.counters["msaa"] = host.window()->window().msaaSamples();
  state.SetLabel(host.window()->glRenderer());
}

// As the game is played (no multisampling on a CPU renderer) and as scripts
// draw their pictures (4x multisampling).
void BM_FrameBenchLevel(benchmark::State& state) { measureFrames(state, "Bench Level", true, true); }
BENCHMARK(BM_FrameBenchLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_FrameBenchLevelMultisampled(benchmark::State& state) { measureFrames(state, "Bench Level", true, false); }
BENCHMARK(BM_FrameBenchLevelMultisampled)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's own play scene, once it exists: career level 1 as the garage leaves it.
void BM_FrameGamePlay(benchmark::State& state) {
  if (!fs::exists(fs::path(RIDGEWAY_CONTENT_DIR) / "scenes")) {
    state.SkipWithError("no game scenes");
    return;
  }
  measureFrames(state, "GamePlay", false, true);
}
BENCHMARK(BM_FrameGamePlay)->Iterations(1)->Unit(benchmark::kMillisecond);

// Free roam with the first vehicle, full throttle on a gentle left-hand curve.
void BM_FrameFreeRoam(benchmark::State& state) {
  if (!fs::exists(fs::path(RIDGEWAY_CONTENT_DIR) / "scenes" / "free_mode.json")) {
    state.SkipWithError("no free-roam scene");
    return;
  }
  measureFrames(state, "FreeMode", false, true, [](Engine& engine) {
    store().setInt("Vehicle", 1);
    engine.input().setVirtualAxis("throttle", 1.0f);
    engine.input().setVirtualAxis("steer", -0.15f);
  });
}
BENCHMARK(BM_FrameFreeRoam)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
