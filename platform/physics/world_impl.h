#pragma once
// World's private state, shared by world.cpp and world_vehicles.cpp.

#include <string>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "platform/physics/body_record.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/slot_map.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"

namespace rw::physics {

// Bullet's world, which also lets a leaving body take its swept contacts along.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Bullet keeps the contacts of swept (continuous) collision from the end of
  // one step until the start of the next and drops none when a body leaves,
  // so they would go on naming a freed body.
  void releaseSweptContactsOf(const btCollisionObject& object);
};

struct World::Impl {
  Impl();
  ~Impl();

  BodyRecord* find(BodyId id) const { return bodies.get(id); }
  // (Re)inserts the body into Bullet with the flags, mass and sleep rules of
  // the record's motion type.
  void applyMotion(BodyRecord& record);
  // Wakes every body that has a contact with `object`, before it moves away
  // from under them or leaves.
  void wakeTouching(const btCollisionObject& object);
  void removeVehiclesOn(BodyId chassis);

  // Members die bottom-up: vehicles, then bodies (already out of Bullet by
  // then), then Bullet's world and what it was built on.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter pairFilter;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  SlotMap<BodyRecord, BodyTag> bodies;
  SlotMap<Vehicle, VehicleTag> vehicles;
  ContactTracker contactTracker;
  std::vector<Contact> newContacts;
};

// "call (body 3, user 42)", naming the body in log lines.
std::string describeBody(const char* call, BodyId id, uint64_t userData);

}  // namespace rw::physics
