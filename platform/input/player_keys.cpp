/*
 * Turns named key and gamepad presses into held keys in Input and into actions on the UI. Pad
 * buttons become keys first and then take the keyboard's path: an overlay gets the press before
 * all else, then Input records it, then uiKey hands it to the typing field, a shortcut or the
 * focus navigator.
 */
#include "platform/input/player_keys.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {

namespace {

// The rectangle is x, y, width, height: (100, 40, 80, 20) has its centre at (140, 50).
glm::vec2 centreOf(glm::vec4 r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

}  // namespace

std::string padKey(std::string_view button) {
  if (button == "a") return "return";
  if (button == "b" || button == "start") return "escape";
  if (button == "dpad-left") return "left";
  if (button == "dpad-right") return "right";
  if (button == "dpad-up") return "up";
  if (button == "dpad-down") return "down";
  return {};
}

bool PlayerKeys::padDown(std::string_view button) {
  const std::string key = padKey(button);
  // These buttons are known but stand for no key, so they report true and do nothing.
  if (key.empty()) return button == "x" || button == "y" || button == "back";
  keyDown(key);
  return true;
}

bool PlayerKeys::padUp(std::string_view button) {
  const std::string key = padKey(button);
  if (key.empty()) return button == "x" || button == "y" || button == "back";
  keyUp(key);
  return true;
}

void PlayerKeys::keyDown(std::string_view key, bool shift, bool repeat) {
  // An advert over the whole screen has the keys: back does what its button would.
  if (ui_.covered()) {
    if (key == "escape" && !repeat) ui_.overlay()->back();
    return;
  }
  // A repeat skips Input, so a held key counts as one press there, but still reaches the UI below.
  if (!repeat) input_.pressKey(key);
  uiKey(key, shift);
}

// Releases pass even under an overlay, so a key held when it appeared does not stay down in Input.
void PlayerKeys::keyUp(std::string_view key) { input_.releaseKey(key); }

void PlayerKeys::uiKey(std::string_view key, bool shift) {
  if (InputField* field = ui_.focusedField()) {
    if (key == "return") {
      // The field lets go before its handler runs; a failing handler is logged and goes no
      // further.
      ui_.releaseField();
      std::string error;
      if (field->onSubmit.bound() && !field->onSubmit.invoke(&error))
        logLine("ui: " + field->gameObject().path() + ": onSubmit: " + error);
    } else if (key == "tab") {
      navigator_.next(shift);
    }
    return;  // typing a name moves no focus
  }
  if (key == "tab") {
    navigator_.next(shift);
  } else if (key == "return") {
    // When there is nothing to activate, the press moves the focus on instead.
    if (!navigator_.activate()) navigator_.next();
  } else if (!driving_ && (key == "left" || key == "right" || key == "up" || key == "down")) {
    if (shortcut(key)) return;
    // UI y grows downwards, so up is -1.
    if (key == "left") navigator_.move({-1, 0});
    else if (key == "right") navigator_.move({1, 0});
    else if (key == "up") navigator_.move({0, -1});
    else navigator_.move({0, 1});
  }
}

// True means the key is used up; false lets the arrows move the focus.
bool PlayerKeys::shortcut(std::string_view key) {
  KeyShortcut* live = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    // The walk has no early exit, so once a match is found the remaining objects are skipped here
    // and the first one wins.
    if (live || !o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      auto* s = dynamic_cast<KeyShortcut*>(c.get());
      if (s && s->enabled() && s->key == key) {
        live = s;
        return;
      }
    }
  });
  if (!live) return false;
  GameObject* button = live->button.get();
  if (!button || !button->activeInHierarchy()) return true;  // hidden at an end: the key does nothing
  const glm::vec2 centre = centreOf(ui_.rectOf(*button));
  // Testing the button's centre makes the shortcut obey whatever lies on top, just as a tap there
  // would.
  if (ui_.hitTest(centre).object != button) return false;  // covered: the dialog on top navigates
  navigator_.hide();
  ui_.tap(centre);
  return true;
}

}  // namespace rw
