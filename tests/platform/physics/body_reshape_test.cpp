// Bodies whose shape changes while they move (a car body's collider rebuilt
// from its dented panels), rays cast from inside their own caster, and
// kinematic bodies driven along by game code.

#include <cmath>

#include "platform/physics/world.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_meshes.h"
#include "tests/platform/physics/physics_component_fixture.h"

namespace rw::testing {
namespace {

// Adds cars with mesh-built hulls to the physics scene. The engine gets meshes_ both as a service
// and as a subsystem, and a car's MeshCollider is made from the MeshFilter boxes of its child
// panels. The tests swap that collider with replaceCollider() and then ask the physics world, by
// ray, body id, inertia or contact count, whether anything besides the collider has changed.
class BodyReshape : public PhysicsScene {
 protected:
  BodyReshape() : meshes_(RIDGEWAY_CONTENT_DIR) {
    // The registry outlives a single test, so the type is added only by the first fixture that
    // finds it missing.
    if (!registry().find("MeshFilter")) registry().add<MeshFilter>("MeshFilter");
    engine().provide<render::SceneMeshes>(&meshes_);
    engine().addSubsystem(&meshes_);
  }
  // Members of this class die before the base destructor resets the engine, so the engine has to
  // let go of meshes_ here, while it still exists.
  ~BodyReshape() override { engine().removeSubsystem(&meshes_); }

  GameObject& panel(GameObject& car, const char* name, glm::vec3 position, glm::vec3 size) {
    GameObject& o = object(name, {0, 0, 0}, &car);
    // object() sets a world position, which the local position below replaces, so a panel sits
    // relative to its car wherever the car stands.
    o.transform().setLocalPosition(position);
    o.addComponent<MeshRenderer>()->mesh = "box";
    auto* filter = o.addComponent<MeshFilter>();
    filter->size = size;
    filter->cellSize = 0.1f;
    return o;
  }
  // A car body made of two panels, with a tyre that only draws.
  GameObject& panelCar(glm::vec3 position, bool vehicle = true) {
    GameObject& c = object("Car", position);
    c.addComponent<Rigidbody>()->mass = 1200.0f;
    c.addComponent<MeshCollider>();
    panel(c, "Body", {0, -0.13f, 0}, {1.76f, 0.56f, 3.7f});
    panel(c, "Cabin", {0, 0.4f, -0.35f}, {1.5f, 0.5f, 2.0f});
    GameObject& tyre = object("Tyre", {0, 0, 0}, &c);
    tyre.transform().setLocalPosition({0.9f, -0.3f, 1.35f});
    tyre.transform().setLocalScale({0.32f, 0.76f, 0.76f});
    tyre.addComponent<MeshRenderer>()->mesh = "cylinder";
    if (vehicle) c.addComponent<VehicleController>();
    return c;
  }
  // What MeshDamage does after a dent: the old collider goes at the end of
  // the frame, a new one is built from the mesh as it is now.
  static void replaceCollider(GameObject& car) {
    for (const auto& c : car.components()) {
      // A collider already queued stays in the component list until the frame ends. Skipping it
      // makes a second call in the same frame pick the live collider instead of queueing the old
      // one twice.
      if (auto* collider = dynamic_cast<MeshCollider*>(c.get()); collider && !collider->destroyQueued()) {
        Engine::current().destroy(*collider);
        break;
      }
    }
    car.addComponent<MeshCollider>();
  }
  // Counts queued colliders too, which is how a test can see two straight after a swap and one
  // again some frames later.
  static int meshColliders(const GameObject& car) {
    int n = 0;
    for (const auto& c : car.components()) n += dynamic_cast<const MeshCollider*>(c.get()) != nullptr;
    return n;
  }

