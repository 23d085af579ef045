/*
 * Picks the player's car and reads its speed. The list held by PhysicsSystem settles it when at
 * most one car qualifies; a tie, or the lack of a physics system, leads to a walk over the
 * engine's objects, where the first match wins.
 */
#include "platform/physics/vehicle_scene_manager.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/vehicle_controller.h"

namespace rw {
namespace {

bool isCandidate(const VehicleController& vehicle) {
  return vehicle.isPlayer && !vehicle.gameObject().destroyed() && vehicle.gameObject().activeInHierarchy();
}

}  // namespace

VehicleController* VehicleSceneManager::activePlayerVehicle() {
  if (!Engine::exists()) return nullptr;
  // Usually one car is active; only a tie needs the walk in scene order.
  int candidates = 0;
  VehicleController* only = nullptr;
  if (PhysicsSystem* physics = PhysicsSystem::current()) {
    for (VehicleController* vehicle : physics->vehicleControllers()) {
      if (!isCandidate(*vehicle)) continue;
      ++candidates;
      only = vehicle;
    }
    // With two or more candidates the pointer merely holds the last one seen, so it is dropped and
    // the walk below decides.
    if (candidates <= 1) return only;
  }
  VehicleController* first = nullptr;
  Engine::current().forEachObject([&](GameObject& object) {
    // Returning ends just this call of the lambda, so the objects after a match are skipped here.
    if (first) return;
    for (const auto& component : object.components()) {
      auto* vehicle = dynamic_cast<VehicleController*>(component.get());
      if (vehicle && isCandidate(*vehicle)) {
        first = vehicle;
        return;
      }
    }
  });
  return first;
}

float VehicleSceneManager::playerSpeedKmh() {
  VehicleController* vehicle = activePlayerVehicle();
  return vehicle ? vehicle->speedKmh() : 0.0f;
}

}  // namespace rw
