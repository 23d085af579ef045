// Finding a component by type without walking every object: the engine keeps,
// per type name, every component that sits on an object (added when it joins
// the object, dropped when its memory goes, so a lookup sees just what a walk
// of the scenes would). The live ones (enabled, on an active object) stand
// first in that list, so the same list answers what is drawn each frame. A lookup keeps the ones a walk would reach (on an
// object of a loaded scene, the first of its type on that object) and takes
// the first in scene order, on an active object first.

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace rw {

void Engine::indexComponent(Component& component) {
  if (!component.type_ || component.typeIndexed_) return;
  auto& list = byType_[component.type_->name].items;
  component.typeSlot_ = static_cast<uint32_t>(list.size());
  component.typeIndexed_ = true;
  list.push_back(&component);
}

void Engine::unindexComponent(Component& component) {
  TypeList* list = listOf(component);
  if (!list) return;
  if (component.typeSlot_ < list->live) removeLive(component);
  swapSlots(*list, component.typeSlot_, static_cast<uint32_t>(list->items.size() - 1));
  list->items.pop_back();
  component.typeIndexed_ = false;
}

void Engine::swapSlots(TypeList& list, uint32_t a, uint32_t b) {
  if (a == b) return;
  std::swap(list.items[a], list.items[b]);
  list.items[a]->typeSlot_ = a;
  list.items[b]->typeSlot_ = b;
}

// The list the component stands in, or nullptr when it is in none.
Engine::TypeList* Engine::listOf(const Component& component) {
  if (!component.typeIndexed_) return nullptr;
  auto it = byType_.find(component.type_->name);
  if (it == byType_.end()) return nullptr;
  TypeList& list = it->second;
  const uint32_t slot = component.typeSlot_;
  return slot < list.items.size() && list.items[slot] == &component ? &list : nullptr;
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
  for (Component* c : it->second.items) {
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
  for (Component* c : it->second.items) {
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