 private:
  render::SceneMeshes meshes_;
};

TEST_F(BodyReshape, TheCarsHullIsItsPanelsTogetherAndLeavesOutWhatOnlyDraws) {
  GameObject& c = panelCar({0, 5, 0}, false);
  // Kinematic, so the car does not fall during the step and the heights below can be worked out
  // from y = 5.
  c.getComponent<Rigidbody>()->setKinematic(true);
  step();
  const auto top = physics().rayCast({0, 10, -0.35f}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->object, &c);
  EXPECT_NEAR(top->point.y, 5.0f + 0.4f + 0.25f, 0.05f) << "the cabin's roof";
  // At y = 4.7 the ray is inside the body panel's span of 4.59 to 5.15 and runs through the tyre's
  // centre. That centre is at x = 0.9, already outside the flank at 1.76 / 2 = 0.88.
  const auto side = physics().rayCast({5, 5 - 0.3f, 1.35f}, {-1, 0, 0}, 10.0f);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->point.x, 0.88f, 0.05f) << "the body's flank, not the tyre standing out of it";
  std::vector<std::string> problems;
  c.getComponent<MeshCollider>()->checkContent(problems);
  // The message after the macro is evaluated only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BodyReshape, ReplacingTheColliderLeavesTheCarDrivingAsBefore) {
  ground(1000);
  GameObject& swapped = panelCar({0, 0.8f, -900});
  // The control car gets the same throttle 30 m to the side and keeps its first collider, so any
  // difference at the end comes from the swaps.
  GameObject& control = panelCar({30, 0.8f, -900});
  engine().input().setVirtualAxis("throttle", 1.0f);
  seconds(3.0);
  const physics::BodyId body = physics().bodyOf(swapped);
  const float speedBefore = swapped.getComponent<VehicleController>()->speedKmh();
  // The cars must be well under way first, since two standing cars would agree whatever the swaps
  // did.
  ASSERT_GT(speedBefore, 30.0f);
  for (int i = 0; i < 10; ++i) {
    replaceCollider(swapped);
    EXPECT_EQ(meshColliders(swapped), 2) << "the old one stays to the end of the frame";
    // Six frames are a tenth of a second, so the ten rounds together cover one second of driving.
    frames(6);
    EXPECT_EQ(meshColliders(swapped), 1);
  }
  EXPECT_EQ(physics().bodyOf(swapped), body) << "the same body all along";
  const VehicleController& a = *swapped.getComponent<VehicleController>();
  const VehicleController& b = *control.getComponent<VehicleController>();
  EXPECT_EQ(a.groundedWheels(), 4);
  EXPECT_NEAR(a.speedKmh(), b.speedKmh(), 0.01f * b.speedKmh());
  EXPECT_NEAR(swapped.transform().position().z, control.transform().position().z, 0.05f);
  EXPECT_NEAR(swapped.transform().position().y, control.transform().position().y, 0.02f);
}

TEST_F(BodyReshape, AnInertiaSetOnTheRigidbodyOutlastsEveryNewCollider) {
  GameObject& own = panelCar({0, 5, 0}, false);
  GameObject& set = panelCar({10, 5, 0}, false);
  const glm::vec3 boxInertia(1260.0f, 1500.0f, 400.0f);
  set.getComponent<Rigidbody>()->inertiaTensor = boxInertia;
  step();
  // Both cars have the same panels and mass, so this value is also what the other car must return
  // to once its own setting is cleared.
  const glm::vec3 hull = physics().world().inertia(physics().bodyOf(own));
  EXPECT_GT(hull.x, 0.0f) << "without a setting, the hull's own";
  EXPECT_NE(hull, boxInertia);
  EXPECT_EQ(physics().world().inertia(physics().bodyOf(set)), boxInertia);
  // Given just before the swap, so that a body whose motion was reset by the new collider would
  // show it.
  set.getComponent<Rigidbody>()->setAngularVelocity({0.5f, 0, 0});
  replaceCollider(set);
  step();
  EXPECT_EQ(physics().world().inertia(physics().bodyOf(set)), boxInertia) << "kept through the new collider";
  EXPECT_NEAR(set.getComponent<Rigidbody>()->angularVelocity().x, 0.5f, 0.01f) << "still turning as it was";
  // A zero vector means no setting, and it takes effect at the next step without another collider
  // swap.
  set.getComponent<Rigidbody>()->inertiaTensor = glm::vec3(0.0f);
  step();
  EXPECT_EQ(physics().world().inertia(physics().bodyOf(set)), hull) << "cleared: the hull's own again";
  std::vector<std::string> problems;
  // Zero on one axis alone is neither a full setting nor a cleared one, so the content check has
  // to name the field.
  set.getComponent<Rigidbody>()->inertiaTensor = {100.0f, 0.0f, 100.0f};
  set.getComponent<Rigidbody>()->checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("inertiaTensor"), std::string::npos);
}

TEST_F(BodyReshape, AReplacedColliderDoesNotMeetWhatItTouchesAgain) {
  ground();
  GameObject& wall = object("Wall", {0, 1, 6});
  wall.addComponent<BoxCollider>()->size = {10, 2, 1};
  GameObject& c = panelCar({0, 0.5f, 0}, false);
  auto* recorder = c.addComponent<ContactRecorder>();
  // Half a second for the car to drop the 9 cm from its hull's underside to the ground and come to
  // rest before it is sent off.
  frames(30);
  c.getComponent<Rigidbody>()->setVelocity({0, 0, 6});
  // The nose at z = 1.85 has 3.65 m to go to the wall's face at 5.5, about 0.6 s at 6 m/s. The
  // limit of 120 frames ends the loop if they never meet.
  for (int i = 0; i < 120 && recorder->collisionsWith(wall) == 0; ++i) frames(1);
  ASSERT_EQ(recorder->collisionsWith(wall), 1);
  for (int i = 0; i < 5; ++i) {
    c.getComponent<Rigidbody>()->setVelocity({0, 0, 2});  // pressed on against it
    replaceCollider(c);
    frames(3);
  }
  EXPECT_EQ(recorder->collisionsWith(wall), 1);
}

