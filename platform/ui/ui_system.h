#pragma once
// Lays the UI out on the 1280 x 720 logical screen and decides which element
// takes a tap: the topmost interactable element under the point, unless a
// modal panel lies above it, or the overlay above the whole UI (the adverts)
// takes the tap first. The scenario runner and the window use this one hit
// test, so both see the same buttons.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object_ref.h"
#include "platform/engine/subsystem.h"
#include "platform/ui/ui_overlay.h"

namespace rw {

class Camera;
class Component;
class GameObject;
class Button;
class InputField;
class HoldButton;
class DragRelay;
class ScrollList;

struct UiElementView {
  GameObject* object = nullptr;
  glm::vec4 rect{0.0f};  // x, y, width, height in logical pixels
  int depth = 0;         // position in draw order
  // The element's transform scale times its parents': the rectangle already
  // has it; text and pictures inside draw this much smaller or larger.
  glm::vec2 scale{1.0f};
};

struct UiHit {
  GameObject* object = nullptr;  // the element that took the tap (nullptr: none)
  Component* taker = nullptr;    // its Button, InputField, HoldButton, DragRelay, Panel or Image
  bool blockedByModal = false;
  std::string overlay;  // what the overlay has there, when it took the tap ("" when it did not)
  std::string describe() const;
};

class UiSystem : public Subsystem {
 public:
  static constexpr glm::vec2 kLogicalSize{1280.0f, 720.0f};
  // The UI's world units, for components that measure distances between UI
  // elements as on a world-space canvas: one unit per 100 logical pixels.
  static constexpr float kPixelsPerWorldUnit = 100.0f;

  // Every active UI element in draw order (later ones on top).
  std::vector<UiElementView> layout() const;
  glm::vec4 rectOf(const GameObject& object) const;
  // `screenPoint` relative to the element's pivot (the point of it that its
  // UiRect's anchor names; the centre without one), x right and y up, in
  // logical pixels. False when the element is not laid out. `eventCamera` is
  // for canvases drawn in the world; the game's screen canvases pass null.
  bool screenPointToLocalPointInRectangle(const GameObject& element, glm::vec2 screenPoint,
                                          const Camera* eventCamera, glm::vec2* local) const;
  UiHit hitTest(glm::vec2 logicalPoint) const;

  // A full tap at a point: pointer down and up.
  UiHit tap(glm::vec2 logicalPoint);
  bool click(Button& button, std::string* error);

  // Pointer tracking for the window: holds, drags and taps.
  void pointerDown(glm::vec2 logicalPoint);
  void pointerMove(glm::vec2 logicalPoint, glm::vec2 delta);
  void pointerUp(glm::vec2 logicalPoint);
  InputField* focusedField() const;
  // The field stops taking typing (Enter confirmed it).
  void releaseField();
  void typeText(const std::string& utf8);
  void backspace();

  // What the window draws above the UI; null for none. It must outlive its use here.
  void setOverlay(UiOverlay* overlay) { overlay_ = overlay; }
  UiOverlay* overlay() const { return overlay_; }
  // True while the overlay covers the whole screen: the UI under it takes no input.
  bool covered() const { return overlay_ && overlay_->coversScreen(); }

 private:
  UiOverlay* overlay_ = nullptr;
  bool overlayPressed_ = false;  // the pointer went down on the overlay
  ObjectRef pressed_;   // the element a pointer went down on
  ObjectRef scrolling_; // the scroll list under that element, if any
  ObjectRef focused_;   // the input field that takes typed text
  glm::vec2 downAt_{0.0f};
  bool dragging_ = false;
};

}  // namespace rw
