#pragma once

#include <string>
#include <vector>

namespace rw {

class GameObject;

// A loaded scene: its roots in order. The persistent scene holds the objects
// that survive scene changes.
class Scene {
 public:
  Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  bool persistent_;
  std::vector<GameObject*> roots_;
};

}  // namespace rw
