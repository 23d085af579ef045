#pragma once
// The engine runtime: the object table, the loaded scenes, the frame, the
// clock, routines and delayed calls, and the platform services the game
// reaches (input, screen, random, quitting, and the provided services below).
//
// Sections: objects | lifecycle | scenes | frame | routines | services.
//
// Provided services. The long-lived platform services are not part of the
// engine and are no singletons: the game host owns them and provides each
// one, all in one place (GameHost::provideServices in app/game_host.cpp), so
// every new host starts them fresh; a test fixture provides the ones its
// test uses. Each is reached through one accessor, declared beside its class:
//   runLog()       platform/engine/log.h          the run's log lines
//   store()        platform/engine/store.h        the progress store
//   audioSystem()  platform/audio/audio_source.h  what played, the pause, the volume
//   urlOpener()    platform/services/url_opener.h links opened in the browser
//   games::gamesService()  platform/services/games/games_service.h  sign-in,
//                  leaderboards, achievements and their screens
//   games::appBridge()     platform/services/games/app_bridge.h  the apps on the device
//   dialogs::nativeDialogs()  platform/services/dialogs/native_dialogs.h
//                  yes/no dialogs with their shared completion notification
//   PhysicsSystem::current()  platform/physics/physics_system.h  null in a
//                  run without physics, whose components then do nothing
//   ads::adNetworks() (and pylonSdk(), vexaAds(), kestrelAds())
//                  platform/services/ads/ad_networks.h  the three advert
//                  networks; null without them, and nothing is ever ready
//   deviceNow()    platform/services/device_clock.h  the device's local date
//                  and time (the system's when no DeviceClock is provided)
// (The UI and the scene meshes are provided the same way and found by the
// platform pieces that draw and lay out.) An accessor is
//   inline T& name() { return engine().service<T>(); }
// service<T>() throws a std::logic_error naming T when nothing provides it,
// so a forgotten provide fails at its first use, with the service's name;
// code that works without a service asks findService<T>() (null when none).
// Adding a service: its class in its platform folder with the accessor
// beside it, a member of GameHost, one provide line in provideServices(),
// and a line in this list.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/subsystem.h"

namespace rw {

class SceneDisposal;
class SceneLibrary;
struct PreparedScene;

class Engine {
 public:
  struct Config {
    std::filesystem::path contentDir;
    bool headless = true;
  };

  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; there is one at a time.
  static Engine& current();
  static bool exists();

  // --- objects
  // A new active root object in `scene` (the active scene when null), or a child of `parent`.
  GameObject& createObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
  GameObject* resolve(ObjectRef ref) const;
  // A copy of `original` and its subtree, as a root of the original's scene.
  GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation);
  // Destroys the object and its subtree at the end of the frame.
  void destroy(GameObject& object);
  // Removes the component from its object at the end of the frame (OnDisable,
  // OnDestroy, then it is gone); until then it stays in place and keeps running.
  void destroy(Component& component);
  void dontDestroyOnLoad(GameObject& object);

  // First active object with the tag, in scene order; nullptr when there is none.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // "/Root/Child" in any loaded scene, the active scene first.
  GameObject* findByPath(std::string_view path) const;
  // The first component of that type in the loaded scenes, on active objects first.
  Component* findComponent(std::string_view typeName) const;
  template <class T>
  T* findComponent() const;
  // Every component of that type a walk of the loaded scenes meets (the first
  // of its type on each object), in scene order, active or not.
  std::vector<Component*> findAllComponents(std::string_view typeName) const;
  // Bumped whenever an object joins or leaves a parent or a scene, is torn
  // down, or gains a component: what did not see it change can trust its
  // picture of the tree.
  uint64_t structureVersion() const { return structureVersion_; }
  // Every object of the loaded scenes, depth first, in scene order.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;
  // The live components (enabled, on an active object) of one registered
  // type, in no set order: what is drawn each frame is found without a walk
  // of every object.
  std::span<Component* const> liveComponents(const ComponentType& type) const;
  template <class T>
  std::span<Component* const> liveComponents() const {
    return liveComponents(registry().ensure<T>());
  }
  // Bumped whenever a component goes live or stops being live.
  uint64_t liveVersion() const { return liveVersion_; }

