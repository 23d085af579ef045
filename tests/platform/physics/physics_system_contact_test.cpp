// Contacts as components hear of them: once, after the step that made them,
// on both objects, with what the collision carried.

#include <cmath>

#include "tests/platform/physics/physics_component_fixture.h"

namespace rw::testing {
namespace {

using Contacts = PhysicsScene;

TEST_F(Contacts, TriggerAndSolidContactsReachBothObjectsOnceAfterTheStep) {
  GameObject& floor = ground();
  auto* floorHears = floor.addComponent<ContactRecorder>();
  GameObject& gate = object("Gate", {0, 3, 0});
  gate.addComponent<BoxCollider>()->size = {4, 1, 4};
  gate.getComponent<BoxCollider>()->isTrigger = true;
  auto* gateHears = gate.addComponent<ContactRecorder>();
  GameObject& b = ball({0, 6, 0});
  auto* ballHears = b.addComponent<ContactRecorder>();
  // A switched-off component hears nothing; the others on its object still do.
  auto* deaf = b.addComponent<ContactRecorder>();
  deaf->setEnabled(false);

  seconds(4.0);
  EXPECT_EQ(ballHears->triggersWith(gate), 1);
  EXPECT_EQ(gateHears->triggersWith(b), 1);
  EXPECT_EQ(gateHears->collisions.size(), 0u) << "a trigger is never a collision";
  EXPECT_EQ(ballHears->collisionsWith(floor), 1) << "resting on the floor is one enter";
  EXPECT_EQ(floorHears->collisionsWith(b), 1);
  EXPECT_EQ(floorHears->triggers.size(), 0u) << "a static floor and a static trigger never meet";
  EXPECT_TRUE(deaf->triggers.empty() && deaf->collisions.empty());

  // Both heard the trigger in the same step, and the ball's transform was
  // already where that step left it.
  EXPECT_EQ(ballHears->triggers[0].step, gateHears->triggers[0].step);
  EXPECT_EQ(ballHears->collisionSteps[0], floorHears->collisionSteps[0]);
  EXPECT_LT(ballHears->triggers[0].step, ballHears->collisionSteps[0]);
  EXPECT_LT(ballHears->positionAtFirstContact.y, 4.0f) << "the trigger's top is at 3.5, the ball's radius 0.5";
}

TEST_F(Contacts, CollisionCarriesRelativeVelocityPointsAndNormals) {
  GameObject& floor = ground();
  auto* floorHears = floor.addComponent<ContactRecorder>();
  GameObject& b = ball({0, 5.5f, 0});
  auto* ballHears = b.addComponent<ContactRecorder>();
  seconds(2.0);
  ASSERT_EQ(ballHears->collisions.size(), 1u);
  ASSERT_EQ(floorHears->collisions.size(), 1u);
  const Collision& onBall = ballHears->collisions[0];
  const Collision& onFloor = floorHears->collisions[0];
  EXPECT_EQ(onBall.other, &floor);
  EXPECT_EQ(onFloor.other, &b);
  // Dropped 5 m: it meets the floor at about sqrt(2 g h) = 9.9 m/s. Seen from
  // the ball the floor comes up at it; from the floor the ball comes down.
  EXPECT_NEAR(onBall.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 5.0f), 0.4f);
  EXPECT_NEAR(onBall.relativeVelocity.x, 0.0f, 1e-3f);
  EXPECT_EQ(onFloor.relativeVelocity, -onBall.relativeVelocity);
  ASSERT_FALSE(onBall.contacts.empty());
  ASSERT_EQ(onBall.contacts.size(), onFloor.contacts.size());
  for (size_t i = 0; i < onBall.contacts.size(); ++i) {
    EXPECT_NEAR(onBall.contacts[i].point.y, 0.0f, 0.1f);
    // Each normal points from the other object towards the one told.
    EXPECT_NEAR(onBall.contacts[i].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onFloor.contacts[i].normal.y, -1.0f, 1e-3f);
  }
}

TEST_F(Contacts, BallsMeetingHeadOnFeelTheirClosingSpeed) {
  GameObject& left = ball({-5, 10, 0});
  GameObject& right = ball({5, 10, 0});
  for (GameObject* b : {&left, &right}) b->getComponent<Rigidbody>()->useGravity = false;
  auto* leftHears = left.addComponent<ContactRecorder>();
  left.getComponent<Rigidbody>()->setVelocity({4, 0, 0});
  right.getComponent<Rigidbody>()->setVelocity({-6, 0, 0});
  seconds(2.0);
  ASSERT_EQ(leftHears->collisions.size(), 1u);
  EXPECT_NEAR(leftHears->collisions[0].relativeVelocity.x, -10.0f, 1e-3f);
  EXPECT_EQ(leftHears->collisions[0].other, &right);
}

TEST_F(Contacts, TriggerOnAMovingBodyReportsOnTheBodysObjectNeverAgainstItself) {
  GameObject& floor = ground();
  GameObject& wall = object("Wall", {0, 1, 6});
  wall.addComponent<BoxCollider>()->size = {6, 2, 1};
  auto* wallHears = wall.addComponent<ContactRecorder>();
  // A sled: solid below, a wide sensor ahead of it on a child object.
  GameObject& sled = object("Sled", {0, 0.5f, 0});
  sled.addComponent<Rigidbody>()->mass = 50.0f;
  sled.addComponent<BoxCollider>();
  GameObject& nose = object("Nose", {0, 0.5f, 1.5f}, &sled);
  BoxCollider* sensor = nose.addComponent<BoxCollider>();
  sensor->isTrigger = true;
  sensor->size = {1, 1, 2};
  auto* sledHears = sled.addComponent<ContactRecorder>();
  auto* noseHears = nose.addComponent<ContactRecorder>();
  seconds(0.5);
  EXPECT_EQ(sledHears->triggersWith(sled), 0);
  EXPECT_EQ(sledHears->triggersWith(floor), 1) << "the sensor touches the floor it rests on";
  EXPECT_EQ(sledHears->collisionsWith(floor), 1);
  EXPECT_EQ(physics().bodyCount(), 3u);

  sled.getComponent<Rigidbody>()->setVelocity({0, 0, 8});
  seconds(1.5);
  EXPECT_EQ(sledHears->triggersWith(wall), 1) << "the sensor reached the wall first";
  EXPECT_EQ(wallHears->triggersWith(sled), 1);
  EXPECT_EQ(sledHears->collisionsWith(wall), 1);
  EXPECT_TRUE(noseHears->triggers.empty()) << "contacts go to the body's object";
}

// A component that switches its own object off on the first trigger: the
// object then takes no part in contacts of the same step.
class Vanisher : public Component {
 public:
  int heard = 0;
  void onTriggerEnter(GameObject&) override {
    ++heard;
    gameObject().setActive(false);
  }
};

TEST_F(Contacts, AnObjectSwitchedOffByAContactHearsNoMoreOfThatStep) {
  if (!registry().find("Vanisher")) registry().add<Vanisher>("Vanisher");
  GameObject& pickup = object("Pickup", {0, 2, 0});
  BoxCollider* zone = pickup.addComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = {6, 1, 6};
  auto* vanisher = pickup.addComponent<Vanisher>();
  // Three balls fall into it in the same step.
  std::vector<ContactRecorder*> balls;
  for (float x : {-2.0f, 0.0f, 2.0f}) balls.push_back(ball({x, 4, 0}).addComponent<ContactRecorder>());
  seconds(1.0);
  EXPECT_EQ(vanisher->heard, 1);
  int told = 0;
  for (ContactRecorder* b : balls) told += static_cast<int>(b->triggers.size());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(physics().bodyCount(), 3u) << "the pickup's body left with it";
}

TEST_F(Contacts, ListenersHearEachDeliveredContact) {
  ground();
  GameObject& b = ball({0, 2, 0});
  int heard = 0;
  const uint64_t id = physics().addContactListener([&](GameObject& one, GameObject& two, bool trigger) {
    EXPECT_FALSE(trigger);
    EXPECT_TRUE(&one == &b || &two == &b);
    ++heard;
  });
  seconds(2.0);
  EXPECT_EQ(heard, 1);
  physics().removeContactListener(id);
  b.transform().setPosition({0, 2, 0});
  seconds(2.0);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// What a ball's reach and the ball itself tell a car met in one step: the
// reach first, so the reach can let the ball go before the car hits it.
class ContactOrder : public Component {
 public:
  std::vector<std::string> heard;
  void onTriggerEnter(GameObject& other) override { heard.push_back("trigger " + other.name()); }
  void onCollisionEnter(const Collision& c) override { heard.push_back("collision " + c.other->name()); }
};

TEST_F(PhysicsScene, AReachAndItsBallMetInOneStepAreHeardReachFirst) {
  if (!registry().find("ContactOrder")) registry().add<ContactOrder>("ContactOrder");
  // Built before the car, so their bodies come first in every pair of the step.
  GameObject& ballObject = object("Ball", {0, 0.5f, 0});
  ballObject.addComponent<Rigidbody>()->setKinematic(true);
  ballObject.addComponent<SphereCollider>()->radius = 0.5f;
  GameObject& reach = object("Reach", {0, 0.5f, 0}, &ballObject);
  auto* volume = reach.addComponent<SphereCollider>();
  volume->radius = 1.5f;
  volume->isTrigger = true;
  step();
  GameObject& car = object("Car", {0, 0.9f, 0});
  car.addComponent<Rigidbody>()->useGravity = false;
  car.addComponent<BoxCollider>()->size = {2, 1, 4};
  auto* order = car.addComponent<ContactOrder>();
  step();
  ASSERT_EQ(order->heard.size(), 2u);
  EXPECT_EQ(order->heard[0], "trigger Ball");
  EXPECT_EQ(order->heard[1], "collision Ball");
}

}  // namespace
}  // namespace rw::testing
