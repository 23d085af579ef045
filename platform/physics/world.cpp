// World: bodies, stepping and ray casts. Vehicles are in world_vehicles.cpp.

#include "platform/physics/world.h"

#include <algorithm>
#include <string>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include "platform/physics/box_ray.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/input_check.h"
#include "platform/physics/world_impl.h"

namespace rw::physics {
namespace {

const btVector3 kZero(0, 0, 0);

// Both limits are allowed. A bad value is replaced by the fallback, not moved to the nearest
// limit: a friction of 150 becomes 0.6, not 100. The finite test also catches NaN.
float checkedRange(float value, float low, float high, float fallback, const std::string& where,
                   const char* name) {
  if (isFinite(value) && value >= low && value <= high) return value;
  reportBadInput(where, std::string(name) + " " + std::to_string(value) + " is outside " +
                            std::to_string(low) + ".." + std::to_string(high) + "; using " +
                            std::to_string(fallback));
  return fallback;
}

// Continuous collision for a dynamic body: when it moves more than half its
// thinnest half-width in a step, a sphere of that size is swept along the
// move so a fast ball cannot pass through a thin wall or the ground mesh.
void enableSweptCollision(btRigidBody& body) {
  btVector3 low, high;
  // Measured with the identity transform, so the half-widths run along the body's own axes however
  // it is turned at the moment.
  body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
  const btVector3 half = (high - low) * 0.5f;
  const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
  if (thinnest <= 0) return;
  // Half-widths of 1, 0.5 and 2 m give 0.25 m for both values: a step that moves the body further
  // than that is swept with a sphere of 0.25 m radius.
  body.setCcdMotionThreshold(thinnest * 0.5f);
  body.setCcdSweptSphereRadius(thinnest * 0.5f);
}

// The inertia the owner set, or Bullet's for the record's mass and current shape.
void updateInertia(BodyRecord& record) {
  record.localInertia = btVector3(0, 0, 0);
  if (record.mass <= 0.0f) return;
  if (!record.fixedInertia.isZero()) {
    record.localInertia = record.fixedInertia;
  } else if (record.shape.empty) {
    // Nothing to collide with, but it still needs to turn sensibly.
    const btScalar sphere = 0.4f * record.mass * 0.25f;
    // This is the solid sphere's 2/5 m r² with a radius of 0.5 m: a mass of 10 kg gives 1 kg m²
    // about each axis.
    record.localInertia = btVector3(sphere, sphere, sphere);
  } else {
    record.shape.root->calculateLocalInertia(record.mass, record.localInertia);
  }
}

void applyShapeFlags(BodyRecord& record) {
  btRigidBody& body = *record.body;
  // Bullet runs its contact-added callback for a pair when one of the two objects carries this
  // flag. It is cleared first so that a body whose mesh is replaced by a box through setShapes
  // does not keep it.
  const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  body.setCollisionFlags(record.shape.hasTriangleMesh ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : flags);
  if (record.mass > 0.0f && !record.shape.empty) enableSweptCollision(body);
}

}  // namespace

std::string describeBody(const char* call, BodyId id, uint64_t userData) {
  return std::string(call) + " (body " + std::to_string(id.index) + ", user " +
         std::to_string(userData) + ")";
}

// Contacts predicted by the sweep sit in a list of the world, apart from the overlapping pairs, so
// taking a body out of the world leaves them pointing at it until the next step. They have to go
// before the body is freed.
void DynamicsWorld::releaseSweptContactsOf(const btCollisionObject& object) {
  // Walking down from the end makes swap-and-pop safe to combine with the loop: the entry moved
  // into slot i comes from the tail, which has been checked already.
  for (int i = m_predictiveManifolds.size(); i-- > 0;) {
    btPersistentManifold* manifold = m_predictiveManifolds[i];
    if (manifold->getBody0() != &object && manifold->getBody1() != &object) continue;
    m_dispatcher1->releaseManifold(manifold);
    m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
    m_predictiveManifolds.pop_back();
  }
}

// Impl ------------------------------------------------------------------------

World::Impl::Impl() {
  installInternalEdgeSmoothing();
  // Bullet keeps just the pointer, so the filter must stay alive while the world can still form
  // pairs.
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Only moving bodies need their bounds refreshed each step; setPose
  // refreshes a teleported static body itself.
  world.setForceUpdateAllAabbs(false);
}

// Vehicles go first because they hold references to the Bullet world and to their chassis records.
// The bodies are then taken out while their records still exist, so the world is not left with
// pointers to freed bodies.
World::Impl::~Impl() {
  vehicles.forEachWithId([this](VehicleId id, Vehicle&) { vehicles.erase(id); });
  bodies.forEach([this](BodyRecord& record) { world.removeRigidBody(record.body.get()); });
}

// Brings the Bullet body in line with its record; addBody, setShapes and setKinematic all end up
// here. The body is taken out and added again because Bullet sorts it into static or moving, and
// hands it gravity, at the moment it is added. A new body that is not in the world yet simply
// skips the removal.
void World::Impl::applyMotion(BodyRecord& record) {
  btRigidBody& body = *record.body;
  if (body.isInWorld()) world.removeRigidBody(&body);

  const Motion motion = record.motion();
  // The old bits are cleared before new ones are set; otherwise a kinematic body turned dynamic
  // would keep its kinematic flag and ignore forces.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);

  // setMassProps sets Bullet's static flag for mass 0, as kinematic bodies need.
  if (motion == Motion::Dynamic) {
    // Bullet turns a zero inertia into a zero inverse inertia, which means no torque or contact
    // can start the body spinning. The record keeps the real inertia for when the freeze is
    // lifted.
    body.setMassProps(record.mass, record.freezeRotation ? kZero : record.localInertia);
    body.setAngularFactor(record.freezeRotation ? 0.0f : 1.0f);
  } else {
    body.setMassProps(0, kZero);
    body.setLinearVelocity(kZero);
    body.setAngularVelocity(kZero);
    // A kinematic body's velocity comes from its last move; it has not moved.
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }
  // The world-space inertia is derived from the mass properties and the orientation, so it has to
  // be worked out again after the changes above.
  body.updateInertiaTensor();

  const bool falls = motion == Motion::Dynamic && record.gravity;
  body.setFlags(falls ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // The flag just stops Bullet from handing out world gravity; a gravity the body received earlier
  // would go on pulling it, so that is zeroed too.
  if (!falls) body.setGravity(kZero);
  // The same group and mask go to static and moving bodies alike, which leaves the choice of
  // colliding pairs to the pair filter.
  world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);

  // Triggers stay awake so they notice sleeping bodies and teleports.
  if (motion == Motion::Kinematic || record.trigger || record.neverSleeps) {
    // Activation is set after adding the body, because addRigidBody itself puts static bodies to
    // sleep and would overwrite an earlier choice.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (motion == Motion::Dynamic) {
    // Forced because a body that was kinematic still has DISABLE_DEACTIVATION, which Bullet's
    // plain setter does not replace. Resetting the timer gives the body a full quiet period before
    // it may sleep.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  } else {
    body.forceActivationState(ISLAND_SLEEPING);
  }
}

// A sleeping body does not notice that its support has moved or gone: a crate asleep on a removed
// platform would hang in the air. The neighbours are found through the existing manifolds, so this
// must run before the body leaves the world. Manifolds can exist for bodies that are merely close,
// so a near neighbour may wake as well. Static and kinematic neighbours are unaffected, as
// activate is not forced.
void World::Impl::wakeTouching(const btCollisionObject& object) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getBody0() == &object) const_cast<btCollisionObject*>(manifold->getBody1())->activate();
    if (manifold->getBody1() == &object) const_cast<btCollisionObject*>(manifold->getBody0())->activate();
  }
}

