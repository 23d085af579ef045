// ridgeway: the game. Windowed by default; --headless runs the same game
// without a window; --script runs a scenario (in the window, or headless).

#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/content_check.h"
#include "app/display.h"
#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario/runner.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "platform/render/window.h"

#ifndef RIDGEWAY_CONTENT_DIR
#define RIDGEWAY_CONTENT_DIR "content"
#endif

namespace {

std::filesystem::path findContent(const rw::Options& o, const char* argv0) {
  if (o.contentDir) return *o.contentDir;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = argv0;
  for (auto candidate : {exe.parent_path() / "content", exe.parent_path() / ".." / "share" / "ridgeway" / "content"}) {
    if (std::filesystem::exists(candidate / "scenes", ec)) return candidate;
  }
  return RIDGEWAY_CONTENT_DIR;
}

int runScenario(const rw::HostOptions& host, const std::filesystem::path& file) {
  std::string error;
  auto script = rw::scenario::loadScript(file, &error);
  if (!script) {
    std::cerr << error << "\n";
    return 2;
  }
  int failed = 0;
  {
    rw::scenario::Runner runner(host, std::cout);
    failed = runner.run(*script);
  }
  return failed == 0 ? 0 : 1;
}

rw::WindowOptions windowOptions(const rw::Options& o) {
  rw::WindowOptions w;
  w.size = o.size;
  w.vsync = !o.noVsync;
  w.audio = !o.mute;
  return w;
}

// The game as a player plays it: real time, until the window closes or the game quits.
int playWindowed(rw::HostOptions host, const rw::Options& o) {
  host.headless = false;
  host.window = windowOptions(o);
  host.window->fastOnSoftwareGl = true;
  if (!host.storePath) host.storePath = rw::defaultStorePath();
  host.echoLog = !o.quiet;
  rw::GameHost game(host);
  std::string error;
  if (!game.boot("", &error)) {
    std::cerr << "ridgeway: " << error << "\n";
    return 1;
  }
  std::cout << "ridgeway: " << game.window()->glRenderer() << (game.window()->audible() ? "" : ", no sound")
            << "; progress is kept in " << host.storePath->string() << "\n";
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!game.engine().quitRequested()) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    game.frame(seconds);
  }
  return game.engine().exitCode();
}

std::filesystem::path demoFolder(const rw::Options& o) {
  if (o.demoDir) return *o.demoDir;
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return std::filesystem::current_path() / ("ridgeway-demo-" + std::string(stamp));
}

// No display: the game shows what it would have shown, as screenshots.
int runDemo(rw::HostOptions host, const rw::Options& o, const std::string& why) {
  std::string error;
  const std::filesystem::path folder = demoFolder(o);
  std::cout << "ridgeway: there is no display to open the game window on (" << why << ").\n"
            << "ridgeway: running a short demo instead, drawn off screen: the first start, the menus,\n"
            << "          career level 1 driven by the autopilot and the result screen.\n"
            << "ridgeway: a screenshot of each screen goes to " << folder.string() << "\n";
  rw::useOffscreenVideo();
  {
    // Without any GL context there is no picture to make: say so before trying.
    rw::render::WindowConfig probe;
    probe.width = 64;
    probe.height = 64;
    probe.vsync = false;
    if (!rw::render::Window::create(probe, &error)) {
      std::cerr << "ridgeway: no OpenGL 3.3 context can be made, not even off screen (" << error << ").\n"
                << "          The game needs OpenGL 3.3 (or Mesa's software renderer); without it only\n"
                << "          `ridgeway --headless` runs.\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  host.headless = true;  // fixed 1/60 s frames and no browser: the demo is the same on every run
  host.window = windowOptions(o);
  host.window->audio = false;
  host.window->vsync = false;
  host.window->followSettings = false;
  host.window->drawEveryFrame = false;  // nobody sees the frames between the screenshots
  host.storePath.reset();  // a fresh store: the demo never touches the player's progress
  host.screenshotDir = folder;
  host.echoLog = false;
  const int result = runScenario(host, host.contentDir / "demo" / "window_demo.scn");
  std::size_t shots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    shots += entry.path().extension() == ".png";
  if (shots == 0) {
    std::cerr << "ridgeway: no picture could be drawn without a display (see the failures above). The game needs\n"
              << "          an OpenGL 3.3 context; without one, only `ridgeway --headless` runs.\n";
    return 1;
  }
  std::cout << "ridgeway: " << shots << " screenshot(s) saved in " << folder.string() << "\n"
            << "ridgeway: to play, run ridgeway on a desktop with a display (X11 or Wayland; DISPLAY or\n"
            << "          WAYLAND_DISPLAY set), or under a virtual one: xvfb-run -s \"-screen 0 1280x720x24\" ridgeway\n";
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = rw::parseOptions(args, &error);
  if (!options) {
    std::cerr << "ridgeway: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << rw::usageText();
    return 0;
  }
  if (options->logFile && !std::ofstream(*options->logFile, std::ios::binary | std::ios::trunc)) {
    std::cerr << "ridgeway: cannot write the log to " << options->logFile->string() << "\n";
    return 2;
  }
  rw::HostOptions host;
  host.logFile = options->logFile;
  host.contentDir = findContent(*options, argv[0]);
  host.screenSize = options->size;
  host.headless = true;
  if (options->store) host.storePath = *options->store;

  if (options->checkContent) {
    int bad = rw::checkContent(host, std::cout);
    std::cout << (bad == 0 ? "content is fine\n" : std::to_string(bad) + " problem(s) in the content\n");
    return bad == 0 ? 0 : 1;
  }

  if (options->headless) {
    if (options->script) return runScenario(host, *options->script);
    std::cout << "ridgeway: headless run with fixed 1/60 s frames; progress is kept in "
              << (host.storePath ? host.storePath->string() : rw::defaultStorePath().string()) << "\n";
    if (!host.storePath) host.storePath = rw::defaultStorePath();
    host.echoLog = !options->quiet;
    // A returning player sees the welcome back instead of the name entry.
    bool returning = rw::ProgressStore(*host.storePath).getInt("Once") != 0;
    auto tour = host.contentDir / "demo" / (returning ? "headless_tour_returning.scn" : "headless_tour_first.scn");
    return runScenario(host, tour);
  }

  const rw::DisplayProbe display = rw::probeDisplay();
  if (options->script) {
    // A scenario in the window, frame by frame as headless; off screen where there is no display.
    if (!display.available) {
      std::cout << "ridgeway: no display (" << display.reason << "); the scenario's window is drawn off screen\n";
      rw::useOffscreenVideo();
    }
    host.window = windowOptions(*options);
    host.window->followSettings = false;
    if (!display.available) {
      host.window->vsync = false;
      host.window->drawEveryFrame = false;
    }
    return runScenario(host, *options->script);
  }
  if (!display.available) return runDemo(host, *options, display.reason);
  return playWindowed(host, *options);
}
