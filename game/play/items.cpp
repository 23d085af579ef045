/*
 * Objects without the "football" tag are ignored; a football has both its own body and the one
 * found through its children made dynamic.
 */
#include "game/play/items.h"

#include "game/play/bodies.h"

namespace rw {

void items::onTriggerEnter(GameObject& other) {
  if (other.tag() != "football") return;
  makeDynamic(bodyOf(other));
  makeDynamic(other.getComponentInChildren<Rigidbody>());
}

}  // namespace rw
