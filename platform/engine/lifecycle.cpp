// The one place where components learn that they wake, start, are enabled
// and disabled. Everything else (SetActive, scene loads, destruction,
// component switches) asks syncSubtree/syncComponent to catch up with the
// current flags, so a callback that changes the hierarchy while we dispatch
// only ever makes the next sync see newer flags.
//
// Order: parents before children, components in their order on the object;
// per component Awake (once, on the first activation of its object, whether
// or not the component is enabled) then OnEnable. Start is queued and runs at
// the beginning of the next frame, before the first Update.

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace rw {

void Engine::setActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  syncSubtree(object);
}

void Engine::setComponentEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  syncComponent(component);
}

void Engine::syncSubtree(GameObject& root) {
  // Snapshot the subtree: callbacks may reparent or destroy while we walk it.
  std::vector<ObjectRef> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o->ref());
    for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i]);
  }
  for (ObjectRef ref : order) {
    if (GameObject* o = resolve(ref)) syncObject(*o);
  }
}

void Engine::syncObject(GameObject& object) {
  bool want = object.activeInHierarchy() && object.scene_ != nullptr && !object.releasing_;
  if (want == object.deliveredActive_) return;
  object.deliveredActive_ = want;
  if (!want) stopRoutinesOf(object);
  ObjectRef self = object.ref();
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!resolve(self)) return;
    Component& c = *object.components_[i];
    if (object.deliveredActive_ && !c.awoken_ && !c.destroyed_) {
      c.awoken_ = true;
      c.awake();
    }
    syncComponent(c);
  }
}

void Engine::syncComponent(Component& c) {
  bool want = c.owner_->deliveredActive_ && c.enabled_ && c.awoken_ && !c.destroyed_;
  if (want == c.live_) return;
  c.live_ = want;
  if (want) {
    addLive(c);
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    c.onEnable();
  } else {
    removeLive(c);
    c.onDisable();
  }
}

namespace {
// Types the registry never saw (a component made by hand) take every pass.
unsigned passesOf(const ComponentType* type) { return type ? type->framePhases : kEveryFramePhase; }
}  // namespace

void Engine::addLive(Component& c) {
  ++liveVersion_;
  indexComponent(c);
  if (TypeList* list = listOf(c); list && c.typeSlot_ >= list->live) {
    swapSlots(*list, c.typeSlot_, list->live);
    ++list->live;
  }
  const unsigned phases = passesOf(c.type_);
  for (int p = 0; p < kPassCount; ++p) {
    if (!(phases & (1u << p))) continue;
    auto& items = passes_[p].items;
    c.phaseSlot_[p] = static_cast<uint32_t>(items.size());
    items.push_back(&c);
  }
}

void Engine::removeLive(Component& c) {
  ++liveVersion_;
  // The last live one takes its slot, the way a list of the live ones alone would be kept.
  if (TypeList* list = listOf(c); list && c.typeSlot_ < list->live) {
    swapSlots(*list, c.typeSlot_, list->live - 1);
    --list->live;
  }
  const unsigned phases = passesOf(c.type_);
  for (int p = 0; p < kPassCount; ++p) {
    if (!(phases & (1u << p))) continue;
    PassList& list = passes_[p];
    const uint32_t slot = c.phaseSlot_[p];
    if (slot < list.items.size() && list.items[slot] == &c) {
      list.items[slot] = nullptr;
      ++list.holes;
    }
  }
}

std::span<Component* const> Engine::liveComponents(const ComponentType& type) const {
  auto it = byType_.find(type.name);
  if (it == byType_.end()) return {};
  return {it->second.items.data(), it->second.live};
}

void Engine::runStarts() {
  std::vector<Component*> queue;
  queue.swap(startQueue_);
  for (Component* c : queue) {
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_) continue;
    if (!c->live_) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->start();
  }
}

}  // namespace rw
