// What a player sees: every scene and every level drawn in a real window at
// 1280 x 720 with the settings the game plays with (Mesa's software GL, no
// multisampling there, vsync off so the frame's own cost shows), the levels
// driven by the scenario autopilot with the HUD on screen. Where there is no
// display the benchmark starts a virtual one (Xvfb) itself and stops it after.
// Each frame is timed on the wall clock from one frame's start to the next
// (events, the engine's frame, the 3D scene, the UI and the buffer swap).
// Prints one line per scene or level: median, 99th percentile and worst frame,
// and the median CPU time a frame takes on the main thread and on all threads
// together (Mesa's drawing threads included): on a busy machine the wall
// clock waits for the CPU, the CPU time much less. Last, the median draw calls
// and triangles of the 3D scene (the sun's shadow map included).
//
// With --offscreen the same runs draw through SDL's offscreen driver, as
// the screenshots and the demo on a machine without a display do.
// --only NAME keeps the row of that name; a second number-free argument
// keeps the rows whose names hold it.
//
//   build/default/bench/window/frame_bench [--offscreen] [--only NAME] [frames per level, default 600] [only rows naming this]

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_host.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/window_host.h"
#include "bench/support/virtual_display.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Row {
  std::string name;
  std::string setup;  // scenario lines before the measured frames
  std::string act;    // the scenario line that runs the measured frames
};

struct Figures {
  double median = 0, p99 = 0, worst = 0;
  size_t frames = 0;
  double mainCpu = 0, allCpu = 0;  // medians
  double drawCalls = 0, triangles = 0;  // medians of the 3D scene's
};

double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Figures summarise(std::vector<double> ms) {
  Figures f;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  f.frames = ms.size();
  f.median = ms[ms.size() / 2];
  f.p99 = ms[std::min(ms.size() - 1, size_t(0.99 * double(ms.size())))];
  f.worst = ms.back();
  return f;
}

