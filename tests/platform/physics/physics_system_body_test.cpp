// Bodies made from scene objects: when they exist, how they move, and how game
// code moves them.

#include <cmath>

#include "tests/platform/physics/physics_component_fixture.h"

namespace rw::testing {
namespace {

using BodyLife = PhysicsScene;

TEST_F(BodyLife, BallFromASceneBuiltInCodeFallsAndRestsOnTheGround) {
  ground();
  GameObject& b = ball({0, 5, 0});
  EXPECT_EQ(physics().bodyCount(), 0u) << "bodies wait for the first step or query";
  step();
  EXPECT_EQ(physics().bodyCount(), 2u);
  EXPECT_LT(b.transform().position().y, 5.0f) << "the step wrote the pose back";
  // The ball's centre has 4.5 m to fall, which takes a little under a second, so three seconds
  // leave time for it to settle on its 0.5 m radius.
  seconds(3.0);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b.getComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(BodyLife, InactiveObjectsHaveNoBodyAndComeBackWhereTheirTransformIs) {
  ground();
  GameObject& b = ball({0, 5, 0});
  step();
  b.setActive(false);
  const glm::vec3 parked = b.transform().position();
  seconds(1.0);
  EXPECT_EQ(b.transform().position(), parked) << "no body moves it while inactive";
  // This ray runs from y = 10 down to y = -10, so it still meets the ground with the ball gone.
  // The check is that whatever it meets is not the ball.
  EXPECT_FALSE(physics().rayCast({0, 10, 0}, {0, -1, 0}, 20.0f)->object == &b);
  EXPECT_EQ(b.getComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));

  // Moved while it has no body, the ball must come back at the new transform rather than where its
  // old body was. No step runs before the ray, so the query itself has to bring the body in, with
  // its top at 2 + 0.5 = 2.5.
  b.transform().setPosition({3, 2, 0});
  b.setActive(true);
  const auto hit = physics().rayCast({3, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &b);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
  seconds(2.0);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b.transform().position().x, 3.0f, 0.01f);
}

TEST_F(BodyLife, DestroyedObjectsAndUnloadedScenesLeaveTheWorld) {
  ground();
  GameObject& b = ball({0, 5, 0});
  GameObject& parent = object("Parent", {10, 0, 0});
  GameObject& child = object("Child", {10, 1, 0}, &parent);
  child.addComponent<BoxCollider>();
  step();
  // Ground, ball and child. The parent has no collider and so adds no body.
  EXPECT_EQ(physics().bodyCount(), 3u);
  engine().destroy(b);
  engine().destroy(parent);
  step();
  EXPECT_EQ(physics().bodyCount(), 1u);
  // The ray ends at y = 0.5, short of the ground's top at 0, so a hit here could come from nothing
  // but the child's box, which spanned 0.5 to 1.5.
  EXPECT_FALSE(physics().rayCast({10, 5, 0}, {0, -1, 0}, 4.5f));

  ASSERT_TRUE(engine().scenes().scan().empty());
  std::string error;
  ASSERT_TRUE(engine().loadSceneNow("Physics Test", &error)) << error;
  step();
  const size_t withScene = physics().bodyCount();
  EXPECT_GT(withScene, 1u);
  ASSERT_TRUE(engine().loadSceneNow("Physics Test", &error)) << error;
  step();
  EXPECT_EQ(physics().bodyCount(), withScene) << "the first copy's bodies went with it";
}

TEST_F(BodyLife, DisabledCollidersAndRigidbodiesTakeTheirShapesOut) {
  GameObject& wall = object("Wall", {0, 0, 5});
  BoxCollider* box = wall.addComponent<BoxCollider>();
  ASSERT_TRUE(physics().rayCast({0, 0, 0}, {0, 0, 1}, 10.0f));
  // Both switches of the collider are followed by a check. This one goes straight to a ray with no
  // step between, so the query must notice the disabled collider by itself.
  box->setEnabled(false);
  EXPECT_FALSE(physics().rayCast({0, 0, 0}, {0, 0, 1}, 10.0f));
  box->setEnabled(true);
  box->size = {1, 1, 3};  // a setting changed at run time counts from the next step
  step();
  auto hit = physics().rayCast({0, 0, 0}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  // Now 3 m deep about z = 5, the box has its near face at 5 - 1.5 = 3.5. The old 1 m box would
  // give 4.5.
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);

  GameObject& b = ball({0, 5, 0});
  step();
  b.getComponent<Rigidbody>()->setEnabled(false);
  const glm::vec3 parked = b.transform().position();
  // Half a second of free fall would drop the ball about 1.2 m, so an unchanged position shows
  // that nothing is moving it.
  seconds(0.5);
  EXPECT_EQ(b.transform().position(), parked);
}

TEST_F(BodyLife, ChildCollidersBelongToTheRigidbodyAboveThem) {
  ground();
  GameObject& cart = object("Cart", {0, 3, 0});
  cart.addComponent<Rigidbody>()->mass = 50.0f;
  // A box hanging 1 m below the root, turned 90 degrees and scaled twice as long.
  GameObject& bottom = object("Bottom", {0, 2, 0}, &cart);
  bottom.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // The scale acts along the child's own x before the turn, so the 1 m box becomes 2 m long and
  // the turn lays that length along world z.
  bottom.transform().setLocalScale({2, 1, 1});
  bottom.addComponent<BoxCollider>()->size = {1, 0.5f, 1};
  step();
  EXPECT_EQ(physics().bodyCount(), 2u) << "the child has no body of its own";
  // Turned about y, the box's long side lies along z.
  const auto along = physics().rayCast({0, 2.0f, -5}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(along);
  // The shape is the child's, but the hit names the object that holds the Rigidbody.
  EXPECT_EQ(along->object, &cart);
  // The long side reaches from z = -1 to z = 1, so a ray from z = -5 meets it after 4 m. Without
  // the turn the box would end at z = -0.5 and the distance would be 4.5.
  EXPECT_NEAR(along->distance, 4.0f, 0.05f);
  seconds(3.0);
  // It rests on the child's box: 1 m above the box's 0.25 m half height.
  EXPECT_NEAR(cart.transform().position().y, 1.25f, 0.03f);
  EXPECT_NEAR(bottom.transform().position().y, 0.25f, 0.03f);
}

TEST_F(BodyLife, KinematicSwitch) {
  ground();
  GameObject& b = ball({0, 5, 0});
  Rigidbody* body = b.getComponent<Rigidbody>();
  body->setKinematic(true);
  seconds(1.0);
  EXPECT_EQ(b.transform().position().y, 5.0f) << "kinematic bodies do not fall";

  body->setKinematic(false);
  // Half a second from rest gives a drop of about 1.2 m and a speed of about 4.9 m/s. The limits
  // below are looser, so they test that it falls, not how exactly.
  seconds(0.5);
  EXPECT_LT(b.transform().position().y, 4.0f);
  EXPECT_LT(body->velocity().y, -3.0f);

  // Frozen mid-fall, it stops dead where it is.
  body->setKinematic(true);
  // No step has run since the switch, so the velocity must read zero as soon as setKinematic
  // returns.
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  const float frozenAt = b.transform().position().y;
  seconds(1.0);
  EXPECT_EQ(b.transform().position().y, frozenAt);
  EXPECT_TRUE(body->isKinematic());

  // The setting written directly (as a scenario's `set` does) acts at the next step.
  Rigidbody* again = b.getComponent<Rigidbody>();
  // Reaching the field through its descriptor bypasses setKinematic, so the step has to notice the
  // changed value on its own.
  const FieldDesc* field = again->type().field("isKinematic");
  ASSERT_NE(field, nullptr);
  *static_cast<bool*>(field->address(again)) = false;
  seconds(2.0);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyLife, KinematicBodyFollowsItsTransformAndPushesBalls) {
  ground();
  GameObject& pusher = object("Pusher", {-3, 0.5f, 0});
  pusher.addComponent<Rigidbody>()->setKinematic(true);
  pusher.addComponent<BoxCollider>();
  GameObject& b = ball({0, 0.5f, 0});
  seconds(0.5);
  // Sixty moves of 0.1 m take the pusher from x = -3 to x = 3. Each is far shorter than the ball's
  // 1 m width, so the pusher meets the ball instead of jumping past it.
  for (int i = 0; i < 60; ++i) {
    pusher.transform().setPosition(pusher.transform().position() + glm::vec3(0.1f, 0, 0));
    frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f) << "physics never moves a kinematic body";
  // With the pusher's half width and the ball's radius both 0.5 m, a ball still touching it would
  // be near x = 4. The limit leaves some slack for overlap.
  EXPECT_GT(b.transform().position().x, 3.4f) << "the ball was shoved ahead";
}

TEST_F(BodyLife, FrozenRotationKeepsABoxUprightOverAnEdge) {
  for (const bool freeze : {false, true}) {
    SCOPED_TRACE(freeze ? "frozen" : "free");
    ground();
    GameObject& table = object("Table", {0, 1, 0});
    // The table's top is at y = 2 and its edge at x = 2. The crate's centre, at x = 2.25, lies
    // beyond that edge, so its weight tips it unless rotation is frozen.
    table.addComponent<BoxCollider>()->size = {4, 2, 4};
    // Three quarters of it hang over the table's edge.
    GameObject& crate = object("Crate", {2.25f, 2.55f, 0});
    Rigidbody* body = crate.addComponent<Rigidbody>();
    body->mass = 20.0f;
    body->freezeRotation = freeze;
    crate.addComponent<BoxCollider>();
    seconds(3.0);
    // The y part of the unit up vector is the cosine of the tilt. Rounding can push it slightly
    // past 1, where acos gives NaN, hence the clamp.
    const float tilt = glm::degrees(std::acos(std::clamp(upOf(crate).y, -1.0f, 1.0f)));
    if (freeze) {
      EXPECT_LT(tilt, 0.01f);
    } else {
      EXPECT_GT(tilt, 30.0f) << "it tipped over the edge";
    }
    // Both rounds share one engine, so the first round's objects must go before the second builds
    // its own. The loop walks a copy of the roots because destroying them may change the list
    // itself.
    for (GameObject* root : std::vector<GameObject*>(engine().persistentScene().roots())) engine().destroy(*root);
    frames(1);
  }
}

TEST_F(BodyLife, GameMovesTeleportTheBodyAndKeepItsVelocity) {
  ground();
  GameObject& b = ball({0, 20, 0});
  seconds(0.5);
  const glm::vec3 velocity = b.getComponent<Rigidbody>()->velocity();
  b.transform().setPosition({5, 30, 5});
  step();
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-4f);
  EXPECT_GT(b.transform().position().y, 29.0f);
  EXPECT_LT(b.getComponent<Rigidbody>()->velocity().y, velocity.y) << "still falling, a little faster";

  // A moved parent carries its static child collider along.
  GameObject& mount = object("Mount", {0, 0, 0});
  GameObject& post = object("Post", {20, 1, 0}, &mount);
  post.addComponent<BoxCollider>();
  // This first ray puts the post into the world at its old place, so the next one tests a move of
  // an existing body and not its creation.
  ASSERT_TRUE(physics().rayCast({20, 10, 0}, {0, -1, 0}, 20.0f));
  mount.transform().setPosition({0, 0, 30});
  // The post keeps its local place, so moving the mount by 30 along z takes it to (20, 1, 30).
  // Again no step comes between the move and the query.
  const auto moved = physics().rayCast({20, 10, 30}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->object, &post);
  EXPECT_NEAR(moved->point.y, 1.5f, 1e-3f);

  // Rescaling rebuilds the shape.
  post.transform().setLocalScale({1, 3, 1});
  const auto taller = physics().rayCast({20, 10, 30}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(taller);
  // Three metres tall about y = 1, the post now tops out at 1 + 1.5 = 2.5.
  EXPECT_NEAR(taller->point.y, 2.5f, 1e-3f);
}

TEST_F(BodyLife, GravityAndImpulses) {
  GameObject& floater = ball({0, 5, 0});
  Rigidbody* body = floater.getComponent<Rigidbody>();
  body->useGravity = false;
  // Given before the first step, the impulse must still count once stepping starts.
  body->addImpulse({20, 0, 0});  // 10 kg: 2 m/s
  seconds(1.0);
  EXPECT_NEAR(floater.transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-3f);
  body->setVelocity({0, 0, -1});
  seconds(1.0);
  // One step at this speed covers 1 m/s x 0.02 s = 0.02 m, so the tolerance allows for a step more
  // or less.
  EXPECT_NEAR(floater.transform().position().z, -1.0f, 0.03f);
}

// Steps come from scaled time only: paused, nothing moves; slowed, it moves slower.
TEST_F(BodyLife, StepsFollowScaledTimeNotFrames) {
  GameObject& b = ball({0, 50, 0});
  engine().clock().setTimeScale(0.0);
  seconds(1.0);
  EXPECT_EQ(physics().steps(), 0u);
  EXPECT_EQ(b.transform().position().y, 50.0f);
  engine().clock().setTimeScale(0.5);
  seconds(2.0);
  // Two seconds at half speed are one scaled second, which makes 50 steps of 0.02 s.
  EXPECT_EQ(physics().steps(), 50u);
  engine().clock().setTimeScale(1.0);
  seconds(1.0);
  EXPECT_EQ(physics().steps(), 100u);
  // The scaled time adds up to 0 + 1 + 1 = 2 s, a fall of about 19.6 m. Integrating in steps can
  // shift that by roughly 0.5 x 9.81 x 2 x 0.02 = 0.2 m, which the tolerance covers.
  EXPECT_NEAR(b.transform().position().y, 50.0f - 0.5f * 9.81f * 4.0f, 0.3f);
}

TEST_F(BodyLife, RayLengthAndLayerMask) {
  struct Case {
    const char* name;
    float length;
    uint32_t mask;
    const char* expected;  // nullptr: no hit
  };
  // Along +x: Near (layer 3) at 5 m, Far (layer 5) at 10 m; both 1 m thick.
  const Case cases[] = {
      {"short of the first", 4.4f, physics::kAllLayers, nullptr},
      {"reaches the first", 4.6f, physics::kAllLayers, "Near"},
      {"first masked out", 20.0f, 1u << 5, "Far"},
      {"second masked out, short", 9.0f, 1u << 5, nullptr},
      {"nothing in the mask", 20.0f, 1u << 7, nullptr},
  };
  GameObject& nearWall = object("Near", {5, 0, 0});
  nearWall.setLayer(3);
  nearWall.addComponent<BoxCollider>();
  GameObject& farWall = object("Far", {10, 0, 0});
  farWall.setLayer(5);
  farWall.addComponent<BoxCollider>();
  // The trigger stands in the ray's path before both walls and on no masked layer of its own
  // choosing, so the cases that expect a wall also show that rays pass through triggers.
  GameObject& sensor = object("Sensor", {2, 0, 0});
  sensor.addComponent<BoxCollider>()->isTrigger = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direction is 2 long on purpose: length and distance must count in metres, not in
    // multiples of it. Otherwise the 4.4 case would reach 8.8 m and hit the near wall.
    const auto hit = physics().rayCast({0, 0, 0}, {2, 0, 0}, c.length, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    ASSERT_NE(hit->object, nullptr);
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_NEAR(hit->distance, hit->object == &nearWall ? 4.5f : 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  }
}

TEST_F(BodyLife, MeshCollidersTakeTheRenderersShapes) {
  struct Case {
    const char* mesh;
    bool fromRenderer;
    float topAtCentre;  // where a ray down the middle meets it, scale 2
  };
  const Case cases[] = {
      {"box", false, 1.0f},    {"sphere", true, 1.0f}, {"cylinder", false, 1.0f},
      {"ramp", false, 0.0f},  // the slope's middle is half way up
      {"capsule", false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    GameObject& thing = object(c.mesh, {0, 0, 0});
    thing.transform().setLocalScale(glm::vec3(2.0f));
    MeshCollider* collider = thing.addComponent<MeshCollider>();
    // In the renderer case the collider's own mesh name stays empty, so the shape has to come from
    // the renderer, even though that is added after the collider.
    if (c.fromRenderer) {
      thing.addComponent<MeshRenderer>()->mesh = c.mesh;
    } else {
      collider->mesh = c.mesh;
    }
    const auto hit = physics().rayCast({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, c.topAtCentre, 0.05f);
    // Every shape stands at the origin, so one left behind could stop the next case's ray.
    engine().destroy(thing);
    frames(1);
  }
}

// A dented car body: the collider takes the reshaped triangles, given
// directly or through the game's mesh source, instead of the named mesh.
TEST_F(BodyLife, MeshCollidersTakeReshapedTriangles) {
  GameObject& thing = object("Thing", {0, 0, 0});
  thing.addComponent<MeshRenderer>()->mesh = "box";
  MeshCollider* collider = thing.addComponent<MeshCollider>();
  // A miss returns a height no case expects, so it fails the comparison instead of reading an
  // empty hit.
  const auto topAt = [&] {
    const auto hit = physics().rayCast({0.1f, 10, 0.1f}, {0, -1, 0}, 20.0f);
    return hit ? hit->point.y : -100.0f;
  };
  EXPECT_NEAR(topAt(), 0.5f, 1e-3f);

  // One big triangle at y = 2.
  const std::vector<glm::vec3> raised = {{-5, 2, -5}, {5, 2, -5}, {0, 2, 5}};
  MeshCollider::setMeshSource([&](const GameObject& o, std::vector<glm::vec3>& triangles) {
    if (&o != &thing) return false;
    triangles = raised;
    return true;
  });
  thing.transform().setLocalScale({1, 0.5f, 1});  // rebuilt: the source is asked again
  // The source's triangles are in the object's own space, so the y scale applies: 2 x 0.5 = 1.
  EXPECT_NEAR(topAt(), 1.0f, 1e-3f);

  collider->setTriangles({{-5, 3, -5}, {5, 3, -5}, {0, 3, 5}});
  step();
  EXPECT_NEAR(topAt(), 1.5f, 1e-3f) << "triangles given to the collider win";
  // An empty list withdraws the given triangles and hands the choice back to the source, at 1.0.
  // Falling back to the renderer's box would give 0.25.
  collider->setTriangles({});
  step();
  EXPECT_NEAR(topAt(), 1.0f, 1e-3f);
  // The source is set for the whole class and holds references to this test's locals, so it must
  // be removed before they go out of scope.
  MeshCollider::setMeshSource(nullptr);
}

TEST_F(BodyLife, BadContentIsReportedWithItsPlace) {
  GameObject& thing = object("Thing", {0, 0, 0});
  MeshCollider* collider = thing.addComponent<MeshCollider>();
  collider->mesh = "meshes/missing.obj";
  std::vector<std::string> problems;
  collider->checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("missing.obj"), std::string::npos);

  collider->mesh = "pyramid";
  problems.clear();
  collider->checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("pyramid"), std::string::npos);

  // At run time the collider is left out with a line naming the object.
  step();
  EXPECT_EQ(physics().bodyCount(), 0u);
  bool logged = false;
  // Both words must stand in the same line, so that the log ties the bad mesh to its object.
  for (const std::string& line : runLog().lines())
    logged |= line.find("/Thing") != std::string::npos && line.find("pyramid") != std::string::npos;
  EXPECT_TRUE(logged);

  GameObject& lonely = object("Lonely", {0, 0, 0});
  VehicleController* vehicle = lonely.addComponent<VehicleController>();
  problems.clear();
  vehicle->checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Rigidbody"), std::string::npos);
}

// The rear tyres' share of the grip: from a tail that barely holds to the
// same grip as the front, never more (a car that can never drift) or nothing.
TEST_F(BodyLife, RearGripOutsideATenthToOneIsAContentProblem) {
  GameObject& car = object("Car", {0, 0, 0});
  // With a Rigidbody present the missing-body problem cannot arise, so the counts below reflect
  // rearGrip alone.
  car.addComponent<Rigidbody>();
  VehicleController* vehicle = car.addComponent<VehicleController>();
  // Both ends of the range, 0.1 and 1, are allowed. NaN compares false with everything, so a check
  // that merely looked for values below or above the range would let it through.
  const struct {
    float rearGrip;
    bool problem;
  } cases[] = {{1.0f, false}, {0.6f, false}, {0.1f, false}, {0.05f, true}, {0.0f, true},
               {1.2f, true},  {-0.5f, true}, {std::nanf(""), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("rearGrip " + std::to_string(c.rearGrip));
    vehicle->rearGrip = c.rearGrip;
    std::vector<std::string> problems;
    vehicle->checkContent(problems);
    ASSERT_EQ(problems.size(), c.problem ? 1u : 0u);
    if (c.problem) {
      EXPECT_NE(problems[0].find("rearGrip"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace rw::testing
