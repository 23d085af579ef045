#pragma once
// The physics world: rigid bodies, triggers, contacts, ray casts and raycast
// vehicles, addressed by ids. It knows nothing of game objects; whoever owns a
// body keeps its id (and may tag it with BodyDesc::userData).
//
// Contract shared by every call: an unknown or removed id is ignored (getters
// return zeros or a default pose); non-finite input is rejected with a log
// line and a safe fallback. Identical worlds fed identical calls give
// bit-identical results.

#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/body_desc.h"
#include "platform/physics/contact.h"
#include "platform/physics/handle.h"
#include "platform/physics/pose.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/vehicle_tuning.h"

namespace rw::physics {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Bodies ------------------------------------------------------------------

  BodyId addBody(const BodyDesc& desc);
  // Also removes any vehicle built on the body and wakes what rested on it.
  void removeBody(BodyId id);
  // Gives the body new shapes in place: its id, pose, velocities, contacts
  // and any vehicle built on it carry on (a dented car body keeps driving).
  void setShapes(BodyId id, const std::vector<ShapeDesc>& shapes);
  bool contains(BodyId id) const;
  uint64_t userData(BodyId id) const;

  // A body made kinematic stays where it is with its velocity zeroed; made
  // non-kinematic again it is dynamic (or static, if its mass is 0) from rest.
  void setKinematic(BodyId id, bool kinematic);
  bool isKinematic(BodyId id) const;
  void setFreezeRotation(BodyId id, bool freeze);

  // Teleports the body; velocities are kept. A kinematic body teleported into
  // another body does not fling it: kinematic bodies carry no velocity.
  void setPose(BodyId id, glm::vec3 position, glm::quat rotation);
  // Moves a kinematic body on along its way: unlike setPose, the bodies it
  // touches stay touching it. Other bodies are teleported as by setPose.
  void moveKinematic(BodyId id, glm::vec3 position, glm::quat rotation);
  // The velocities a kinematic body moves with in the next step, so it pushes
  // what is in its way as a moving body would (rad/s about world axes for
  // the angular one). They hold for one step; otherwise it moves at 0.
  void setKinematicVelocity(BodyId id, glm::vec3 linear, glm::vec3 angular);
  Pose pose(BodyId id) const;
  glm::vec3 linearVelocity(BodyId id) const;
  glm::vec3 angularVelocity(BodyId id) const;  // rad/s, world axes
  // Principal moments of inertia about the body's local axes, kg m^2; zero for a body without mass.
  glm::vec3 inertia(BodyId id) const;
  // Velocities and impulses only act on dynamic bodies.
  void setLinearVelocity(BodyId id, glm::vec3 velocity);
  void setAngularVelocity(BodyId id, glm::vec3 velocity);
  void applyImpulse(BodyId id, glm::vec3 impulse);  // N s, at the centre of mass

  void setGravity(glm::vec3 gravity);  // default (0, -9.81, 0)

  // Simulation --------------------------------------------------------------

  // Advances exactly one step of dt seconds (the game uses 0.02).
  void step(float dt);
  // Pairs that started touching in the last step (they had not touched in the
  // step before), trigger overlaps and collisions alike, in a stable order.
  // Trigger-trigger pairs, static-static pairs and pairs of two non-dynamic,
  // non-trigger bodies never touch.
  const std::vector<Contact>& newContacts() const;

  // Closest hit along the ray within length metres, on bodies whose layer bit
  // is in layerMask. Triggers are skipped unless hitTriggers; `ignore` is never
  // hit (the caster's own body, which the ray may start inside).
  std::optional<RayHit> rayCast(glm::vec3 from, glm::vec3 direction, float length,
                                uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                                BodyId ignore = {}) const;

  // Vehicles ----------------------------------------------------------------

  // A raycast vehicle on a dynamic chassis body (none if the body is not
  // dynamic). The chassis never sleeps while it is a vehicle.
  VehicleId addVehicle(BodyId chassis, const VehicleTuning& tuning);
  void removeVehicle(VehicleId id);
  // throttle -1..1 (negative: brake while rolling forward, then reverse),
  // steer -1..1 (+1 = driver's right), brake 0..1. Held until changed.
  void setVehicleInput(VehicleId id, float throttle, float steer, float brake);
  // Signed speed along the chassis' forward axis: negative when reversing.
  float speedKmh(VehicleId id) const;
  // wheel: 0..3, see WheelSlot. As of the end of the last step.
  WheelPose wheelPose(VehicleId id, int wheel) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rw::physics
