#pragma once
// The physics of the loaded scenes: one world, stepped once per fixed step of
// 0.02 s of scaled time (never wall time), with bodies made from the scene's
// Rigidbody and collider components. The game host provides it to the
// engine; PhysicsSystem::current() reaches it (null in a run without physics).
//
// Each step: structural changes (objects activated, deactivated, destroyed,
// colliders switched) and transforms moved by game code reach the world; the
// world steps; dynamic bodies write their poses back to their transforms;
// then the contacts that began in the step are delivered, as onTriggerEnter
// and onCollisionEnter, to every enabled component of both objects: every
// trigger contact of the step before every collision.
//
// A body whose colliders change (a dented car's new mesh collider) keeps its
// place in the world: velocity, contacts and vehicle wheels carry on. A
// kinematic body that game code moves a short way between two steps travels
// there and pushes what it meets at the pace of its last 0.1 s of travel; a
// longer move is a teleport and carries no speed.
//
// A Collision as delivered to an object: `other` is the other body's object,
// `relativeVelocity` is the other's velocity minus this one's just before they
// met, and each contact normal points from the other object towards this one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/object_ref.h"
#include "platform/engine/subsystem.h"
#include "platform/physics/body_desc.h"
#include "platform/physics/handle.h"
#include "platform/physics/vehicle_tuning.h"

namespace rw {

namespace physics {
class World;
}

class Collider;
class Rigidbody;
class VehicleController;

struct RaycastHit {
  glm::vec3 point{0.0f};   // world space
  glm::vec3 normal{0.0f};  // unit length, facing the ray's origin
  float distance = 0.0f;   // metres from the origin
  GameObject* object = nullptr;  // the body's object: its Rigidbody's, or the collider's when static
};

class PhysicsSystem : public Subsystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The running engine's physics; nullptr when it has none.
  static PhysicsSystem* current();

  // Closest solid (non-trigger) collider along the ray within `length` metres
  // whose object's layer bit is set in `layerMask`, leaving out the body of
  // `ignoring` (a caster whose rays start inside its own collider).
  std::optional<RaycastHit> rayCast(glm::vec3 origin, glm::vec3 direction, float length,
                                    uint32_t layerMask = physics::kAllLayers, GameObject* ignoring = nullptr);

  // Called with both objects of every contact delivered, after the
  // components have had it. Returns an id for removeContactListener.
  using ContactListener = std::function<void(GameObject& a, GameObject& b, bool trigger)>;
  uint64_t addContactListener(ContactListener listener);
  void removeContactListener(uint64_t id);

  // Subsystem
  void fixedStep(double dtSeconds) override;
  void sceneUnloading(Scene& scene) override;
  void objectDestroying(GameObject& object) override;
  void layerChanged(GameObject& object) override;

  // For the physics components ---------------------------------------------
  // The body built for `object` needs another look before the next use.
  void markDirty(GameObject& object);
  // The object whose body a collider on `object` belongs to: the nearest one,
  // from `object` up, with a Rigidbody; `object` itself when there is none.
  static GameObject& bodyOwnerOf(GameObject& object);
  void addVehicle(VehicleController& vehicle);
  void removeVehicle(VehicleController& vehicle);
  // Every VehicleController that has woken, in the order they did.
  std::vector<VehicleController*> vehicleControllers() const;

  // The body of `object` (as the owner of its colliders) with pending changes
  // applied; empty when it has none.
  physics::BodyId bodyOf(const GameObject& object);
  physics::World& world() { return *world_; }
  // Bodies in the world for scene objects (the trigger part of a body that
  // has both kinds of collider not counted).
  size_t bodyCount() const { return entries_.size(); }
  uint64_t steps() const { return steps_; }  // fixed steps taken

  float vehicleSpeedKmh(const VehicleController& vehicle);
  int groundedWheels(const VehicleController& vehicle) const;
  // Wheel 0..3 of the car as of the last step; a default pose while it has no car in the world.
  physics::WheelPose wheelState(const VehicleController& vehicle, int wheel) const;

 private:
  struct Entry;
  struct VehicleEntry {
    VehicleController* controller = nullptr;
    physics::VehicleId id;
    physics::BodyId chassis;
    physics::VehicleTuning tuning;
  };

  // Applies pending structural changes and the moves game code made; with
  // `settings`, also picks up changed component settings.
  void sync(bool settings);
  void rebuild(GameObject* owner, uint64_t key);
  bool settingsChanged(Entry& entry);
  // The step's look at every body's settings, without a walk through the
  // scattered objects: the keys of the bodies to build again, in body order.
  struct BodyProbe;
  struct ColliderProbe;
  void findChangedSettings(std::vector<uint64_t>& changed);
  void buildProbes();
  bool probesStillHold(const BodyProbe& body);
  void removeEntry(uint64_t key);
  void syncVehicles();
  // Gives each kinematic body the velocity of its recent travel for the step.
  void driveKinematicBodies(double dtSeconds);
  void writeBack();
  void deliverContacts();
  Entry* entryFor(uint64_t key) const;
  GameObject* ownerOf(physics::BodyId body) const;

  std::unique_ptr<physics::World> world_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint64_t, size_t> entryIndex_;  // owner object key -> slot in entries_
  std::vector<ObjectRef> dirty_;
  // Copies of what each body was built with, side by side; remade whenever
  // a body is built, found again or goes.
  std::vector<BodyProbe> bodyProbes_;
  std::vector<ColliderProbe> colliderProbes_;
  std::vector<char> meshNames_;  // the probes' mesh names, end to end
  bool probesValid_ = false;
  std::vector<ObjectRef> relayered_;  // objects given another layer since the last step
  std::vector<Entry*> movingBodies_;  // bodies with a Rigidbody, in body order
  std::vector<Entry*> writeOrder_;    // the same, parents first
  void refreshWriteOrder();
  bool writeOrderValid_ = false;
  // A body was built, found again or went: the copies above are made anew.
  void entriesChanged() {
    probesValid_ = false;
    writeOrderValid_ = false;
  }
  std::vector<VehicleEntry> vehicles_;
  std::vector<std::pair<uint64_t, ContactListener>> listeners_;
  uint64_t nextListener_ = 1;
  uint64_t steps_ = 0;
  bool syncing_ = false;
};

}  // namespace rw
