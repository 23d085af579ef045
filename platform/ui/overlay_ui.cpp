/*
 * Builds UI objects in code, each a new game object with a UiRect and, except from empty(), a
 * component that gives it its role. canvas() makes the root in the persistent scene; the other
 * builders take a parent and go through empty(), so a screen is built from the root down. Each
 * returns the new object, which can then be the parent of what goes inside it.
 */
#include "platform/ui/overlay_ui.h"

#include "platform/engine/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"

namespace rw::overlay {

namespace {

void placeOn(GameObject& object, const Place& place) {
  auto* rect = object.addComponent<UiRect>();
  rect->rect = place.rect;
  rect->anchor = place.anchor;
  rect->stretch = place.stretch;
}

}  // namespace

GameObject& canvas(Engine& engine, std::string name, int sortOrder) {
  GameObject& root = engine.createObject(std::move(name), nullptr, &engine.persistentScene());
  placeOn(root, Place::fill());
  root.addComponent<Canvas>()->sortOrder = sortOrder;
  return root;
}

// Creates through Engine::current(), while canvas() uses the engine it is given, so the parent has
// to belong to the running engine.
GameObject& empty(GameObject& parent, std::string name, Place place) {
  GameObject& o = Engine::current().createObject(std::move(name), &parent);
  placeOn(o, place);
  return o;
}

GameObject& panel(GameObject& parent, std::string name, Place place, glm::vec4 color, float rounding,
                  std::string_view style, bool modal) {
  GameObject& o = empty(parent, std::move(name), place);
  auto* p = o.addComponent<Panel>();
  p->color = color;
  p->rounding = rounding;
  p->style = std::string(style);
  p->modal = modal;
  return o;
}

GameObject& label(GameObject& parent, std::string name, std::string text, float size, glm::vec4 color, Place place,
                  std::string_view align) {
  GameObject& o = empty(parent, std::move(name), place);
  auto* l = o.addComponent<Label>();
  l->text = std::move(text);
  l->fontSize = size;
  l->color = color;
  l->align = std::string(align);
  return o;
}

GameObject& image(GameObject& parent, std::string name, std::string sprite, glm::vec4 color, Place place) {
  GameObject& o = empty(parent, std::move(name), place);
  auto* i = o.addComponent<Image>();
  i->sprite = std::move(sprite);
  i->color = color;
  return o;
}

GameObject& button(GameObject& parent, std::string name, std::string text, glm::vec4 color, Place place, Call call) {
  GameObject& o = empty(parent, std::move(name), place);
  auto* b = o.addComponent<Button>();
  b->color = color;
  b->onClick.target = call.target;
  b->onClick.component = std::move(call.component);
  b->onClick.operation = std::move(call.operation);
  // The caption is a child that fills the button. A Label is not among the components
  // UiSystem::hitTest accepts as a taker, so a tap on the text goes on to the button behind it.
  if (!text.empty()) label(o, "Text", std::move(text), 28, kWhite, Place::fill());
  return o;
}

}  // namespace rw::overlay
