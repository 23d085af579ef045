// What a player sees: every scene and every level drawn in a real window at
// 1280 x 720 with the settings the game plays with (Mesa's software GL, no
// multisampling there, vsync off so the frame's own cost shows), the levels
// driven by the scenario autopilot with the HUD on screen. Where there is no
// display the benchmark starts a virtual one (Xvfb) itself and stops it after.
// Each frame is timed on the wall clock from one frame's start to the next
// (events, the engine's frame, the 3D scene, the UI and the buffer swap).
// Prints one line per scene or level: median, 99th percentile and worst frame.
//
//   build/default/bench/window/frame_bench [frames per level, default 600] [only rows naming this]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/window_host.h"
#include "platform/render/window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A virtual X display for the run, when there is none.
class VirtualDisplay {
 public:
  bool start(std::string* error) {
    for (int number = 90 + int(::getpid() % 50); number < 200; ++number) {
      const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
      const std::string name = ":" + std::to_string(number);
      pid_ = ::fork();
      if (pid_ == 0) {
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        std::_Exit(127);
      }
      if (pid_ < 0) break;
      for (int i = 0; i < 100 && !fs::exists(socket); ++i) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          *error = "Xvfb exited at once (is it installed? scripts/packages.sh lists it)";
          return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!fs::exists(socket)) {
        stop();
        *error = "Xvfb did not open display " + name;
        return false;
      }
      setenv("DISPLAY", name.c_str(), 1);
      return true;
    }
    *error = "no free X display number for Xvfb";
    return false;
  }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~VirtualDisplay() { stop(); }

 private:
  pid_t pid_ = -1;
};

struct Row {
  std::string name;
  std::string setup;  // scenario lines before the measured frames
  std::string act;    // the scenario line that runs the measured frames
};

struct Figures {
  double median = 0, p99 = 0, worst = 0;
  size_t frames = 0;
};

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

  std::vector<double> frameMs;
  std::optional<Clock::time_point> last;
  int seen = 0;
  bool measuring = false;
  std::ostringstream log;
  {
    rw::scenario::Runner runner(options, log);
    runner.addFrameHook([&] {
      const auto now = Clock::now();
      if (measuring && last && ++seen > warmup) frameMs.push_back(std::chrono::duration<double, std::milli>(now - *last).count());
      last = now;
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
  return summarise(frameMs);
}

}  // namespace

int main(int argc, char** argv) {
  const int levelFrames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 600;
  const int menuFrames = std::max(60, levelFrames / 2);
  constexpr int kWarmup = 20;
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  unsetenv("SDL_VIDEODRIVER");
  VirtualDisplay display;
  const char* existing = std::getenv("DISPLAY");
  if (!existing || !*existing) {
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
  if (argc > 2) {
    const std::string only = argv[2];
    std::erase_if(rows, [&](const Row& row) { return row.name.find(only) == std::string::npos; });
  }

  std::string renderer;
  for (const Row& row : rows) {
    std::string error;
    const auto figures = measure(row, kWarmup, &renderer, &error);
    if (!figures) {
      std::fprintf(stderr, "%s: could not run:\n%s\n", row.name.c_str(), error.c_str());
      return 1;
    }
    std::printf("%-22s %5zu frames: median %6.2f ms  p99 %6.2f ms  worst %7.2f ms\n", row.name.c_str(),
                figures->frames, figures->median, figures->p99, figures->worst);
    std::fflush(stdout);
  }
  std::printf("(1280 x 720, %s, in a real window%s)\n", renderer.c_str(),
              existing && *existing ? "" : " on a virtual display");
  return 0;
}
