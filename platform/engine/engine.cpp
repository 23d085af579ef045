#include "platform/engine/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <stdexcept>
#include <iterator>
#include <unordered_set>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_disposal.h"
#include "platform/engine/scene_files.h"
#include "platform/engine/store.h"

namespace rw {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(Config config) : config_(std::move(config)) {
  assert(gCurrent == nullptr && "one engine at a time");
  gCurrent = this;
  slots_.emplace_back();  // slot 0 is never used, so an empty handle never resolves
  library_ = std::make_unique<SceneLibrary>(config_.contentDir);
  disposal_ = std::make_unique<SceneDisposal>();
  sceneStorage_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  persistent_ = sceneStorage_.back().get();
}

Engine::~Engine() {
  if (active_) unloadScene(*active_);
  unloadScene(*persistent_);
  for (auto& r : routines_) {
    if (r.handle) r.handle.destroy();
  }
  routines_.clear();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  assert(gCurrent);
  return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- objects

GameObject& Engine::allocateObject(std::string name) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<GameObject>(std::move(name), ObjectRef{index, slot.generation});
  return *slot.object;
}

GameObject* Engine::resolve(ObjectRef ref) const {
  if (ref.index == 0 || ref.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[ref.index];
  return slot.generation == ref.generation ? slot.object.get() : nullptr;
}

void Engine::attach(GameObject& object, GameObject* parent, Scene* scene) {
  ++structureVersion_;
  object.parent_ = parent;
  object.scene_ = scene;
  if (parent) parent->children_.push_back(&object);
  else if (scene) scene->roots_.push_back(&object);
  std::vector<GameObject*> stack(object.children_.begin(), object.children_.end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
}

void Engine::detach(GameObject& object) {
  ++structureVersion_;
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  // Searched from the back: an unloading scene releases its roots last first,
  // so each is found at once however many roots the scene has.
  auto it = std::find(list.rbegin(), list.rend(), &object);
  if (it != list.rend()) list.erase(std::next(it).base());
  object.parent_ = nullptr;
}

GameObject& Engine::createObject(std::string name, GameObject* parent, Scene* scene) {
  GameObject& object = allocateObject(std::move(name));
  Scene* target = parent ? parent->scene_ : (scene ? scene : (active_ ? active_ : persistent_));
  attach(object, parent, target);
  // Objects built by a scene load wake only once the whole scene exists.
  bool building = std::any_of(pendingBuild_.begin(), pendingBuild_.end(), [&](Scene* s) { return s == target; });
  if (!building) syncObject(object);
  return object;
}

GameObject& Engine::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation) {
  std::vector<std::pair<ObjectRef, ObjectRef>> remap;
  Scene* scene = original.scene_ ? original.scene_ : active_;
  pendingBuild_.push_back(scene);
  std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& from,
                                                                        GameObject* parent) -> GameObject& {
    GameObject& to = allocateObject(from.name_);
    attach(to, parent, scene);
    remap.emplace_back(from.ref(), to.ref());
    to.setTag(from.tag_);
    to.layer_ = from.layer_;
    to.activeSelf_ = from.activeSelf_;
    to.transform_.setLocalPosition(from.transform_.localPosition());
    to.transform_.setLocalRotation(from.transform_.localRotation());
    to.transform_.setLocalScale(from.transform_.localScale());
    for (const auto& c : from.components_) {
      auto clone = c->type_->clone(*c);
      clone->owner_ = &to;
      to.components_.push_back(std::move(clone));
      indexComponent(*to.components_.back());
    }
    for (const GameObject* child : from.children_) copy(*child, &to);
    return to;
  };
  GameObject& root = copy(original, nullptr);
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  // References inside the copied subtree point at the copies, as in the original.
  std::function<void(void*, const TypeDesc&)> fix = [&](void* address, const TypeDesc& type) {
    if (type.kind == FieldKind::Object || type.kind == FieldKind::ComponentRef) {
      auto* ref = static_cast<ObjectRef*>(address);
      for (const auto& [from, to] : remap) {
        if (*ref == from) {
          *ref = to;
          break;
        }
      }
    } else if (type.kind == FieldKind::Array) {
      for (size_t i = 0; i < type.size(address); ++i) fix(type.at(address, i), *type.element);
    } else if (type.kind == FieldKind::Record) {
      for (const auto& f : type.fields) fix(f.address(address), *f.type);
    }
  };
  for (const auto& [from, to] : remap) {
    for (const auto& c : resolve(to)->components_) {
      for (const auto& f : c->type_->fields) fix(f.address(c.get()), *f.type);
    }
  }
  pendingBuild_.pop_back();
  syncSubtree(root);
  return root;
}

void Engine::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(object.ref());
}

