// PhysicsSystem: scene objects to bodies and back.
//
// Sections: entries (which bodies exist) | sync (scene -> world) | step |
// write-back (world -> scene) | contacts | vehicles | queries.

#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/engine/collision.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/colliders.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_desc.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/world.h"
#include "platform/scene/scene_view.h"

namespace rw {
namespace {

uint64_t keyOf(ObjectRef ref) { return (uint64_t{ref.index} << 32) | ref.generation; }

ObjectRef refOf(uint64_t key) {
  return ObjectRef{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}

int depthOf(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.parent(); p; p = p->parent()) ++depth;
  return depth;
}

bool sameScale(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = glm::abs(a - b);
  const float tolerance = 1e-5f * std::max(1.0f, std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}));
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// Where a collider's object sits in its body owner's space, composed from the
// local transforms in between (so it does not drift as the owner moves).
struct Placement {
  glm::vec3 position{0.0f};  // in the owner's space, before the owner's scale
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Placement placementIn(const GameObject& owner, const GameObject& object) {
  Placement placement;
  for (const GameObject* node = &object; node && node != &owner; node = node->parent()) {
    const Transform& t = node->transform();
    placement.position = t.localPosition() + t.localRotation() * (t.localScale() * placement.position);
    placement.rotation = t.localRotation() * placement.rotation;
  }
  return placement;
}

// What a collider looked like when its body was built.
struct ColliderStamp {
  const Collider* collider = nullptr;
  ObjectRef object;
  bool trigger = false;
  glm::vec3 center{0.0f};
  glm::vec4 size{0.0f};
  std::string mesh;
  uint64_t revision = 0;
  Placement placement;
  // Not part of what it looked like: when the placement was last worked out.
  uint64_t objectVersion = 0;

  bool operator==(const ColliderStamp& o) const {
    return collider == o.collider && object == o.object && trigger == o.trigger && center == o.center &&
           size == o.size && mesh == o.mesh && revision == o.revision &&
           placement.position == o.placement.position && placement.rotation == o.placement.rotation;
  }
};

ColliderStamp stampOf(const GameObject& owner, const Collider& collider, const MeshCollider* mesh) {
  ColliderStamp stamp;
  stamp.collider = &collider;
  stamp.object = collider.gameObject().ref();
  stamp.trigger = collider.isTrigger;
  stamp.center = collider.center;
  stamp.size = collider.sizeKey();
  if (mesh) stamp.mesh = mesh->meshName();
  stamp.revision = collider.shapeRevision();
  stamp.placement = placementIn(owner, collider.gameObject());
  stamp.objectVersion = collider.gameObject().transform().version();
  return stamp;
}

// The mesh name a MeshCollider uses now (MeshCollider::meshName, without a copy).
const std::string* liveMeshName(const MeshCollider& mesh, const MeshRenderer* renderer) {
  if (!mesh.mesh.empty()) return &mesh.mesh;
  return renderer ? &renderer->mesh : nullptr;
}

// A collider that belongs to a body, enabled or not, found once per change
// of the tree so that a step's settings check needs no search and no casts.
struct ColliderSlot {
  const Collider* collider;
  const MeshCollider* mesh;  // the same collider when it is a MeshCollider
  const MeshRenderer* renderer;  // for a MeshCollider, its object's first MeshRenderer

