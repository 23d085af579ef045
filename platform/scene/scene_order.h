#pragma once
// Which of two objects a walk of the loaded scenes (Engine::forEachObject)
// meets first. Lists the engine keeps in no set order (its live components)
// are put in that order with it wherever a tie would otherwise be decided by
// chance: the camera of equal depth, the scene's look, the point lights and
// the particle bursts.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace rw {
class Engine;
class GameObject;
}  // namespace rw

namespace rw::render {

// The object's place in a walk of the loaded scenes: what compares lower comes first.
std::vector<size_t> placeInScenes(const Engine& engine, const GameObject& object);

bool comesFirstInScenes(const Engine& engine, const GameObject& a, const GameObject& b);

// Sorts components (anything with gameObject()) into scene order; those on one object keep their order.
template <class C>
void sortInSceneOrder(const Engine& engine, std::vector<C*>& items) {
  if (items.size() < 2) return;
  std::vector<std::pair<std::vector<size_t>, C*>> keyed;
  keyed.reserve(items.size());
  for (C* item : items) keyed.emplace_back(placeInScenes(engine, item->gameObject()), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}

}  // namespace rw::render