  // --- moves: the objects whose transform was written, for a service that
  // must catch up with them (physics) without looking at every object.
  void noteMoved(GameObject& object);
  // Hands over the objects moved since the last call (each once) and forgets
  // them; false, with `moved` empty, when more moved than the log keeps: then
  // any of them may have.
  bool takeMoved(std::vector<ObjectRef>& moved);

  // --- lifecycle (see lifecycle.cpp)
  void setActive(GameObject& object, bool active);
  void setComponentEnabled(Component& component, bool enabled);

  // --- scenes
  // Plain load: replaces the active scene at the end of this frame. Cancels pending background loads.
  void loadScene(std::string_view name);
  // Background load: prepares the scene while the current one keeps running, then replaces it.
  void loadSceneAsync(std::string_view name);
  // Loads a scene at once, between frames (boot and tests). False with a message on bad content;
  // the scene that was running then stays.
  bool loadSceneNow(std::string_view name, std::string* error);
  Scene* activeScene() const { return active_; }
  // The name of the scene the active one replaced; empty for the first scene of a run.
  const std::string& previousSceneName() const { return previousScene_; }
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> loadedScenes() const;
  SceneLibrary& scenes() { return *library_; }
  // Frames a background load takes to prepare; the old scene runs through them.
  static constexpr int kBackgroundLoadFrames = 3;
  bool sceneSwitchPending() const { return pendingPlain_.has_value() || !pendingAsync_.empty(); }

  // --- frame
  // Runs one frame that took `realSeconds` of wall time (headless: 1/60).
  void frame(double realSeconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // --- routines and delayed calls
  void startRoutine(Component& owner, Routine routine);
  void invoke(Component& owner, std::string_view operation, double delaySeconds);
  size_t routineCount(const Component& owner) const;

  // --- services
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Screen& screen() { return screen_; }
  Random& random() { return random_; }
  const Config& config() const { return config_; }

  void addSubsystem(Subsystem* subsystem) { subsystems_.push_back(subsystem); }
  void removeSubsystem(Subsystem* subsystem);
  // Provided services (see the top of this file). The engine does not own
  // them; provide(nullptr) withdraws one.
  template <class S>
  void provide(S* service) {
    if (service) services_[typeid(S)] = service;
    else services_.erase(typeid(S));
  }
  template <class S>
  S& service() const {
    S* found = findService<S>();
    if (!found) missingService(typeid(S));
    return *found;
  }
  template <class S>
  S* findService() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }

  void quit(int exitCode = 0);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  // Content errors found while the game runs: logged, then the game stops with a non-zero exit.
  void contentError(const std::string& message);

 private:
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct RoutineEntry {
    Routine::Handle handle;  // null once a stopped routine's frame is freed
    Component* owner;
    WaitClock clock;
    double dueAt;
    uint64_t waitFrame;  // the frame it last waited in; it resumes in a later one
    bool stopped = false;
  };
  struct DelayedCall {
    Component* owner;
    std::string operation;
    double dueAt;
    uint64_t order;
  };

  friend class GameObject;
  friend class SceneBuilder;