// Has to run before the chassis record is erased, since a vehicle keeps a reference to it.
void World::Impl::removeVehiclesOn(BodyId chassis) {
  vehicles.forEachWithId([&](VehicleId id, Vehicle& vehicle) {
    if (vehicle.chassisId() == chassis) vehicles.erase(id);
  });
}

// Bodies ----------------------------------------------------------------------

World::World() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
World::~World() = default;

// Unusable values are reported and replaced, so they do not stop the body from being made. The
// order matters: the inertia needs the shape, the Bullet body needs both, and the id exists only
// after the insert. applyMotion comes last because it puts the finished body into the world.
BodyId World::addBody(const BodyDesc& desc) {
  const std::string where = "addBody (user " + std::to_string(desc.userData) + ")";
  auto record = std::make_unique<BodyRecord>();
  record->kinematic = desc.kinematic;
  record->freezeRotation = desc.freezeRotation;
  record->trigger = desc.trigger;
  record->gravity = desc.gravity;
  record->userData = desc.userData;
  // The fallback is 0, so a NaN or negative mass gives a body that Bullet treats as immovable.
  record->mass = checkedRange(desc.mass, 0.0f, 1e9f, 0.0f, where, "mass");
  // Zero on all three axes means that no inertia was given. A partly zero one such as (1, 0, 1) is
  // reported, and the shape's own inertia is used.
  if (desc.inertia != glm::vec3(0.0f)) {
    if (isFinite(desc.inertia) && desc.inertia.x > 0.0f && desc.inertia.y > 0.0f && desc.inertia.z > 0.0f) {
      record->fixedInertia = toBt(desc.inertia);
    } else {
      reportBadInput(where, "inertia " + toText(desc.inertia) +
                                " must be positive on every axis; using the shape's own");
    }
  }
  record->layer = desc.layer;
  record->surface = desc.surface;
  // Ray casts shift a 32-bit mask by the layer, so a number above 31 cannot be kept.
  if (desc.layer >= kLayerCount) {
    reportBadInput(where, "layer " + std::to_string(desc.layer) + " is outside 0..31; using 0");
    record->layer = 0;
  }

  record->shape = buildShape(desc.shapes, record->mass == 0.0f, where);
  btCollisionShape* shape = record->shape.root.get();
  updateInertia(*record);

  // There is no motion state, so the body takes its start pose from the info, and later reads and
  // writes of the pose go straight to its world transform.
  btRigidBody::btRigidBodyConstructionInfo info(record->mass, nullptr, shape, record->localInertia);
  info.m_startWorldTransform =
      toBt(checkedVector(desc.position, glm::vec3(0.0f), where, "position"),
           checkedRotation(desc.rotation, where));
  info.m_friction = checkedRange(desc.friction, 0.0f, 100.0f, 0.6f, where, "friction");
  info.m_restitution = checkedRange(desc.restitution, 0.0f, 1.0f, 0.1f, where, "restitution");
  info.m_linearDamping = checkedRange(desc.linearDamping, 0.0f, 1.0f, 0.0f, where, "linearDamping");
  info.m_angularDamping = checkedRange(desc.angularDamping, 0.0f, 1.0f, 0.05f, where, "angularDamping");
  record->body = std::make_unique<btRigidBody>(info);
  // The record lives on the heap, so moving its unique_ptr into the container below does not
  // change its address, and this pointer and the placed reference stay good.
  record->body->setUserPointer(record.get());
  applyShapeFlags(*record);

  BodyRecord& placed = *record;
  placed.id = impl_->bodies.insert(std::move(record));
  placed.body->setUserIndex(static_cast<int>(placed.id.index));
  // Contacts are tracked by slot index, so anything remembered for this index must not be taken
  // for a contact of the new body.
  impl_->contactTracker.forgetBody(placed.id.index);
  impl_->applyMotion(placed);
  return placed.id;
}

