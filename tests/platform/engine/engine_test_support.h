#pragma once
// What the engine tests share: a temp content folder for small scene files,
// an engine over it, and `Probe`, a test-only component that writes every
// lifecycle call it gets into a journal ("A.Awake", "A/B.Start", ...) and
// runs the actions a test hangs on those calls.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_files.h"

namespace rw::testing {

namespace fs = std::filesystem;

// The calls a probe writes down, joined with spaces for readable failures.
class Journal {
 public:
  static Journal& instance() {
    static Journal j;
    return j;
  }
  void write(std::string line) { lines_.push_back(std::move(line)); }
  void clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }
  std::string text() const {
    std::string out;
    for (const auto& l : lines_) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  // Which events are written; per-frame ones are off unless a test asks.
  std::set<std::string> recorded{"Awake", "OnEnable", "OnDisable", "Start", "OnDestroy"};

 private:
  std::vector<std::string> lines_;
};

inline Journal& journal() { return Journal::instance(); }

// The object's path without the leading slash: "A/B".
inline std::string shortPath(const GameObject& o) { return o.path().substr(1); }

class Probe : public Component {
 public:
  int count = 0;
  float speed = 1.0f;
  bool flag = false;
  std::string label;
  glm::vec3 offset{0.0f};
  ObjectRef target;
  CompRef<Probe> peer;
  std::vector<ObjectRef> others;

  static void reflect(TypeBuilder<Probe>& t) {
    t.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("others", &Probe::others)
        .op("Ping", &Probe::Ping)
        .op("Say", &Probe::Say);
  }

  // Actions run after the call is written down: key is {object path, event}.
  using Action = std::function<void(Probe&)>;
  static std::multimap<std::pair<std::string, std::string>, Action>& actions() {
    static std::multimap<std::pair<std::string, std::string>, Action> a;
    return a;
  }
  static void on(const std::string& path, const std::string& event, Action action) {
    actions().emplace(std::make_pair(path, event), std::move(action));
  }

  void awake() override { note("Awake"); }
  void onEnable() override { note("OnEnable"); }
  void onDisable() override { note("OnDisable"); }
  void start() override { note("Start"); }
  void update() override {
    ++updates;
    note("Update");
  }
  void lateUpdate() override { note("LateUpdate"); }
  void fixedUpdate() override {
    ++fixedUpdates;
    note("FixedUpdate");
  }
  void onDestroy() override { note("OnDestroy"); }
  void Ping() { note("Ping"); }
  void Say(std::string_view words) { note("Say(" + std::string(words) + ")"); }

  int updates = 0;
  int fixedUpdates = 0;

 private:
  void note(const std::string& event) {
    std::string path = shortPath(gameObject());
    if (journal().recorded.contains(event)) journal().write(path + "." + event);
    auto range = actions().equal_range({path, event});
    std::vector<Action> run;
    for (auto it = range.first; it != range.second; ++it) run.push_back(it->second);
    for (auto& a : run) a(*this);
  }
};

// A singleton that lives for the whole run: the first copy survives scene
// changes, a later copy destroys itself as soon as it wakes.
class Keeper : public Component {
 public:
  static inline Keeper* instance = nullptr;
  int updates = 0;

  void awake() override {
    journal().write(shortPath(gameObject()) + ".Keeper.Awake");
    if (instance && instance != this) {
      Engine::current().destroy(gameObject());
      return;
    }
    instance = this;
    Engine::current().dontDestroyOnLoad(gameObject());
  }
  void start() override { journal().write(shortPath(gameObject()) + ".Keeper.Start"); }
  void update() override { ++updates; }
  void onDestroy() override {
    journal().write(shortPath(gameObject()) + ".Keeper.OnDestroy");
    if (instance == this) instance = nullptr;
  }
};

inline void registerTestComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registry().add<Probe>("Probe");
  registry().add<Keeper>("Keeper");
}

// A content folder of its own under the temp folder, removed afterwards.
class TempContent {
 public:
  TempContent() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("rw_engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "prefabs");
  }
  ~TempContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream out(dir_ / relative, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // content/scenes/<file>.json holding the scene `name` with these objects.
  void scene(const std::string& name, const std::string& objectsJson) const {
    write("scenes/" + name + ".json", R"({ "scene": ")" + name + R"(", "objects": )" + objectsJson + " }");
  }

 private:
  fs::path dir_;
};

// An engine over a temp content folder, with a clean journal and log.
class EngineTest : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    registerTestComponents();
    journal().clear();
    journal().recorded = {"Awake", "OnEnable", "OnDisable", "Start", "OnDestroy"};
    Probe::actions().clear();
    Keeper::instance = nullptr;
  }
  void TearDown() override {
    engine_.reset();
    Probe::actions().clear();
  }

  // Starts the engine once the scene files are written.
  Engine& boot() {
    engine_ = std::make_unique<Engine>(Engine::Config{content_.dir(), true});
    engine_->provide<Log>(&log_);
    auto problems = engine_->scenes().scan();
    EXPECT_TRUE(problems.empty()) << problems.front();
    return *engine_;
  }
  void load(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow(name, &error)) << error;
  }
  void frames(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i) engine_->frame(seconds);
  }
  // A frame with a marker in the journal, so a case can tell frames apart.
  void markedFrame() {
    journal().write("|");
    engine_->frame(kFrame);
  }
  GameObject& object(const std::string& path) {
    GameObject* o = engine_->findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Probe& probe(const std::string& path) { return *object(path).getComponent<Probe>(); }
  std::string allLog() const {
    std::string out;
    for (const auto& l : log_.lines()) out += l + "\n";
    return out;
  }

  TempContent content_;
  Log log_;  // outlives the engine, whose teardown may still log
  std::unique_ptr<Engine> engine_;
};

}  // namespace rw::testing
