/*
 * Runs the calls bound to widgets, applies text edits and held controls, and slides a scrolling
 * row. The checkContent methods only append problems to a list, while invoke looks its binding up
 * afresh at each call and stops with a message at the first part it cannot find. A scrolling row's
 * position is the x of its UiRect: drag writes it directly, while endDrag and ScrollTo set a
 * target that update then moves it towards. The drag limits and the targets come from the same
 * centring offsets, measured on the current layout.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace rw {

namespace {
// This name means the target itself and not a component on it, so invoke and check branch here
// before they look the name up.
bool isSetActive(const UiBinding& b) { return b.component == UiBinding::kObjectComponent; }
}  // namespace

// `error` must not be null: each failure writes to it, and success leaves it alone.
bool UiBinding::invoke(std::string* error) const {
  GameObject* object = target.get();
  if (!object) {
    *error = "its target object is gone";
    return false;
  }
  if (isSetActive(*this)) {
    if (operation != kSetActive || (argument != "true" && argument != "false")) {
      *error = "GameObject only has SetActive \"true\" or \"false\"";
      return false;
    }
    object->setActive(argument == "true");
    return true;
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
  if (isSetActive(*this)) {
    if (operation != kSetActive) problems.push_back(prefix + "GameObject has no operation \"" + operation + "\"");
    else if (argument != "true" && argument != "false")
      problems.push_back(prefix + "GameObject.SetActive takes \"true\" or \"false\", not \"" + argument + "\"");
    if (!target.get()) problems.push_back(prefix + "no target object");
    return;
  }
  // Looked up in the registry and not on the target, so a misspelt operation is reported even when
  // the target is missing.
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

void Button::checkContent(std::vector<std::string>& problems) const {
  onClick.check(problems, "onClick");
  for (size_t i = 0; i < alsoOnClick.size(); ++i) alsoOnClick[i].check(problems, "alsoOnClick[" + std::to_string(i) + "]");
}

std::string InputField::text() const {
  const Label* label = textLabel.get();
  return label ? label->text : std::string();
}

void InputField::setText(std::string value) {
  Label* label = textLabel.get();
  if (!label) return;
  // Written before the call below, so that a handler reading text() sees the new value. If the
  // call fails, the text stays changed and the failure is reported.
  label->text = std::move(value);
  if (onValueChanged.bound()) {
    std::string error;
    if (!onValueChanged.invoke(&error))
      Engine::current().contentError("ui: " + gameObject().path() + ": InputField.onValueChanged: " + error);
  }
}

void InputField::checkContent(std::vector<std::string>& problems) const {
  onValueChanged.check(problems, "onValueChanged");
  onSubmit.check(problems, "onSubmit");
}

void HoldButton::setHeld(bool held) {
  // Only a change reaches the input, so a repeated press or release has no effect.
  if (held_ == held) return;
  held_ = held;
  Input& input = Engine::current().input();
  if (held) input.setVirtualAxis(axis, value);
  else input.clearVirtualAxis(axis);
}

// Lets go of the axis when the control is disabled in mid-press; otherwise the axis would keep its
// value.
void HoldButton::onDisable() { setHeld(false); }

// A listener must not add another one while it runs: growing the vector would invalidate this
// loop.
void DragRelay::drag(const PointerEvent& e) {
  for (auto& l : onDrag_) l(e);
}

void DragRelay::endDrag(const PointerEvent& e) {
  for (auto& l : onEndDrag_) l(e);
}

// ---------------------------------------------------------------- ScrollList

void ScrollList::checkContent(std::vector<std::string>& problems) const {
  GameObject* row = content.get();
  if (!row) return;
  if (!row->getComponent<UiRect>()) problems.push_back("content " + row->path() + " has no UiRect to move");
  if (row->childCount() == 0) problems.push_back("content " + row->path() + " has no entries");
}

UiRect* ScrollList::contentRect() const {
  GameObject* row = content.get();
  return row ? row->getComponent<UiRect>() : nullptr;
}

std::vector<float> ScrollList::centringOffsets() const {
  std::vector<float> out;
  UiRect* rect = contentRect();
  auto* ui = Engine::current().findService<UiSystem>();
  if (!rect || !ui) return out;
  std::vector<UiElementView> elements = ui->layout();
  auto rectOf = [&](const GameObject* o) -> const UiElementView* {
    for (const auto& e : elements) {
      if (e.object == o) return &e;
    }
    return nullptr;
  };
  const UiElementView* self = rectOf(&gameObject());
  const UiElementView* row = rectOf(content.get());
  if (!self || !row) return out;
  float centre = self->rect.x + self->rect.z * 0.5f;
  for (size_t i = 0; i < content->childCount(); ++i) {
    const UiElementView* child = rectOf(content->child(i));
    if (!child) continue;
    // A unit of the row's x is as many pixels as the list itself is scaled.
    float shift = (centre - (child->rect.x + child->rect.z * 0.5f)) / std::max(self->scale.x, 1e-6f);
    // The shift is relative to where the row is now, hence the added x. With the list's centre at
    // 300, a child's centre at 500 and a scale of 0.5, the shift is -200 / 0.5 = -400, so a row at
    // x 0 has to go to -400.
    out.push_back(rect->rect.x + shift);
  }
  return out;
}

void ScrollList::beginDrag() {
  dragging_ = true;
  easing_ = false;
  std::vector<float> offsets = centringOffsets();
  UiRect* rect = contentRect();
  float x = rect ? rect->rect.x : 0.0f;
  // Measured once per drag and kept until the next one begins. With no offsets the range shrinks
  // to the present x, which pins the row; otherwise lowest never exceeds highest, as std::clamp
  // requires.
  range_ = offsets.empty() ? Range{x, x}
                           : Range{*std::min_element(offsets.begin(), offsets.end()),
                                   *std::max_element(offsets.begin(), offsets.end())};
}

void ScrollList::drag(const PointerEvent& e) {
  UiRect* rect = contentRect();
  if (!rect) return;
  if (!dragging_) beginDrag();
  rect->rect.x = std::clamp(rect->rect.x + e.delta.x, range_.lowest, range_.highest);
}

void ScrollList::endDrag(const PointerEvent&) {
  dragging_ = false;
  UiRect* rect = contentRect();
  if (!snap || !rect) return;
  std::vector<float> offsets = centringOffsets();
  if (offsets.empty()) return;
  // Picks the offset nearest to the present x. With offsets 0, -300 and -600 and the row at -200,
  // the distances are 200, 100 and 400, so the target is -300. A tie goes to the earlier child.
  target_ = *std::min_element(offsets.begin(), offsets.end(), [&](float a, float b) {
    return std::abs(a - rect->rect.x) < std::abs(b - rect->rect.x);
  });
  easing_ = true;
}

void ScrollList::ScrollTo(std::string_view index) {
  size_t n = 0;
  auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
  std::vector<float> offsets = centringOffsets();
  // The whole string must be a number: "", "-1" and "2x" are all refused, and a refusal leaves the
  // row and any drag as they were.
  if (ec != std::errc() || end != index.data() + index.size() || n >= offsets.size()) {
    logLine("ui: " + gameObject().path() + ": ScrollList.ScrollTo: no entry \"" + std::string(index) + "\" (it has " +
            std::to_string(offsets.size()) + " laid out)");
    return;
  }
  // Takes the row over from a drag in progress, since update does not ease while one is on. A
  // further drag event starts a new drag, which stops the easing again.
  dragging_ = false;
  target_ = offsets[n];
  easing_ = true;
}

void ScrollList::update() {
  UiRect* rect = contentRect();
  if (!easing_ || dragging_ || !rect) return;
  // The share of the remaining distance covered this frame: at speed 10 and 1/60 s it is 1/6, so
  // 300 units away the row moves 50. The cap at 1 keeps a long frame from overshooting.
  float step = std::min(1.0f, snapSpeed * static_cast<float>(Engine::current().clock().unscaledDeltaTime()));
  rect->rect.x += (target_ - rect->rect.x) * step;
  // Each step covers just a share of what is left, so without this cut-off the row would creep on
  // and the easing might not end.
  if (std::abs(target_ - rect->rect.x) < 0.5f) {
    rect->rect.x = target_;
    easing_ = false;
  }
}

}  // namespace rw
