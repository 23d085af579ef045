/*
 * Turns a fresh back key press into at most one action by walking an ordered table of rules.
 * routeBackKey tries the rules in turn through one helper per kind, each searching the live scene
 * by component and member name, and takes the key from the input at the first fit. If none fits,
 * the press is left for others.
 */
#include "game/shared/back_key.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

namespace {

constexpr const char* kBackKey = "escape";

using Kind = BackKeyRule::Kind;
// Order decides between rules that fit together. In a paused run the button bound to
// resumeFunction is found before the pauseFunction call is reached; with no such button active,
// the call pauses. Likewise an active UnlockNoBtn button is used before BackButtonFun leaves the
// screen.
constexpr BackKeyRule kGameRules[] = {
    {Kind::Swallow, "MainMenu", "Loading"},
    {Kind::Swallow, "VehicleSelection", "loading"},
    {Kind::Swallow, "Levelselection", "loading"},
    {Kind::Swallow, "HudCameraScript", "Loading"},
    {Kind::Swallow, "FinalGameOver", "loading"},
    {Kind::Swallow, "FreeModeGameManager", "Loading"},
    {Kind::Button, "SettingsPanel", "Close"},
    {Kind::Button, "VehicleSelection", "UnlockNoBtn"},
    {Kind::Button, "VehicleSelection", "CashOKBtnFun"},
    {Kind::Button, "VehicleSelection", "rewardBtnFun"},
    {Kind::Button, "Levelselection", "OkButtonClick"},
    {Kind::Button, "FreeModeGameManager", "skipLevelNoButton"},
    {Kind::Button, "HudCameraScript", "resumeFunction"},
    {Kind::Button, "FreeModeGameManager", "resumeFunction"},
    {Kind::Button, "Levelselection", "Backtomode"},
    {Kind::Button, "Levelselection", "BackButton"},
    {Kind::Button, "VehicleSelection", "BackButtonFun"},
    {Kind::Call, "HudCameraScript", "pauseFunction"},
    {Kind::Call, "FreeModeGameManager", "PauseButton"},
};

// Any component of that type whose object setting `field` is active in the hierarchy.
bool panelUp(const Engine& engine, const BackKeyRule& rule) {
  bool up = false;
  engine.forEachObject([&](GameObject& o) {
    if (up) return;
    Component* c = o.getComponent(rule.component);
    if (!c) return;
    const FieldDesc* field = c->type().field(rule.name);
    // The kind must be checked before the cast below, which takes the address to hold an
    // ObjectRef. A name that matches no field just makes the rule not fit, with no message.
    if (!field || field->type->kind != FieldKind::Object) return;
    const GameObject* panel = static_cast<ObjectRef*>(field->address(c))->get();
    up = panel && panel->activeInHierarchy();
  });
  return up;
}

Button* boundButton(const Engine& engine, const BackKeyRule& rule) {
  Button* found = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (found) return;
    Button* b = o.getComponent<Button>();
    if (b && b->interactable && b->isActiveAndEnabled() && b->onClick.component == rule.component &&
        b->onClick.operation == rule.name)
      found = b;
  });
  return found;
}

bool call(const Engine& engine, const BackKeyRule& rule) {
  Component* c = engine.findComponent(rule.component);
  if (!c || !c->isActiveAndEnabled()) return false;
  const OperationDesc* op = c->type().operation(rule.name);
  // An operation that takes a string does not fit, as a rule has no argument to give.
  if (!op || op->takesString) return false;
  op->call(*c, {});
  return true;
}

}  // namespace

std::span<const BackKeyRule> gameBackKeyRules() { return kGameRules; }

bool routeBackKey(Engine& engine, std::span<const BackKeyRule> rules) {
  Input& input = engine.input();
  if (!input.keyPressed(kBackKey)) return false;
  for (const BackKeyRule& rule : rules) {
    bool fits = false;
    switch (rule.kind) {
      case Kind::Swallow: fits = panelUp(engine, rule); break;
      case Kind::Button:
        if (Button* button = boundButton(engine, rule)) {
          std::string error;
          if (!button->onClick.invoke(&error))
            logLine("back key: " + button->gameObject().path() + ": " + error);
          // The button counts as fitting even when its operation fails, so the error is logged and
          // no later rule acts on the same press.
          fits = true;
        }
        break;
      case Kind::Call: fits = call(engine, rule); break;
    }
    if (fits) {
      input.takeKey(kBackKey);
      return true;
    }
  }
  return false;
}

}  // namespace rw
