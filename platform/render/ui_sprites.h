#pragma once
// The game's small pictures, drawn from shapes so they stay sharp at any
// window size: "lock", "coin", "arrow" (and "arrowLeft", "arrowUp",
// "arrowDown", "back"), "star", "car", "pause", "play", "gear" ("settings"),
// "check", "cross", "sound", "home", "restart", "trophy", "compass". Each fits the
// largest square inside the rectangle, centred; `tint` multiplies the
// picture's own colours (white pictures take the tint as they are).

#include <string_view>

#include <glm/vec4.hpp>

namespace rw::ui {

class UiDrawer;

bool isSprite(std::string_view name);
// False, drawing nothing, for a name that is not a sprite.
bool drawSprite(UiDrawer& drawer, std::string_view name, glm::vec4 xywh, glm::vec4 tint);

}  // namespace rw::ui