// A truck's rays start inside its trailer, behind its own cab: they must
// see the road ahead, not the cab.
TEST_F(BodyReshape, RaysFromInsideTheCastersOwnBodyPassThroughAllOfIt) {
  GameObject& truck = object("Truck", {0, 0, 0});
  truck.addComponent<Rigidbody>()->setKinematic(true);
  truck.addComponent<BoxCollider>()->size = {2.4f, 2.4f, 5.0f};
  GameObject& cab = object("Cab", {0, 0, 0}, &truck);
  cab.transform().setLocalPosition({0, 0, 3.5f});
  cab.addComponent<BoxCollider>()->size = {2.2f, 2.0f, 1.6f};
  GameObject& wall = object("Wall", {0, 0, 7});
  wall.addComponent<BoxCollider>()->size = {4, 4, 1};
  step();
  // The trailer box around the start is not reported; the first hit is the cab's back at z = 2.7.
  // The hit names the truck, which owns the body, and not the child that carries the collider.
  const auto blind = physics().rayCast({0.6f, 0.5f, 0}, {0, 0, 1}, 8.0f);
  ASSERT_TRUE(blind);
  EXPECT_EQ(blind->object, &truck) << "without leaving itself out, a ray meets the truck's own cab";
  const auto hit = physics().rayCast({0.6f, 0.5f, 0}, {0, 0, 1}, 8.0f, physics::kAllLayers, &cab);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &wall) << "any part names the body to leave out";
  // The wall's centre at 7 less half its depth of 1.
  EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
  // Nothing stands behind the truck, so a hit here could only be the trailer's own back seen from
  // inside.
  EXPECT_FALSE(physics().rayCast({0, 0.5f, 0}, {0, 0, -1}, 8.0f, physics::kAllLayers, &truck));
}

TEST_F(BodyReshape, AKinematicBodyDrivenByItsTransformPushesAndATeleportDoesNot) {
  ground();
  GameObject& crate = object("Crate", {0, 0.5f, 3});
  crate.addComponent<Rigidbody>()->mass = 50.0f;
  crate.addComponent<BoxCollider>();
  auto* recorder = crate.addComponent<ContactRecorder>();
  // Its underside is at 0.6 - 0.5 = 0.1, clear of the floor, so the crate is the only thing it
  // meets.
  GameObject& pusher = object("Pusher", {0, 0.6f, 0});
  pusher.addComponent<Rigidbody>()->setKinematic(true);
  pusher.addComponent<BoxCollider>()->size = {2, 1, 2};
  seconds(1.0);
  // 10 m/s along +z, moved a frame at a time as traffic is.
  for (int i = 0; i < 30; ++i) {
    // One sixth of a metre a frame, 5 m over the loop. The body's speed has to be worked out from
    // these moves, as no velocity is set.
    pusher.transform().setPosition(pusher.transform().position() + glm::vec3(0, 0, 10.0f / 60.0f));
    frames(1);
  }
  ASSERT_EQ(recorder->collisionsWith(pusher), 1);
  for (const Collision& c : recorder->collisions) {
    if (c.other == &pusher) {
      EXPECT_NEAR(glm::length(c.relativeVelocity), 10.0f, 0.5f) << "it meets the crate at its pace";
    }
  }
  EXPECT_GT(crate.getComponent<Rigidbody>()->velocity().z, 7.0f) << "pushed along at the pusher's pace";

  GameObject& still = object("Still", {40, 0.5f, 0});
  still.addComponent<Rigidbody>()->mass = 50.0f;
  still.addComponent<BoxCollider>();
  seconds(1.0);
  // The front face lands at z = 0.1, past the crate's centre. Read as motion, the jump would be
  // over 2000 m/s, so the limit below leaves room only for the two being pushed apart.
  pusher.transform().setPosition({40, 0.6f, -0.9f});  // placed into it from 40 m away
  frames(3);
  EXPECT_LT(glm::length(still.getComponent<Rigidbody>()->velocity()), 3.0f) << "a placed body carries no speed";
}

// Traffic casts its rays in the middle of a frame, after others have moved.
TEST_F(BodyReshape, RaysBetweenStepsSeeWhatGameCodeMovedSince) {
  GameObject& wall = object("Wall", {0, 0, 5});
  wall.addComponent<BoxCollider>()->size = {4, 4, 1};
  GameObject& truck = object("Truck", {0, 0, 20});
  truck.addComponent<Rigidbody>()->setKinematic(true);
  truck.addComponent<BoxCollider>()->size = {2, 2, 2};
  // The only step in this test: each later move is followed by a ray with no frame in between, so
  // the ray query itself must take up the new positions.
  step();
  for (const float z : {9.0f, 12.0f, 7.0f}) {
    wall.transform().setPosition({0, 0, z});
    const auto hit = physics().rayCast({0, 0, 0}, {0, 0, 1}, 30.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, z - 0.5f, 1e-3f);
  }
  // The loop moved a collider without a Rigidbody; this part does the same for a kinematic body,
  // with the wall taken out of the ray's way.
  wall.transform().setPosition({50, 0, 0});
  truck.transform().setPosition({0, 0, 4});
  const auto hit = physics().rayCast({0, 0, 0}, {0, 0, 1}, 30.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &truck);
}

}  // namespace
}  // namespace rw::testing
