// Finding a component by type without walking every object: the engine keeps,
// per type name, every component that sits on an object (added when it joins
// the object, dropped when its memory goes, so a lookup sees just what a walk
// of the scenes would). A lookup keeps the ones a walk would reach (on an
// object of a loaded scene, the first of its type on that object) and takes
// the first in scene order, on an active object first.

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace rw {

void Engine::indexComponent(Component& component) {
  if (!component.type_ || component.typeIndexed_) return;
  auto& list = byType_[component.type_->name];
  component.typeSlot_ = static_cast<uint32_t>(list.size());
  component.typeIndexed_ = true;
  list.push_back(&component);
}

void Engine::unindexComponent(Component& component) {
  if (!component.typeIndexed_) return;
  component.typeIndexed_ = false;
  auto it = byType_.find(component.type_->name);
  if (it == byType_.end()) return;
  auto& list = it->second;
  const uint32_t slot = component.typeSlot_;
  if (slot >= list.size() || list[slot] != &component) return;
  list[slot] = list.back();
  list[slot]->typeSlot_ = slot;
  list.pop_back();
}

Component* Engine::findComponent(std::string_view typeName) const {
  auto it = byType_.find(typeName);
  if (it == byType_.end()) return nullptr;
  Component* firstActive = nullptr;
  Component* firstAny = nullptr;
  std::vector<size_t> activeKey;
  std::vector<size_t> anyKey;
  auto earlier = [&](Component*& best, std::vector<size_t>& bestKey, Component* candidate) {
    if (!best) {
      best = candidate;
      bestKey.clear();
      return;
    }
    if (bestKey.empty()) bestKey = sceneOrderKey(best->gameObject());
    std::vector<size_t> key = sceneOrderKey(candidate->gameObject());
    if (key < bestKey) {
      best = candidate;
      bestKey = std::move(key);
    }
  };
  for (Component* c : it->second) {
    const GameObject& o = *c->owner_;
    if (!o.scene_ || (o.scene_ != active_ && o.scene_ != persistent_)) continue;
    if (o.getComponent(typeName) != c) continue;
    if (o.activeInHierarchy()) earlier(firstActive, activeKey, c);
    else if (!firstActive) earlier(firstAny, anyKey, c);
  }
  return firstActive ? firstActive : firstAny;
}

std::vector<Component*> Engine::findAllComponents(std::string_view typeName) const {
  std::vector<Component*> out;
  auto it = byType_.find(typeName);
  if (it == byType_.end()) return out;
  std::vector<std::pair<std::vector<size_t>, Component*>> keyed;
  for (Component* c : it->second) {
    const GameObject& o = *c->owner_;
    if (!o.scene_ || (o.scene_ != active_ && o.scene_ != persistent_)) continue;
    if (o.getComponent(typeName) != c) continue;
    keyed.emplace_back(sceneOrderKey(o), c);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.reserve(keyed.size());
  for (auto& [key, c] : keyed) out.push_back(c);
  return out;
}

}  // namespace rw
