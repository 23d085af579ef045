#pragma once
// Keys, pointer and axes for one frame. The window or the scenario runner
// feeds it before the frame; the game reads it during the frame.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace rw {

class Input {
 public:
  // Key names: "escape" (the back key), "left", "right", "up", "down", "w",
  // "a", "s", "d", "space", "return", "f11", letters and digits.
  bool keyHeld(std::string_view key) const { return held_.contains(std::string(key)) && !taken(key); }
  bool keyPressed(std::string_view key) const { return pressed_.contains(std::string(key)) && !taken(key); }
  void pressKey(std::string_view key);
  void releaseKey(std::string_view key);
  // The part of the game that acts on a press takes it: from then on the key
  // reads as neither held nor pressed until it is released and pressed again,
  // so one press of the back key is never acted on twice.
  void takeKey(std::string_view key);

  // Named axes: "Mouse X" and "Mouse Y" are the pointer's movement this frame.
  float axis(std::string_view name) const;
  void addPointerDelta(glm::vec2 delta) { pointerDelta_ += delta; }
  glm::vec2 pointerPosition() const { return pointer_; }
  void setPointerPosition(glm::vec2 logical) { pointer_ = logical; }

  // Held on-screen controls and scenario inputs by name ("throttle", "steer", "brake").
  void setVirtualAxis(std::string_view name, float value) { virtual_[std::string(name)] = value; }
  float virtualAxis(std::string_view name) const;
  void clearVirtualAxis(std::string_view name) { virtual_.erase(std::string(name)); }

  // Called by the engine when the frame is over.
  void endFrame();

 private:
  bool taken(std::string_view key) const { return taken_.contains(std::string(key)); }
  void forget(const std::string& key);

  std::unordered_set<std::string> held_;
  std::unordered_set<std::string> pressed_;
  std::unordered_set<std::string> releasedThisFrame_;
  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, float> virtual_;
  glm::vec2 pointer_{0.0f};
  glm::vec2 pointerDelta_{0.0f};
};

}  // namespace rw
