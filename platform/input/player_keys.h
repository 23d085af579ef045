#pragma once
// What a key or gamepad button press does, the same whether it comes from
// SDL's events in the window or from a scenario's `key`, `hold` and `pad`
// steps: the key is held in the game's Input (the back key, driving), and
// out of the car it works the UI:
//   - Tab / Shift+Tab step the focus, the arrow keys and the d-pad move it,
//     Enter and the gamepad's A tap what has it (the first press shows where
//     the focus is);
//   - a screen's KeyShortcut takes its key first (the garage's Left/Right);
//   - while a field takes typing, Enter confirms it (its onSubmit) and the
//     arrows move nothing;
//   - the gamepad's B and Start are the back key;
//   - while an overlay (an advert) covers the screen, the back key is the
//     overlay's and nothing else reaches the game.
// Keys are Input's names ("left", "return", "tab", "escape", ...); gamepad
// buttons are "a", "b", "x", "y", "start", "back", "dpad-left",
// "dpad-right", "dpad-up", "dpad-down".

#include <string>
#include <string_view>

#include "platform/input/ui_navigator.h"

namespace rw {

class Input;
class UiSystem;

class PlayerKeys {
 public:
  PlayerKeys(Input& input, UiSystem& ui) : input_(input), ui_(ui), navigator_(ui) {}

  // `repeat`: the key's auto-repeat while held, which moves the UI again but is no new press.
  void keyDown(std::string_view key, bool shift = false, bool repeat = false);
  void keyUp(std::string_view key);
  // False for a button name the game does not know.
  bool padDown(std::string_view button);
  bool padUp(std::string_view button);

  // A player vehicle takes the controls now: the arrows steer instead of moving the focus.
  void setDriving(bool driving) { driving_ = driving; }
  bool driving() const { return driving_; }

  UiNavigator& navigator() { return navigator_; }

 private:
  void uiKey(std::string_view key, bool shift);
  bool shortcut(std::string_view key);

  Input& input_;
  UiSystem& ui_;
  UiNavigator navigator_;
  bool driving_ = false;
};

// The key a gamepad button stands for ("b" -> "escape", "dpad-left" ->
// "left", "a" -> "return"); empty for a button that is no key.
std::string padKey(std::string_view button);

}  // namespace rw
