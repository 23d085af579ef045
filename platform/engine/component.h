#pragma once
// The base of every component. The engine calls the lifecycle hooks in the
// order the engine contract gives (see lifecycle.cpp); a component never
// calls them itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"

namespace rw {

class GameObject;
class Transform;
struct ComponentType;
struct Collision;

class Component {
 public:
  Component() = default;
  // A copy takes the settings and the enabled switch, never the lifecycle state.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const ComponentType& type() const { return *type_; }

  // The component's own switch; it runs only while enabled and its object is
  // active in the hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  // Engine::destroy was called on it; it goes at the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }

  // Starts a routine owned by this component; its body runs at once up to its first wait.
  void startRoutine(Routine routine);
  // Calls the registered operation `name` of this component after `delaySeconds` of scaled time.
  void invoke(std::string_view name, double delaySeconds);

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onDestroy() {}
  // Reports content problems the loader cannot see from field types alone
  // (a button bound to an operation that does not exist, a table too short).
  virtual void checkContent(std::vector<std::string>& /*problems*/) const {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;
  friend class Registry;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  uint32_t phaseSlot_[3] = {0, 0, 0};  // slots in the engine's per-frame pass lists
  uint32_t typeSlot_ = 0;  // slot in the engine's list of components of its type (the live ones first)
  bool typeIndexed_ = false;
  bool destroyQueued_ = false;  // Engine::destroy(Component&) was called
};

}  // namespace rw