  const std::string& meshName() const {
    static const std::string none;
    const std::string* name = liveMeshName(*mesh, renderer);
    return name ? *name : none;
  }
};

// Every collider that can make up `owner`'s body, in scene order: its own,
// and with a Rigidbody those of its subtree down to the next Rigidbody.
std::vector<ColliderSlot> colliderSlotsOf(const GameObject& owner, bool moving) {
  std::vector<ColliderSlot> slots;
  std::vector<const GameObject*> stack{&owner};
  while (!stack.empty()) {
    const GameObject* object = stack.back();
    stack.pop_back();
    for (const auto& component : object->components()) {
      if (const auto* collider = dynamic_cast<const Collider*>(component.get())) {
        const auto* mesh = dynamic_cast<const MeshCollider*>(collider);
        slots.push_back({collider, mesh, mesh ? object->getComponent<MeshRenderer>() : nullptr});
      }
    }
    if (!moving) continue;
    for (size_t i = object->childCount(); i-- > 0;) {
      const GameObject* child = object->child(i);
      if (!child->getComponent<Rigidbody>()) stack.push_back(child);
    }
  }
  return slots;
}

// The enabled ones, as they are now.
std::vector<ColliderStamp> stampsOf(const GameObject& owner, const std::vector<ColliderSlot>& slots) {
  std::vector<ColliderStamp> stamps;
  for (const ColliderSlot& slot : slots) {
    // One on its way out at the end of the frame (a dented car's old mesh
    // collider) no longer shapes the body: its replacement already does.
    if (slot.collider->isActiveAndEnabled() && !slot.collider->destroyQueued())
      stamps.push_back(stampOf(owner, *slot.collider, slot.mesh));
  }
  return stamps;
}

// Whether the enabled colliders still look as `stamps` say, without building
// anything: settings compared in place, placements worked out again only for
// objects whose transform was written since.
bool stampsStillHold(const GameObject& owner, const std::vector<ColliderSlot>& slots,
                     std::vector<ColliderStamp>& stamps) {
  size_t next = 0;
  for (const ColliderSlot& slot : slots) {
    const Collider& collider = *slot.collider;
    if (!collider.isActiveAndEnabled() || collider.destroyQueued()) continue;
    if (next == stamps.size()) return false;
    ColliderStamp& stamp = stamps[next++];
    if (stamp.collider != &collider || stamp.trigger != collider.isTrigger || stamp.center != collider.center ||
        stamp.size != collider.sizeKey() || stamp.revision != collider.shapeRevision())
      return false;
    if (slot.mesh && stamp.mesh != slot.meshName()) return false;
    const GameObject& object = collider.gameObject();
    if (&object == &owner || stamp.objectVersion == object.transform().version()) continue;
    const Placement placement = placementIn(owner, object);
    if (placement.position != stamp.placement.position || placement.rotation != stamp.placement.rotation)
      return false;
    stamp.objectVersion = object.transform().version();
  }
  return next == stamps.size();
}
// Farthest a kinematic body moves between two steps and still pushes as a
// moving body (50 m/s); anything farther is placed, not driven.
constexpr float kLongestKinematicDrive = 1.0f;
// Game code moves bodies once a frame and frames do not line up with steps
// (six frames to five steps at 60 frames a second): a kinematic body's speed
// is taken over this many steps, so each step sees the pace of its travel.
constexpr size_t kKinematicTrailSteps = 5;

std::string describeWhere(const GameObject& object) {
  const std::string scene = object.scene() ? "[" + object.scene()->name() + "] " : "";
  return "physics: " + scene + object.path();
}

}  // namespace

// Entries ---------------------------------------------------------------------

// The body (or two) of one scene object.
struct PhysicsSystem::Entry {
  ObjectRef owner;
  uint64_t key = 0;
  physics::BodyId body;     // the solid colliders; all of them when there are only triggers
  physics::BodyId triggers;  // trigger colliders beside solid ones, following the body
  bool moving = false;      // has a Rigidbody
  int depth = 0;
  int layer = 0;
  uint64_t version = 0;  // the owner's transform version as last matched with the body
  glm::vec3 scale{1.0f};
  float mass = 0.0f;
  glm::vec3 inertia{0.0f};
  bool gravity = true;
  bool freezeRotation = false;
  std::vector<ColliderStamp> colliders;
  // Cached with the body; objects and components outlive their entry, which
  // goes when its object is destroyed or its scene unloads.
  GameObject* object = nullptr;
  const Rigidbody* rigidbody = nullptr;
  std::vector<ColliderSlot> slots;
  uint64_t structure = 0;  // the engine's structure version when `slots` were found
  physics::BodyDesc made;  // what the body was made with, shapes left out
  std::vector<physics::Pose> trail;  // kinematic: its poses at the last steps, oldest first
};

namespace {

// Whether a body made from `was` can take the shapes of `now` in place.
bool sameKindOfBody(const physics::BodyDesc& was, const physics::BodyDesc& now) {
  return was.mass == now.mass && was.inertia == now.inertia && was.kinematic == now.kinematic &&
         was.freezeRotation == now.freezeRotation &&
         was.trigger == now.trigger && was.gravity == now.gravity && was.layer == now.layer &&
         was.userData == now.userData;
}

}  // namespace

// Settings probes ---------------------------------------------------------------
//
// A static body's settings as it was built: its owner's layer and, in
// colliderProbes_[first, first + count), what each of its colliders was like.
// A body with a Rigidbody, or one whose tree changed since, takes the whole
// look of settingsChanged instead.
struct PhysicsSystem::BodyProbe {
  Entry* entry;
  const GameObject* owner;
  int layer;
  bool moving;
  bool relayered;  // its owner was given a layer since the last step
  uint64_t structure;
  uint32_t first;
  uint32_t count;
};

// No strings or lists of its own, so the step reads the probes straight
// through: the mesh name it was built with lies in meshNames_, at
// [nameAt, nameAt + nameLength).
struct PhysicsSystem::ColliderProbe {
  const Collider* collider;
  const GameObject* object;  // the collider's
  const MeshCollider* mesh;  // as in its slot
  const MeshRenderer* renderer;
  uint64_t revision;
  uint64_t objectVersion;
  glm::vec4 size;
  glm::vec3 center;
  uint32_t stamp;  // its place in the entry's stamps, when counted
  uint32_t nameAt;
  uint32_t nameLength;
  bool counted;  // it shaped the body
  bool trigger;
  bool onOwner;  // on the body's own object: its placement is the body's pose
  // Where the name's letters lay when the probe was made, to fetch them
  // ahead; the compare itself reads the name anew.
  const char* nameLetters;
};

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics::World>()) {}

