#pragma once
// The UI's 2D drawing: shapes, text and images in logical coordinates (x right,
// y down, 1280 x 720 by default), scaled uniformly to fit the window and
// centred in it. Dear ImGui builds the vertex lists and the font atlas; no
// ImGui windows or widgets are used, and its context stays private.
//
// Colours are sRGB with straight alpha, 0..1. Calls between begin() and end()
// record; end() draws them in order over whatever the framebuffer holds. Needs
// the window's GL context current for init(), end() and the destructor.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/ui_viewport.h"

namespace rw::ui {

enum class Align { Left, Center, Right };
enum class FontWeight { Regular, Bold };

struct UiFonts {
  std::filesystem::path bold;
  std::filesystem::path regular;  // empty: bold serves both
};

class UiDrawer {
 public:
  UiDrawer();
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // Builds the font atlas and GL objects; false with the reason in *error.
  bool init(const std::filesystem::path& ttf, std::string* error);
  bool init(const UiFonts& fonts, std::string* error);

  // windowSize: the framebuffer in pixels.
  void begin(glm::ivec2 windowSize, glm::vec2 logicalSize = {1280.0f, 720.0f});
  void end();

  // Rectangles are (x, y, width, height) in logical units.
  void rect(glm::vec4 xywh, glm::vec4 rgba, float rounding = 0.0f);
  void rectOutline(glm::vec4 xywh, glm::vec4 rgba, float thickness = 2.0f, float rounding = 0.0f);
  void gradientRect(glm::vec4 xywh, glm::vec4 topRgba, glm::vec4 bottomRgba, float rounding = 0.0f);
  // A soft shadow spreading `blur` units around the rectangle (draw it first).
  void shadow(glm::vec4 xywh, float rounding, float blur, glm::vec4 rgba);
  void circle(glm::vec2 center, float radius, glm::vec4 rgba);
  void line(glm::vec2 from, glm::vec2 to, glm::vec4 rgba, float thickness = 2.0f);
  // An open stroke through the points, joined at each corner: one piece, so a
  // bent shape (a padlock's shackle, a tick) shows no seam where parts meet.
  void polyline(std::span<const glm::vec2> points, glm::vec4 rgba, float thickness = 2.0f);
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 rgba);
  // A filled convex polygon; its corners in either winding.
  void convexPolygon(std::span<const glm::vec2> corners, glm::vec4 rgba);
  // A filled polygon every corner of which `center` sees (a star): one piece,
  // without seams between its parts.
  void starPolygon(glm::vec2 center, std::span<const glm::vec2> corners, glm::vec4 rgba);
  void ring(glm::vec2 center, float radius, glm::vec4 rgba, float thickness = 2.0f);
  // An open arc from `fromRadians` to `toRadians` (0 points right, angles grow clockwise on screen).
  void arc(glm::vec2 center, float radius, float fromRadians, float toRadians, glm::vec4 rgba, float thickness = 2.0f);

  // `position` is the top of the first line; x is its left edge, centre or
  // right edge by `align`. Lines break at '\n' and, with wrapWidth > 0, at
  // word boundaries; each line is aligned on its own.
  void text(glm::vec2 position, float sizePx, glm::vec4 rgba, std::string_view text, Align align = Align::Left,
            FontWeight weight = FontWeight::Bold, float wrapWidth = 0.0f);
  // Text centred vertically in a rectangle, aligned horizontally by `align` (buttons, labels).
  void textInRect(glm::vec4 xywh, float sizePx, glm::vec4 rgba, std::string_view text, Align align = Align::Center,
                  FontWeight weight = FontWeight::Bold);
  glm::vec2 measure(float sizePx, std::string_view text, FontWeight weight = FontWeight::Bold,
                    float wrapWidth = 0.0f) const;

  // Draws a PNG/JPEG (loaded once, kept by path). A file that cannot be read
  // is logged once and shows as a grey box; returns false then.
  bool image(glm::vec4 xywh, const std::filesystem::path& file, glm::vec4 tint = glm::vec4(1.0f),
             glm::vec4 uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
  std::optional<glm::ivec2> imageSize(const std::filesystem::path& file);

  // Clips what follows to a rectangle (intersected with the current clip).
  void pushClip(glm::vec4 xywh);
  void popClip();

  glm::vec2 toLogical(glm::vec2 windowPixel) const { return viewport_.toLogical(windowPixel); }
  const UiViewport& viewport() const { return viewport_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  UiViewport viewport_;
};

}  // namespace rw::ui
