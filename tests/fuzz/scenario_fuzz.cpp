// Fuzzes the scenario parser and runner: a mutated scenario is parsed and run
// headless against the game with a cap on its frames. A failed line is the
// runner doing its job; a crash, sanitizer report or leak is a fault.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"

namespace {

namespace fs = std::filesystem;

// Ten seconds of game: enough to boot, press through menus and start a level.
constexpr long long kFrameCap = 600;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Steps that name files (screenshots, stores) land in a folder of the fuzzer's own.
  const fs::path dir = fs::temp_directory_path() / ("ridgeway-scenario-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const rw::scenario::Script script =
      rw::scenario::parseScript(std::string(reinterpret_cast<const char*>(data), size));
  rw::HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  options.headless = true;
  std::ostringstream out;
  rw::scenario::Runner runner(options, out);
  runner.limitFrames(kFrameCap);
  runner.run(script);
  return 0;
}
