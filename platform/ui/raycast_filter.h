#pragma once
// A component on a UI element that narrows where the element takes taps:
// the UI asks it about every tap inside the element's rectangle, and a tap it
// refuses goes on to whatever lies behind, as if the element were not there.

#include <glm/vec2.hpp>

namespace rw {

class Camera;

class UiRaycastFilter {
 public:
  virtual ~UiRaycastFilter() = default;
  // `sp` is the tap on the UI's logical screen; `eventCamera` is the camera
  // of a canvas drawn in the world, null for the screen canvases the game uses.
  virtual bool IsRaycastLocationValid(glm::vec2 sp, const Camera* eventCamera) const = 0;
};

}  // namespace rw
