/*
 * Keeps keys as sets of names that endFrame() ages: a press counts as new for one frame, while
 * held keys and virtual axes last until released or cleared.
 */
#include "platform/engine/input.h"

namespace rw {

void Input::pressKey(std::string_view key) {
  std::string k(key);
  // A repeated press of a key that is still held is not a new press.
  if (!held_.contains(k)) pressed_.insert(k);
  held_.insert(std::move(k));
}

void Input::releaseKey(std::string_view key) {
  std::string k(key);
  // A key pressed and released inside one frame still reads as held for that frame.
  if (pressed_.contains(k)) {
    releasedThisFrame_.insert(std::move(k));
  } else {
    forget(k);
  }
}

void Input::takeKey(std::string_view key) {
  std::string k(key);
  // A key that is not held stays unmarked, since the mark would outlast this call and hide its
  // next press.
  if (held_.contains(k)) taken_.insert(std::move(k));
}

void Input::forget(const std::string& key) {
  held_.erase(key);
  taken_.erase(key);
}

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x;
  if (name == "Mouse Y") return pointerDelta_.y;
  return virtualAxis(name);
}

float Input::virtualAxis(std::string_view name) const {
  auto it = virtual_.find(std::string(name));
  return it == virtual_.end() ? 0.0f : it->second;
}

void Input::endFrame() {
  pressed_.clear();
  for (const auto& k : releasedThisFrame_) forget(k);
  releasedThisFrame_.clear();
  pointerDelta_ = {0.0f, 0.0f};
}

}  // namespace rw
