#pragma once
// An engine with the game's components, physics and UI, for tests of the
// play scene: either objects built in code or the generated "GamePlay".

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/register_components.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_files.h"
#include "platform/engine/store.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"

namespace rw::testing {

class PlayEngine : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  PlayEngine() {
    registerGameComponents();
    engine_ = std::make_unique<Engine>(Engine::Config{RIDGEWAY_CONTENT_DIR, true});
    engine_->provide<Log>(&log_);
    engine_->provide<ProgressStore>(store_.get());
    engine_->provide<AudioSystem>(&audio_);
    physics_ = std::make_unique<PhysicsSystem>();
    engine_->addSubsystem(physics_.get());
    engine_->provide<PhysicsSystem>(physics_.get());
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
    engine_->scenes().scan();
  }
  ~PlayEngine() override {
    engine_.reset();
    physics_.reset();
  }

  Engine& engine() { return *engine_; }
  ProgressStore& store() { return *store_; }

  // Loads the play scene as the level selection leaves it: mode, level and vehicle stored.
  void loadGamePlay(int mode, int level, int vehicle = 1, bool infoSeen = true) {
    store().setInt("modeSelect", mode);
    store().setInt(mode == 3 ? "jumpLevel" : "Level", level);
    store().setInt("Vehicle", vehicle);
    store().setInt("info", infoSeen ? 1 : 0);
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow("GamePlay", &error)) << error;
  }

  // The object at `path`; a test failure (and nullptr) when there is none.
  GameObject* find(const std::string& path) {
    GameObject* o = engine_->findByPath(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_->frame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  // Forgets every log line so far.
  void restartLog() { log_ = Log(); }
  bool logged(const std::string& line) const {
    for (const auto& l : log_.lines()) {
      if (l == line) return true;
    }
    return false;
  }
  bool loggedContaining(const std::string& part) const {
    for (const auto& l : log_.lines()) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  // The services outlive the engine, whose teardown may still log or stop sounds.
  Log log_;
  std::unique_ptr<ProgressStore> store_ = ProgressStore::inMemory();
  AudioSystem audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsSystem> physics_;
  UiSystem ui_;
};

}  // namespace rw::testing
