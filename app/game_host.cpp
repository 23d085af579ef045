/*
 * Assembles one run of the game. The constructor builds the engine, provideServices() hands it the
 * services as plain pointers and registers the subsystems, and the key handling and the optional
 * window are built on top of those. boot() then scans the scenes and loads the first one, and each
 * frame() updates the driving state, runs the engine and passes on what the store has to tell the
 * player. The destructor starts with the engine, because it points into what the host owns.
 */
#include "app/game_host.h"

#include "platform/engine/scene_files.h"

#include <SDL.h>
#include <cstdio>
#include <unistd.h>

#include "app/user_folders.h"
#include "game/progress/keys.h"
#include "game/register_components.h"
#include "game/shared/back_key.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/store.h"
#include "platform/physics/colliders.h"
#include "platform/physics/mesh_cache_folder.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"
#include "platform/services/url_opener.h"

namespace rw {

namespace {

std::filesystem::path makeTempDir() {
  // mkdtemp replaces the six X's in place and returns a pointer into this same buffer, so the
  // pattern must be a writable string, not a literal.
  std::string pattern = (std::filesystem::temp_directory_path() / "ridgeway-store-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) return made;
  return std::filesystem::temp_directory_path();
}

// The browser keeps its files in memory: a copy of every prepared mesh
// there would cost more than preparing it.
std::filesystem::path collisionCacheFolder(const HostOptions& options) {
#ifdef __EMSCRIPTEN__
  (void)options;
  return {};
#else
  // An option holding an empty path still counts as given, so it is kept and the default does not
  // replace it.
  return options.collisionCacheDir.value_or(userCacheFolder() / "collision");
#endif
}

}  // namespace

std::filesystem::path defaultStorePath() {
  // SDL's preference path is the user's data folder for the game, created on demand.
  if (char* pref = SDL_GetPrefPath("Ridgeway", "Ridgeway")) {
    std::filesystem::path dir(pref);
    // SDL allocated this string; the path above has already copied it.
    SDL_free(pref);
    return dir / "progress.db";
  }
  return std::filesystem::current_path() / "ridgeway-progress.db";
}

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
  registerGameComponents();
  physics::setMeshShapeCacheFolder(collisionCacheFolder(options_));
  engine_ = std::make_unique<Engine>(Engine::Config{options_.contentDir, options_.headless});
  // Overlays have to be in place before boot() scans the scenes.
  for (const auto& overlay : options_.sceneOverlays) engine_->scenes().addOverlay(overlay);
  engine_->screen().width = options_.screenSize.x;
  engine_->screen().height = options_.screenSize.y;
  // Must run before the keys and the window are made: sceneMeshes_ and adverts_ are null until
  // then, and the window is given both.
  provideServices();
  keys_ = std::make_unique<PlayerKeys>(engine_->input(), ui_);
  if (options_.window) {
    // A window that cannot open does not stop the constructor: window_ stays null, the reason
    // waits in windowError_, and boot() reports it.
    window_ = WindowHost::open(*engine_, ui_, *keys_, *sceneMeshes_, adverts_.get(), options_.contentDir,
                               *options_.window,
                               &windowError_);
  }
}

void GameHost::provideServices() {
  log_.setEcho(options_.echoLog);
  log_.setConsoleWarnings(options_.consoleWarnings);
  if (options_.logFile && !log_.writeTo(*options_.logFile)) {
    std::fprintf(stderr, "ridgeway: cannot write the log to %s\n", options_.logFile->c_str());
  }
  // The log comes first because later steps here, such as reading the house adverts and the
  // catalogue, already write to it.
  engine_->provide<Log>(&log_);

  if (options_.storePath) {
    storePath_ = *options_.storePath;
  } else {
    tempStoreDir_ = makeTempDir();
    storePath_ = tempStoreDir_ / "progress.db";
  }
  ProgressStoreOptions storeOptions;
  // Without a store path the store is scratch whatever the option says; with one, the option
  // decides. The games record reads this flag too.
  scratchStore_ = !options_.storePath.has_value() || options_.scratchStore;
  storeOptions.scratch = scratchStore_;
  store_ = std::make_unique<ProgressStore>(storePath_, storeOptions);
  engine_->provide<ProgressStore>(store_.get());

  engine_->provide<AudioSystem>(&audio_);

  urlOpener_.setLaunchesBrowser(!options_.headless);
  engine_->provide<UrlOpener>(&urlOpener_);

  // Needs storePath_, scratchStore_ and store_, all set above.
  provideGamesService();

  engine_->addSubsystem(&ui_);
  engine_->provide<UiSystem>(&ui_);

  auto backKey = std::make_unique<BackKeyRouter>(*engine_);
  engine_->addSubsystem(backKey.get());
  // Moving the unique_ptr leaves the object where it is, so the pointer the engine holds stays
  // valid. Physics and the scene meshes below rely on the same.
  subsystems_.push_back(std::move(backKey));
  // Before the window among the subsystems: the adverts' events of a frame come before its drawing.
  adverts_ = std::make_unique<AdvertHost>(engine_->clock(), options_.contentDir);
  adverts_->networks().setAllPlans({options_.advertFill, "", std::nullopt});
  engine_->addSubsystem(&adverts_->networks());
  engine_->provide<ads::AdNetworks>(&adverts_->bundle());
  engine_->provide<DeviceClock>(&adverts_->deviceClock());
  ui_.setOverlay(adverts_.get());

  auto physics = std::make_unique<PhysicsSystem>();
  engine_->addSubsystem(physics.get());
  engine_->provide<PhysicsSystem>(physics.get());
  subsystems_.push_back(std::move(physics));

  auto meshes = std::make_unique<render::SceneMeshes>(options_.contentDir);
  engine_->addSubsystem(meshes.get());
  engine_->provide<render::SceneMeshes>(meshes.get());
  // Ownership moves into subsystems_ on the next line; this plain pointer serves the window and
  // the mesh source.
  sceneMeshes_ = meshes.get();
  subsystems_.push_back(std::move(meshes));
  // A mesh collider follows its renderer's mesh, also after the game reshapes it.
  MeshCollider::setMeshSource([sceneMeshes = sceneMeshes_](const GameObject& object, std::vector<glm::vec3>& triangles) {
    const auto* renderer = object.getComponent<MeshRenderer>();
    if (!renderer) return false;
    for (const auto& v : sceneMeshes->vertices(sceneMeshes->meshOf(*renderer))) triangles.push_back(v.position);
    return !triangles.empty();
  });
}

// The games service signs the player in under the profile name; its board and
// unlocks sit beside the progress store, and the device settings there may
// say the games app is missing.
void GameHost::provideGamesService() {
  device_.applySettings(games::LocalDevice::settingsBesideStore(storePath_));
  engine_->provide<games::AppBridge>(&device_);

  std::vector<std::string> problems;
  games::LocalGamesService::Setup setup;
  // Without a catalogue the service still starts, on the setup's default one, and the problems go
  // to the log.
  if (auto catalogue = games::loadCatalogue(games::cataloguePath(options_.contentDir), problems))
    setup.catalogue = std::move(*catalogue);
  for (const auto& problem : problems) logLine(problem);
  setup.record = std::make_unique<games::GamesRecord>(games::GamesRecord::besideStore(storePath_), scratchStore_);
  // Asks the store at each call, so a changed profile name is picked up. The captured pointer
  // needs the store to outlive the service, which the order of the members ensures.
  setup.playerName = [store = store_.get()] { return store->getString(progress::kProfileName.name); };
  games_ = std::make_unique<games::LocalGamesService>(std::move(setup));
  engine_->provide<games::GamesService>(games_.get());

  dialogs_ = std::make_unique<dialogs::LocalNativeDialogs>();
  engine_->provide<dialogs::NativeDialogs>(dialogs_.get());
}

GameHost::~GameHost() {
  engine_.reset();
  // The source captured a plain pointer to the scene meshes, so it is dropped before subsystems_
  // frees them. The window was given the meshes as well and therefore also goes before them.
  MeshCollider::setMeshSource(nullptr);
  window_.reset();
  subsystems_.clear();
  if (!tempStoreDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempStoreDir_, ec);
  }
}

