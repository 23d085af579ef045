#pragma once
// The UI's logical screen in a window of any size: what the painter scales
// by and what the pointer's window coordinates are turned back through.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace rw::ui {

// Where the logical canvas lands in a window: uniform scale, centred,
// letterboxed (or pillarboxed) along the longer side.
struct UiViewport {
  glm::ivec2 windowSize{1280, 720};
  glm::vec2 logicalSize{1280.0f, 720.0f};
  float scale = 1.0f;
  glm::vec2 offset{0.0f};  // window pixels from the top-left to the canvas

  static UiViewport fit(glm::ivec2 windowSize, glm::vec2 logicalSize);
  glm::vec2 toWindow(glm::vec2 logical) const { return offset + logical * scale; }
  glm::vec2 toLogical(glm::vec2 windowPixel) const { return (windowPixel - offset) / scale; }
  // The whole window in logical units (x, y, w, h): wider or taller than the
  // canvas when the window's shape differs, for backgrounds that fill it.
  glm::vec4 visibleLogicalRect() const;
};

}  // namespace rw::ui
