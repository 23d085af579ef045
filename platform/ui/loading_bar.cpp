/*
 * Turns the clock time since the component was last enabled into a fill fraction: with `seconds`
 * at 6, 1.5 seconds elapsed give 0.25.
 */
#include "platform/ui/loading_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace rw {

void LoadingBar::onEnable() { shownAt_ = Engine::current().clock().time(); }

float LoadingBar::progress() const {
  // The negated comparison also catches NaN; such a wait reads as already over.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return 1.0f;
  const double elapsed = Engine::current().clock().time() - shownAt_;
  return std::clamp(float(elapsed / seconds), 0.0f, 1.0f);
}

void LoadingBar::checkContent(std::vector<std::string>& problems) const {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) problems.push_back("seconds must be a positive number of seconds");
}

}  // namespace rw
