#pragma once
// Draws the game's UI as the UI system lays it out: panels (plain, "dialog",
// "hud", "loading" with its progress bar), labels, buttons with their pressed
// and disabled looks, images and sprites, lock overlays, input fields with a
// blinking caret and the HUD's hold controls. Everything is placed on the
// 1280 x 720 logical screen exactly where UiSystem's hit test looks, then
// scaled to the window; full-screen backgrounds stretch to fill windows of
// another shape.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

namespace rw {
class Engine;
class UiSystem;
class GameObject;
class Panel;
class Label;
class Image;
class Button;
class InputField;
class HoldButton;
}  // namespace rw

namespace rw::ui {

class UiDrawer;

class UiPainter {
 public:
  explicit UiPainter(UiDrawer& drawer) : d_(drawer) {}

  // What the window adds to the scene's UI.
  struct Overlay {
    const GameObject* focus = nullptr;  // keyboard or gamepad navigation: gets a ring
    // The on-screen driving controls (HoldButtons) are drawn for touch and
    // mouse players only; hidden ones still work, they are just not drawn.
    bool holdControls = true;
    std::string notice;  // a small notice at the foot of the screen (empty: none)
  };

  // `framebuffer`: the window's size in pixels. Draws over what it holds.
  void paint(const UiSystem& ui, const Engine& engine, glm::ivec2 framebuffer, const Overlay& overlay);
  void paint(const UiSystem& ui, const Engine& engine, glm::ivec2 framebuffer) {
    paint(ui, engine, framebuffer, Overlay{});
  }

 private:
  struct Context;
  void panel(const Context& c, const GameObject& o, const Panel& p, glm::vec4 r);
  void image(const Context& c, const Image& image, glm::vec4 r);
  void textureImage(const Image& image, glm::vec4 r);
  void button(const Context& c, const Button& b, glm::vec4 r);
  void inputField(const Context& c, const InputField& f, glm::vec4 r);
  void hold(const Context& c, const HoldButton& h, glm::vec4 r);
  void label(const Context& c, const GameObject& o, const Label& l, glm::vec4 r);
  float loadingProgress(const Context& c, const GameObject& o);
  void focusRing(const Context& c, const GameObject& focus);
  void notice(const Context& c, const std::string& text);

  // Corner rounding of the element being drawn, which grows and shrinks with it.
  float rounded(float rounding) const { return rounding * elementScale_; }

  UiDrawer& d_;
  float elementScale_ = 1.0f;  // the element's own scale times its parents' (UiElementView::scale)
  std::unordered_map<uint64_t, double> loadingShownAt_;  // by object handle, for panels without a LoadingBar
  std::unordered_set<std::string> unknownSprites_;
};

}  // namespace rw::ui
