#include "platform/scene/point_lights.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/light.h"
#include "platform/scene/scene_order.h"

namespace rw::render {

void gatherPointLights(const Engine& engine, glm::vec3 cameraPosition, Environment& environment,
                       const Frustum* view) {
  const std::vector<Scene*> scenes = engine.loadedScenes();
  // Only lights that could be drawn are put in scene order: a road of lamps is mostly out of view.
  std::vector<const Light*> lights;
  for (Component* c : engine.liveComponents<Light>()) {
    const auto* light = static_cast<const Light*>(c);
    if (!light->shining() || (light->nightOnly && !environment.night)) continue;
    if (std::find(scenes.begin(), scenes.end(), light->gameObject().scene()) == scenes.end()) continue;
    if (view) {
      const glm::vec3 at = light->gameObject().transform().position();
      if (glm::distance(at, cameraPosition) - light->range > environment.fogEnd) continue;
      if (!view->sphereVisible(at, light->range)) continue;
    }
    lights.push_back(light);
  }
  // In scene order, so lights at the same gap keep the order a walk of the scenes gives them.
  sortInSceneOrder(engine, lights);
  struct Candidate {
    float gap;  // how far the camera is outside the light's reach; negative inside it
    PointLight light;
  };
  std::vector<Candidate> candidates;
  candidates.reserve(lights.size());
  for (const Light* light : lights) {
    PointLight p;
    p.position = light->gameObject().transform().position();
    p.range = light->range;
    p.color = glm::vec3(light->color);
    p.intensity = light->intensity;
    candidates.push_back({glm::distance(p.position, cameraPosition) - p.range, p});
  }
  const size_t count = std::min(candidates.size(), static_cast<size_t>(kMaxPointLights));
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
  for (size_t i = 0; i < count; ++i) environment.pointLights[i] = candidates[i].light;
  environment.pointLightCount = static_cast<int>(count);
}

}  // namespace rw::render
