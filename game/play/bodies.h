#pragma once
// Finding the physics body an object belongs to. A collider on a child of a
// Rigidbody object is part of that body, so a contact with the child is a
// contact with the body of its nearest ancestor that has one.

#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"

namespace rw {

inline Rigidbody* bodyOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent()) {
    if (Rigidbody* body = o->getComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

// Lets the body fly off under physics; nothing when the object has none.
inline void makeDynamic(Rigidbody* body) {
  if (body) body->setKinematic(false);
}

}  // namespace rw
