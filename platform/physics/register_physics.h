#pragma once

namespace rw {
class Registry;
// Rigidbody, the colliders and VehicleController.
void registerPhysicsComponents(Registry& registry);
}  // namespace rw
