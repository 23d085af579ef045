/*
 * Lays out the UI, finds what lies under a point, and turns pointer and text input into calls on
 * the widgets. layout() builds a flat back-to-front list anew on each call, and hitTest() walks it
 * backwards so that the front element wins. A press runs through pointerDown, pointerMove and
 * pointerUp, which share pressed_, scrolling_, downAt_ and dragging_; its targets are kept as
 * ObjectRefs and looked up again at each step, and null ends the work. focused_ names the field
 * that typeText and backspace edit.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/raycast_filter.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"

namespace rw {

namespace {

constexpr float kDragStartPixels = 8.0f;  // without an event system in the scene

float dragStartPixels() {
  const EventSystem* system = EventSystem::current();
  return system ? static_cast<float>(system->pixelDragThreshold) : kDragStartPixels;
}

// False when an enabled filter on the element refuses the tap at `p`.
bool filtersAccept(const GameObject& o, glm::vec2 p) {
  for (const auto& c : o.components()) {
    const auto* filter = dynamic_cast<const UiRaycastFilter*>(c.get());
    if (filter && c->enabled() && !filter->IsRaycastLocationValid(p, nullptr)) return false;
  }
  return true;
}

// The left and top edges are inside, the right and bottom ones outside, so a point on the edge two
// neighbours share belongs to one of them.
bool contains(glm::vec4 r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }

// Offsets and sizes are in the parent's scaled pixels, so a scaled element
// scales everything inside it.
glm::vec4 placeIn(glm::vec4 parent, const UiRect* rect, glm::vec2 parentScale) {
  if (!rect || rect->stretch) return parent;
  glm::vec2 anchorPoint{parent.x + parent.z * rect->anchor.x, parent.y + parent.w * rect->anchor.y};
  glm::vec2 size = glm::vec2(rect->rect.z, rect->rect.w) * parentScale;
  // The anchor names a point of the parent and the same point of the element. In a 1280 x 720
  // parent at scale 1, rect [0, 0, 200, 60] with anchor [0.5, 0.5] has its anchor point at (640,
  // 360) and its top-left at (540, 330).
  glm::vec2 topLeft = anchorPoint + glm::vec2(rect->rect.x, rect->rect.y) * parentScale - size * rect->anchor;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

// An element's own transform scale grows or shrinks it about its centre.
glm::vec4 scaleAboutCentre(glm::vec4 r, glm::vec2 scale) {
  glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  glm::vec2 size = glm::vec2(r.z, r.w) * scale;
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// Goes depth first, parent before children, so a child is later in the list and is hit before its
// parent. An inactive object drops its whole subtree. `rect` already includes the object's own
// scale, and `scale` passes it on to the children's offsets and sizes.
void collect(GameObject& object, glm::vec4 parentRect, glm::vec2 parentScale, std::vector<UiElementView>& out) {
  if (!object.activeInHierarchy()) return;
  glm::vec2 own{object.transform().localScale()};
  glm::vec4 rect = scaleAboutCentre(placeIn(parentRect, object.getComponent<UiRect>(), parentScale), own);
  glm::vec2 scale = parentScale * own;
  out.push_back({&object, rect, static_cast<int>(out.size()), scale});
  for (size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), rect, scale, out);
}

// A canvas inside another canvas is laid out as part of its parent.
bool nestedInCanvas(const GameObject& object) {
  // The walk starts at the parent, so the object's own canvas does not count.
  for (const GameObject* p = object.parent(); p; p = p->parent()) {
    if (p->getComponent<Canvas>()) return true;
  }
  return false;
}

// The scroll list that a drag starting on `object` moves: its own, or its nearest ancestor's.
ScrollList* scrollListAbove(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    // A disabled list is passed over in favour of one further up.
    if (auto* list = o->getComponent<ScrollList>(); list && list->isActiveAndEnabled()) return list;
  }
  return nullptr;
}

}  // namespace

std::string UiHit::describe() const {
  if (!overlay.empty()) return overlay;
  if (!object) return "nothing";
  std::string kind = taker ? taker->type().name : "element";
  return object->path() + " (" + kind + (blockedByModal ? ", modal" : "") + ")";
}

std::vector<UiElementView> UiSystem::layout() const {
  std::vector<std::pair<int, GameObject*>> canvases;
  // The engine's index finds the canvases in scene order, without a walk of every object.
  for (Component* found : Engine::current().findAllComponents(ComponentTypeName<Canvas>::value)) {
    auto* c = static_cast<Canvas*>(found);
    GameObject& o = c->gameObject();
    if (!o.activeInHierarchy() || nestedInCanvas(o)) continue;
    canvases.emplace_back(c->sortOrder, &o);
  }
  // The sort is stable, so canvases with equal sortOrder keep their scene order, and the later one
  // is in front for hitTest.
  std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UiElementView> out;
  glm::vec4 screen{0, 0, kLogicalSize.x, kLogicalSize.y};
  for (auto& [order, canvas] : canvases) collect(*canvas, screen, glm::vec2(1.0f), out);
  return out;
}

// Runs a full layout for each call. An object that is inactive or under no canvas gives four
// zeros.
glm::vec4 UiSystem::rectOf(const GameObject& object) const {
  for (const auto& e : layout()) {
    if (e.object == &object) return e.rect;
  }
  return {0, 0, 0, 0};
}

// The result is measured from the element's anchor point, with y pointing up although the screen's
// y points down. For an element at [540, 330, 200, 60] anchored at its centre, the screen point
// (650, 340) becomes (10, 20). The distance is not divided by the element's scale, and `local`
// stays untouched when the element is not in the layout.
bool UiSystem::screenPointToLocalPointInRectangle(const GameObject& element, glm::vec2 screenPoint,
                                                  const Camera* /*eventCamera*/, glm::vec2* local) const {
  for (const auto& e : layout()) {
    if (e.object != &element) continue;
    const UiRect* rect = element.getComponent<UiRect>();
    const glm::vec2 pivot = rect ? rect->anchor : glm::vec2(0.5f);
    const glm::vec2 pivotPoint{e.rect.x + e.rect.z * pivot.x, e.rect.y + e.rect.w * pivot.y};
    *local = {screenPoint.x - pivotPoint.x, pivotPoint.y - screenPoint.y};
    return true;
  }
  return false;
}

