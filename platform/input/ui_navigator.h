#pragma once
// Moving between the UI's buttons without a pointer: arrow keys, Tab, a
// gamepad's d-pad or stick. The focused element gets a ring (the painter
// draws it) and Enter or the gamepad's A button taps it through UiSystem, so
// it acts exactly as a tap at its centre would. Only elements a tap at their
// centre would reach can take the focus: nothing under a modal panel.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/object_ref.h"

namespace rw {

class GameObject;
class UiSystem;

class UiNavigator {
 public:
  explicit UiNavigator(UiSystem& ui) : ui_(ui) {}

  // Moves the focus to the nearest reachable element in `direction` (screen
  // axes, y down); with no focus yet, takes the first element (a button
  // marked firstFocus, else the top left one).
  void move(glm::vec2 direction);
  // Tab order: top to bottom, left to right; wraps around.
  void next(bool backwards = false);
  // Taps the focused element; false when nothing has the focus.
  bool activate();
  // Pointer use hides the focus until the next navigation key.
  void hide() { visible_ = false; }

  // The focused element while the ring shows, else nullptr. Drops a focus
  // that can no longer be reached.
  GameObject* focus();

 private:
  std::vector<GameObject*> reachable() const;
  // Top to bottom, left to right.
  std::vector<GameObject*> inTabOrder() const;
  static GameObject* first(const std::vector<GameObject*>& ordered);

  UiSystem& ui_;
  ObjectRef focus_;
  bool visible_ = false;
};

}  // namespace rw