PhysicsSystem::~PhysicsSystem() {
  // Components outliving this system must not reach it any more.
  if (Engine::exists()) {
    Engine& engine = Engine::current();
    engine.removeSubsystem(this);
    if (engine.findService<PhysicsSystem>() == this) engine.provide<PhysicsSystem>(nullptr);
  }
}

PhysicsSystem* PhysicsSystem::current() {
  return Engine::exists() ? Engine::current().findService<PhysicsSystem>() : nullptr;
}

GameObject& PhysicsSystem::bodyOwnerOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent()) {
    if (o->getComponent<Rigidbody>()) return *o;
  }
  return object;
}

void PhysicsSystem::markDirty(GameObject& object) { dirty_.push_back(object.ref()); }

PhysicsSystem::Entry* PhysicsSystem::entryFor(uint64_t key) const {
  auto it = entryIndex_.find(key);
  return it == entryIndex_.end() ? nullptr : entries_[it->second].get();
}

void PhysicsSystem::removeEntry(uint64_t key) {
  auto it = entryIndex_.find(key);
  if (it == entryIndex_.end()) return;
  entriesChanged();
  const size_t index = it->second;
  Entry& entry = *entries_[index];
  world_->removeBody(entry.body);
  world_->removeBody(entry.triggers);
  entryIndex_.erase(it);
  // Keep the order of the rest: it decides the order of later world calls.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  for (size_t i = index; i < entries_.size(); ++i) entryIndex_[entries_[i]->key] = i;
}

void PhysicsSystem::sceneUnloading(Scene& scene) {
  // In one pass: removing entries one by one would shift and renumber the
  // rest for each, which grows with the square of the scene's bodies.
  const auto doomed = [&scene](const std::unique_ptr<Entry>& entry) {
    GameObject* owner = entry->owner.get();
    return !owner || owner->scene() == &scene;
  };
  entriesChanged();
  for (const auto& entry : entries_) {
    if (!doomed(entry)) continue;
    world_->removeBody(entry->body);
    world_->removeBody(entry->triggers);
    entryIndex_.erase(entry->key);
  }
  std::erase_if(entries_, doomed);
  for (size_t i = 0; i < entries_.size(); ++i) entryIndex_[entries_[i]->key] = i;
}

void PhysicsSystem::layerChanged(GameObject& object) { relayered_.push_back(object.ref()); }

void PhysicsSystem::objectDestroying(GameObject& object) {
  removeEntry(keyOf(object.ref()));
  // Objects can go without their components hearing of it; never keep a car that went.
  for (auto it = vehicles_.begin(); it != vehicles_.end();) {
    if (&it->controller->gameObject() == &object) {
      world_->removeVehicle(it->id);
      it = vehicles_.erase(it);
    } else {
      ++it;
    }
  }
}

// Sync ------------------------------------------------------------------------