bool GameHost::boot(const std::string& scene, std::string* error) {
  if (options_.window && !window_) {
    *error = windowError_;
    return false;
  }
  auto problems = engine_->scenes().scan();
  // A problem in any scene stops the start, not just one in the scene asked for. The messages are
  // joined one to a line.
  if (!problems.empty()) {
    std::string joined;
    for (const auto& p : problems) joined += (joined.empty() ? "" : "\n") + p;
    *error = joined;
    return false;
  }
  // Passes on what the store reported while it was opened, before a scene load that may fail.
  passOnNotices();
  return engine_->loadSceneNow(scene.empty() ? kFirstScene : scene, error);
}

void GameHost::passOnNotices() {
  for (std::string& notice : store_->takeNotices()) {
    logWarning(notice);
    if (window_) window_->showNotice(notice);
    // Moved last, since the log and the window still read the text above.
    notices_.push_back(std::move(notice));
  }
}

bool GameHost::driving() const {
  // A time scale of zero counts as paused, even with an active vehicle in the scene.
  if (engine_->clock().timeScale() <= 0.0) return false;
  const Component* vehicle = engine_->findComponent("VehicleController");
  return vehicle && vehicle->isActiveAndEnabled();
}

void GameHost::frame(double realSeconds) {
  // Read before the engine runs, so the keys follow the state the previous frame left: a pause
  // that begins during this frame reaches them on the next.
  keys_->setDriving(driving());
  if (window_) window_->beginFrame(keys_->driving());
  engine_->frame(realSeconds);
  passOnNotices();
}

}  // namespace rw