UiHit UiSystem::hitTest(glm::vec2 p) const {
  if (overlay_ && overlay_->takesTapAt(p)) {
    UiHit hit;
    hit.overlay = overlay_->describe();
    return hit;
  }
  auto elements = layout();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    GameObject& o = *it->object;
    // A modal panel takes every tap that nothing above it took, wherever it lands.
    if (Panel* panel = o.getComponent<Panel>(); panel && panel->modal) return {&o, panel, true, {}};
    if (!contains(it->rect, p) || !filtersAccept(o, p)) continue;
    // The order decides when one object carries several of these: a Button on a plain Panel is
    // reported as the Button. An element with none of them lets the tap go on to what lies behind.
    if (auto* b = o.getComponent<Button>()) return {&o, b, false, {}};
    if (auto* f = o.getComponent<InputField>()) return {&o, f, false, {}};
    if (auto* h = o.getComponent<HoldButton>()) return {&o, h, false, {}};
    if (auto* d = o.getComponent<DragRelay>()) return {&o, d, false, {}};
    if (auto* panel = o.getComponent<Panel>(); panel && panel->raycastTarget) return {&o, panel, false, {}};
    if (auto* image = o.getComponent<Image>(); image && image->raycastTarget) return {&o, image, false, {}};
  }
  return {};
}

// Runs onClick, then alsoOnClick in order, and stops at the first call that fails. `error` must
// not be null, because it is read to report a failure; it stays unset when the button is merely
// not pressable.
bool UiSystem::click(Button& button, std::string* error) {
  if (!button.interactable || !button.isActiveAndEnabled()) return false;
  if (!button.onClick.invoke(error)) {
    Engine::current().contentError("ui: " + button.gameObject().path() + ": Button.onClick: " + *error);
    return false;
  }
  // A copy: a call may change the button's own list.
  const std::vector<UiBinding> more = button.alsoOnClick;
  for (size_t i = 0; i < more.size(); ++i) {
    if (!more[i].invoke(error)) {
      Engine::current().contentError("ui: " + button.gameObject().path() + ": Button.alsoOnClick[" +
                                     std::to_string(i) + "]: " + *error);
      return false;
    }
  }
  return true;
}

UiHit UiSystem::tap(glm::vec2 p) {
  pointerDown(p);
  // Tested before the release, since the click may change what lies under the point; the caller
  // gets what was there before it.
  UiHit hit = hitTest(p);
  pointerUp(p);
  return hit;
}

void UiSystem::pointerDown(glm::vec2 p) {
  overlayPressed_ = overlay_ && overlay_->takesTapAt(p);
  if (overlayPressed_) {
    // With both targets cleared, moves during an overlay press do nothing. The focused field keeps
    // its focus, as this returns before the focus is dropped.
    pressed_ = {};
    scrolling_ = {};
    return;
  }
  UiHit hit = hitTest(p);
  pressed_ = hit.object ? hit.object->ref() : ObjectRef{};
  // A press taken by a modal panel scrolls nothing, even if the panel sits inside a scroll list.
  ScrollList* list = hit.blockedByModal ? nullptr : scrollListAbove(hit.object);
  scrolling_ = list ? list->gameObject().ref() : ObjectRef{};
  downAt_ = p;
  dragging_ = false;
  // A press off the overlay drops the focus wherever it lands; a tap on the same field gets it
  // back in pointerUp.
  if (InputField* field = focusedField()) field->focused = false;
  focused_ = {};
  if (!hit.object) return;
  if (auto* hold = hit.object->getComponent<HoldButton>(); hold && hit.taker == hold) hold->setHeld(true);
  if (auto* b = hit.object->getComponent<Button>(); b && hit.taker == b && b->interactable) b->pressedLook = true;
}