void Engine::noteMoved(GameObject& object) {
  // Beyond this many the log stops and its reader looks at everything.
  constexpr size_t kMovedLogLimit = 1 << 16;
  if (object.moveNoted_ || movedOverflow_) return;
  if (moved_.size() >= kMovedLogLimit) {
    movedOverflow_ = true;
    return;
  }
  object.moveNoted_ = true;
  moved_.push_back(object.ref());
}

bool Engine::takeMoved(std::vector<ObjectRef>& moved) {
  moved.clear();
  for (const ObjectRef ref : moved_) {
    if (GameObject* o = resolve(ref)) o->moveNoted_ = false;
  }
  const bool complete = !movedOverflow_;
  if (complete) moved.swap(moved_);
  moved_.clear();
  movedOverflow_ = false;
  return complete;
}

void Engine::destroy(Component& component) {
  if (component.destroyQueued_ || component.destroyed_ || !component.owner_) return;
  component.destroyQueued_ = true;
  componentDestroyQueue_.push_back({component.owner_->ref(), &component});
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_) return;
  detach(*root);
  attach(*root, nullptr, persistent_);
}

void Engine::forEachObject(const std::function<void(GameObject&)>& visit) const {
  for (Scene* scene : loadedScenes()) {
    std::vector<GameObject*> stack(scene->roots_.rbegin(), scene->roots_.rend());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      visit(*o);
      for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i]);
    }
  }
}

// Tries every object of a name in order, so "/Pack/Tail" finds Tail under
// the later of two roots named Pack.
GameObject* Engine::findByPath(std::string_view path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  std::function<GameObject*(const std::vector<GameObject*>&, std::string_view)> along =
      [&](const std::vector<GameObject*>& level, std::string_view rest) -> GameObject* {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    for (GameObject* o : level) {
      if (o->name_ != part) continue;
      if (slash == std::string_view::npos) return o;
      if (GameObject* found = along(o->children_, rest.substr(slash + 1))) return found;
    }
    return nullptr;
  };
  for (Scene* scene : loadedScenes()) {
    if (GameObject* found = along(scene->roots_, path.substr(1))) return found;
  }
  return nullptr;
}

void Engine::stopRoutinesOf(const GameObject& object) {
  for (auto& r : routines_) {
    if (!r.stopped && &r.owner->gameObject() == &object) r.stopped = true;
  }
}

void Engine::forgetComponents(const std::unordered_set<const Component*>& gone) {
  if (gone.empty()) return;
  for (auto& r : routines_) {
    if (gone.contains(r.owner)) r.stopped = true;
  }
  for (auto& d : delayed_) {
    if (d.owner && gone.contains(d.owner)) d.owner = nullptr;
  }
  for (auto& q : startQueue_) {
    if (q && gone.contains(q)) q = nullptr;
  }
}

void Engine::forgetComponent(Component& c) {
  for (auto& r : routines_) {
    if (r.owner == &c) r.stopped = true;
  }
  for (auto& d : delayed_) {
    if (d.owner == &c) d.owner = nullptr;
  }
  for (auto& q : startQueue_) {
    if (q == &c) q = nullptr;
  }
  removeLive(c);
}