std::optional<Figures> measure(const Row& row, int warmup, std::string* renderer, std::string* error) {
  rw::HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  options.headless = true;  // fixed 1/60 s game frames: the same frames on every run
  rw::WindowOptions window;
  window.size = {1280, 720};
  window.vsync = false;
  window.audio = false;
  window.followSettings = false;
  window.fastOnSoftwareGl = true;  // as app/main.cpp plays
  options.window = window;

  std::vector<double> frameMs, mainMs, allMs, drawCalls, triangles;
  std::optional<Clock::time_point> last;
  int seen = 0;
  bool measuring = false;
  std::ostringstream log;
  {
    rw::scenario::Runner runner(options, log);
    double lastMain = 0, lastAll = 0;
    runner.addFrameHook([&] {
      const auto now = Clock::now();
      const double main = cpuMs(CLOCK_THREAD_CPUTIME_ID), all = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
      if (measuring && last && ++seen > warmup) {
        frameMs.push_back(std::chrono::duration<double, std::milli>(now - *last).count());
        mainMs.push_back(main - lastMain);
        allMs.push_back(all - lastAll);
        if (rw::WindowHost* window = runner.host().window()) {
          const rw::render::FrameStats stats = window->sceneRenderer().renderer().lastFrameStats();
          drawCalls.push_back(stats.drawCalls);
          triangles.push_back(double(stats.triangles));
        }
      }
      last = now;
      lastMain = main;
      lastAll = all;
    });
    if (runner.run(rw::scenario::parseScript(row.setup)) != 0) {
      *error = log.str();
      return std::nullopt;
    }
    if (!runner.host().window()) {
      *error = "no window was opened";
      return std::nullopt;
    }
    *renderer = runner.host().window()->glRenderer();
    measuring = true;
    runner.run(rw::scenario::parseScript(row.act));  // a level cut short by the frame count fails its drive: fine here
    measuring = false;
  }
  Figures figures = summarise(frameMs);
  figures.mainCpu = median(mainMs);
  figures.allCpu = median(allMs);
  figures.drawCalls = median(drawCalls);
  figures.triangles = median(triangles);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool offscreen = !args.empty() && args.front() == "--offscreen";
  if (offscreen) args.erase(args.begin());
  std::string only;
  if (args.size() >= 2 && args.front() == "--only") {
    only = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const int levelFrames = !args.empty() ? std::max(60, std::atoi(args.front().c_str())) : 600;
  const int menuFrames = std::max(60, levelFrames / 2);
  constexpr int kWarmup = 20;
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  unsetenv("SDL_VIDEODRIVER");
  if (offscreen) rw::useOffscreenVideo();
  rw::bench::VirtualDisplay display;
  const char* existing = std::getenv("DISPLAY");
  if (!offscreen && (!existing || !*existing)) {
    std::string error;
    if (!display.start(&error)) {
      std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
      return 1;
    }
  }

  const std::string store = "store int info 1\nstore int Vehicle 1\nstore string playerName \"Bench\"\nstore int Once 1\n";
  const std::string levelSeconds = std::to_string(double(levelFrames + kWarmup) / 60.0);
  const std::string drive = "autodrive within " + levelSeconds + "\n";
  const std::string menuWait = "frames " + std::to_string(menuFrames + kWarmup) + "\n";
  std::vector<Row> rows = {
      {"Profile (first start)", "start \"Profile\"\n", menuWait},
      {"Splash", store + "start \"Splash\"\n", menuWait},
      {"Main Menu", store + "start \"Main Menu\"\n", menuWait},
      {"Game Over", store + "store string GameOver \"LevelComplete\"\nstart \"Game Over\"\n", menuWait},
  };
  for (int level = 1; level <= 10; ++level)
    rows.push_back({"career level " + std::to_string(level),
                    store + "store int modeSelect 1\nstore int Level " + std::to_string(level) +
                        "\nstore string GameOver \"\"\nstart \"GamePlay\"\n",
                    drive});
  for (int level = 6; level <= 10; ++level)
    rows.push_back({"jump level " + std::to_string(level),
                    store + "store int modeSelect 3\nstore int jumpLevel " + std::to_string(level) +
                        "\nstore string GameOver \"\"\nstart \"GamePlay\"\n",
                    drive});
  rows.push_back({"free drive", store + "store int modeSelect 2\nstore int Level 1\nstart \"GamePlay\"\n", drive});
  // Free roam has no route for the autopilot: the car drives a wide curve across the world.
  rows.push_back({"free roam", store + "start \"FreeMode\"\ndrive throttle 0.8 steer 0.25\n", menuWait});
  // A long slide across a road and on over the grass: squeal, skid marks, smoke and dust all at once.
  // The same slide with the dust and the marks switched off tells what they cost.
  const std::string slide = store +
                            "store int modeSelect 2\nstart \"GamePlay\"\nwait 1\n"
                            "place /Terrain/FreeRoads/Loop1 back 250 left 5\ndrive throttle 1 steer 0\nwait 5\n";
  rows.push_back({"drift (marks, dust)", slide, "drive throttle 1 steer 1 brake 0.3\n" + menuWait});
  rows.push_back({"drift (no effects)",
                  slide + "set /Cars/Car1:WheelDust.enabled false\nset /Cars/Car1:TyreMarks.enabled false\n",
                  "drive throttle 1 steer 1 brake 0.3\n" + menuWait});
  if (args.size() > 1) {
    const std::string naming = args[1];
    std::erase_if(rows, [&](const Row& row) { return row.name.find(naming) == std::string::npos; });
  }

  std::string renderer;
  for (const Row& row : rows) {
    if (!only.empty() && row.name != only) continue;
    std::string error;
    const auto figures = measure(row, kWarmup, &renderer, &error);
    if (!figures) {
      std::fprintf(stderr, "%s: could not run:\n%s\n", row.name.c_str(), error.c_str());
      return 1;
    }
    std::printf("%-22s %5zu frames: median %6.2f ms  p99 %6.2f ms  worst %7.2f ms | cpu main %5.2f ms, all %6.2f ms"
                " | %4.0f draws, %6.0fk triangles\n",
                row.name.c_str(), figures->frames, figures->median, figures->p99, figures->worst, figures->mainCpu,
                figures->allCpu, figures->drawCalls, figures->triangles / 1000.0);
    std::fflush(stdout);
  }
  std::printf("(1280 x 720, %s, %s)\n", renderer.c_str(),
              offscreen                  ? "through SDL's offscreen driver"
              : existing && *existing ? "in a real window"
                                      : "in a real window on a virtual display");
  return 0;
}