void World::setShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
  BodyRecord* record = impl_->find(id);
  if (!record) return;
  btRigidBody& body = *record->body;
  const btVector3 linear = body.getLinearVelocity();
  const btVector3 angular = body.getAngularVelocity();
  // Done before the removal below, which destroys the manifolds that wakeTouching searches.
  impl_->wakeTouching(body);
  // Out of Bullet while the shape changes, so the broadphase forgets the old
  // bounds; the contact tracker keeps the body's pairs, as its slot is the same.
  if (body.isInWorld()) impl_->world.removeRigidBody(&body);
  BuiltShape built = buildShape(shapes, record->mass == 0.0f, describeBody("setShapes", id, record->userData));
  body.setCollisionShape(built.root.get());
  record->shape = std::move(built);  // the old shape goes now that nothing refers to it
  updateInertia(*record);
  applyShapeFlags(*record);
  // Comes after updateInertia because it passes the record's inertia on to Bullet, and it also
  // puts the body back into the world.
  impl_->applyMotion(*record);
  // A kinematic or static body stays at the zero velocity that applyMotion gave it; a frozen one
  // gets back its linear velocity but no spin.
  if (record->motion() == Motion::Dynamic) {
    body.setLinearVelocity(linear);
    body.setAngularVelocity(record->freezeRotation ? kZero : angular);
  }
}

