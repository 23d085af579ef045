/*
 * Keeps one focused UI element and moves it on key presses, rebuilding the list of candidates from
 * the live layout on each call. reachable() filters the layout, inTabOrder() sorts the result, and
 * next() and move() choose from that. activate() goes through focus(), which drops a target that
 * has left the list. Visibility is a flag apart from the focus itself, so hiding the ring keeps
 * the player's place.
 */
#include "platform/input/ui_navigator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {
namespace {

glm::vec2 centreOf(glm::vec4 r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }

}  // namespace

std::vector<GameObject*> UiNavigator::reachable() const {
  std::vector<GameObject*> out;
  for (const UiElementView& e : ui_.layout()) {
    GameObject* o = e.object;
    auto* button = o->getComponent<Button>();
    auto* field = o->getComponent<InputField>();
    const bool takesFocus = (button && button->interactable && button->isActiveAndEnabled()) ||
                            (field && field->isActiveAndEnabled());
    if (!takesFocus || e.rect.z <= 0.0f || e.rect.w <= 0.0f) continue;
    // An element covered at its centre by something else is left out, because activate() taps that
    // very point.
    if (ui_.hitTest(centreOf(e.rect)).object != o) continue;
    out.push_back(o);
  }
  return out;
}

GameObject* UiNavigator::focus() {
  GameObject* o = focus_.get();
  if (!o) return nullptr;
  const auto all = reachable();
  if (std::find(all.begin(), all.end(), o) == all.end()) {
    focus_ = {};
    return nullptr;
  }
  // A hidden focus is kept but reported as none, so activate() taps nothing until a navigation key
  // shows the ring.
  return visible_ ? o : nullptr;
}

std::vector<GameObject*> UiNavigator::inTabOrder() const {
  auto all = reachable();
  std::stable_sort(all.begin(), all.end(), [&](GameObject* a, GameObject* b) {
    const glm::vec4 ra = ui_.rectOf(*a), rb = ui_.rectOf(*b);
    if (std::abs(ra.y - rb.y) > 8.0f) return ra.y < rb.y;
    return ra.x < rb.x;
  });
  return all;
}

GameObject* UiNavigator::first(const std::vector<GameObject*>& ordered) {
  for (GameObject* o : ordered) {
    if (auto* b = o->getComponent<Button>(); b && b->firstFocus) return o;
  }
  return ordered.empty() ? nullptr : ordered.front();
}

void UiNavigator::next(bool backwards) {
  auto all = inTabOrder();
  if (all.empty()) return;
  // With no focus the search is for nullptr, which is not in the list, so it ends up in the
  // first-press branch.
  auto at = std::find(all.begin(), all.end(), focus_.get());
  if (at == all.end()) {
    // The first press shows the first element; Shift+Tab goes to the last.
    focus_ = (backwards ? all.back() : first(all))->ref();
  } else if (!visible_) {
    // Hidden by the pointer: the press shows where the focus is before it moves.
  } else {
    // Adding the size before subtracting keeps the unsigned index from wrapping: from 0 of 3
    // backwards, (0 + 3 - 1) % 3 = 2.
    const size_t i = size_t(at - all.begin());
    focus_ = all[backwards ? (i + all.size() - 1) % all.size() : (i + 1) % all.size()]->ref();
  }
  visible_ = true;
}

void UiNavigator::move(glm::vec2 direction) {
  const auto all = inTabOrder();
  if (all.empty()) return;
  GameObject* current = focus_.get();
  if (!current || std::find(all.begin(), all.end(), current) == all.end() || !visible_) {
    if (!current || std::find(all.begin(), all.end(), current) == all.end()) focus_ = first(all)->ref();
    visible_ = true;
    return;
  }
  const glm::vec2 from = centreOf(ui_.rectOf(*current));
  const glm::vec2 dir = glm::normalize(direction);
  GameObject* best = nullptr;
  float bestScore = INFINITY;
  for (GameObject* o : all) {
    if (o == current) continue;
    const glm::vec2 offset = centreOf(ui_.rectOf(*o)) - from;
    const float along = glm::dot(offset, dir);
    if (along <= 1.0f) continue;
    // Distance off the line of travel. Pressing right, an element at offset (100, 0) scores 100
    // and a nearer one at (50, 40) scores 50 + 40 * 2.5 = 150, so the first wins.
    const float across = std::abs(offset.x * dir.y - offset.y * dir.x);
    // Straight ahead wins over a nearer element far off to the side.
    const float score = along + across * 2.5f;
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  }
  // With nothing ahead the focus stays put; unlike next(), this does not wrap.
  if (best) focus_ = best->ref();
}

bool UiNavigator::activate() {
  GameObject* o = focus();
  if (!o) return false;
  const glm::vec4 r = ui_.rectOf(*o);
  ui_.tap(centreOf(r));
  return true;
}

}  // namespace rw