void PhysicsSystem::rebuild(GameObject* owner, uint64_t key) {
  entriesChanged();
  Entry* old = entryFor(key);
  const Rigidbody* rigidbody = owner ? owner->getComponent<Rigidbody>() : nullptr;
  bool wanted = owner && !owner->destroyed() && owner->scene() && owner->activeInHierarchy();
  // A collider below a Rigidbody is part of that body, never one of its own.
  if (wanted && !rigidbody && &bodyOwnerOf(*owner) != owner) wanted = false;
  if (wanted && rigidbody && !rigidbody->isActiveAndEnabled()) wanted = false;
  std::vector<ColliderSlot> slots;
  std::vector<ColliderStamp> colliders;
  if (wanted) {
    slots = colliderSlotsOf(*owner, rigidbody != nullptr);
    colliders = stampsOf(*owner, slots);
    if (!rigidbody && colliders.empty()) wanted = false;
  }
  if (!wanted) {
    removeEntry(key);
    return;
  }

  // Colliders of the subtree that had bodies of their own join this one.
  for (const ColliderStamp& stamp : colliders) {
    GameObject* object = stamp.object.get();
    if (object && object != owner && entryFor(keyOf(stamp.object))) removeEntry(keyOf(stamp.object));
  }
  old = entryFor(key);

  // What carries over from the body being replaced.
  glm::vec3 linear(0.0f), angular(0.0f);
  if (old && old->moving) {
    linear = world_->linearVelocity(old->body);
    angular = world_->angularVelocity(old->body);
  }

  const Transform& transform = owner->transform();
  const glm::vec3 ownerScale = transform.lossyScale();
  physics::BodyDesc solid;
  solid.position = transform.position();
  solid.rotation = transform.rotation();
  solid.layer = static_cast<uint32_t>(std::clamp(owner->layer(), 0, 31));
  solid.userData = key;
  if (const GroundSurface* ground = owner->getComponent<GroundSurface>(); ground && ground->isActiveAndEnabled()) {
    if (auto kind = physics::surfaceNamed(ground->surface)) {
      solid.surface = *kind;
    } else {
      logLine(describeWhere(*owner) + ": GroundSurface surface \"" + ground->surface +
              "\" is unknown; the ground counts as asphalt");
    }
  }
  if (rigidbody) {
    solid.mass = rigidbody->mass;
    solid.inertia = rigidbody->inertiaTensor;
    solid.kinematic = rigidbody->isKinematic();
    solid.freezeRotation = rigidbody->freezeRotation;
    solid.gravity = rigidbody->useGravity;
    if (!std::isfinite(solid.mass) || solid.mass <= 0.0f) {
      logLine(describeWhere(*owner) + ": Rigidbody mass " + std::to_string(solid.mass) + " must be above 0; using 1");
      solid.mass = 1.0f;
    }
  }
  physics::BodyDesc triggers = solid;
  triggers.trigger = true;
  triggers.mass = 0.0f;
  triggers.kinematic = rigidbody != nullptr;

  for (const ColliderStamp& stamp : colliders) {
    const GameObject& object = stamp.collider->gameObject();
    physics::ShapeDesc shape;
    std::string problem;
    if (!stamp.collider->describe(object.transform().lossyScale(), shape, &problem)) {
      logLine(describeWhere(object) + ": " + problem + "; the collider is left out");
      continue;
    }
    if (&object != owner) {
      // Into the owner's space: the shape's own placement, then its object's.
      shape.center = ownerScale * stamp.placement.position + stamp.placement.rotation * shape.center;
      shape.rotation = stamp.placement.rotation * shape.rotation;
    }
    (stamp.trigger ? triggers : solid).shapes.push_back(std::move(shape));
  }
  if (!rigidbody && solid.shapes.empty() && triggers.shapes.empty()) {
    removeEntry(key);  // every collider was left out: nothing to stand for
    return;
  }
  const bool split = !solid.shapes.empty() && !triggers.shapes.empty();
  if (solid.shapes.empty() && !triggers.shapes.empty()) {
    // Only triggers: the body itself is the trigger, moving as its settings say.
    solid.shapes = std::move(triggers.shapes);
    solid.trigger = true;
  }

  if (old && old->body && world_->contains(old->body) && sameKindOfBody(old->made, solid) &&
      bool(old->triggers) == split) {
    // Only the shapes changed: the body stays, with what moves with it.
    world_->setShapes(old->body, solid.shapes);
    if (split) world_->setShapes(old->triggers, triggers.shapes);
    if (transform.version() != old->version) {
      world_->setPose(old->body, solid.position, solid.rotation);
      world_->setPose(old->triggers, solid.position, solid.rotation);
    }
    old->depth = depthOf(*owner);
    old->version = transform.version();
    old->scale = ownerScale;
    old->colliders = std::move(colliders);
    return;
  }
  if (old) {
    world_->removeBody(old->body);
    world_->removeBody(old->triggers);
  }
  Entry* entry = old;
  if (!entry) {
    entries_.push_back(std::make_unique<Entry>());
    entry = entries_.back().get();
    entryIndex_[key] = entries_.size() - 1;
  }
  entry->owner = owner->ref();
  entry->key = key;
  entry->moving = rigidbody != nullptr;
  if (!entry->moving) entry->trail.clear();
  entry->depth = depthOf(*owner);
  entry->layer = owner->layer();
  entry->version = transform.version();
  entry->scale = ownerScale;
  entry->mass = rigidbody ? rigidbody->mass : 0.0f;
  entry->inertia = rigidbody ? rigidbody->inertiaTensor : glm::vec3(0.0f);
  entry->gravity = rigidbody ? rigidbody->useGravity : true;
  entry->freezeRotation = solid.freezeRotation;
  entry->colliders = std::move(colliders);
  entry->object = owner;
  entry->rigidbody = rigidbody;
  entry->slots = std::move(slots);
  entry->structure = Engine::current().structureVersion();
  entry->made = solid;
  entry->made.shapes.clear();
  entry->body = world_->addBody(solid);
  entry->triggers = split ? world_->addBody(triggers) : physics::BodyId{};
  if (entry->moving && !solid.kinematic) {
    world_->setLinearVelocity(entry->body, linear);
    world_->setAngularVelocity(entry->body, angular);
  }
}

