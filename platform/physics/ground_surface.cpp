/*
 * Enabling the component marks its object dirty in the current physics system, if there is one;
 * the content check reports a surface name that surfaceNamed does not know.
 */
#include "platform/physics/ground_surface.h"

#include "platform/physics/physics_system.h"
#include "platform/physics/surface.h"

namespace rw {

void GroundSurface::onEnable() {
  if (PhysicsSystem* physics = PhysicsSystem::current()) physics->markDirty(gameObject());
}

void GroundSurface::checkContent(std::vector<std::string>& problems) const {
  if (!physics::surfaceNamed(surface))
    problems.push_back("surface must be \"asphalt\", \"dirt\", \"grass\", \"sand\" or \"snow\", not \"" + surface +
                       "\"");
}

}  // namespace rw
