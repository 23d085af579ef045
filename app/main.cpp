// ridgeway: the game. Windowed by default; --headless runs the same game
// without a window; --script runs a scenario (in the window, or headless).

#include <SDL2/SDL.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/content_check.h"
#include "app/display.h"
#include "app/game_host.h"
#include "app/options.h"
#include "app/user_folders.h"
#include "app/web_probe.h"
#include "app/scenario/runner.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "platform/render/frame_loop.h"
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
    std::cerr << "ridgeway: " << error << "\n";
    return 2;
  }
  int failed = 0;
  {
    rw::scenario::Runner runner(host, std::cout);
    runner.requireChecks();
    failed = runner.run(*script);
  }
  return failed == 0 ? 0 : 1;
}

// "; progress is kept in PATH" when it is; nothing when the store cannot save
// (its notice, already on the console, says so).
std::string whereProgressIs(const rw::ProgressStore& store) {
  if (!store.persistent()) return {};
  return "; progress is kept in " + store.path().string();
}

rw::WindowOptions windowOptions(const rw::Options& o) {
  rw::WindowOptions w;
  w.size = o.size;
  w.vsync = !o.noVsync;
  w.audio = !o.mute;
  return w;
}

// One frame of the played game, `seconds` after the last; false once it has quit.
bool playFrame(rw::GameHost& game, double seconds) {
  if (game.engine().quitRequested()) return false;
  game.frame(seconds);
  return true;
}

// The game as a player plays it: real time, until the window closes or the game quits.
int playWindowed(rw::HostOptions host, const rw::Options& o) {
  host.headless = false;
  host.window = windowOptions(o);
  host.window->fastOnSoftwareGl = true;
  if (!host.storePath) host.storePath = rw::defaultStorePath();
  auto game = std::make_shared<rw::GameHost>(host);
  std::string error;
  if (!game->boot("", &error)) {
    std::cerr << "ridgeway: " << error << "\n";
    return 1;
  }
  std::cout << "ridgeway: " << game->window()->glRenderer() << (game->window()->audible() ? "" : ", no sound")
            << whereProgressIs(rw::store()) << "\n";
  if (host.logFile) std::cout << "ridgeway: the game's log goes to " << host.logFile->string() << "\n";
  rw::attachWebProbe(*game);
  // In a browser the page runs the frames after this returns: the game lives on in the step.
  if (!rw::render::runFrames([game](double seconds) { return playFrame(*game, seconds); })) return 0;
  return game->engine().exitCode();
}

std::filesystem::path demoFolder(const rw::Options& o) {
  if (o.demoDir) return *o.demoDir;
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return rw::userCacheFolder() / ("demo-" + std::string(stamp));
}

// Empty when pictures can be saved in `folder` (made if missing), else why not.
std::string cannotWriteInto(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
  const std::filesystem::path probe = folder / ".ridgeway-write-test";
  if (!std::ofstream(probe, std::ios::binary)) return "it cannot be written";
  std::filesystem::remove(probe, ec);
  return {};
}

