#pragma once
// Builds the UI of a platform service's own screens (the games service's
// leaderboard, a native dialog) out of the game's UI elements, in the scene
// that survives scene changes and on a canvas above every screen of the
// game. The UI system lays them out and takes their taps like any other
// screen's, and the window draws them.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/object_ref.h"

namespace rw {
class Engine;
class GameObject;
}  // namespace rw

namespace rw::overlay {

// Canvas orders above the game's own (which stay below 100).
inline constexpr int kServiceScreensOrder = 1000;
inline constexpr int kNoticeOrder = 1010;
inline constexpr int kNativeDialogOrder = 1020;

// The palette of the services' screens.
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr glm::vec4 kCard{0.11f, 0.13f, 0.19f, 0.98f};
inline constexpr glm::vec4 kRow{0.17f, 0.19f, 0.26f, 1.0f};
inline constexpr glm::vec4 kHighlight{0.96f, 0.60f, 0.10f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.66f, 0.70f, 0.80f, 1.0f};
inline constexpr glm::vec4 kDark{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr glm::vec4 kGreen{0.20f, 0.76f, 0.36f, 1.0f};
inline constexpr glm::vec4 kSlate{0.30f, 0.34f, 0.45f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.22f, 1.0f};

// Where an element sits in its parent: [x, y, width, height] from the
// parent's point `anchor` to its own (see UiRect).
struct Place {
  glm::vec4 rect{0.0f};
  glm::vec2 anchor{0.0f};
  bool stretch = false;
  static Place fill() { return {{0, 0, 0, 0}, {0, 0}, true}; }
};

// What a button calls: the operation of the component on the target object.
struct Call {
  ObjectRef target;
  std::string component;
  std::string operation;
};

// A root in the scene that survives scene changes: a canvas over the whole screen.
GameObject& canvas(Engine& engine, std::string name, int sortOrder);
GameObject& empty(GameObject& parent, std::string name, Place place);
GameObject& panel(GameObject& parent, std::string name, Place place, glm::vec4 color, float rounding,
                  std::string_view style = {}, bool modal = false);
GameObject& label(GameObject& parent, std::string name, std::string text, float size, glm::vec4 color, Place place,
                  std::string_view align = "center");
GameObject& image(GameObject& parent, std::string name, std::string sprite, glm::vec4 color, Place place);
GameObject& button(GameObject& parent, std::string name, std::string text, glm::vec4 color, Place place, Call call);

}  // namespace rw::overlay
