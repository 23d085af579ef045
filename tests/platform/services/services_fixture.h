/*
 * Gives a test a headless way to step an engine frame by frame, look up objects by path, read
 * labels and tap elements. The fixture owns the services and lends the engine plain pointers to
 * them, so they have to outlive it. Time advances only when a test calls frames().
 */
#pragma once
// An engine with the UI system and nothing else, for the local services'
// tests, over a temporary folder that also holds their files.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once, and the counter separates folders
    // within one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("rw_services_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ServicesTest() {
    engine_ = std::make_unique<Engine>(Engine::Config{folder_.dir(), true});
    engine_->provide<Log>(&log_);
    engine_->provide<UrlOpener>(&urlOpener_);
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
  }
  ~ServicesTest() override { engine_.reset(); }

  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine_->frame(kFrame);
  }
  GameObject* find(const std::string& path) { return engine_->findByPath(path); }
  bool shows(const std::string& path) {
    GameObject* o = find(path);
    return o && o->activeInHierarchy() && !o->destroyed();
  }
  std::string text(const std::string& path) {
    // A missing object or label yields a text naming the path, so a comparison fails readably
    // instead of dereferencing null.
    GameObject* o = find(path);
    Label* l = o ? o->getComponent<Label>() : nullptr;
    return l ? l->text : "<no label at " + path + ">";
  }
  // Taps the middle of the element at `path` as a player would.
  UiHit tap(const std::string& path) {
    GameObject* o = find(path);
    if (!o) {
      ADD_FAILURE() << "no object at " << path;
      return {};
    }
    // The rectangle is x, y, width, height: {20, 20, 200, 80} is tapped at (120, 60).
    glm::vec4 r = ui_.rectOf(*o);
    return ui_.tap({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
  }
  bool logged(const std::string& line) const {
    for (const auto& l : log_.lines()) {
      if (l == line) return true;
    }
    return false;
  }

  // Declared first so the folder exists before the engine is built on it and is removed after the
  // engine is gone.
  TempFolder folder_;
  Log log_;
  UrlOpener urlOpener_;
  UiSystem ui_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace rw::testing