  GameObject& allocateObject(std::string name);
  void attach(GameObject& object, GameObject* parent, Scene* scene);
  void detach(GameObject& object);
  void syncObject(GameObject& object);
  void syncSubtree(GameObject& root);
  void syncComponent(Component& component);
  void addLive(Component& component);
  void removeLive(Component& component);
  void stopRoutinesOf(const GameObject& object);
  // Component index upkeep (see component_index.cpp): from the moment a
  // component is on an object until its memory goes.
  void indexComponent(Component& component);
  void unindexComponent(Component& component);
  struct TypeList;
  void swapSlots(TypeList& list, uint32_t a, uint32_t b);
  TypeList* listOf(const Component& component);
  // Tag index upkeep: `object`'s tag was `oldTag` (see tag_index.cpp).
  void retag(GameObject& object, const std::string& oldTag);
  void untag(GameObject& object);
  // The tagged objects a scan of the loaded scenes would find, in scene order.
  std::vector<GameObject*> taggedInSceneOrder(std::string_view tag, bool firstOnly) const;
  // Where a walk of the loaded scenes meets `object`: the active scene first,
  // then depth first by sibling position; smaller comes first.
  std::vector<size_t> sceneOrderKey(const GameObject& object) const;
  void forgetComponent(Component& component);
  void forgetComponents(const std::unordered_set<const Component*>& gone);
  // `callbacks` false: the subtree goes without OnDisable/OnDestroy (it never woke, or it
  // was created by a scene's own teardown without end).
  void releaseObject(GameObject& object, bool callbacks = true);
  void destroyPending();
  void destroyPendingComponents();
  void unloadScene(Scene& scene);
  void discardScene(Scene& scene);
  void switchTo(PreparedScene& prepared);
  bool activate(PreparedScene& prepared, std::string* error);
  void resumeRoutine(size_t index);
  [[noreturn]] static void missingService(const std::type_info& type);

  void runStarts();
  void runRoutines();
  void runDelayedCalls();
  void sweepRoutines();
  void endOfFrame();

  Config config_;
  Clock clock_;
  Input input_;
  Screen screen_;
  Random random_;
  std::unique_ptr<SceneLibrary> library_;
  std::unique_ptr<SceneDisposal> disposal_;  // parsed scenes are freed on a thread of their own

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<std::unique_ptr<Scene>> sceneStorage_;
  Scene* active_ = nullptr;
  std::string previousScene_;
  Scene* persistent_ = nullptr;

  // The live components of one per-frame pass (fixed, update, late), in the
  // order they were enabled, holding only those whose type has the callback.
  // Tombstoned with nullptr, compacted at the end of the frame.
  struct PassList {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  enum Pass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
  template <void (Component::*Callback)()>
  void runPass(Pass pass);
  PassList passes_[kPassCount];
  uint64_t liveVersion_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedOrder_ = 0;
  std::vector<Routine::Handle> runningRoutines_;  // innermost last; never freed while on this stack
  bool inRoutinePhase_ = false;
  std::vector<ObjectRef> destroyQueue_;
  std::vector<ObjectRef> moved_;
  bool movedOverflow_ = false;
  struct DoomedComponent {
    ObjectRef owner;
    const Component* component;
  };
  std::vector<DoomedComponent> componentDestroyQueue_;
  std::vector<Scene*> pendingBuild_;  // scenes whose objects are still being built

  struct PendingAsync {
    std::unique_ptr<PreparedScene> prepared;
    int framesLeft;
  };
  std::optional<std::string> pendingPlain_;
  std::vector<PendingAsync> pendingAsync_;

  // Every object with a tag other than "Untagged", by tag, in no order.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;

  // Every component on an object, by its type's name: the live ones first,
  // in the order they went live, then the others in no order.
  struct TypeList {
    std::vector<Component*> items;
    uint32_t live = 0;
  };
  std::unordered_map<std::string, TypeList, TagHash, std::equal_to<>> byType_;

  uint64_t structureVersion_ = 0;
  std::vector<Subsystem*> subsystems_;
  std::unordered_map<std::type_index, void*> services_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

inline Engine& engine() { return Engine::current(); }

template <class T>
T* Engine::findComponent() const {
  const auto& name = ComponentTypeName<T>::value;
  return name.empty() ? nullptr : static_cast<T*>(findComponent(name));
}

}  // namespace rw
