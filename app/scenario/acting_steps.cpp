// The steps that act as the player: taps through the UI's hit test, calls,
// keys and typing.

#include "app/scenario/step_args.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/store.h"
#include "platform/input/player_keys.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw::scenario {

// The helper lambdas hold no state and are captured by copy, so the registered commands do not
// depend on this function's locals once it has returned.
void addActingSteps(Runner& runner) {
  // Finds a button by what it does, not by where it is: component, operation and argument of its
  // onClick must all match. Without an ARG the argument is empty, so a button bound with "2" is
  // not found by the operation's name alone. *out is written only on a pass.
  auto findButton = [](Runner& r, const std::vector<Token>& a, Button** out) -> StepResult {
    std::string type, op;
    if (!splitOperation(a[0].text, type, op)) return StepResult::fail("expected Class.operation, got \"" + a[0].text + "\"");
    std::string argument = a.size() > 1 ? a[1].text : std::string();
    Button* found = nullptr;
    int inactive = 0;
    // The first usable match wins; once it is found the callback returns at once for the remaining
    // objects. The inactive count only matters when nothing was found, where it tells a disabled
    // button from a missing one.
    r.host().engine().forEachObject([&](GameObject& o) {
      Button* b = o.getComponent<Button>();
      if (!b || found) return;
      if (b->onClick.component != type || b->onClick.operation != op || b->onClick.argument != argument) return;
      if (o.activeInHierarchy() && b->interactable && b->isActiveAndEnabled()) found = b;
      else ++inactive;
    });
    if (!found) {
      std::string what = a[0].text + (a.size() > 1 ? " \"" + argument + "\"" : "");
      return StepResult::fail("no active, interactable button is bound to " + what +
                              (inactive ? " (" + std::to_string(inactive) + " inactive or not interactable)" : ""));
    }
    *out = found;
    return StepResult::pass();
  };
  runner.addCommand("press", [findButton](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 2, "press Class.operation [\"ARG\"]"); !u.ok) return u;
    Button* button = nullptr;
    if (auto f = findButton(r, a, &button); !f.ok) return f;
    UiSystem& ui = r.host().ui();
    // The rectangle is x, y, width, height: {100, 40, 200, 60} has its centre at (200, 70).
    glm::vec4 rect = ui.rectOf(button->gameObject());
    glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    UiHit hit = ui.hitTest(centre);
    // The hit test runs before the tap, so a button covered by something else fails the step
    // instead of pressing whatever covers it. Both the object hit and the component that takes the
    // tap must be the button's own.
    if (hit.object != &button->gameObject() || hit.taker != button) {
      return StepResult::fail("the tap at the centre of " + button->gameObject().path() + " is taken by " +
                              hit.describe());
    }
    ui.tap(centre);
    // The frame lets the game react before the next step looks at it.
    r.frame();
    return StepResult::pass();
  });
  // A tap at the centre of an object's rectangle, taken by whatever lies on top there.
  runner.addCommand("tap", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "tap REF"); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    GameObject* o = objectOf(*ref);
    if (!o || !o->activeInHierarchy()) return StepResult::fail("\"" + a[0].text + "\" is not an active object");
    UiSystem& ui = r.host().ui();
    glm::vec4 rect = ui.rectOf(*o);
    // No hit test guards this tap as it does in press: the step passes whichever object takes it,
    // so a script has to check the effect itself.
    ui.tap({rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f});
    r.frame();
    return StepResult::pass();
  });
  // Runs an operation on the component directly, with no button or tap involved, so it works for
  // operations that nothing on screen is bound to.
  runner.addCommand("call", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 2, "call Class.operation [\"ARG\"]"); !u.ok) return u;
    std::string type, op;
    if (!splitOperation(a[0].text, type, op)) return StepResult::fail("expected Class.operation, got \"" + a[0].text + "\"");
    Component* c = r.host().engine().findComponent(type);
    if (!c) return StepResult::fail("no " + type + " in the loaded scenes");
    // As with a hidden button, no player reaches a component whose object is inactive.
    if (!c->gameObject().activeInHierarchy())
      return StepResult::fail("no active " + type + " in the loaded scenes (the one on " + c->gameObject().path() +
                              " is inactive)");
    const OperationDesc* desc = c->type().operation(op);
    if (!desc) return StepResult::fail(type + " has no operation \"" + op + "\"");
    // Checked both ways: a missing argument and a superfluous one are both refused before the
    // operation runs.
    if (desc->takesString != (a.size() > 1))
      return StepResult::fail(type + "." + op + (desc->takesString ? " takes one string argument" : " takes no argument"));
    desc->call(*c, a.size() > 1 ? a[1].text : std::string());
    r.frame();
    return StepResult::pass();
  });
  // Keys and gamepad buttons go in as the window's keyboard and pad put them:
  // held in the game's Input, and working the UI's focus out of the car.
  runner.addCommand("key", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "key NAME (a key such as escape, return, left, tab, shift+tab)"); !u.ok) return u;
    std::string name = a[0].text;
    const bool shift = name.starts_with("shift+");
    // Six is the length of "shift+": "shift+tab" becomes "tab" with shift set. No other prefix is
    // split off here.
    if (shift) name = name.substr(6);
    PlayerKeys& keys = r.host().keys();
    keys.keyDown(name, shift);
    r.frame();
    // Released only after the frame, so the game has run once with the key down. The first frame
    // with it up belongs to a later step.
    keys.keyUp(name);
    return StepResult::pass();
  });
  runner.addCommand("hold", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "hold NAME SECONDS"); !u.ok) return u;
    std::string error;
    auto s = number(a[1], kSeconds, &error);
    if (!s) return StepResult::fail(error);
    PlayerKeys& keys = r.host().keys();
    keys.keyDown(a[0].text);
    // At least one frame even for 0 seconds, or the key would go down and up without the game
    // running in between.
    r.runFrames(std::max(1, Runner::framesFor(*s)));
    keys.keyUp(a[0].text);
    return StepResult::pass();
  });
  runner.addCommand("pad", [](Runner& r, const std::vector<Token>& a) {
    static constexpr const char* kUsage = "pad BUTTON (a, b, x, y, start, back, dpad-left, dpad-right, dpad-up, dpad-down)";
    if (auto u = needArgs(a, 1, 1, kUsage); !u.ok) return u;
    PlayerKeys& keys = r.host().keys();
    // An unknown name is refused here, before any frame runs; the list in kUsage is only text for
    // the message.
    if (!keys.padDown(a[0].text)) return StepResult::fail("no gamepad button \"" + a[0].text + "\"; " + kUsage);
    r.frame();
    keys.padUp(a[0].text);
    return StepResult::pass();
  });
  // Looks for an input field on the object itself first, and only then for a field whose textLabel
  // refers to that object, keeping the first one found. Whether the field can be tapped is left to
  // focus().
  auto fieldFor = [](Runner& r, const Token& t, InputField** out) -> StepResult {
    std::string error;
    auto ref = r.ref(t, &error);
    if (!ref) return StepResult::fail(error);
    GameObject* o = objectOf(*ref);
    if (!o) return StepResult::fail("\"" + t.text + "\" is not an object");
    InputField* field = o->getComponent<InputField>();
    if (!field) {
      // The object may be the field's text label.
      r.host().engine().forEachObject([&](GameObject& candidate) {
        if (InputField* f = candidate.getComponent<InputField>(); f && !field && f->textLabel.object == o->ref())
          field = f;
      });
    }
    if (!field) return StepResult::fail(o->path() + " is neither an input field nor the text of one");
    *out = field;
    return StepResult::pass();
  };
  // Typing and clearing go the keyboard's way: a tap on the field gives it
  // the focus, then the UI takes the text (or backspaces) under the field's
  // own rules, such as its length limit.
  auto focus = [](Runner& r, InputField& field) -> StepResult {
    UiSystem& ui = r.host().ui();
    const glm::vec4 rect = ui.rectOf(field.gameObject());
    const glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    const UiHit hit = ui.hitTest(centre);
    // Only the taker is compared, unlike in press: the object under the centre may be another one
    // as long as this field takes the tap.
    if (hit.taker != &field)
      return StepResult::fail("the tap at the centre of " + field.gameObject().path() + " is taken by " + hit.describe());
    ui.tap(centre);
    // Taking the tap does not prove that the field got the focus. typeText() and backspace() are
    // given no field, so without this check the input could miss the one the script named.
    if (ui.focusedField() != &field) return StepResult::fail(field.gameObject().path() + " does not take the focus");
    return StepResult::pass();
  };
  runner.addCommand("type", [fieldFor, focus](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "type REF \"TEXT\""); !u.ok) return u;
    InputField* field = nullptr;
    if (auto f = fieldFor(r, a[0], &field); !f.ok) return f;
    if (auto f = focus(r, *field); !f.ok) return f;
    // Nothing here empties the field first or checks how much of the text it accepted.
    r.host().ui().typeText(a[1].text);
    r.frame();
    return StepResult::pass();
  });
  runner.addCommand("clear", [fieldFor, focus](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "clear REF | clear log | clear sounds"); !u.ok) return u;
    // Only the bare words are special: a quoted "log" is looked up as an object, so a field of
    // that name can still be cleared. These two forms run no frame and leave the focus alone.
    if (!a[0].quoted && a[0].text == "log") {
      runLog().clearMark();
      return StepResult::pass();
    }
    if (!a[0].quoted && a[0].text == "sounds") {
      audioSystem().clearMark();
      return StepResult::pass();
    }
    InputField* field = nullptr;
    if (auto f = fieldFor(r, a[0], &field); !f.ok) return f;
    if (auto f = focus(r, *field); !f.ok) return f;
    // The limit is fixed before the first backspace, so a listener that puts text back cannot keep
    // the loop going for ever. Bytes are at least as many as characters: "é" is two bytes in UTF-8
    // and allows two backspaces, and the empty-text test ends the loop sooner. It also stops when
    // the field loses the focus, so no other field is erased.
    UiSystem& ui = r.host().ui();
    // One backspace per byte at most, whatever the field's listeners do.
    for (size_t left = field->text().size(); left > 0 && ui.focusedField() == field && !field->text().empty(); --left)
      ui.backspace();
    r.frame();
    return StepResult::pass();
  });
}

}  // namespace rw::scenario
