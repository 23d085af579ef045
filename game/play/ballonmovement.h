#pragma once
// Holds the five balloons that the balloon markers of the jump levels show.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class ballonmovement : public Component {
 public:
  static constexpr size_t kBalloonCount = 5;
  // The scene's balloon holder; null when none is loaded.
  static ballonmovement* instance;

  std::vector<ObjectRef> ballons;

  static void reflect(TypeBuilder<ballonmovement>& t) { t.field("ballons", &ballonmovement::ballons, kRequired); }

  void awake() override;
  void onDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
