// Fuzzes the scene loader with a content folder of one mutated scene: it is
// scanned, built with the game's own components, run for a second of frames
// and unloaded. Any crash, sanitizer report or leak is a fault; content
// errors are the loader doing its job.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60;

// A folder in memory where there is one: the store's syncs then cost nothing.
fs::path scratch(const std::string& name) {
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("ridgeway-" + name + "-" + std::to_string(::getpid()));
}

// A content folder whose only scene is the mutated one; the game's prefabs,
// sounds and fonts are linked in, so its components find what they load.
const fs::path& content() {
  static const fs::path dir = [] {
    fs::path d = scratch("scene-fuzz");
    std::error_code ec;
    fs::remove_all(d, ec);
    fs::create_directories(d / "scenes");
    for (const char* folder : {"prefabs", "sounds", "fonts"})
      fs::create_directory_symlink(fs::path(RIDGEWAY_CONTENT_DIR) / folder, d / folder);
    return d;
  }();
  return dir;
}

// The name the mutated scene declares, so that it is the one booted.
std::string declaredName(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object() && doc.contains("scene") && doc["scene"].is_string()) return doc["scene"].get<std::string>();
  return "Fuzzed";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(content() / "scenes" / "fuzzed.json", std::ios::binary | std::ios::trunc);
    out << text;
  }
  rw::HostOptions options;
  options.contentDir = content();
  options.headless = true;
  // A fresh store for every input.
  const fs::path store = scratch("scene-fuzz-store");
  std::error_code ec;
  fs::remove_all(store, ec);
  options.storePath = store / "progress.db";
  rw::GameHost host(options);
  std::string error;
  if (host.boot(declaredName(text), &error)) {
    for (int i = 0; i < kFrames && !host.engine().quitRequested(); ++i) host.frame();
  }
  return 0;
}
