#pragma once
// The progress bar of a loading panel: put it on the Panel (style "loading")
// that a delayed load shows, with `seconds` set to that load's wait. The bar
// fills over the wait in scaled time from the moment the panel shows, so it
// stands still while the game is paused. A loading panel without one fills
// over kDefaultSeconds.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class LoadingBar : public Component {
 public:
  static constexpr float kDefaultSeconds = 6.0f;
  float seconds = kDefaultSeconds;

  static void reflect(TypeBuilder<LoadingBar>& t) { t.field("seconds", &LoadingBar::seconds); }

  void onEnable() override;
  // 0 when the panel shows, 1 once its wait is over.
  float progress() const;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  double shownAt_ = 0.0;
};

}  // namespace rw
