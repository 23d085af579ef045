#include "game/behaviours/event_system_checker.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace rw {

// A current event system is left as it is; otherwise the new object gets its event system before
// the input module.
void EventSystemChecker::awake() {
  if (EventSystem::current()) return;
  GameObject& object = engine().createObject(kObjectName);
  object.addComponent<EventSystem>();
  object.addComponent<StandaloneInputModule>()->forceModuleActive = true;
}

}  // namespace rw