void PhysicsSystem::sync(bool settings) {
  // Callbacks of contacts and rays may reach here again; one pass at a time.
  if (syncing_) return;
  syncing_ = true;

  if (settings) {
    std::vector<uint64_t> changed;
    findChangedSettings(changed);
    for (uint64_t key : changed) dirty_.push_back(refOf(key));
  }

  // Structure: as many rounds as rebuilding asks for (a rebuild never marks
  // anything, so this ends).
  std::unordered_set<uint64_t> seen;
  std::vector<ObjectRef> pending;
  pending.swap(dirty_);
  for (const ObjectRef ref : pending) {
    const uint64_t key = keyOf(ref);
    if (!seen.insert(key).second) continue;
    rebuild(ref.get(), key);
  }

  // Game moves: a transform that changed since the body last matched it.
  // Only the objects the engine saw moved since are looked at, in the order
  // of the bodies (which decides the order of the world calls), unless more
  // moved than its log keeps.
  std::vector<ObjectRef> moved;
  const bool listed = Engine::exists() && Engine::current().takeMoved(moved);
  std::vector<Entry*> candidates;
  if (listed) {
    std::vector<size_t> slots;
    slots.reserve(moved.size());
    for (const ObjectRef ref : moved) {
      auto it = entryIndex_.find(keyOf(ref));
      if (it != entryIndex_.end()) slots.push_back(it->second);
    }
    std::sort(slots.begin(), slots.end());
    candidates.reserve(slots.size());
    for (size_t slot : slots) candidates.push_back(entries_[slot].get());
  } else {
    candidates.reserve(entries_.size());
    for (const auto& entry : entries_) candidates.push_back(entry.get());
  }
  for (Entry* entry : candidates) {
    GameObject* owner = entry->owner.get();
    if (!owner) continue;
    const Transform& transform = owner->transform();
    if (transform.version() == entry->version) continue;
    if (!sameScale(transform.lossyScale(), entry->scale)) {
      dirty_.push_back(entry->owner);
      continue;
    }
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    const bool driven = entry->moving && world_->isKinematic(entry->body) &&
                        glm::distance(world_->pose(entry->body).position, position) <= kLongestKinematicDrive;
    if (driven) {
      world_->moveKinematic(entry->body, position, rotation);
    } else {
      world_->setPose(entry->body, position, rotation);
      entry->trail.clear();  // placed: it has not travelled
    }
    world_->setPose(entry->triggers, position, rotation);
    entry->version = transform.version();
  }
  // Rescaled bodies.
  pending.clear();
  pending.swap(dirty_);
  for (const ObjectRef ref : pending) rebuild(ref.get(), keyOf(ref));

  syncing_ = false;
}

// Whether a body no longer matches its settings (its layer, its Rigidbody's
// mass and gravity, its colliders), so that it must be built again; the
// Rigidbody switches a body takes in place are passed on here too.
bool PhysicsSystem::settingsChanged(Entry& entry) {
  const GameObject& owner = *entry.object;
  if (owner.layer() != entry.layer) return true;
  if (entry.moving) {
    const Rigidbody& rigidbody = *entry.rigidbody;
    if (rigidbody.mass != entry.mass || rigidbody.inertiaTensor != entry.inertia ||
        rigidbody.useGravity != entry.gravity)
      return true;
    if (world_->isKinematic(entry.body) != rigidbody.isKinematic())
      world_->setKinematic(entry.body, rigidbody.isKinematic());
    if (rigidbody.freezeRotation != entry.freezeRotation) {
      world_->setFreezeRotation(entry.body, rigidbody.freezeRotation);
      entry.freezeRotation = rigidbody.freezeRotation;
    }
  }
  const uint64_t structure = Engine::current().structureVersion();
  if (entry.structure != structure) {
    // The tree changed somewhere: look for this body's colliders again.
    std::vector<ColliderSlot> slots = colliderSlotsOf(owner, entry.moving);
    if (stampsOf(owner, slots) != entry.colliders) return true;
    entry.slots = std::move(slots);
    entry.structure = structure;
    entriesChanged();
    return false;
  }
  return !stampsStillHold(owner, entry.slots, entry.colliders);
}

// Building the settings probes and checking them each step.

namespace {

// Whole words at a time: the names are a few dozen letters long, and the
// compare runs for hundreds of mesh colliders a step.
bool sameLetters(const char* a, const char* b, size_t length) {
  for (; length >= 8; a += 8, b += 8, length -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; length > 0; ++a, ++b, --length) {
    if (*a != *b) return false;
  }
  return true;
}

}  // namespace

