/*
 * Passes changes to an object's tree position, tag, layer and components on to the engine. Tag and
 * layer changes are reported only while the engine still resolves self_ to this very object.
 * Reparenting and adding a component to a live object end in the engine's sync calls, which
 * compare the current flags with what was last delivered and run the callbacks due.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw {

GameObject* ObjectRef::get() const {
  return index == 0 || !Engine::exists() ? nullptr : Engine::current().resolve(*this);
}

GameObject::GameObject(std::string name, ObjectRef self) : name_(std::move(name)), self_(self) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  // retag() needs the old tag passed in because tag_ already holds the new one.
  if (Engine::exists() && Engine::current().resolve(self_) == this) Engine::current().retag(*this, old);
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (!Engine::exists() || Engine::current().resolve(self_) != this) return;
  for (Subsystem* s : Engine::current().subsystems_) s->layerChanged(*this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) { Engine::current().setActive(*this, active); }

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* child : children_) {
    if (child->name() == name) return child;
  }
  return nullptr;
}

void GameObject::setParent(GameObject* parent) {
  // Walking up from the new parent finds a cycle before anything is moved; a null parent skips the
  // loop and leaves the object a root.
  for (const GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      logLine("setParent: " + path() + " cannot go under " + parent->path() + ", which is itself or below it");
      return;
    }
  }
  Engine& e = Engine::current();
  Scene* scene = parent ? parent->scene_ : scene_;
  e.detach(*this);
  e.attach(*this, parent, scene);
  // Must follow attach(), because activeInHierarchy() reads the new parent chain: moving under an
  // inactive parent disables the live components here.
  e.syncSubtree(*this);
}

size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

std::string GameObject::path() const {
  std::string out;
  // Built from the leaf up: "/Child" first, then "/Root/Child".
  for (const GameObject* o = this; o; o = o->parent_) out = "/" + o->name_ + out;
  return out;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->type_ && c->type_->name == typeName) return c.get();
  }
  return nullptr;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  if (Engine::exists()) ++Engine::current().structureVersion_;
  components_.push_back(std::move(component));
  Component* added = components_.back().get();
  if (Engine::exists()) Engine::current().indexComponent(*added);
  // Added to an object that is already live: it wakes at once, as at load.
  if (deliveredActive_ && Engine::exists()) {
    // Set before awake() so that a sync started from inside it cannot wake the component twice;
    // syncComponent() also requires it.
    added->awoken_ = true;
    added->awake();
    Engine::current().syncComponent(*added);
  }
  return added;
}

}  // namespace rw
