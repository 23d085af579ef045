/*
 * Sets up an engine with physics for each test and gives the tests short ways to place objects and
 * let time pass. Objects made through the helpers belong to the engine, and frames(), seconds()
 * and step() drive it at 60 frames a second. Physics advances in fixed steps inside those frames,
 * so a frame need not contain a step. A ContactRecorder added to an object keeps the contacts
 * reported to it, for the test to count afterwards.
 */
#pragma once
// An engine with physics and scenes built in code, for the component tests.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/collision.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene_files.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/physics/vehicle_scene_manager.h"
#include "platform/scene/register_scene.h"
#include "platform/scene/scene_view.h"

namespace rw::testing {

// Writes down every contact its object is told about, and when.
class ContactRecorder : public Component {
 public:
  struct Trigger {
    ObjectRef other;
    uint64_t step;
  };
  std::vector<Trigger> triggers;
  std::vector<Collision> collisions;
  // Filled together with collisions: entry i is the step at which collision i was reported.
  std::vector<uint64_t> collisionSteps;
  glm::vec3 positionAtFirstContact{0.0f};

  void onTriggerEnter(GameObject& other) override {
    // Has to come before the push, as empty lists are what marks the first contact. Triggers and
    // collisions count alike, so whichever comes first sets the position.
    if (triggers.empty() && collisions.empty()) positionAtFirstContact = transform().position();
    triggers.push_back({other.ref(), PhysicsSystem::current()->steps()});
  }
  void onCollisionEnter(const Collision& collision) override {
    if (triggers.empty() && collisions.empty()) positionAtFirstContact = transform().position();
    collisions.push_back(collision);
    collisionSteps.push_back(PhysicsSystem::current()->steps());
  }
  int triggersWith(const GameObject& other) const {
    int count = 0;
    // Adds 1 for each match, so entering the same trigger twice counts as two.
    for (const Trigger& t : triggers) count += t.other == other.ref();
    return count;
  }
  int collisionsWith(const GameObject& other) const {
    int count = 0;
    for (const Collision& c : collisions) count += c.other == &other;
    return count;
  }
};

inline void registerPhysicsTestTypes() {
  Registry& r = registry();
  // The registry is shared by all tests in the process. Finding this one type is taken to mean
  // that the whole set was added before.
  if (r.find("Rigidbody")) return;
  registerSceneComponents(r);
  registerPhysicsComponents(r);
  r.add<ContactRecorder>("ContactRecorder");
}

class PhysicsScene : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  PhysicsScene() {
    registerPhysicsTestTypes();
    engine_ = std::make_unique<Engine>(Engine::Config{RIDGEWAY_CONTENT_DIR, true});
    engine_->provide<Log>(&log_);
    physics_ = std::make_unique<PhysicsSystem>();
    engine_->addSubsystem(physics_.get());
    engine_->provide<PhysicsSystem>(physics_.get());
  }
  ~PhysicsScene() override {
    // The engine holds a plain pointer to the physics system and must go first. Left to
    // themselves, the members would be destroyed the other way round, physics_ before engine_.
    engine_.reset();
    physics_.reset();
  }

  Engine& engine() { return *engine_; }
  PhysicsSystem& physics() { return *physics_; }

  GameObject& object(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& o = engine_->createObject(name, parent);
    // A world position, also for a child; callers that want an offset from the parent set the
    // local position afterwards.
    o.transform().setPosition(position);
    return o;
  }
  // A static floor whose top is at y = 0.
  GameObject& ground(float halfSize = 200.0f) {
    GameObject& o = object("Ground", {0.0f, -0.5f, 0.0f});
    o.addComponent<BoxCollider>()->size = {2.0f * halfSize, 1.0f, 2.0f * halfSize};
    return o;
  }
  GameObject& ball(glm::vec3 position, float radius = 0.5f, float mass = 10.0f) {
    GameObject& o = object("Ball", position);
    o.addComponent<Rigidbody>()->mass = mass;
    o.addComponent<SphereCollider>()->radius = radius;
    return o;
  }
  // The game's standard car, facing +z.
  GameObject& car(glm::vec3 position, float headingDegrees = 0.0f) {
    GameObject& o = object("Car", position);
    // Turns about the y axis: 0 faces +z and 90 faces +x.
    o.transform().setRotation(glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
    o.addComponent<Rigidbody>()->mass = 1200.0f;
    BoxCollider* body = o.addComponent<BoxCollider>();
    body->size = {2.0f, 1.0f, 4.2f};
    // Raised so that the box reaches from 0.2 below the object's origin to 0.8 above it.
    body->center = {0.0f, 0.3f, 0.0f};
    o.addComponent<VehicleController>();
    return o;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_->frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest whole frame: 0.51 s is 30.6 frames and runs 31.
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Runs frames until the next fixed step has been taken.
  void step() {
    const uint64_t before = physics_->steps();
    while (physics_->steps() == before) engine_->frame(kFrame);
  }

 private:
  Log log_;  // outlives the engine, whose teardown may still log
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsSystem> physics_;
};

// The y part is 1 when the object stands upright, 0 on its side and -1 upside down.
inline glm::vec3 upOf(const GameObject& o) { return o.transform().rotation() * glm::vec3(0, 1, 0); }

}  // namespace rw::testing