// The steps depend on their order: vehicles go while the chassis record exists, neighbours are
// woken while their contacts with the body exist, and the record is erased last because that frees
// the body the other calls use. An unknown id does nothing.
void World::removeBody(BodyId id) {
  BodyRecord* record = impl_->find(id);
  if (!record) return;
  impl_->removeVehiclesOn(id);
  impl_->wakeTouching(*record->body);
  impl_->contactTracker.forgetBody(id.index);
  impl_->world.removeRigidBody(record->body.get());
  impl_->world.releaseSweptContactsOf(*record->body);
  impl_->bodies.erase(id);
}

bool World::contains(BodyId id) const { return impl_->find(id) != nullptr; }

// An unknown id gives 0 too, so use contains where 0 can be a real value.
uint64_t World::userData(BodyId id) const {
  const BodyRecord* record = impl_->find(id);
  return record ? record->userData : 0;
}

void World::setKinematic(BodyId id, bool kinematic) {
  BodyRecord* record = impl_->find(id);
  // Asking for the state the body already has changes nothing: it is not stopped and its
  // neighbours are not woken, so repeated calls are harmless.
  if (!record || record->kinematic == kinematic) return;
  record->kinematic = kinematic;
  btRigidBody& body = *record->body;
  // The change goes through rest in both directions: a body released from kinematic starts from
  // zero speed, not with the velocity of its last move.
  body.setLinearVelocity(kZero);
  body.setAngularVelocity(kZero);
  impl_->wakeTouching(body);
  impl_->applyMotion(*record);
}

bool World::isKinematic(BodyId id) const {
  const BodyRecord* record = impl_->find(id);
  return record && record->kinematic;
}

void World::setFreezeRotation(BodyId id, bool freeze) {
  BodyRecord* record = impl_->find(id);
  if (!record || record->freezeRotation == freeze) return;
  record->freezeRotation = freeze;
  // The setting is already stored, so applyMotion will use it if the body becomes dynamic later.
  if (record->motion() != Motion::Dynamic) return;
  btRigidBody& body = *record->body;
  // Sets the same mass properties as applyMotion, but leaves the body in the world, so its
  // contacts survive.
  body.setMassProps(record->mass, freeze ? kZero : record->localInertia);
  body.setAngularFactor(freeze ? 0.0f : 1.0f);
  body.updateInertiaTensor();
  if (freeze) body.setAngularVelocity(kZero);
  body.activate(true);
}

void World::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  BodyRecord* record = impl_->find(id);
  if (!record) return;
  const std::string where = describeBody("setPose", id, record->userData);
  // A quaternion of almost zero length has no direction to normalize, so it is refused along with
  // non-finite values.
  if (!isFinite(position) || !isFinite(rotation) || glm::length(rotation) < 1e-6f) {
    reportBadInput(where, "position " + toText(position) + " or rotation " + toText(rotation) +
                              " is not usable; pose left unchanged");
    return;
  }
  btRigidBody& body = *record->body;
  // Before the pose changes, so the bodies resting against the old place are the ones that wake.
  impl_->wakeTouching(body);
  impl_->contactTracker.teleported(id.index);
  const btTransform transform = toBt(position, glm::normalize(rotation));
  body.setWorldTransform(transform);
  // Same start and end of the move: a teleport, not a sweep at huge speed.
  body.setInterpolationWorldTransform(transform);
  body.updateInertiaTensor();
  // Keeps ray casts made before the next step from looking for the body at its old bounds.
  impl_->world.updateSingleAabb(&body);
  body.activate(true);
}

// Unlike setPose, this does not tell the contact tracker of a teleport. It gives the body no
// velocity either: step derives that from the values of setKinematicVelocity, so a move without
// them acts on touching bodies as if the body stood still.
void World::moveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
  BodyRecord* record = impl_->find(id);
  if (!record) return;
  if (record->motion() != Motion::Kinematic) {
    setPose(id, position, rotation);
    return;
  }
  if (!isFinite(position) || !isFinite(rotation) || glm::length(rotation) < 1e-6f) {
    reportBadInput(describeBody("moveKinematic", id, record->userData),
                   "position " + toText(position) + " or rotation " + toText(rotation) +
                       " is not usable; pose left unchanged");
    return;
  }
  btRigidBody& body = *record->body;
  impl_->wakeTouching(body);
  body.setWorldTransform(toBt(position, glm::normalize(rotation)));
  impl_->world.updateSingleAabb(&body);
}