void PhysicsSystem::buildProbes() {
  bodyProbes_.clear();
  colliderProbes_.clear();
  meshNames_.clear();
  const uint64_t structure = Engine::current().structureVersion();
  for (const auto& owned : entries_) {
    Entry& entry = *owned;
    BodyProbe body{&entry, entry.object, entry.layer, entry.moving, false, entry.structure,
                   static_cast<uint32_t>(colliderProbes_.size()), 0};
    // Slots found before the tree last changed may name components that are
    // gone: such a body takes the whole look, which finds them again first.
    if (!entry.moving && entry.structure == structure) {
      // The slots that count line up with the stamps, in order (stampsOf).
      uint32_t next = 0;
      for (const ColliderSlot& slot : entry.slots) {
        const Collider& collider = *slot.collider;
        ColliderProbe probe{&collider, &collider.gameObject(), slot.mesh, slot.renderer, 0, 0, glm::vec4(0.0f),
                            glm::vec3(0.0f), 0, 0, 0, false, false, &collider.gameObject() == entry.object, nullptr};
        if (collider.isActiveAndEnabled() && !collider.destroyQueued() && next < entry.colliders.size() &&
            entry.colliders[next].collider == &collider) {
          const ColliderStamp& stamp = entry.colliders[next];
          probe.counted = true;
          probe.stamp = next++;
          probe.trigger = stamp.trigger;
          probe.center = stamp.center;
          probe.size = stamp.size;
          probe.revision = stamp.revision;
          probe.objectVersion = stamp.objectVersion;
          probe.nameAt = static_cast<uint32_t>(meshNames_.size());
          probe.nameLength = static_cast<uint32_t>(stamp.mesh.size());
          meshNames_.insert(meshNames_.end(), stamp.mesh.begin(), stamp.mesh.end());
          if (slot.mesh) {
            if (const std::string* name = liveMeshName(*slot.mesh, slot.renderer)) probe.nameLetters = name->data();
          }
        }
        colliderProbes_.push_back(probe);
      }
      // Stamps the slots do not account for: let the whole look decide.
      if (next != entry.colliders.size()) body.moving = true;
    }
    body.count = static_cast<uint32_t>(colliderProbes_.size()) - body.first;
    bodyProbes_.push_back(body);
  }
  probesValid_ = true;
}

// stampsStillHold over the probes: the same verdict, with the stamps' copies
// at hand instead of in the entry.
[[gnu::always_inline]] inline bool PhysicsSystem::probesStillHold(const BodyProbe& body) {
  for (uint32_t i = body.first; i < body.first + body.count; ++i) {
    ColliderProbe& probe = colliderProbes_[i];
    const Collider& collider = *probe.collider;
    const bool counted = collider.isActiveAndEnabled() && !collider.destroyQueued();
    if (counted != probe.counted) return false;
    if (!counted) continue;
    if (probe.trigger != collider.isTrigger || probe.center != collider.center ||
        probe.revision != collider.shapeRevision())
      return false;
    if (probe.mesh) {
      // A mesh collider's size never changes; its name does.
      const std::string* name = liveMeshName(*probe.mesh, probe.renderer);
      const size_t length = name ? name->size() : 0;
      if (length != probe.nameLength) return false;
      if (length > 0 && !sameLetters(name->data(), meshNames_.data() + probe.nameAt, length)) return false;
    } else if (probe.size != collider.sizeKey()) {
      return false;
    }
    if (probe.onOwner) continue;
    const GameObject& object = *probe.object;
    const uint64_t version = object.transform().version();
    if (probe.objectVersion == version) continue;
    ColliderStamp& stamp = body.entry->colliders[probe.stamp];
    const Placement placement = placementIn(*body.owner, object);
    if (placement.position != stamp.placement.position || placement.rotation != stamp.placement.rotation)
      return false;
    stamp.objectVersion = probe.objectVersion = version;
  }
  return true;
}

void PhysicsSystem::findChangedSettings(std::vector<uint64_t>& changed) {
  if (!probesValid_) buildProbes();
  const uint64_t structure = Engine::current().structureVersion();
  // Layers change only through setLayer, which says so: only those owners'
  // layers are read.
  for (const ObjectRef ref : relayered_) {
    auto it = entryIndex_.find(keyOf(ref));
    if (it != entryIndex_.end()) bodyProbes_[it->second].relayered = true;
  }
  relayered_.clear();
  // The components, and a mesh name's letters, lie all over memory: they are
  // asked for well ahead of their compare.
  constexpr size_t kComponentsAhead = 24;
  constexpr size_t kOwnersAhead = 8;
  auto fetch = [](const void* p) {
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
  };
  const size_t colliders = colliderProbes_.size();
  const size_t count = bodyProbes_.size();
  for (size_t i = 0; i < count; ++i) {
    BodyProbe& body = bodyProbes_[i];
    if (body.first + kComponentsAhead < colliders) {
      const ColliderProbe& ahead = colliderProbes_[body.first + kComponentsAhead];
      fetch(ahead.collider);
      if (ahead.renderer) fetch(ahead.renderer);
      if (!ahead.onOwner) fetch(ahead.object);
      if (ahead.nameLetters) __builtin_prefetch(ahead.nameLetters);
    }
    if (i + kOwnersAhead < count && bodyProbes_[i + kOwnersAhead].moving) fetch(bodyProbes_[i + kOwnersAhead].owner);
    bool differs;
    if (body.moving || body.structure != structure) {
      differs = settingsChanged(*body.entry);
    } else {
      differs = (body.relayered && body.owner->layer() != body.layer) || !probesStillHold(body);
    }
    body.relayered = false;
    if (differs) changed.push_back(body.entry->key);
  }
}

physics::BodyId PhysicsSystem::bodyOf(const GameObject& object) {
  sync(false);
  const Entry* entry = entryFor(keyOf(object.ref()));
  return entry ? entry->body : physics::BodyId{};
}

