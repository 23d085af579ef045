#pragma once
// Something the window draws above the game's UI that takes taps of its own
// (the adverts): the UI's hit test asks it first, and a tap it takes reaches
// nothing beneath. While it covers the whole screen it also takes the back
// key and keeps keyboard and gamepad focus off the UI under it.

#include <string>

#include <glm/vec2.hpp>

namespace rw {

class UiOverlay {
 public:
  virtual ~UiOverlay() = default;
  // Whether a tap at this point of the 1280 x 720 layout is the overlay's.
  virtual bool takesTapAt(glm::vec2 point) const = 0;
  virtual void tap(glm::vec2 point) = 0;
  virtual bool coversScreen() const = 0;
  // The back key while it covers the screen; true when it used it.
  virtual bool back() = 0;
  // What took a tap, for messages: "an advert".
  virtual std::string describe() const = 0;
};

}  // namespace rw