// Tears down an object and its subtree: OnDisable, OnDestroy, then the slots go.
void Engine::releaseObject(GameObject& object, bool callbacks) {
  ++structureVersion_;
  ObjectRef ref = object.ref();
  {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
      GameObject* x = stack.back();
      stack.pop_back();
      x->releasing_ = true;
      stack.insert(stack.end(), x->children_.begin(), x->children_.end());
    }
  }
  object.destroyPending_ = true;
  object.activeSelf_ = false;
  if (callbacks) syncSubtree(object);
  GameObject* o = resolve(ref);
  if (!o) return;
  // Children added by the OnDisable calls go with it.
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    x->releasing_ = true;
    x->deliveredActive_ = false;
    all.push_back(x);
    stack.insert(stack.end(), x->children_.begin(), x->children_.end());
  }
  for (Subsystem* s : subsystems_) {
    for (GameObject* x : all) s->objectDestroying(*x);
  }
  // Their routines, delayed calls and starts are dropped in one pass each
  // once all have had OnDestroy: a scene's worth one by one grows with the
  // square of its size.
  std::unordered_set<const Component*> gone;
  for (GameObject* x : all) {
    for (auto& c : x->components_) {
      if (callbacks && c->awoken_ && !c->destroyed_) c->onDestroy();
      c->destroyed_ = true;
      removeLive(*c);
      gone.insert(c.get());
    }
  }
  forgetComponents(gone);
  sweepRoutines();
  if (o->scene_) detach(*o);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* x = *it;
    untag(*x);
    for (auto& c : x->components_) unindexComponent(*c);
    Slot& slot = slots_[x->self_.index];
    ++slot.generation;
    freeSlots_.push_back(x->self_.index);
    slot.object.reset();
  }
  ++structureVersion_;
}

// A component goes from its object only here, at the end of the frame, so no
// list of components changes while something walks it.
void Engine::destroyPendingComponents() {
  std::vector<DoomedComponent> doomed;
  doomed.swap(componentDestroyQueue_);
  for (const DoomedComponent& d : doomed) {
    GameObject* owner = resolve(d.owner);
    if (!owner) continue;  // went with its object
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == d.component; });
    if (it == list.end()) continue;
    Component& c = **it;
    if (c.destroyed_) continue;
    if (c.live_) {
      c.live_ = false;
      removeLive(c);
      c.onDisable();
    }
    if (c.awoken_) c.onDestroy();
    c.destroyed_ = true;
    forgetComponent(c);
    // OnDisable or OnDestroy may have added components: find it again.
    auto again = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.get() == d.component; });
    if (again != list.end()) {
      unindexComponent(**again);
      list.erase(again);
    }
    // Systems that keep pointers to components (physics' collider slots) look again.
    ++structureVersion_;
  }
}

// Objects destroyed by OnDisable or OnDestroy of others go in the same pass;
// the bound only stops content that destroys and creates without end.
void Engine::destroyPending() {
  destroyPendingComponents();
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds && !destroyQueue_.empty(); ++round) {
    std::vector<ObjectRef> doomed;
    doomed.swap(destroyQueue_);
    for (ObjectRef ref : doomed) {
      if (GameObject* o = resolve(ref)) releaseObject(*o);
    }
  }
}

// ---------------------------------------------------------------- scenes

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_);
  out.push_back(persistent_);
  return out;
}

void Engine::loadScene(std::string_view name) {
  logLine("scene: loading \"" + std::string(name) + "\"");
  pendingPlain_ = std::string(name);
  pendingAsync_.clear();
}

void Engine::loadSceneAsync(std::string_view name) {
  std::string error;
  auto prepared = library_->prepare(std::string(name), &error);
  if (!prepared) {
    contentError(error);
    return;
  }
  logLine("scene: loading \"" + std::string(name) + "\" in the background");
  pendingAsync_.push_back({std::move(prepared), kBackgroundLoadFrames});
}

bool Engine::loadSceneNow(std::string_view name, std::string* error) {
  auto prepared = library_->prepare(std::string(name), error);
  if (!prepared) return false;
  const bool activated = activate(*prepared, error);
  disposal_->dispose(std::move(prepared));
  return activated;
}

void Engine::unloadScene(Scene& scene) {
  for (Subsystem* s : subsystems_) s->sceneUnloading(scene);
  // Objects that OnDisable or OnDestroy create in the scene go with it too.
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds && !scene.roots_.empty(); ++round) {
    std::vector<ObjectRef> roots;
    roots.reserve(scene.roots_.size());
    for (GameObject* root : scene.roots_) roots.push_back(root->ref());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      // Teardowns may have released, moved or reparented it meanwhile.
      GameObject* root = resolve(*it);
      if (root && !root->parent_ && root->scene_ == &scene) releaseObject(*root);
    }
  }
  if (!scene.roots_.empty()) {
    logLine("scene: " + scene.name() + ": objects kept appearing while it unloaded; the rest go without callbacks");
    while (!scene.roots_.empty()) releaseObject(*scene.roots_.back(), false);
  }
  if (&scene == persistent_) return;
  discardScene(scene);
}