// No display: the game shows what it would have shown, as screenshots.
int runDemo(rw::HostOptions host, const rw::Options& o, const std::string& why, const std::string& self) {
  const std::filesystem::path folder = demoFolder(o);
  const std::filesystem::path demo = host.contentDir / "demo" / "window_demo.scn";
  std::cout << "ridgeway: there is no display to open the game window on (" << why << ").\n";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(demo, ec)) {
    std::cerr << "ridgeway: the demo cannot run: its scenario " << demo.string()
              << " is missing, so the game's content is incomplete (--content DIR names the content folder).\n";
    return 1;
  }
  if (const std::string problem = cannotWriteInto(folder); !problem.empty()) {
    std::cerr << "ridgeway: the demo's screenshots cannot be saved in " << folder.string() << " (" << problem
              << "); --demo-dir DIR names another folder.\n";
    return 1;
  }
  std::cout << "ridgeway: running a short demo instead, drawn off screen: the first start, the menus,\n"
            << "          career level 1 driven by the autopilot and the result screen.\n"
            << "ridgeway: a screenshot of each screen goes to " << folder.string() << "\n";
  rw::useOffscreenVideo();
  {
    // Without any GL context there is no picture to make: say so before trying.
    rw::render::WindowConfig probe;
    probe.width = 64;
    probe.height = 64;
    probe.vsync = false;
    std::string error;
    if (!rw::render::Window::create(probe, &error)) {
      std::cerr << "ridgeway: no OpenGL 3.3 context can be made, not even off screen (" << error << ").\n"
                << "          The game needs OpenGL 3.3 (or Mesa's software renderer); without it only\n"
                << "          `" << self << " --headless` runs.\n";
      return 1;
    }
  }
  host.headless = true;  // fixed 1/60 s frames and no browser: the demo is the same on every run
  host.window = windowOptions(o);
  host.window->audio = false;
  host.window->vsync = false;
  host.window->followSettings = false;
  host.window->drawEveryFrame = false;  // nobody sees the frames between the screenshots
  host.storePath.reset();  // a fresh store: the demo never touches the player's progress
  host.screenshotDir = folder;
  const int result = runScenario(host, demo);
  std::size_t shots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    shots += entry.path().extension() == ".png";
  if (shots == 0) {
    std::cerr << "ridgeway: the demo saved no picture in " << folder.string() << " (see the failures above).\n";
    return 1;
  }
  std::cout << "ridgeway: " << shots << " screenshot(s) saved in " << folder.string() << "\n"
            << "ridgeway: to play, run " << self << " on a desktop with a display (X11 or Wayland; DISPLAY or\n"
            << "          WAYLAND_DISPLAY set), or under a virtual one: xvfb-run -s \"-screen 0 1280x720x24\" "
            << self << "\n";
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
  if (options->version) {
    std::cout << rw::versionText();
    return 0;
  }
  // The way the player started the game, for the hints that name it.
  const std::string self = argc > 0 && argv[0][0] ? argv[0] : "ridgeway";
  const bool plays = !options->headless && !options->script && !options->checkContent;
  std::optional<std::filesystem::path> logFile = options->logFile;
  if (!logFile && plays) logFile = rw::defaultLogPath();
  if (logFile) {
    std::ofstream probe(*logFile, std::ios::binary | std::ios::trunc);
    if (!probe) {
      const std::string why = std::strerror(errno);
      if (options->logFile) {
        std::cerr << "ridgeway: cannot write the log to " << logFile->string() << " (" << why << ")\n";
        return 2;
      }
      std::cerr << "ridgeway: the game's log cannot be kept in " << logFile->string() << " (" << why << ")\n";
      logFile.reset();
    }
  }
  rw::HostOptions host;
  host.logFile = logFile;
  host.echoLog = options->verbose;
  host.consoleWarnings = !options->quiet;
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
    // The tour plays on a fresh store unless --store names one: it never
    // writes into the player's own progress by surprise.
    rw::scenario::Runner runner(host, std::cout);
    runner.requireChecks();
    std::cout << "ridgeway: headless run with fixed 1/60 s frames"
              << (host.storePath ? whereProgressIs(rw::store()) : "; on a fresh, empty progress store") << "\n";
    // A returning player sees the welcome back instead of the name entry.
    const bool returning = rw::store().getInt("Once") != 0;
    auto tour = host.contentDir / "demo" / (returning ? "headless_tour_returning.scn" : "headless_tour_first.scn");
    auto script = rw::scenario::loadScript(tour, &error);
    if (!script) {
      std::cerr << "ridgeway: " << error << "\n";
      return 2;
    }
    return runner.run(*script) == 0 ? 0 : 1;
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
    // In a real window the scenario draws as the game plays; off screen it keeps
    // the multisampled pictures its screenshots are made with.
    host.window->fastOnSoftwareGl = display.available;
    if (!display.available) {
      host.window->vsync = false;
      host.window->drawEveryFrame = false;
    }
    return runScenario(host, *options->script);
  }
  if (!display.available) return runDemo(host, *options, display.reason, self);
  return playWindowed(host, *options);
}
