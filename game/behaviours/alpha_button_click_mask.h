#pragma once
// Lets a UI image take taps only where it is drawn: a tap on a pixel of its
// texture with alpha 0.1 or less passes through to whatever lies behind. The
// pixel under the tap is found as the image's local point over its size plus
// one, which maps the image onto its texture when its pivot (its UiRect's
// anchor) is its top-right corner, [1, 0].

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/ui/raycast_filter.h"
#include "platform/ui/widgets.h"

namespace rw {

class AlphaButtonClickMask : public Component, public UiRaycastFilter {
 public:
  static constexpr float kAlphaThreshold = 0.1f;
  static constexpr const char* kNeedsTexture = "This script need an Image with a readbale Texture2D to work.";

  void start() override;
  bool IsRaycastLocationValid(glm::vec2 sp, const Camera* eventCamera) const override;

 protected:
  CompRef<Image> _image;

 private:
  bool readable_ = false;  // proven at start; without it the whole rectangle takes taps
};

}  // namespace rw