void Engine::discardScene(Scene& scene) {
  if (active_ == &scene) active_ = nullptr;
  sceneStorage_.erase(std::remove_if(sceneStorage_.begin(), sceneStorage_.end(),
                                     [&](const auto& s) { return s.get() == &scene; }),
                      sceneStorage_.end());
}

// Builds the whole scene before anything wakes; only a scene without content
// errors replaces the running one, so bad content leaves the game where it was.
bool Engine::activate(PreparedScene& prepared, std::string* error) {
  sceneStorage_.push_back(std::make_unique<Scene>(prepared.name, false));
  Scene& scene = *sceneStorage_.back();
  pendingBuild_.push_back(&scene);
  SceneBuilder builder(*this, prepared, scene);
  std::vector<std::string> errors;
  bool ok = builder.build(errors);
  pendingBuild_.pop_back();
  if (!ok) {
    std::string joined;
    for (const auto& e : errors) joined += (joined.empty() ? "" : "\n") + e;
    *error = joined;
    // Nothing in it ever woke, so it goes without callbacks.
    while (!scene.roots_.empty()) releaseObject(*scene.roots_.back(), false);
    discardScene(scene);
    return false;
  }
  previousScene_ = active_ ? active_->name() : std::string();
  if (active_) unloadScene(*active_);
  active_ = &scene;
  std::vector<ObjectRef> roots;
  for (GameObject* root : scene.roots_) roots.push_back(root->ref());
  for (ObjectRef root : roots) {
    if (GameObject* live = resolve(root)) syncSubtree(*live);
  }
  for (Subsystem* s : subsystems_) s->sceneLoaded(scene);
  // A copy that destroys itself as it wakes (a second singleton) goes before the scene's first frame.
  destroyPending();
  logLine("scene: \"" + scene.name() + "\" is showing");
  return true;
}

void Engine::switchTo(PreparedScene& prepared) {
  std::string error;
  if (!activate(prepared, &error)) contentError(error);
}

// ---------------------------------------------------------------- frame

// Per-frame calls go only to components whose Start has run: one enabled
// after this frame's Start pass (in a fixed step, an Update, a routine) waits
// for the next frame's, as the engine contract has it.
void Engine::frame(double realSeconds) {
  clock_.beginFrame(realSeconds);
  runStarts();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->routeInput();
  while (clock_.takeFixedStep()) {
    runPass<&Component::fixedUpdate>(kFixedPass);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(Clock::kFixedDeltaSeconds);
  }
  runPass<&Component::update>(kUpdatePass);
  runRoutines();
  runDelayedCalls();
  runPass<&Component::lateUpdate>(kLatePass);
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->presentFrame();
  endOfFrame();
}

// Components enabled during the pass wait for the next one (the count is
// taken first); those disabled during it leave a hole that is skipped.
template <void (Component::*Callback)()>
void Engine::runPass(Pass pass) {
  auto& items = passes_[pass].items;
  const size_t count = items.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = items[i];
    if (c && c->started_) (c->*Callback)();
  }
}

void Engine::endOfFrame() {
  destroyPending();
  if (pendingPlain_) {
    std::string name = *pendingPlain_;
    pendingPlain_.reset();
    std::string error;
    auto prepared = library_->prepare(name, &error);
    if (prepared) switchTo(*prepared);
    else contentError(error);
    disposal_->dispose(std::move(prepared));
  } else if (!pendingAsync_.empty()) {
    if (--pendingAsync_.front().framesLeft <= 0) {
      auto prepared = std::move(pendingAsync_.front().prepared);
      pendingAsync_.erase(pendingAsync_.begin());
      switchTo(*prepared);
      disposal_->dispose(std::move(prepared));
    }
  }
  for (int p = 0; p < kPassCount; ++p) {
    PassList& list = passes_[p];
    if (list.holes == 0) continue;
    list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->phaseSlot_[p] = static_cast<uint32_t>(i);
    list.holes = 0;
  }
  sweepRoutines();
  input_.endFrame();
}

// ---------------------------------------------------------------- routines

