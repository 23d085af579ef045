#include "platform/scene/point_lights.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/light.h"

namespace rw::render {

void gatherPointLights(const Engine& engine, glm::vec3 cameraPosition, Environment& environment) {
  struct Candidate {
    float gap;  // how far the camera is outside the light's reach; negative inside it
    PointLight light;
  };
  std::vector<Candidate> candidates;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      const auto* light = dynamic_cast<const Light*>(c.get());
      if (!light || !light->shining() || (light->nightOnly && !environment.night)) continue;
      PointLight p;
      p.position = o.transform().position();
      p.range = light->range;
      p.color = glm::vec3(light->color);
      p.intensity = light->intensity;
      candidates.push_back({glm::distance(p.position, cameraPosition) - p.range, p});
    }
  });
  const size_t count = std::min(candidates.size(), static_cast<size_t>(kMaxPointLights));
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<long>(count), candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
  for (size_t i = 0; i < count; ++i) environment.pointLights[i] = candidates[i].light;
  environment.pointLightCount = static_cast<int>(count);
}

}  // namespace rw::render