void World::setKinematicVelocity(BodyId id, glm::vec3 linear, glm::vec3 angular) {
  BodyRecord* record = impl_->find(id);
  if (!record || record->motion() != Motion::Kinematic) return;
  const std::string where = describeBody("setKinematicVelocity", id, record->userData);
  // Good for one step: step uses both values and clears them, so a body that should keep moving
  // needs them set again before the next step.
  record->driveLinear = toBt(checkedVector(linear, glm::vec3(0.0f), where, "velocity"));
  record->driveAngular = toBt(checkedVector(angular, glm::vec3(0.0f), where, "angular velocity"));
}

Pose World::pose(BodyId id) const {
  const BodyRecord* record = impl_->find(id);
  if (!record) return {};
  const btTransform& transform = record->body->getWorldTransform();
  return {toGlm(transform.getOrigin()), toGlm(transform.getRotation())};
}

// Read from the record, so a body with frozen rotation reports its real inertia and not the zero
// that Bullet was given.
glm::vec3 World::inertia(BodyId id) const {
  const BodyRecord* record = impl_->find(id);
  return record ? toGlm(record->localInertia) : glm::vec3(0.0f);
}

glm::vec3 World::linearVelocity(BodyId id) const {
  const BodyRecord* record = impl_->find(id);
  return record ? toGlm(record->body->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 World::angularVelocity(BodyId id) const {
  const BodyRecord* record = impl_->find(id);
  return record ? toGlm(record->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void World::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* record = impl_->find(id);
  if (!record || record->motion() != Motion::Dynamic) return;
  const std::string where = describeBody("setLinearVelocity", id, record->userData);
  record->body->setLinearVelocity(toBt(checkedVector(velocity, glm::vec3(0.0f), where, "velocity")));
  // Bullet does not move a sleeping body, so without this the new velocity could have no effect.
  record->body->activate(true);
}

void World::setAngularVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* record = impl_->find(id);
  // Frozen bodies are refused here because Bullet turns a body by its angular velocity whatever
  // its inertia, so a spin set directly would get past the freeze.
  if (!record || record->motion() != Motion::Dynamic || record->freezeRotation) return;
  const std::string where = describeBody("setAngularVelocity", id, record->userData);
  record->body->setAngularVelocity(toBt(checkedVector(velocity, glm::vec3(0.0f), where, "velocity")));
  record->body->activate(true);
}

void World::applyImpulse(BodyId id, glm::vec3 impulse) {
  BodyRecord* record = impl_->find(id);
  if (!record || record->motion() != Motion::Dynamic) return;
  const std::string where = describeBody("applyImpulse", id, record->userData);
  // Acts at the centre of mass, so it adds no spin; the speed gained is impulse over mass, so 600
  // N s changes a 1200 kg car by 0.5 m/s.
  record->body->applyCentralImpulse(toBt(checkedVector(impulse, glm::vec3(0.0f), where, "impulse")));
  record->body->activate(true);
}

void World::setGravity(glm::vec3 gravity) {
  // Bullet passes over bodies marked BT_DISABLE_WORLD_GRAVITY, so those that applyMotion excluded
  // from falling stay that way.
  impl_->world.setGravity(toBt(checkedVector(gravity, glm::vec3(0.0f, -9.81f, 0.0f), "setGravity", "gravity")));
}

// Simulation ------------------------------------------------------------------

void World::step(float dt) {
  // Cleared before the time step is checked, so a skipped step reports no contacts instead of
  // repeating the previous ones.
  impl_->newContacts.clear();
  if (!isFinite(dt) || dt <= 0.0f || dt > 1.0f) {
    reportBadInput("step", "time step " + std::to_string(dt) + " s is outside (0, 1]; step skipped");
    return;
  }
  // Taken before the vehicles and the solver act, since an impact changes the velocity during the
  // step and the speed going in would be lost.
  impl_->bodies.forEach([](BodyRecord& record) {
    record.velocityBeforeStep = toGlm(record.body->getLinearVelocity());
  });
  impl_->bodies.forEach([dt](BodyRecord& record) {
    if (record.motion() != Motion::Kinematic) return;
    // Bullet gives a kinematic body the velocity of its move from the
    // interpolation pose to its pose over the step: put the one behind the other.
    btRigidBody& body = *record.body;
    btTransform behind;
    // A drive of 2 m/s along x with a dt of 0.02 s puts the start pose 0.04 m behind, from which
    // Bullet gets 2 m/s again. With no drive both poses are equal and the velocity is zero.
    btTransformUtil::integrateTransform(body.getWorldTransform(), -record.driveLinear, -record.driveAngular, dt, behind);
    body.setInterpolationWorldTransform(behind);
    record.driveLinear.setZero();
    record.driveAngular.setZero();
  });
  // The forces have to be in place before stepSimulation, which integrates them and then clears
  // them.
  impl_->vehicles.forEach([dt](Vehicle& vehicle) { vehicle.beforeStep(dt); });
  // No substeps: with maxSubSteps 0 Bullet takes exactly one step of dt.
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->vehicles.forEach([](Vehicle& vehicle) { vehicle.afterStep(); });
  impl_->contactTracker.update(impl_->dispatcher, impl_->newContacts);
}

// The reference is to a list that the next step clears, so copy what must last longer.
const std::vector<Contact>& World::newContacts() const { return impl_->newContacts; }

std::optional<RayHit> World::rayCast(glm::vec3 from, glm::vec3 direction, float length,
                                     uint32_t layerMask, bool hitTriggers, BodyId ignore) const {
  // The length is checked for being finite as well as the components: a finite component of 1e20
  // overflows a float when squared.
  const float directionLength = glm::length(direction);
  if (!isFinite(from) || !isFinite(direction) || !isFinite(length) || !isFinite(directionLength) ||
      directionLength < 1e-6f || length < 0.0f) {
    reportBadInput("rayCast", "ray from " + toText(from) + " along " + toText(direction) + " for " +
                                  std::to_string(length) + " m is not usable; no hit");
    return std::nullopt;
  }
  // A zero length is a valid request, so it gives no hit without a report.
  if (length == 0.0f) return std::nullopt;

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers, BodyId ignore)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const BodyRecord* record = recordOf(object);
      const bool wanted = record && !(ignore && record->id == ignore) && (triggers || !record->trigger) &&
                          ((mask >> record->layer) & 1u);
      // Objects accepted by take are kept for the separate box test, so Bullet is told to leave
      // them out. The member is mutable because this method is const.
      return wanted && !boxes.take(*object);
    }
    uint32_t mask;
    bool triggers;
    BodyId ignore;
    mutable BoxRayHits boxes{m_rayFromWorld, m_rayToWorld};
  };
  const glm::vec3 unit = direction / directionLength;
  const btVector3 start = toBt(from);
  // The direction is normalized first, so its own size does not matter: (0, 0, 2) with a length of
  // 5 ends 5 m away, not 10.
  const btVector3 end = toBt(from + unit * length);
  Callback callback(start, end, layerMask, hitTriggers, ignore);
  // Exact against very large boxes too (see the vehicle's wheel rays).
  callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl_->world.rayTest(start, end, callback);
  // Must come before hasHit, as a ray that met nothing but boxes set aside by take has no hit of
  // Bullet's own.
  callback.boxes.mergeInto(callback);
  if (!callback.hasHit()) return std::nullopt;

  RayHit hit;
  // The record exists, because needsCollision turns away objects without one.
  hit.body = recordOf(callback.m_collisionObject)->id;
  hit.point = toGlm(callback.m_hitPointWorld);
  btVector3 normal = callback.m_hitNormalWorld;
  // Triangles report the normal of their winding; face it back at the ray.
  if (normal.dot(end - start) > 0) normal = -normal;
  hit.normal = toGlm(normal.safeNormalize());
  // The fraction runs from 0 at the start to 1 at the end, so 0.25 of an 8 m ray is 2 m.
  hit.distance = static_cast<float>(callback.m_closestHitFraction) * length;
  return hit;
}

}  // namespace rw::physics