void Engine::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // A routine started on an inactive object does not run at all, and says so:
  // whatever waits for it (a loading panel) would otherwise wait for ever.
  if (!owner.gameObject().deliveredActive_) {
    h.destroy();
    logLine("routine: " + owner.gameObject().path() + ": " + owner.type().name +
            " cannot start a routine while its object is inactive");
    return;
  }
  routines_.push_back({h, &owner, WaitClock::Scaled, 0.0, clock_.frameCount(), false});
  resumeRoutine(routines_.size() - 1);
}

// Runs the routine at `index` to its next wait. The entry is found again by
// index afterwards: the body may start routines and so grow the table.
void Engine::resumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].handle;
  runningRoutines_.push_back(h);
  h.resume();
  runningRoutines_.pop_back();
  RoutineEntry& entry = routines_[index];
  if (h.done()) {
    entry.stopped = true;
    return;
  }
  const RoutineWait& w = h.promise().pending;
  entry.clock = w.clock;
  entry.dueAt = (w.clock == WaitClock::Scaled ? clock_.time() : clock_.realtimeSinceStartup()) + w.seconds;
  entry.waitFrame = clock_.frameCount();
}

void Engine::runRoutines() {
  inRoutinePhase_ = true;
  // Routines started while this runs wait for the next frame.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineEntry& r = routines_[i];
    if (r.stopped || r.waitFrame == clock_.frameCount()) continue;
    double now = r.clock == WaitClock::Scaled ? clock_.time() : clock_.realtimeSinceStartup();
    if (now + 1e-9 < r.dueAt) continue;
    resumeRoutine(i);
  }
  inRoutinePhase_ = false;
}

// Frees the frames of stopped routines. The table itself only shrinks when no
// routine is running and none is being walked, so indices held up the stack stay good.
void Engine::sweepRoutines() {
  for (auto& r : routines_) {
    if (!r.stopped || !r.handle) continue;
    if (std::find(runningRoutines_.begin(), runningRoutines_.end(), r.handle) != runningRoutines_.end()) continue;
    r.handle.destroy();
    r.handle = {};
  }
  if (!runningRoutines_.empty() || inRoutinePhase_) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.handle; }),
                  routines_.end());
}

size_t Engine::routineCount(const Component& owner) const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [&](const RoutineEntry& r) { return !r.stopped && r.owner == &owner; }));
}

void Engine::invoke(Component& owner, std::string_view operation, double delaySeconds) {
  delayed_.push_back({&owner, std::string(operation), clock_.time() + delaySeconds, delayedOrder_++});
}

// Due calls run in due order (then in the order they were made). They stay
// in the table while they run, so a call that destroys or unloads the owner
// of a later one cancels it; calls made meanwhile wait for the next frame.
void Engine::runDelayedCalls() {
  std::vector<std::pair<double, uint64_t>> order;
  for (const DelayedCall& d : delayed_) {
    if (d.owner && clock_.time() + 1e-9 >= d.dueAt) order.push_back({d.dueAt, d.order});
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end());
  for (const auto& [dueAt, id] : order) {
    auto it = std::find_if(delayed_.begin(), delayed_.end(), [id = id](const DelayedCall& d) { return d.order == id; });
    if (it == delayed_.end() || !it->owner) continue;
    Component* owner = std::exchange(it->owner, nullptr);
    std::string name = it->operation;
    const OperationDesc* op = owner->type_ ? owner->type_->operation(name) : nullptr;
    if (!op) {
      contentError("invoke: " + owner->gameObject().path() + ": " + (owner->type_ ? owner->type_->name : "?") +
                   " has no operation \"" + name + "\"");
      continue;
    }
    op->call(*owner, {});
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return !d.owner; }),
                 delayed_.end());
}

// ---------------------------------------------------------------- services

void Engine::missingService(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  throw std::logic_error("engine: no " + name +
                         " was provided; the game host provides every platform service in "
                         "GameHost::provideServices (app/game_host.cpp), a test fixture the ones its test uses");
}

void Engine::removeSubsystem(Subsystem* subsystem) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), subsystem), subsystems_.end());
}

void Engine::quit(int exitCode) {
  quitRequested_ = true;
  exitCode_ = exitCode;
}

void Engine::contentError(const std::string& message) {
  logWarning(message);
  quit(2);
}

}  // namespace rw
