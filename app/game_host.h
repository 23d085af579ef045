#pragma once
// Sets the game up on the engine: the component registry, the store, the UI,
// audio and physics, and the scenes; then runs frames. Both the game command
// and the scenario runner (and the tests) start the game through here.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/ui_system.h"

namespace rw {

struct HostOptions {
  std::filesystem::path contentDir;
  std::optional<std::filesystem::path> storePath;  // none: a fresh store in a temporary folder
  bool headless = true;
  glm::ivec2 screenSize{1280, 720};
  bool echoLog = false;
};

class GameHost {
 public:
  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
  static constexpr const char* kFirstScene = "Profile";

  explicit GameHost(HostOptions options);
  ~GameHost();

  // Scans the scenes and loads `scene` (the profile scene when empty).
  bool boot(const std::string& scene, std::string* error);
  void frame(double realSeconds = kHeadlessFrameSeconds);

  Engine& engine() { return *engine_; }
  UiSystem& ui() { return ui_; }
  const std::filesystem::path& storePath() const { return storePath_; }

 private:
  HostOptions options_;
  std::filesystem::path storePath_;
  std::filesystem::path tempStoreDir_;
  std::unique_ptr<Engine> engine_;
  UiSystem ui_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
};

// Where the game keeps progress for this user when no --store is given.
std::filesystem::path defaultStorePath();

}  // namespace rw