// Step ------------------------------------------------------------------------

void PhysicsSystem::fixedStep(double dtSeconds) {
  sync(true);
  driveKinematicBodies(dtSeconds);
  syncVehicles();
  world_->step(static_cast<float>(dtSeconds));
  ++steps_;
  writeBack();
  deliverContacts();
}

void PhysicsSystem::driveKinematicBodies(double dtSeconds) {
  // Only bodies with a Rigidbody can be kinematic; a static body's trail is
  // emptied when it is built (and stays so).
  refreshWriteOrder();
  for (Entry* entry : movingBodies_) {
    if (!world_->isKinematic(entry->body)) {
      entry->trail.clear();
      continue;
    }
    std::vector<physics::Pose>& trail = entry->trail;
    trail.push_back(world_->pose(entry->body));
    if (trail.size() > kKinematicTrailSteps + 1) trail.erase(trail.begin());
    if (trail.size() < 2) continue;
    const float seconds = static_cast<float>(dtSeconds * static_cast<double>(trail.size() - 1));
    const physics::Pose& from = trail.front();
    const physics::Pose& to = trail.back();
    const glm::vec3 linear = (to.position - from.position) / seconds;
    glm::quat turn = to.rotation * glm::inverse(from.rotation);
    if (turn.w < 0.0f) turn = -turn;  // the shorter way round
    const float angle = glm::angle(turn);
    const glm::vec3 angular = angle > 1e-6f ? glm::axis(turn) * (angle / seconds) : glm::vec3(0.0f);
    world_->setKinematicVelocity(entry->body, linear, angular);
  }
}

// Write-back ------------------------------------------------------------------

void PhysicsSystem::refreshWriteOrder() {
  if (writeOrderValid_) return;
  movingBodies_.clear();
  for (const auto& entry : entries_) {
    if (entry->moving) movingBodies_.push_back(entry.get());
  }
  writeOrder_ = movingBodies_;
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                   [](const Entry* a, const Entry* b) { return a->depth < b->depth; });
  writeOrderValid_ = true;
}

void PhysicsSystem::writeBack() {
  // Parents first: a child's world pose is written through its parent's.
  // The order holds until a body is built or goes.
  refreshWriteOrder();
  for (Entry* entry : writeOrder_) {
    GameObject* owner = entry->owner.get();
    if (!owner || world_->isKinematic(entry->body)) continue;
    const physics::Pose pose = world_->pose(entry->body);
    Transform& transform = owner->transform();
    transform.setPosition(pose.position);
    transform.setRotation(pose.rotation);
    entry->version = transform.version();
    world_->setPose(entry->triggers, pose.position, pose.rotation);
  }

  for (const VehicleEntry& vehicle : vehicles_) {
    if (!vehicle.id) continue;
    const std::vector<ObjectRef>& wheels = vehicle.controller->wheels;
    for (int i = 0; i < physics::kWheelCount && i < static_cast<int>(wheels.size()); ++i) {
      GameObject* wheel = wheels[static_cast<size_t>(i)].get();
      if (!wheel) continue;
      const physics::WheelPose pose = world_->wheelPose(vehicle.id, i);
      wheel->transform().setPosition(pose.position);
      wheel->transform().setRotation(pose.rotation);
    }
  }
}

// Contacts --------------------------------------------------------------------

GameObject* PhysicsSystem::ownerOf(physics::BodyId body) const {
  if (!world_->contains(body)) return nullptr;
  const Entry* entry = entryFor(world_->userData(body));
  return entry ? entry->owner.get() : nullptr;
}

namespace {

// Hands the contact to every enabled component of `object`, as they are when
// each one's turn comes (an earlier one may switch a later one off).
template <class Call>
void deliver(ObjectRef objectRef, Call call) {
  GameObject* object = objectRef.get();
  if (!object) return;
  std::vector<Component*> components;
  components.reserve(object->components().size());
  for (const auto& component : object->components()) components.push_back(component.get());
  for (Component* component : components) {
    if (!objectRef.get()) return;
    if (component->isActiveAndEnabled()) call(*component);
  }
}

bool takesPart(const GameObject* object) {
  return object && !object->destroyed() && object->activeInHierarchy();
}

}  // namespace

