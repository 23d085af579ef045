#pragma once
// SDL's events as the game's input. Keys become the Input's key names; the
// mouse and the first finger are the UI pointer (UiSystem's pointer events,
// so the window taps exactly what a scenario's press would), and their
// movement is the "Mouse X"/"Mouse Y" axes in the usual units: a tenth of a
// logical pixel, y up. Further fingers hold the HUD's hold controls. A
// gamepad steers and drives through the virtual axes "steer", "throttle" and
// "brake". Keys and buttons go to PlayerKeys, which holds them in the
// game's Input and works the UI with them exactly as a scenario's keys do
// (while an overlay, an advert, covers the screen the back key and B are its
// and nothing reaches the UI beneath); while nothing is being driven the
// left stick moves the UI focus too.
//
// It also tells what the player last used: a finger or the mouse, or the
// keyboard and a gamepad (the HUD draws its on-screen pedals only for the first).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_events.h>
#include <glm/vec2.hpp>

#include "platform/input/player_keys.h"
#include "platform/ui/ui_viewport.h"

struct _SDL_GameController;

namespace rw {

class Engine;
class HoldButton;
class UiSystem;

// The Input key name of an SDL key ("left", "a", "7", "space", "escape",
// "f11", ...); empty for keys the game does not name.
std::string inputKeyName(SDL_Keycode key);
// PlayerKeys' name of a gamepad button ("a", "b", "dpad-left", ...); empty for others.
std::string padButtonName(Uint8 button);

class SdlInput {
 public:
  enum class Request { None, Quit, ToggleFullscreen, FocusLost, Resized };

  SdlInput(Engine& engine, UiSystem& ui, PlayerKeys& keys);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Where the logical screen lies in the window, in window units (SDL's mouse coordinates).
  void setWindowSize(glm::ivec2 windowUnits);
  Request handle(const SDL_Event& event);

  // Once per frame before the game's frame: the gamepad's axes, the on-screen
  // keyboard, and auto-accelerate (full throttle whenever the player is not
  // braking). `driving`: a player vehicle takes the controls now.
  void update(bool driving, bool autoAccelerate);

  UiNavigator& navigator() { return keys_.navigator(); }
  bool textInputActive() const { return textInput_; }
  // True until the keyboard or a gamepad is used, and again from the next touch or click.
  bool pointerLastUsed() const { return pointerLastUsed_; }

 private:
  glm::vec2 toLogical(glm::vec2 windowPoint) const { return viewport_.toLogical(windowPoint); }
  void pointerDown(glm::vec2 logical);
  void pointerMove(glm::vec2 logical, glm::vec2 logicalDelta);
  void pointerUp(glm::vec2 logical);
  void setOwnedAxis(const char* name, float value);
  bool heldByHud(const std::string& axis) const;
  void navigate(glm::vec2 direction);

  Engine& engine_;
  UiSystem& ui_;
  PlayerKeys& keys_;
  ui::UiViewport viewport_;
  glm::ivec2 windowSize_{1280, 720};
  bool mouseDown_ = false;
  int64_t primaryFinger_ = -1;  // the finger acting as the UI pointer, -1 none
  std::unordered_map<int64_t, ObjectRef> fingerHolds_;  // other fingers on hold controls
  std::vector<_SDL_GameController*> pads_;
  std::unordered_map<std::string, bool> ownedAxes_;  // virtual axes this input set and must clear
  bool driving_ = false;
  bool textInput_ = false;
  float stickNavCooldown_ = 0.0f;
  bool pointerLastUsed_ = true;
};

}  // namespace rw
