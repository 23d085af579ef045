/*
 * Plays a headless game with input drawn from a seeded generator and records the faults it meets.
 * An action becomes either a script line for the runner or pointer calls on the UI followed by
 * single frames, and both count on the runner's frame hook to run the per-frame check. That check
 * keeps streak counters for loading panels and stopped time, while the action loop samples the
 * heap and boots the game again after a quit. The order of random draws shapes the whole run, so
 * adding, removing or moving a draw changes what an existing seed does.
 */
#include "tests/monkey/monkey.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui_system.h"

#if defined(__SANITIZE_ADDRESS__)
#define RW_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RW_MONKEY_ASAN 1
#endif
#endif
#ifdef RW_MONKEY_ASAN
// From the sanitizer runtime (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rw::monkey {
namespace {

// The loading waits are 5 to 6 s; a panel up four times as long is stuck.
constexpr int kStuckLoadingFrames = 24 * 60;
// Order matters: key holds draw from the first five entries, escape and the arrows, while single
// presses draw from the full list.
constexpr const char* kKeys[] = {"escape", "left", "right", "up", "down", "w", "a", "s", "d", "space", "return", "x", "1"};

// AddressSanitizer replaces malloc, so glibc's own statistics would not describe the heap there
// and the sanitizer's counter is read instead.
size_t heapInUse() {
#ifdef RW_MONKEY_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks, so the
  // total needs both.
  return info.uordblks + info.hblkhd;
#endif
}

// The loading panels the game's screens put up, by the component and field naming each.
const std::pair<const char*, const char*> kLoadingPanels[] = {{"MainMenu", "Loading"},
                                                              {"Levelselection", "loading"},
                                                              {"VehicleSelection", "loading"},
                                                              {"HudCameraScript", "Loading"},
                                                              {"FinalGameOver", "loading"}};

// Reads an object reference out of a component by reflection. A component that is not there, an
// unknown field and an empty reference give null alike, which the callers take as "not up". The
// cast presumes that the named field is an ObjectRef.
GameObject* referencedObject(Engine& engine, const char* type, const char* field) {
  Component* c = engine.findComponent(type);
  if (!c) return nullptr;
  const FieldDesc* desc = c->type().field(field);
  if (!desc) return nullptr;
  return static_cast<ObjectRef*>(desc->address(c))->get();
}

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, std::ostream& trace)
      : options_(options), trace_(trace), random_(options.seed) {
    // Process id and seed in the name keep runs side by side from sharing saved progress. A
    // leftover folder is removed before booting, so the first boot starts without progress.
    storeDir_ = std::filesystem::temp_directory_path() /
                ("ridgeway-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(options.seed));
    std::filesystem::remove_all(storeDir_);
    boot();
  }
  // The runner goes before the folder that holds its store. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  ~Monkey() {
    runner_.reset();
    std::error_code ec;
    std::filesystem::remove_all(storeDir_, ec);
  }

  MonkeyReport run() {
    for (int i = 0; i < options_.actions; ++i) {
      action_ = i + 1;
      act();
      if (stopped_) {
        // The player left the game: they come back to it, as a returning player.
        trace_ << action_ << ": the game quit; starting it again\n";
        boot();
      }
      // With 200 actions the first sample comes after action 50. The max makes runs of one to
      // three actions sample after action 1, as the division gives 0 there.
      if (action_ == std::max(1, options_.actions / 4)) report_.heapAtQuarter = heapInUse();
    }
    report_.actions = action_;
    report_.heapAtEnd = heapInUse();
    // With a first sample of 100 MB and 64 MB allowed, the end must exceed 164 MB to be a fault. A
    // first sample of 0, as in a run without actions, skips the check.
    if (report_.heapAtQuarter && report_.heapAtEnd > report_.heapAtQuarter + options_.allowedGrowthBytes)
      fault("memory grew from " + std::to_string(report_.heapAtQuarter >> 20) + " MB to " +
            std::to_string(report_.heapAtEnd >> 20) + " MB in use over the run");
    report_.scenesSeen.assign(scenes_.begin(), scenes_.end());
    return report_;
  }

 private:
  // Used for the first start and after a quit. The old runner is destroyed before a new one opens
  // the same store, and the flag and streaks are cleared before the "start" step because its
  // frames are already watched.
  void boot() {
    runner_.reset();
    HostOptions o;
    o.contentDir = RIDGEWAY_CONTENT_DIR;
    o.headless = true;
    o.storePath = storeDir_ / "progress.db";
    runner_ = std::make_unique<scenario::Runner>(o, runnerOut_);
    runner_->addFrameHook([this] { watch(); });
    stopped_ = false;
    loadingFrames_ = stoppedFrames_ = 0;
    step("start");
  }

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

  void act() {
    // The bands give 35% taps on an element, 10% taps anywhere, 12% key presses, 8% key holds, 7%
    // pointer holds, 13% drives and 15% waits.
    const int roll = between(0, 99);
    if (roll < 35) tapSomethingOnScreen();
    else if (roll < 45) tapAnywhere();
    else if (roll < 57) step(std::string("key ") + kKeys[between(0, int(std::size(kKeys)) - 1)]);
    else if (roll < 65) step(std::string("hold ") + kKeys[between(0, 4)] + " " + seconds(0.1f, 3.0f));
    else if (roll < 72) holdSomethingOnScreen();
    else if (roll < 85) drive();
    else step("wait " + seconds(0.1f, 4.0f));
  }

  std::string seconds(float low, float high) {
    std::ostringstream s;
    s.precision(3);
    s << between(low, high);
    return s.str();
  }

  // An element the player can see and reach: its centre's hit is itself.
  bool pickElement(glm::vec2* point, std::string* name) {
    UiSystem& ui = runner_->host().ui();
    std::vector<std::pair<glm::vec2, GameObject*>> reachable;
    for (const UiElementView& e : ui.layout()) {
      // The rect holds the corner in x, y and the size in z, w: a rect of 100, 50, 40, 20 has its
      // centre at 120, 60.
      const glm::vec2 centre{e.rect.x + e.rect.z * 0.5f, e.rect.y + e.rect.w * 0.5f};
      const UiHit hit = ui.hitTest(centre);
      if (hit.object == e.object && hit.taker) reachable.push_back({centre, e.object});
    }
    if (reachable.empty()) return false;
    const auto& [centre, object] = reachable[size_t(between(0, int(reachable.size()) - 1))];
    *point = centre;
    *name = object->path();
    return true;
  }

  void tapSomethingOnScreen() {
    glm::vec2 point;
    std::string name;
    if (!pickElement(&point, &name)) {
      tapAnywhere();
      return;
    }
    tapAt(point, "tap " + name);
  }

  void tapAnywhere() {
    tapAt({between(0.0f, UiSystem::kLogicalSize.x), between(0.0f, UiSystem::kLogicalSize.y)}, "tap anywhere");
  }

  void tapAt(glm::vec2 point, const std::string& what) {
    trace_ << action_ << ": " << what << " at " << int(point.x) << "," << int(point.y) << "\n";
    runner_->host().ui().tap(point);
    frames(1);
  }

  void holdSomethingOnScreen() {
    glm::vec2 point;
    std::string name;
    if (!pickElement(&point, &name)) return;
    // At 60 frames a second this is 0.1 to 3 s.
    const int held = between(6, 180);
    trace_ << action_ << ": hold " << name << " for " << held << " frames\n";
    UiSystem& ui = runner_->host().ui();
    ui.pointerDown(point);
    frames(held);
    // Sent even if the game quit during the hold, so that each pointer down has its up.
    ui.pointerUp(point);
    frames(1);
  }

  void drive() {
    std::ostringstream line;
    line.precision(2);
    line << "drive throttle " << between(-1.0f, 1.0f) << " steer " << between(-1.0f, 1.0f) << " brake "
         << (between(0, 3) == 0 ? between(0.0f, 1.0f) : 0.0f);
    // Fails harmlessly where there is no car to drive.
    step(line.str());
    // The drawn controls stay in force during this wait; the next step centres them so they do not
    // carry over into later actions.
    step("wait " + seconds(0.2f, 5.0f));
    step("drive throttle 0 steer 0");
  }

  void step(const std::string& line) {
    trace_ << action_ << ": " << line << "\n";
    const scenario::Script script = scenario::parseScript(line);
    const size_t firstStep = frameCount_;
    // The runner's own frames are watched through its frame hook.
    runner_->run(script);
    // Dropping the runner's text keeps it from piling up and counting as heap growth.
    runnerOut_.str("");
    // A line that ran no frame never reached the hook, so the state it left is checked here.
    if (frameCount_ == firstStep) watch();
    if (runner_->host().engine().quitRequested()) stopped_ = true;
  }

  void frames(int count) {
    for (int i = 0; i < count && !stopped_; ++i) {
      if (!runner_->frame()) stopped_ = true;
    }
  }

  // After every frame: what a player must never meet.
  void watch() {
    ++frameCount_;
    Engine& engine = runner_->host().engine();
    if (Scene* scene = engine.activeScene()) scenes_.insert(scene->name());
    bool loadingUp = false;
    for (const auto& [type, field] : kLoadingPanels) {
      GameObject* panel = referencedObject(engine, type, field);
      loadingUp = loadingUp || (panel && panel->activeInHierarchy());
    }
    loadingFrames_ = loadingUp ? loadingFrames_ + 1 : 0;
    // Comparing for equality reports a streak once, at frame 1440, and not again on each frame
    // after it.
    if (loadingFrames_ == kStuckLoadingFrames) fault("a loading panel has been up for 24 s");
    GameObject* pause = referencedObject(engine, "HudCameraScript", "pauseMenu");
    const bool paused = pause && pause->activeInHierarchy();
    stoppedFrames_ = engine.clock().timeScale() == 0.0 && !paused ? stoppedFrames_ + 1 : 0;
    // One frame of grace: a pause menu may close and time restart within a frame.
    if (stoppedFrames_ == 2) fault("time is stopped (time scale 0) with no pause menu up");
  }

  void fault(const std::string& what) {
    const std::string scene = runner_->host().engine().activeScene() ? runner_->host().engine().activeScene()->name() : "";
    report_.faults.push_back("seed " + std::to_string(options_.seed) + ", action " + std::to_string(action_) +
                             " in " + scene + ": " + what);
    trace_ << "FAULT " << report_.faults.back() << "\n";
  }

 private:
  MonkeyOptions options_;
  std::ostream& trace_;
  std::mt19937 random_;
  std::ostringstream runnerOut_;
  std::filesystem::path storeDir_;
  std::unique_ptr<scenario::Runner> runner_;
  MonkeyReport report_;
  std::set<std::string> scenes_;
  int action_ = 0;
  size_t frameCount_ = 0;
  int loadingFrames_ = 0;
  int stoppedFrames_ = 0;
  bool stopped_ = false;
};

}  // namespace

MonkeyReport runMonkey(const MonkeyOptions& options, std::ostream& trace) {
  Monkey monkey(options, trace);
  return monkey.run();
}

}  // namespace rw::monkey
