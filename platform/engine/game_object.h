#pragma once
// A scene object: name, tag, own active flag, transform, ordered components
// and ordered children. Lifecycle dispatch lives in the engine (lifecycle.cpp),
// not here: setActive only forwards to it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/transform.h"

namespace rw {

class Component;
class Scene;
struct ComponentType;

class GameObject {
 public:
  GameObject(std::string name, ObjectRef self);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectRef ref() const { return self_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  // Keeps the engine's tag index right, so a tag changed at run time is found at once.
  void setTag(std::string tag);
  int layer() const { return layer_; }
  // Tells the subsystems (physics, which then looks at the body again).
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs Awake/OnEnable/OnDisable of every affected component before it returns.
  void setActive(bool active);
  bool destroyed() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  GameObject* findChild(std::string_view name) const;
  // Moves this object under `parent` (nullptr: a root of its scene), keeping its local pose.
  // Refused, with a log line, when `parent` is this object or below it.
  void setParent(GameObject* parent);
  size_t siblingIndex() const;
  Scene* scene() const { return scene_; }
  // "/Root/Child" from the scene root.
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* getComponent(std::string_view typeName) const;
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren() const;
  template <class T>
  T* addComponent();
  Component* addComponent(std::unique_ptr<Component> component);

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneBuilder;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool deliveredActive_ = false;  // what the components were last told
  bool destroyPending_ = false;
  bool releasing_ = false;  // being torn down: nothing may wake it again
  bool moveNoted_ = false;  // in the engine's log of moved objects
  ObjectRef self_;
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
};

}  // namespace rw

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  }
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
  if (T* own = getComponent<T>()) return own;
  for (GameObject* child : children_) {
    if (T* found = child->getComponentInChildren<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(registry().ensure<T>().create()));
}

template <class T>
T* CompRef<T>::get() const {
  GameObject* o = object.get();
  return o ? o->template getComponent<T>() : nullptr;
}

}  // namespace rw
