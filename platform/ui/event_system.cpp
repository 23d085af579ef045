/*
 * Finds the event system in charge by visiting the running engine's objects on every call; nothing
 * is remembered between calls, so a change in the scene shows at once.
 */
#include "platform/ui/event_system.h"

#include "platform/engine/engine.h"

namespace rw {

EventSystem* EventSystem::current() {
  if (!Engine::exists()) return nullptr;
  EventSystem* found = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    if (found || !o.activeInHierarchy() || o.destroyed()) return;
    if (auto* system = o.getComponent<EventSystem>(); system && system->enabled()) found = system;
  });
  return found;
}

}  // namespace rw
