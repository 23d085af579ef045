#pragma once
// The light and sky of one level where several levels share a root that is
// on together (the jump courses): when the run starts, the SceneLook beside
// this component stays on only if the run plays `level`, so the look of the
// course being driven is the one the scene shows.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class LevelLook : public Component {
 public:
  int level = 0;

  static void reflect(TypeBuilder<LevelLook>& t) { t.field("level", &LevelLook::level); }

  void start() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
