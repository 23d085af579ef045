/*
 * Adds eight component types to the given Registry, each under a string equal to its class name;
 * besides the body, the colliders and the vehicle controller these include GroundSurface and
 * UprightRecovery, so a new physics component needs its own line here.
 */
#include "platform/physics/register_physics.h"

#include "platform/engine/reflection.h"
#include "platform/physics/colliders.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/upright_recovery.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {

void registerPhysicsComponents(Registry& registry) {
  registry.add<Rigidbody>("Rigidbody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<MeshCollider>("MeshCollider");
  registry.add<VehicleController>("VehicleController");
  registry.add<GroundSurface>("GroundSurface");
  registry.add<UprightRecovery>("UprightRecovery");
}

}  // namespace rw