void PhysicsSystem::deliverContacts() {
  // Copied: a callback may add or remove bodies, or cast rays. Volumes go
  // first: a car that reaches a ball's reach and the ball in the same step
  // has entered the reach before it touches the ball.
  std::vector<physics::Contact> contacts = world_->newContacts();
  std::stable_partition(contacts.begin(), contacts.end(), [](const physics::Contact& c) { return c.trigger; });
  for (const physics::Contact& contact : contacts) {
    GameObject* first = ownerOf(contact.a);
    GameObject* second = ownerOf(contact.b);
    if (first == second || !takesPart(first) || !takesPart(second)) continue;
    const ObjectRef a = first->ref();
    const ObjectRef b = second->ref();
    if (contact.trigger) {
      deliver(a, [&](Component& c) {
        if (GameObject* other = b.get()) c.onTriggerEnter(*other);
      });
      deliver(b, [&](Component& c) {
        if (GameObject* other = a.get()) c.onTriggerEnter(*other);
      });
    } else {
      Collision forA;
      forA.other = second;
      forA.relativeVelocity = contact.relativeVelocity;
      Collision forB;
      forB.other = first;
      forB.relativeVelocity = -contact.relativeVelocity;
      for (size_t i = 0; i < contact.points.size() && i < contact.normals.size(); ++i) {
        forA.contacts.push_back({contact.points[i], -contact.normals[i]});
        forB.contacts.push_back({contact.points[i], contact.normals[i]});
      }
      deliver(a, [&](Component& c) {
        if (b.get()) c.onCollisionEnter(forA);
      });
      deliver(b, [&](Component& c) {
        if (a.get()) c.onCollisionEnter(forB);
      });
    }
    if (listeners_.empty()) continue;
    GameObject* one = a.get();
    GameObject* two = b.get();
    if (!one || !two) continue;
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(*one, *two, contact.trigger);
  }
}

uint64_t PhysicsSystem::addContactListener(ContactListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void PhysicsSystem::removeContactListener(uint64_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Vehicles --------------------------------------------------------------------

void PhysicsSystem::addVehicle(VehicleController& vehicle) {
  for (const VehicleEntry& entry : vehicles_) {
    if (entry.controller == &vehicle) return;
  }
  VehicleEntry entry;
  entry.controller = &vehicle;
  vehicles_.push_back(entry);
}

void PhysicsSystem::removeVehicle(VehicleController& vehicle) {
  for (auto it = vehicles_.begin(); it != vehicles_.end(); ++it) {
    if (it->controller != &vehicle) continue;
    world_->removeVehicle(it->id);
    vehicles_.erase(it);
    return;
  }
}

std::vector<VehicleController*> PhysicsSystem::vehicleControllers() const {
  std::vector<VehicleController*> out;
  out.reserve(vehicles_.size());
  for (const VehicleEntry& entry : vehicles_) out.push_back(entry.controller);
  return out;
}

void PhysicsSystem::syncVehicles() {
  for (VehicleEntry& vehicle : vehicles_) {
    VehicleController& controller = *vehicle.controller;
    const Entry* entry = entryFor(keyOf(controller.gameObject().ref()));
    const physics::BodyId chassis = entry && entry->moving ? entry->body : physics::BodyId{};
    const physics::VehicleTuning tuning = controller.tuning();
    if (vehicle.id && (!world_->contains(vehicle.chassis) || vehicle.chassis != chassis || vehicle.tuning != tuning)) {
      world_->removeVehicle(vehicle.id);
      vehicle.id = {};
    }
    // A kinematic chassis gets its wheels once it is dynamic.
    if (!vehicle.id && chassis && !world_->isKinematic(chassis)) {
      vehicle.id = world_->addVehicle(chassis, tuning);
      vehicle.chassis = chassis;
      vehicle.tuning = tuning;
    }
    controller.readInput();
    world_->setVehicleInput(vehicle.id, controller.throttle(), controller.steer(), controller.brake());
  }
}

float PhysicsSystem::vehicleSpeedKmh(const VehicleController& vehicle) {
  const physics::BodyId body = bodyOf(vehicle.gameObject());
  if (!body) return 0.0f;
  const physics::Pose pose = world_->pose(body);
  return glm::dot(world_->linearVelocity(body), pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f)) * 3.6f;
}

int PhysicsSystem::groundedWheels(const VehicleController& vehicle) const {
  int grounded = 0;
  for (int i = 0; i < physics::kWheelCount; ++i) grounded += wheelState(vehicle, i).inContact ? 1 : 0;
  return grounded;
}

physics::WheelPose PhysicsSystem::wheelState(const VehicleController& vehicle, int wheel) const {
  for (const VehicleEntry& entry : vehicles_) {
    if (entry.controller == &vehicle && entry.id) return world_->wheelPose(entry.id, wheel);
  }
  return {};
}

// Queries ---------------------------------------------------------------------

std::optional<RaycastHit> PhysicsSystem::rayCast(glm::vec3 origin, glm::vec3 direction, float length,
                                                 uint32_t layerMask, GameObject* ignoring) {
  sync(false);
  physics::BodyId ignore;
  if (ignoring) {
    if (const Entry* entry = entryFor(keyOf(bodyOwnerOf(*ignoring).ref()))) ignore = entry->body;
  }
  const std::optional<physics::RayHit> hit = world_->rayCast(origin, direction, length, layerMask, false, ignore);
  if (!hit) return std::nullopt;
  RaycastHit out;
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  out.object = ownerOf(hit->body);
  return out;
}

}  // namespace rw
