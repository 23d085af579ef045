#include "platform/scene/scene_order.h"

#include <cstddef>

#include "platform/engine/engine.h"

namespace rw::render {

// Its scene's place among the loaded ones, then its index among its siblings
// at every level from the root down.
std::vector<size_t> placeInScenes(const Engine& engine, const GameObject& object) {
  std::vector<size_t> path;
  const GameObject* o = &object;
  for (; o->parent(); o = o->parent()) {
    const GameObject* parent = o->parent();
    size_t index = 0;
    while (index < parent->childCount() && parent->child(index) != o) ++index;
    path.push_back(index);
  }
  const std::vector<Scene*> scenes = engine.loadedScenes();
  size_t sceneIndex = scenes.size();
  size_t rootIndex = 0;
  for (size_t s = 0; s < scenes.size(); ++s) {
    const auto& roots = scenes[s]->roots();
    const auto found = std::find(roots.begin(), roots.end(), o);
    if (found != roots.end()) {
      sceneIndex = s;
      rootIndex = size_t(found - roots.begin());
      break;
    }
  }
  path.push_back(rootIndex);
  path.push_back(sceneIndex);
  std::reverse(path.begin(), path.end());
  return path;
}

bool comesFirstInScenes(const Engine& engine, const GameObject& a, const GameObject& b) {
  // Depth first: a parent comes before its children, so a shorter prefix wins.
  return placeInScenes(engine, a) < placeInScenes(engine, b);
}

}  // namespace rw::render
