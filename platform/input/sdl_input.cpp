/*
 * Translates SDL events and polled gamepad state into the engine's Input, the UI and PlayerKeys.
 * handle() takes events one at a time: mouse and first finger share one pointer path, keys and pad
 * buttons go through PlayerKeys, and window matters go back to the caller as a Request. update()
 * does the polled part: sticks and triggers become virtual axes while driving or focus steps
 * otherwise, and text input follows the focused field. Window positions are mapped to logical ones
 * through the viewport, which setWindowSize keeps current.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {
namespace {

constexpr float kAxisUnitsPerPixel = 0.1f;  // "Mouse X"/"Mouse Y" per logical pixel
constexpr float kStickDeadZone = 0.18f;
constexpr float kTriggerDeadZone = 0.06f;
// Compared after the dead zone is taken out, so 0.6 here is about 0.67 of the stick's real travel.
constexpr float kStickNavThreshold = 0.6f;
constexpr float kStickNavRepeatSeconds = 0.28f;

// Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping: 0.59 of
// full travel gives (0.59 - 0.18) / 0.82 = 0.5. The clamp is for -32768, which would come out just
// below -1.
float stick(Sint16 raw) {
  const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  return std::copysign((std::abs(v) - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

// Same rescaling for a one-sided range: 0.53 gives (0.53 - 0.06) / 0.94 = 0.5.
float trigger(Sint16 raw) {
  const float v = std::clamp(float(raw) / 32767.0f, 0.0f, 1.0f);
  return v < kTriggerDeadZone ? 0.0f : (v - kTriggerDeadZone) / (1.0f - kTriggerDeadZone);
}

}  // namespace

std::string padButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "a";
    case SDL_CONTROLLER_BUTTON_B: return "b";
    case SDL_CONTROLLER_BUTTON_X: return "x";
    case SDL_CONTROLLER_BUTTON_Y: return "y";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_BACK: return "back";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad-left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad-right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad-up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad-down";
    // An empty name makes padDown and padUp return false without touching a key.
    default: return {};
  }
}

std::string inputKeyName(SDL_Keycode key) {
  // SDL's keycodes for letters and digits are their ASCII codes, so the offset from the first one
  // gives the character.
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('a' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
  switch (key) {
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_ESCAPE:
    // Android's back button arrives as this keycode and acts as Escape.
    case SDLK_AC_BACK: return "escape";
    case SDLK_F11: return "f11";
    case SDLK_TAB: return "tab";
    case SDLK_BACKSPACE: return "backspace";
    default: return {};
  }
}

SdlInput::SdlInput(Engine& engine, UiSystem& ui, PlayerKeys& keys) : engine_(engine), ui_(ui), keys_(keys) {
  // Fits the viewport to the initial size, so positions can be mapped before the first real size
  // arrives.
  setWindowSize(windowSize_);
  // SDL starts with text input on; it is on only while a field has the focus
  // (on touch devices that is what brings up the on-screen keyboard).
  SDL_StopTextInput();
}

SdlInput::~SdlInput() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void SdlInput::setWindowSize(glm::ivec2 windowUnits) {
  // At least 1 by 1, because pointer movement is divided by the scale fitted from this size.
  windowSize_ = glm::max(windowUnits, glm::ivec2(1));
  viewport_ = ui::UiViewport::fit(windowSize_, UiSystem::kLogicalSize);
}

void SdlInput::pointerDown(glm::vec2 p) {
  // A pointer press puts the focus mark away; the position is set in Input before the UI reacts to
  // the press.
  keys_.navigator().hide();
  pointerLastUsed_ = true;
  engine_.input().setPointerPosition(p);
  ui_.pointerDown(p);
}

void SdlInput::pointerMove(glm::vec2 p, glm::vec2 delta) {
  Input& input = engine_.input();
  input.setPointerPosition(p);
  // Window y grows downwards while the axis grows upwards, so y is flipped: a drag 20 logical
  // pixels up adds +2.
  input.addPointerDelta(glm::vec2(delta.x, -delta.y) * kAxisUnitsPerPixel);
  ui_.pointerMove(p, delta);
}

void SdlInput::pointerUp(glm::vec2 p) {
  engine_.input().setPointerPosition(p);
  ui_.pointerUp(p);
}

void SdlInput::navigate(glm::vec2 direction) {
  // The stick comes here without passing PlayerKeys::keyDown, so the check for a covering overlay
  // is repeated.
  if (ui_.covered()) return;
  keys_.navigator().move(direction);
}

SdlInput::Request SdlInput::handle(const SDL_Event& e) {
  Input& input = engine_.input();
  switch (e.type) {
    case SDL_QUIT: return Request::Quit;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        return Request::FocusLost;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        return Request::Resized;
      return Request::None;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      // Auto-repeat is dropped, or holding the key would flip the window mode back and forth.
      if (key == SDLK_F11) return e.key.repeat ? Request::None : Request::ToggleFullscreen;
      // Repeats are let through here, so holding the key goes on deleting; with no field focused
      // it is an ordinary key.
      if (key == SDLK_BACKSPACE && ui_.focusedField()) {
        ui_.backspace();
        return Request::None;
      }
      const std::string name = inputKeyName(key);
      if (name.empty()) return Request::None;
      // Letters typed into a field are text, not a change of input.
      if (!ui_.focusedField() || name == "return" || name == "tab" || name == "escape") pointerLastUsed_ = false;
      keys_.keyDown(name, (e.key.keysym.mod & KMOD_SHIFT) != 0, e.key.repeat != 0);
      return Request::None;
    }
    case SDL_KEYUP: {
      const std::string name = inputKeyName(e.key.keysym.sym);
      if (!name.empty()) keys_.keyUp(name);
      return Request::None;
    }
    case SDL_TEXTINPUT:
      if (ui_.focusedField()) ui_.typeText(e.text.text);
      return Request::None;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events. Fingers have their own cases below, so without
      // this check one tap would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Request::None;
      mouseDown_ = true;
      pointerDown(toLogical({float(e.button.x), float(e.button.y)}));
      return Request::None;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Request::None;
      // Movement is scaled but not offset, unlike a position: 30 window units at scale 1.5 are 20
      // logical pixels.
      const glm::vec2 delta = glm::vec2(float(e.motion.xrel), float(e.motion.yrel)) / viewport_.scale;
      const glm::vec2 at = toLogical({float(e.motion.x), float(e.motion.y)});
      // Without the button down only the position changes; hovering adds nothing to the mouse
      // axes.
      if (mouseDown_) pointerMove(at, delta);
      else input.setPointerPosition(at);
      return Request::None;
    }
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press seen here, so the UI gets no pointerUp without its
      // pointerDown.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return Request::None;
      mouseDown_ = false;
      pointerUp(toLogical({float(e.button.x), float(e.button.y)}));
      return Request::None;
    case SDL_FINGERDOWN: {
      // Finger positions are fractions of the window, so 0.5 in a window 1280 wide is 640 before
      // mapping.
      const glm::vec2 at = toLogical(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(windowSize_));
      // The first finger acts as the pointer. Further ones can only hold a HoldButton, which lets
      // a player steer and accelerate at once.
      if (primaryFinger_ < 0) {
        primaryFinger_ = int64_t(e.tfinger.fingerId);
        pointerDown(at);
      } else if (UiHit hit = ui_.hitTest(at); hit.object) {
        if (auto* hold = dynamic_cast<HoldButton*>(hit.taker)) {
          hold->setHeld(true);
          // Keeps a reference instead of a pointer, because the button may be destroyed before the
          // finger lifts; get() is then null.
          fingerHolds_[int64_t(e.tfinger.fingerId)] = hit.object->ref();
        }
      }
      return Request::None;
    }
    case SDL_FINGERMOTION:
      if (int64_t(e.tfinger.fingerId) == primaryFinger_) {
        const glm::vec2 at = toLogical(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(windowSize_));
        pointerMove(at, glm::vec2(e.tfinger.dx, e.tfinger.dy) * glm::vec2(windowSize_) / viewport_.scale);
      }
      return Request::None;
    case SDL_FINGERUP: {
      const auto finger = int64_t(e.tfinger.fingerId);
      if (finger == primaryFinger_) {
        // Fingers still down do not take over the pointer; the next one to touch does.
        primaryFinger_ = -1;
        pointerUp(toLogical(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(windowSize_)));
      } else if (auto held = fingerHolds_.find(finger); held != fingerHolds_.end()) {
        if (GameObject* o = held->second.get()) {
          if (auto* hold = o->getComponent<HoldButton>()) hold->setHeld(false);
        }
        fingerHolds_.erase(held);
      }
      return Request::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // When a device is added, `which` is its index, as the open call wants; on removal it is the
      // instance id, hence the different lookup below.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_.push_back(pad);
        logLine(std::string("input: gamepad \"") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?") +
                "\" connected");
      }
      return Request::None;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          // The loop must end here, since erase has invalidated the iterator.
          break;
        }
      }
      return Request::None;
    case SDL_CONTROLLERBUTTONDOWN:
      pointerLastUsed_ = false;
      keys_.padDown(padButtonName(e.cbutton.button));
      return Request::None;
    case SDL_CONTROLLERBUTTONUP:
      keys_.padUp(padButtonName(e.cbutton.button));
      return Request::None;
    default: return Request::None;
  }
}

// Tells whether an on-screen button is holding this axis; such a button takes precedence over the
// gamepad.
bool SdlInput::heldByHud(const std::string& axis) const {
  bool held = false;
  engine_.forEachObject([&](GameObject& o) {
    if (held) return;
    if (auto* hold = o.getComponent<HoldButton>(); hold && hold->held() && hold->axis == axis) held = true;
  });
  return held;
}

// Writes an axis for the gamepad and remembers having done so, because on-screen buttons use the
// same virtual axes. Zero clears an axis only if it was set here, so an idle pad does not wipe out
// values from elsewhere.
void SdlInput::setOwnedAxis(const char* name, float value) {
  Input& input = engine_.input();
  bool& owned = ownedAxes_[name];
  if (value != 0.0f && !heldByHud(name)) {
    input.setVirtualAxis(name, value);
    owned = true;
  } else if (owned) {
    // If an on-screen button has taken the axis meanwhile, its value stays and just the ownership
    // is dropped.
    if (!heldByHud(name)) input.clearVirtualAxis(name);
    owned = false;
  }
}

void SdlInput::update(bool driving, bool autoAccelerate) {
  driving_ = driving;
  keys_.setDriving(driving);
  float steer = 0.0f, throttle = 0.0f, brake = 0.0f, navX = 0.0f, navY = 0.0f;
  for (SDL_GameController* pad : pads_) {
    const float x = stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    const float y = stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    // With several pads the strongest deflection wins, whatever its sign: -0.8 beats 0.3.
    if (std::abs(x) > std::abs(steer)) steer = x;
    if (std::abs(x) > std::abs(navX)) navX = x;
    if (std::abs(y) > std::abs(navY)) navY = y;
    throttle = std::max(throttle, trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    brake = std::max(brake, trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  }
  // Checked before automatic throttle is added, which would otherwise pass for use of the gamepad.
  if (steer != 0.0f || throttle > 0.0f || brake > 0.0f) pointerLastUsed_ = false;
  const Input& input = engine_.input();
  if (autoAccelerate && driving) {
    const bool braking = brake > 0.0f || input.keyHeld("down") || input.keyHeld("s") || input.keyHeld("space") ||
                         input.virtualAxis("brake") > 0.0f || input.virtualAxis("throttle") < 0.0f;
    // Raises a half-pressed trigger to full as well; while braking, the trigger's own value
    // stands.
    if (!braking) throttle = 1.0f;
  }
  // Passing 0 out of the car releases axes still set from driving.
  setOwnedAxis("steer", driving ? steer : 0.0f);
  setOwnedAxis("throttle", driving ? throttle : 0.0f);
  setOwnedAxis("brake", driving ? brake : 0.0f);

  // Out of the car the stick moves the UI focus, with a repeat while held.
  const float dt = float(engine_.clock().unscaledDeltaTime());
  // When the clock reports no elapsed time, a sixtieth of a second is counted, so the cooldown
  // still runs out.
  stickNavCooldown_ = std::max(stickNavCooldown_ - (dt > 0.0f ? dt : 1.0f / 60.0f), 0.0f);
  if (!driving && stickNavCooldown_ <= 0.0f && std::max(std::abs(navX), std::abs(navY)) > kStickNavThreshold) {
    // The larger deflection picks one direction, so a diagonal gives a single step; a tie goes to
    // the vertical.
    navigate(std::abs(navX) > std::abs(navY) ? glm::vec2(navX > 0 ? 1 : -1, 0) : glm::vec2(0, navY > 0 ? 1 : -1));
    stickNavCooldown_ = kStickNavRepeatSeconds;
  } else if (std::max(std::abs(navX), std::abs(navY)) < kStickDeadZone) {
    stickNavCooldown_ = 0.0f;
  }

  // The on-screen keyboard is up exactly while a field takes typing.
  const InputField* field = ui_.focusedField();
  // `textInput_` limits the SDL calls to changes of state. The field's rectangle is passed in
  // window units before input starts, so the system knows where the typing happens.
  if (field && !textInput_) {
    const glm::vec4 r = ui_.rectOf(field->gameObject());
    const glm::vec2 a = viewport_.toWindow({r.x, r.y});
    SDL_Rect rect{int(a.x), int(a.y), int(r.z * viewport_.scale), int(r.w * viewport_.scale)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
    textInput_ = true;
  } else if (!field && textInput_) {
    SDL_StopTextInput();
    textInput_ = false;
  }
}

}  // namespace rw
