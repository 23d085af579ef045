#include "game/garage/scroll_rect_snap.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_system.h"

namespace rw {

namespace {

glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

const UiElementView* find(const std::vector<UiElementView>& layout, const GameObject* object) {
  for (const auto& e : layout) {
    if (e.object == object) return &e;
  }
  return nullptr;
}

}  // namespace

// d exactly 1.5 belongs to no zone but the far one.
ScrollRectSnap::Zone ScrollRectSnap::zoneOf(float d) {
  if (d >= -0.5f && d < 1.5f) return Zone::Centred;
  if ((d > -2.5f && d < -0.5f) || (d > 1.5f && d < 2.5f)) return Zone::Neighbour;
  return Zone::Far;
}

void ScrollRectSnap::start() { distance.assign(btn.size(), 0.0f); }

// Entries or a marker that are not on screen (inactive) keep their scale and
// their last distance.
void ScrollRectSnap::fixedUpdate() {
  if (btn.empty()) return;
  auto* ui = Engine::current().findService<UiSystem>();
  if (!ui) return;
  if (distance.size() != btn.size()) distance.resize(btn.size(), 0.0f);
  const std::vector<UiElementView> layout = ui->layout();
  const UiRect* marker = center.get();
  const UiElementView* centreView = marker ? find(layout, &marker->gameObject()) : nullptr;
  if (!centreView) return;
  // Differences are taken in pixels and then turned into world units, so an
  // entry a whole number of pixels away gets its distance without rounding.
  auto centreOf = [](glm::vec4 r) { return r.x + r.z * 0.5f; };
  const float centrePixels = centreOf(centreView->rect);
  const float step = static_cast<float>(Clock::kFixedDeltaSeconds);
  for (size_t i = 0; i < btn.size(); ++i) {
    Button* entry = btn[i].get();
    const UiElementView* view = entry ? find(layout, &entry->gameObject()) : nullptr;
    if (!view) continue;
    Transform& t = entry->transform();
    oldSize = glm::vec2(t.localScale());
    userSize = {width, Height};
    const float d = (centrePixels - centreOf(view->rect)) / UiSystem::kPixelsPerWorldUnit;
    distance[i] = d;
    glm::vec2 scale;
    switch (zoneOf(d)) {
      case Zone::Centred: scale = moveTowards(oldSize, {width, Height}, speed * step); break;
      case Zone::Neighbour:
        userSize = {width - 0.5f, Height - 0.5f};
        scale = moveTowards(oldSize, userSize, speed * step);
        break;
      case Zone::Far: scale = moveTowards({width, Height}, {-1.0f, -1.0f}, kFarEasingPerSecond * step); break;
    }
    t.setLocalScale({scale.x, scale.y, 0.0f});
  }
}

}  // namespace rw
