/*
 * Scales and centres the logical canvas in a window, and maps the window's corners back to logical
 * units.
 */
#include "platform/ui/ui_viewport.h"

#include <algorithm>

#include <glm/common.hpp>

namespace rw::ui {

UiViewport UiViewport::fit(glm::ivec2 windowSize, glm::vec2 logicalSize) {
  UiViewport v;
  // At least one pixel each way, so the scale that toLogical divides by is never zero.
  v.windowSize = glm::max(windowSize, glm::ivec2(1));
  v.logicalSize = glm::max(logicalSize, glm::vec2(1.0f));
  const glm::vec2 window(v.windowSize);
  v.scale = std::min(window.x / v.logicalSize.x, window.y / v.logicalSize.y);
  v.offset = (window - v.logicalSize * v.scale) * 0.5f;
  return v;
}

glm::vec4 UiViewport::visibleLogicalRect() const {
  const glm::vec2 topLeft = toLogical({0.0f, 0.0f});
  const glm::vec2 bottomRight = toLogical(glm::vec2(windowSize));
  return {topLeft, bottomRight - topLeft};
}

}  // namespace rw::ui
