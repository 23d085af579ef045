/*
 * Passes a component's requests on to its owner object or to the one current engine.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace rw {

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) { Engine::current().setComponentEnabled(*this, enabled); }

void Component::startRoutine(Routine routine) { Engine::current().startRoutine(*this, std::move(routine)); }

// The name is looked up only when the call falls due, so an unknown one quits the engine then, not
// here.
void Component::invoke(std::string_view name, double delaySeconds) {
  Engine::current().invoke(*this, name, delaySeconds);
}

}  // namespace rw
