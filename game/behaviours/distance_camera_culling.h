#pragma once
// The per-layer draw distances of the camera beside it, declared as a table
// in the scene: objects on a listed layer are not drawn beyond its distance.
// Handed to the camera once, before the first frame.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/scene_view.h"

namespace rw {

struct DistanceCullLayerData {
  static constexpr const char* kRecordName = "DistanceCullLayerData";
  float distance = 0;
  int layerIndex = 0;  // render layer 0 ... 31

  static void reflect(RecordBuilder<DistanceCullLayerData>& r) {
    r.field("distance", &DistanceCullLayerData::distance).field("layerIndex", &DistanceCullLayerData::layerIndex);
  }
};

class DistanceCameraCulling : public Component {
 public:
  std::vector<DistanceCullLayerData> layers;
  std::vector<float> distances = std::vector<float>(Camera::kLayerCount, 0.0f);
  CompRef<Camera> camera;

  static void reflect(TypeBuilder<DistanceCameraCulling>& t) { t.field("layers", &DistanceCameraCulling::layers); }

  void start() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
