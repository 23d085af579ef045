#pragma once
// Sets the game up on the engine: the component registry, the platform
// services, and the scenes; then runs frames. Both the game command and the
// scenario runner (and the tests) start the game through here.
//
// The host owns every long-lived platform service of a run (log, store,
// audio, URL opener, advert networks, device clock, the games service with
// the device it asks about, the native dialogs, UI, physics, scene meshes) and
// provides them to the engine in one place, provideServices(); each new host
// starts them fresh.
// engine.h lists the accessor of each and how to add one.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/advert_host.h"
#include "app/window_host.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "platform/input/player_keys.h"
#include "platform/services/dialogs/local_native_dialogs.h"
#include "platform/services/games/local_device.h"
#include "platform/services/games/local_games_service.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"

namespace rw {

struct HostOptions {
  std::filesystem::path contentDir;
  // Test content laid over contentDir: its scenes replace the game's of the same name.
  std::vector<std::filesystem::path> sceneOverlays;
  std::optional<std::filesystem::path> storePath;  // none: a fresh store in a temporary folder
  // The store's folder is thrown away when the run ends (a scenario's own):
  // like a fresh temporary store, its commits never wait for the disk.
  bool scratchStore = false;
  bool headless = true;
  glm::ivec2 screenSize{1280, 720};
  bool echoLog = false;          // every log line on standard error too (--verbose)
  bool consoleWarnings = false;  // warnings and the store's notices on the console
  // Every log line also goes to this file as it is written.
  std::optional<std::filesystem::path> logFile;
  // The game window, its drawing, sound and input; none: no SDL video, GL or
  // audio at all. `headless` still decides the clock and the browser.
  std::optional<WindowOptions> window;
  // Where `screenshot NAME` puts a relative NAME (empty: the working folder).
  std::filesystem::path screenshotDir;
  // What the advert networks' loads do: the game's own seeded fill, unless a
  // scenario starts them empty (adverts then appear only where it says so).
  ads::FillKind advertFill = ads::FillKind::Default;
  // Where prepared collision meshes are kept between runs; none: the user's
  // cache folder's "collision". An empty path keeps none.
  std::optional<std::filesystem::path> collisionCacheDir;
};

class GameHost {
 public:
  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
  static constexpr const char* kFirstScene = "Profile";

  explicit GameHost(HostOptions options);
  ~GameHost();

  // Scans the scenes and loads `scene` (the profile scene when empty). Fails
  // when a window was asked for and could not be opened.
  bool boot(const std::string& scene, std::string* error);
  void frame(double realSeconds = kHeadlessFrameSeconds);

  Engine& engine() { return *engine_; }
  UiSystem& ui() { return ui_; }
  // The desktop's advert networks, their screen and the device clock.
  AdvertHost& adverts() { return *adverts_; }
  // The keys and gamepad buttons as the player presses them (the window's and a scenario's).
  PlayerKeys& keys() { return *keys_; }
  // A player vehicle takes the controls now (not paused, its controller on).
  bool driving() const;
  // The window, when one was asked for and opened.
  WindowHost* window() { return window_.get(); }
  const std::filesystem::path& storePath() const { return storePath_; }
  // The store's notices to the player (saving problems) said so far, each
  // once: on the console as a warning and in the window as a small notice.
  const std::vector<std::string>& notices() const { return notices_; }
  // The desktop's stand-ins, for the scenario runner and the tests.
  games::LocalGamesService& games() { return *games_; }
  games::LocalDevice& device() { return device_; }
  dialogs::LocalNativeDialogs& dialogs() { return *dialogs_; }

 private:
  void provideServices();
  void provideGamesService();
  void passOnNotices();

  HostOptions options_;
  std::filesystem::path storePath_;
  std::filesystem::path tempStoreDir_;
  bool scratchStore_ = false;  // the store and its neighbours go with the run: no waiting for the disk
  // The services outlive the engine, whose teardown may still log or stop sounds.
  Log log_;
  AudioSystem audio_;
  UrlOpener urlOpener_;
  std::unique_ptr<ProgressStore> store_;
  games::LocalDevice device_;
  std::unique_ptr<games::LocalGamesService> games_;
  std::unique_ptr<dialogs::LocalNativeDialogs> dialogs_;
  std::unique_ptr<Engine> engine_;
  UiSystem ui_;
  std::unique_ptr<PlayerKeys> keys_;
  std::unique_ptr<AdvertHost> adverts_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  render::SceneMeshes* sceneMeshes_ = nullptr;
  std::unique_ptr<WindowHost> window_;
  std::string windowError_;
  std::vector<std::string> notices_;
};

// Where the game keeps progress for this user when no --store is given.
std::filesystem::path defaultStorePath();

}  // namespace rw