void UiSystem::pointerMove(glm::vec2 p, glm::vec2 delta) {
  GameObject* pressed = pressed_.get();
  if (!pressed) return;
  auto* relay = pressed->getComponent<DragRelay>();
  GameObject* scrollObject = scrolling_.get();
  ScrollList* list = scrollObject ? scrollObject->getComponent<ScrollList>() : nullptr;
  if (!relay && !list) return;
  // Once set, dragging_ holds until the release, so moving back towards the start does not turn
  // the drag into a tap again.
  if (!dragging_ && glm::length(p - downAt_) >= dragStartPixels()) {
    dragging_ = true;
    if (!relay) {
      // A drag that starts on a button in a list scrolls the list instead of pressing the button.
      if (auto* b = pressed->getComponent<Button>()) b->pressedLook = false;
      list->beginDrag();
      // The list's first step covers the whole way from the press, so it catches up with the
      // pointer. With a threshold of 8, two moves of 5 in one direction send nothing and then 10.
      // A relay gets just the latest move's delta.
      delta = p - downAt_;
    }
  }
  if (!dragging_) return;
  if (relay) relay->drag({p, delta});
  else list->drag({p, delta});
}

void UiSystem::pointerUp(glm::vec2 p) {
  // A tap on the overlay counts where it ends on the overlay too.
  if (std::exchange(overlayPressed_, false)) {
    if (overlay_->takesTapAt(p)) overlay_->tap(p);
    return;
  }
  GameObject* pressed = pressed_.get();
  // Cleared before any widget is called, so code those calls run finds no press still under way.
  pressed_ = {};
  GameObject* scrollObject = scrolling_.get();
  scrolling_ = {};
  if (!pressed) return;
  // Let go before the hit test, wherever the pointer ends, or a finger that slid off the button
  // would leave it held.
  if (auto* hold = pressed->getComponent<HoldButton>()) hold->setHeld(false);
  if (ScrollList* list = scrollObject ? scrollObject->getComponent<ScrollList>() : nullptr;
      list && dragging_ && !pressed->getComponent<DragRelay>()) {
    if (auto* b = pressed->getComponent<Button>()) b->pressedLook = false;
    // Returning after this skips the click, so scrolling a list by one of its buttons does not
    // press it.
    list->endDrag({p, {0, 0}});
    dragging_ = false;
    return;
  }
  if (auto* relay = pressed->getComponent<DragRelay>()) {
    if (dragging_) relay->endDrag({p, {0, 0}});
    dragging_ = false;
    return;
  }
  if (auto* b = pressed->getComponent<Button>()) b->pressedLook = false;
  // A tap counts where it ends on the element it began on.
  UiHit hit = hitTest(p);
  if (hit.object != pressed) return;
  // Being the same object is not enough: on one that holds both a modal Panel and a Button, the
  // panel is the taker and no click follows.
  if (auto* b = pressed->getComponent<Button>(); b && hit.taker == b) {
    std::string error;
    click(*b, &error);
  } else if (auto* f = pressed->getComponent<InputField>(); f && hit.taker == f) {
    focused_ = pressed->ref();
    f->focused = true;
  }
}

// An inactive object gives null but focused_ is kept, so the field has the focus again if its
// object becomes active before another press or releaseField().
InputField* UiSystem::focusedField() const {
  GameObject* o = focused_.get();
  return o && o->activeInHierarchy() ? o->getComponent<InputField>() : nullptr;
}

void UiSystem::releaseField() {
  if (InputField* field = focusedField()) field->focused = false;
  focused_ = {};
}

void UiSystem::typeText(const std::string& utf8) {
  InputField* field = focusedField();
  if (!field) return;
  // One change per character, as a keyboard delivers them.
  for (size_t i = 0; i < utf8.size();) {
    // Bytes of the form 10xxxxxx continue a character, so the two bytes C3 A9 are added in one
    // step.
    size_t len = 1;
    while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80) ++len;
    std::string text = field->text();
    if (static_cast<int>(text.size()) >= field->maxLength) return;
    field->setText(text + utf8.substr(i, len));
    i += len;
  }
}

void UiSystem::backspace() {
  InputField* field = focusedField();
  if (!field) return;
  std::string text = field->text();
  if (text.empty()) return;
  // Drop one whole UTF-8 character.
  size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // For the bytes 61 C3 A9, `cut` starts at 2, steps back over A9 to 1, and 61 remains.
  field->setText(text.substr(0, cut));
}

}  // namespace rw
