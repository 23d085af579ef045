/*
 * Builds a table of draw distances by layer from the scene's list, then copies it into the camera
 * on the same object. Bad layer numbers and a missing camera are logged at start, and the content
 * check reports the same two conditions without changing anything.
 */
#include "game/behaviours/distance_camera_culling.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace rw {

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < Camera::kLayerCount; }
}  // namespace

void DistanceCameraCulling::start() {
  Camera* own = gameObject().getComponent<Camera>();
  camera.object = own ? gameObject().ref() : ObjectRef{};
  for (const DistanceCullLayerData& e : layers) {
    if (!validLayer(e.layerIndex)) {
      logLine("DistanceCameraCulling: " + gameObject().path() + ": layer " + std::to_string(e.layerIndex) +
              " is not a render layer (0 to 31); its distance is left out");
      // One bad entry is skipped and the rest still apply.
      continue;
    }
    distances[static_cast<size_t>(e.layerIndex)] = e.distance;  // a later entry for the same layer wins
  }
  if (!own) {
    logLine("DistanceCameraCulling: " + gameObject().path() + " has no Camera to give its layer distances to");
    return;
  }
  // Clearing first leaves 0 in any slot the copy does not reach, and the smaller of the two sizes
  // bounds that copy. Layers without an entry keep the table's initial 0.
  std::fill(own->layerCullDistances.begin(), own->layerCullDistances.end(), 0.0f);
  std::copy_n(distances.begin(), std::min(distances.size(), own->layerCullDistances.size()),
              own->layerCullDistances.begin());
}

void DistanceCameraCulling::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<Camera>()) problems.push_back("DistanceCameraCulling needs a Camera on its object");
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!validLayer(layers[i].layerIndex))
      problems.push_back("layers[" + std::to_string(i) + "].layerIndex " + std::to_string(layers[i].layerIndex) +
                         " is not a render layer (0 to 31)");
  }
}

}  // namespace rw
