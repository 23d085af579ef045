#include "platform/ui/widgets.h"

#include "platform/engine/engine.h"

namespace rw {

bool UiBinding::invoke(std::string* error) const {
  GameObject* object = target.get();
  if (!object) {
    *error = "its target object is gone";
    return false;
  }
  Component* c = object->getComponent(component);
  if (!c) {
    *error = object->path() + " has no " + component;
    return false;
  }
  const OperationDesc* op = c->type().operation(operation);
  if (!op) {
    *error = component + " has no operation \"" + operation + "\"";
    return false;
  }
  op->call(*c, argument);
  return true;
}

void UiBinding::check(std::vector<std::string>& problems, std::string_view what) const {
  if (!bound()) return;
  std::string prefix = std::string(what) + ": ";
  const ComponentType* type = registry().find(component);
  if (!type) {
    problems.push_back(prefix + "unknown component \"" + component + "\"");
    return;
  }
  const OperationDesc* op = type->operation(operation);
  if (!op) {
    problems.push_back(prefix + component + " has no operation \"" + operation + "\"");
    return;
  }
  if (!op->takesString && !argument.empty())
    problems.push_back(prefix + component + "." + operation + " takes no argument, but \"" + argument + "\" is given");
  GameObject* object = target.get();
  if (!object) problems.push_back(prefix + "no target object");
  else if (!object->getComponent(component)) problems.push_back(prefix + object->path() + " has no " + component);
}

void Label::checkContent(std::vector<std::string>& problems) const {
  if (align != "left" && align != "center" && align != "right")
    problems.push_back("align must be \"left\", \"center\" or \"right\", not \"" + align + "\"");
}

void Button::checkContent(std::vector<std::string>& problems) const { onClick.check(problems, "onClick"); }

std::string InputField::text() const {
  const Label* label = textLabel.get();
  return label ? label->text : std::string();
}

void InputField::setText(std::string value) {
  Label* label = textLabel.get();
  if (!label) return;
  label->text = std::move(value);
  if (onValueChanged.bound()) {
    std::string error;
    if (!onValueChanged.invoke(&error))
      Engine::current().contentError("ui: " + gameObject().path() + ": InputField.onValueChanged: " + error);
  }
}

void InputField::checkContent(std::vector<std::string>& problems) const {
  if (!textLabel.object) problems.push_back("textLabel is not set");
  onValueChanged.check(problems, "onValueChanged");
}

void HoldButton::setHeld(bool held) {
  if (held_ == held) return;
  held_ = held;
  Input& input = Engine::current().input();
  if (held) input.setVirtualAxis(axis, value);
  else input.clearVirtualAxis(axis);
}

void HoldButton::onDisable() { setHeld(false); }

void DragRelay::drag(const PointerEvent& e) {
  for (auto& l : onDrag_) l(e);
}

void DragRelay::endDrag(const PointerEvent& e) {
  for (auto& l : onEndDrag_) l(e);
}

}  // namespace rw
