// ridgeway: the game. Windowed by default; --headless runs the same game
// without a window; --script runs a scenario.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/content_check.h"
#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario/runner.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"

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

void writeLog(const std::optional<std::filesystem::path>& file) {
  if (!file) return;
  std::ofstream out(*file, std::ios::binary);
  for (const auto& line : rw::Log::instance().lines()) out << line << "\n";
}

int runScenario(const rw::HostOptions& host, const std::filesystem::path& file, const rw::Options& o) {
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
    writeLog(o.logFile);
  }
  return failed == 0 ? 0 : 1;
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
  rw::HostOptions host;
  host.contentDir = findContent(*options, argv[0]);
  host.screenSize = options->size;
  host.headless = true;
  if (options->store) host.storePath = *options->store;

  if (options->checkContent) {
    int bad = rw::checkContent(host, std::cout);
    std::cout << (bad == 0 ? "content is fine\n" : std::to_string(bad) + " problem(s) in the content\n");
    return bad == 0 ? 0 : 1;
  }
  if (options->script) return runScenario(host, *options->script, *options);

  // Without a script the game is played; until the window exists it runs a
  // headless tour from the first screen to the main menu.
  if (!options->headless) std::cout << "ridgeway: the game window is not built yet; running headless.\n";
  std::cout << "ridgeway: headless run with fixed 1/60 s frames; progress is kept in "
            << (host.storePath ? host.storePath->string() : rw::defaultStorePath().string()) << "\n";
  if (!host.storePath) host.storePath = rw::defaultStorePath();
  host.echoLog = !options->quiet;
  // A returning player sees the welcome back instead of the name entry.
  bool returning = rw::ProgressStore(*host.storePath).getInt("Once") != 0;
  auto tour = host.contentDir / "demo" / (returning ? "headless_tour_returning.scn" : "headless_tour_first.scn");
  return runScenario(host, tour, *options);
}
