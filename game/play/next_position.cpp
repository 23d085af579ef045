/*
 * Whatever enters, with no check of its tag, logs a line and deactivates the marker's whole
 * object.
 */
#include "game/play/next_position.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace rw {

void NextPosition::onTriggerEnter(GameObject& /*other*/) {
  logLine("Trigger Entered");
  gameObject().setActive(false);
}

}  // namespace rw
