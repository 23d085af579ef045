// The standard car as the player drives it: pace, steering, stability, jumps,
// the disabled and frozen states, and repeatability.

#include <cmath>

#include "platform/physics/ground_surface.h"
#include "tests/platform/physics/physics_component_fixture.h"

namespace rw::testing {
namespace {

// Each test drives by setting virtual axes or pressing keys, then advancing the engine with frames
// or seconds. An axis keeps its value until it is set again, so a car goes on driving after
// accelerateTo returns.
class Driving : public PhysicsScene {
 protected:
  Input& input() { return engine().input(); }
  // The defaults matter: hold(1.0f) also centres the steering and lets go of the brake, so no
  // value from an earlier call lingers.
  void hold(float throttle, float steer = 0.0f, float brake = 0.0f) {
    input().setVirtualAxis("throttle", throttle);
    input().setVirtualAxis("steer", steer);
    input().setVirtualAxis("brake", brake);
  }
  // Full throttle until `kmh`; the seconds it took, or a negative number when
  // it never got there within `limit`.
  double accelerateTo(const VehicleController& car, float kmh, double limit = 30.0) {
    hold(1.0f);
    // The limit is counted in frames of 1/60 s, so 30 s allow 1800 of them. Speed is read before
    // each frame: a car that gets there after 180 frames returns 3.0, and one already fast enough
    // returns 0.
    for (int frame = 0; frame < static_cast<int>(limit * 60.0); ++frame) {
      if (car.speedKmh() >= kmh) return frame / 60.0;
      frames(1);
    }
    return -1.0;
  }
  static float tiltDegrees(const GameObject& o) {
    // Rounding can push the y of a unit vector just past 1, where acos gives NaN, hence the clamp.
    // Upright reads 0 degrees, on its side 90 and on its roof 180.
    return glm::degrees(std::acos(std::clamp(upOf(o).y, -1.0f, 1.0f)));
  }
  static float turnedDegrees(float from, float to) {
    // Adding 540 keeps the fmod argument positive for headings within -180..180, and the wrap
    // picks the shorter way round. From 170 to -170: -340 + 540 = 200, less 180 is 20 degrees. A
    // turn of 200 degrees therefore reads as 160.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
  }
};

TEST_F(Driving, ReachesSixtyInAFewSecondsAndTopsOutAroundOneThirtyFive) {
  ground(1000);
  GameObject& c = car({0, 0.7f, -900});
  VehicleController& vehicle = *c.getComponent<VehicleController>();
  // The lower bound below also catches the -1 that accelerateTo returns when the car never gets to
  // 60.
  const double toSixty = accelerateTo(vehicle, 60.0f);
  EXPECT_GT(toSixty, 2.0);
  EXPECT_LT(toSixty, 5.0);
  // The throttle is still fully open from accelerateTo. At about 135 km/h, or 37.5 m/s, forty
  // seconds take some 1500 m of ground, hence the start far back at z = -900.
  seconds(40.0);
  EXPECT_GT(vehicle.speedKmh(), 120.0f);
  EXPECT_LT(vehicle.speedKmh(), 150.0f);
  // The two speeds agree only while the car moves forwards; in reverse the signed one is negative.
  EXPECT_NEAR(vehicle.signedSpeedKmh(), vehicle.speedKmh(), 1e-4f);
  EXPECT_NEAR(c.transform().position().x, 0.0f, 2.0f) << "it runs straight";
  EXPECT_LT(tiltDegrees(c), 2.0f);
  EXPECT_EQ(vehicle.groundedWheels(), 4);
}

TEST_F(Driving, KeysDriveBrakeAndReverse) {
  struct Case {
    const char* key;
    float minKmh, maxKmh;  // signed speed after 2 s from rest
  };
  // The speed is signed so that reversing from rest can be told from driving forwards, and the
  // brake alone must move the car neither way.
  const Case cases[] = {
      {"w", 20.0f, 60.0f}, {"up", 20.0f, 60.0f}, {"s", -40.0f, -5.0f}, {"down", -40.0f, -5.0f},
      {"space", -0.5f, 0.5f},
  };
  ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GameObject& o = car({0, 0.7f, 0});
    VehicleController& vehicle = *o.getComponent<VehicleController>();
    // The car is placed slightly high, so it gets time to settle on its wheels before the key goes
    // down.
    seconds(0.5);
    input().pressKey(c.key);
    seconds(2.0);
    // A key left down would go on acting on the next case's car.
    input().releaseKey(c.key);
    EXPECT_GT(vehicle.signedSpeedKmh(), c.minKmh);
    EXPECT_LT(vehicle.signedSpeedKmh(), c.maxKmh);
    // The next car is placed on the same spot, so this one has to be gone first or the two would
    // overlap.
    engine().destroy(o);
    frames(1);
  }
  // Brake beats coasting: from 100 km/h the brake stops the car within 3.5 s.
  GameObject& o = car({0, 0.7f, -150});
  VehicleController& vehicle = *o.getComponent<VehicleController>();
  ASSERT_GT(accelerateTo(vehicle, 100.0f), 0.0);
  // accelerateTo left the throttle at full; clearing it makes the brake key the only input.
  // Stopping from 100 km/h in 3.5 s takes a mean deceleration of nearly 8 m/s².
  hold(0.0f);
  input().pressKey("space");
  seconds(3.5);
  EXPECT_LT(vehicle.speedKmh(), 1.0f);
  EXPECT_LT(tiltDegrees(o), 3.0f);
}

TEST_F(Driving, SteersCrisplyAndStaysUprightAtSpeed) {
  ground(1000);
  struct Case {
    float kmh;
    float minTurnDegrees;  // heading change in 2 s at full lock
  };
  // The faster the car goes, the less it has to turn. All the minimums lie well below 180 degrees,
  // the most turnedDegrees can report.
  const Case cases[] = {{25.0f, 90.0f}, {60.0f, 60.0f}, {120.0f, 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    GameObject& o = car({0, 0.7f, -900});
    VehicleController& vehicle = *o.getComponent<VehicleController>();
    ASSERT_GT(accelerateTo(vehicle, c.kmh), 0.0);
    const float before = headingDegrees(o.transform().rotation());
    float worstTilt = 0.0f;
    hold(0.4f, 1.0f);
    for (int i = 0; i < 120; ++i) {
      frames(1);
      // The peak is kept because a car can lean far over in the turn and be level again by the
      // last frame.
      worstTilt = std::max(worstTilt, tiltDegrees(o));
    }
    EXPECT_GT(turnedDegrees(before, headingDegrees(o.transform().rotation())), c.minTurnDegrees);
    // Right is the driver's right: the car turns clockwise seen from above.
    EXPECT_LT(o.transform().position().x, 0.0f);
    EXPECT_LT(worstTilt, 12.0f) << "no roll-over in the turn";
    EXPECT_EQ(vehicle.groundedWheels(), 4);
    engine().destroy(o);
    frames(1);
  }
  // Flicking from lock to lock every half second at top speed keeps all four down.
  GameObject& o = car({0, 0.7f, -900});
  VehicleController& vehicle = *o.getComponent<VehicleController>();
  ASSERT_GT(accelerateTo(vehicle, 125.0f), 0.0);
  float worstTilt = 0.0f;
  int airborneFrames = 0;
  for (int i = 0; i < 360; ++i) {
    // Integer division makes the half-second blocks: frames 0 to 29 steer to -1, 30 to 59 to +1,
    // and so on for twelve blocks in six seconds.
    hold(1.0f, (i / 30) % 2 ? 1.0f : -1.0f);
    frames(1);
    worstTilt = std::max(worstTilt, tiltDegrees(o));
    // The comparison adds 1 for each frame with fewer than two wheels down, so lifting one or two
    // wheels does not count.
    airborneFrames += vehicle.groundedWheels() < 2;
  }
  EXPECT_LT(worstTilt, 12.0f);
  EXPECT_EQ(airborneFrames, 0);
}

TEST_F(Driving, DisabledItTakesNoInputAndRollsToAStop) {
  ground(1000);
  GameObject& o = car({0, 0.7f, -900});
  VehicleController& vehicle = *o.getComponent<VehicleController>();
  ASSERT_GT(accelerateTo(vehicle, 80.0f), 0.0);
  // With the key down and the throttle axis still at full, both kinds of input ask for power, so
  // slowing down shows that the disabled controller ignores them.
  input().pressKey("w");
  vehicle.setEnabled(false);
  float last = vehicle.speedKmh();
  bool slowedEveryHalfSecond = true;
  // At most 60 half seconds, 30 s in all, and it ends early once the car has all but stopped.
  for (int i = 0; i < 30 * 2 && vehicle.speedKmh() > 0.5f; ++i) {
    seconds(0.5);
    // One failed comparison keeps the flag false for good. Below 0.5 km/h a small rise is allowed,
    // as the car is then as good as standing.
    slowedEveryHalfSecond &= vehicle.speedKmh() < last || vehicle.speedKmh() < 0.5f;
    last = vehicle.speedKmh();
  }
  EXPECT_TRUE(slowedEveryHalfSecond);
  EXPECT_LT(vehicle.speedKmh(), 0.5f);
  EXPECT_EQ(vehicle.throttle(), 0.0f);
  EXPECT_EQ(vehicle.groundedWheels(), 4) << "it stands on its wheels while it rolls";
  EXPECT_LT(tiltDegrees(o), 2.0f);

  // Neither the key nor the axis was released, so enabling is all it takes to drive off.
  vehicle.setEnabled(true);
  seconds(2.0);
  EXPECT_GT(vehicle.speedKmh(), 15.0f) << "enabled again, it drives";
}

// The standard car thrown into a full-lock turn at 70 km/h on ground of each surface, beside one on
// packed snow: on snow its tyres slide, and it turns least.
class Cornering : public Driving, public ::testing::WithParamInterface<const char*> {
 protected:
  // Degrees it turns in two seconds at full lock on a floor of `surface` laid round x = `x`; the
  // car is put away afterwards.
  float turnOn(const char* surface, float x) {
    GameObject& floor = object(std::string("Floor ") + surface, {x, -0.5f, 0.0f});
    // The floor is 1 m thick and centred at y = -0.5, which puts its top at y = 0. Floors laid
    // round x = -1000 and x = 1000 reach 400 m to each side and never overlap.
    floor.addComponent<BoxCollider>()->size = {800.0f, 1.0f, 2000.0f};
    floor.addComponent<GroundSurface>()->surface = surface;
    GameObject& o = car({x, 0.7f, -900});
    VehicleController& vehicle = *o.getComponent<VehicleController>();
    // An ASSERT cannot be used in a function that returns a value, so a car that is too slow is
    // recorded and the measurement goes on.
    EXPECT_GT(accelerateTo(vehicle, 70.0f), 0.0) << surface;
    const float before = headingOf(o);
    hold(0.3f, 1.0f);
    seconds(2.0);
    const float turned = turnedDegrees(before, headingOf(o));
    // Every enabled car takes the same input, so this one would drive along during the next
    // measurement if it stayed active.
    o.setActive(false);
    return turned;
  }
  static float headingOf(const GameObject& o) {
    const glm::vec3 f = o.transform().rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

TEST_P(Cornering, PackedSnowTurnsACarLeastAtFullLock) {
  const float snow = turnOn("snow", -1000.0f);
  const float other = turnOn(GetParam(), 1000.0f);
  // The margin is 15 percent: if the other surface turns the car 100 degrees, snow must stay below
  // 85.
  EXPECT_LT(snow, other * 0.85f) << "snow " << snow << " degrees, " << GetParam() << " " << other << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Cornering, ::testing::Values("asphalt", "dirt", "grass", "sand"));

TEST_F(Driving, KinematicFreezesTheCarWhereItIs) {
  ground(1000);
  GameObject& o = car({0, 0.7f, -900});
  VehicleController& vehicle = *o.getComponent<VehicleController>();
  Rigidbody& body = *o.getComponent<Rigidbody>();
  ASSERT_GT(accelerateTo(vehicle, 70.0f), 0.0);
  body.setKinematic(true);
  const glm::vec3 frozenAt = o.transform().position();
  seconds(1.0);
  // Compared exactly, since a kinematic car may not drift at all, even with the throttle still
  // open.
  EXPECT_EQ(o.transform().position(), frozenAt);
  EXPECT_EQ(vehicle.speedKmh(), 0.0f);

  // The throttle was never released, and the speed was dropped on freezing, so the car has to
  // build it up again from zero.
  body.setKinematic(false);
  seconds(3.0);
  EXPECT_GT(vehicle.speedKmh(), 30.0f) << "dynamic again, it drives off from rest";
  EXPECT_EQ(vehicle.groundedWheels(), 4);
}

TEST_F(Driving, TakesARampJumpAndLandsOnItsWheels) {
  for (const float kmh : {50.0f, 80.0f, 110.0f}) {
    SCOPED_TRACE(kmh);
    ground(500);
    GameObject& ramp = object("Ramp", {0, 1, 40});
    ramp.transform().setLocalScale({6, 2, 10});
    ramp.addComponent<MeshCollider>()->mesh = "ramp";
    GameObject& o = car({0, 0.7f, -150});
    VehicleController& vehicle = *o.getComponent<VehicleController>();
    float highest = 0.0f, worstTilt = 0.0f;
    int airborne = 0;
    bool landed = false;
    for (int i = 0; i < 60 * 20 && o.transform().position().z < 160.0f; ++i) {
      // Switching the throttle on and off holds the car near the wanted speed: it coasts whenever
      // it is at or above it.
      hold(vehicle.speedKmh() < kmh ? 1.0f : 0.0f);
      frames(1);
      const float z = o.transform().position().z;
      // Nothing is recorded on the approach, so the drop onto the wheels at the start cannot pass
      // for a jump.
      if (z < 30.0f) continue;
      highest = std::max(highest, o.transform().position().y);
      worstTilt = std::max(worstTilt, tiltDegrees(o));
      if (vehicle.groundedWheels() == 0) ++airborne;
      // Four wheels down count as a landing only after a frame with none down, and once set the
      // flag stays set.
      if (airborne > 0 && vehicle.groundedWheels() == 4) landed = true;
    }
    // A car merely rolling over the lip would have its centre about 0.6 m above it, at 2.6 m, so
    // more than that means it left the ramp.
    EXPECT_GT(highest, 2.6f) << "it flew above the ramp's 2 m lip";
    EXPECT_GT(airborne, 20) << "a third of a second in the air at the least";
    EXPECT_TRUE(landed);
    EXPECT_LT(worstTilt, 35.0f);
    EXPECT_LT(tiltDegrees(o), 3.0f) << "upright after the landing";
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1.5f);
    EXPECT_GT(o.transform().position().z, 100.0f) << "and drives on";
    // The list of roots is copied first, because destroying objects may change the list being
    // walked. Ground, ramp and car all go, and the next speed builds its own.
    for (GameObject* root : std::vector<GameObject*>(engine().persistentScene().roots())) engine().destroy(*root);
    frames(1);
  }
}

TEST_F(Driving, WheelObjectsFollowTheWheels) {
  ground();
  GameObject& o = car({0, 0.7f, 0});
  VehicleController& vehicle = *o.getComponent<VehicleController>();
  // The order counts: the checks below take index 0 as the front left wheel and index 2 as the
  // rear left.
  for (const char* name : {"FL", "FR", "RL", "RR"}) vehicle.wheels.push_back(object(name, {0, 0, 0}, &o).ref());
  hold(1.0f, 1.0f);
  seconds(1.0);
  // Undoing the car's rotation puts the wheel's offset in the car's own frame, where left is +x
  // and ahead is +z, whichever way the car has turned by now.
  const glm::vec3 local = glm::inverse(o.transform().rotation()) *
                          (vehicle.wheels[0]->transform().position() - o.transform().position());
  EXPECT_NEAR(local.x, 0.85f, 0.01f);
  EXPECT_NEAR(local.z, 1.35f, 0.01f);
  EXPECT_NEAR(vehicle.wheels[0]->transform().position().y, vehicle.wheelRadius, 0.03f) << "on the ground";
  // The front wheels are steered, the rear ones are not.
  const auto headingOf = [&](size_t i) { return headingDegrees(vehicle.wheels[i]->transform().rotation()); };
  EXPECT_GT(turnedDegrees(headingOf(2), headingOf(0)), 5.0f);
  EXPECT_LT(turnedDegrees(headingOf(2), headingDegrees(o.transform().rotation())), 0.5f);
}

TEST_F(Driving, SceneManagerReportsTheFirstActivePlayerCar) {
  ground();
  GameObject& traffic = car({10, 0.7f, 0});
  traffic.getComponent<VehicleController>()->isPlayer = false;
  GameObject& first = car({0, 0.7f, 0});
  GameObject& second = car({-10, 0.7f, 0});
  first.setActive(false);
  // The traffic car was created first but is not the player's, and the first player car is
  // inactive, so the second is left.
  EXPECT_EQ(VehicleSceneManager::activePlayerVehicle(), second.getComponent<VehicleController>());
  first.setActive(true);
  EXPECT_EQ(VehicleSceneManager::activePlayerVehicle(), first.getComponent<VehicleController>())
      << "the first in scene order";
  first.getComponent<VehicleController>()->setEnabled(false);
  EXPECT_EQ(VehicleSceneManager::activePlayerVehicle(), first.getComponent<VehicleController>())
      << "a paused car is still the player's";
  second.setActive(false);
  hold(1.0f);
  seconds(2.0);
  EXPECT_LT(VehicleSceneManager::playerSpeedKmh(), 0.1f) << "the player's car is disabled";
  first.getComponent<VehicleController>()->setEnabled(true);
  seconds(2.0);
  EXPECT_GT(VehicleSceneManager::playerSpeedKmh(), 20.0f);
  EXPECT_EQ(VehicleSceneManager::playerSpeedKmh(), first.getComponent<VehicleController>()->speedKmh());
  EXPECT_GT(traffic.getComponent<VehicleController>()->speedKmh(), 20.0f) << "all enabled cars take the input";
  // The second car is already inactive and the traffic car does not count, so no player car
  // remains and the speed falls back to zero.
  first.setActive(false);
  EXPECT_EQ(VehicleSceneManager::activePlayerVehicle(), nullptr);
  EXPECT_EQ(VehicleSceneManager::playerSpeedKmh(), 0.0f);
}

// The same inputs on the same scene give the same car, frame by frame, bit
// for bit: scenarios and replays depend on it.
std::vector<glm::vec3> drivenPath() {
  registerPhysicsTestTypes();
  // Each call builds its own engine and physics, so the second run starts from a fresh scene.
  Engine engine(Engine::Config{RIDGEWAY_CONTENT_DIR, true});
  PhysicsSystem physics;
  engine.addSubsystem(&physics);
  engine.provide<PhysicsSystem>(&physics);
  GameObject& ground = engine.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>()->size = {400, 1, 400};
  GameObject& ramp = engine.createObject("Ramp");
  ramp.transform().setPosition({0, 1, 40});
  ramp.transform().setLocalScale({6, 2, 10});
  ramp.addComponent<MeshCollider>()->mesh = "ramp";
  for (int i = 0; i < 12; ++i) {
    GameObject& b = engine.createObject("Ball");
    // Three columns 1.5 m apart and four rows 1.2 m apart: ball 7 has column 1 and row 2, so it
    // lies at x = 0, z = 72.4.
    b.transform().setPosition({-1.5f + static_cast<float>(i % 3) * 1.5f, 0.5f, 70.0f + static_cast<float>(i / 3) * 1.2f});
    b.addComponent<Rigidbody>()->mass = 20.0f;
    b.addComponent<SphereCollider>();
  }
  GameObject& car = engine.createObject("Car");
  car.transform().setPosition({0, 0.7f, 0});
  car.addComponent<Rigidbody>()->mass = 1200.0f;
  BoxCollider* box = car.addComponent<BoxCollider>();
  box->size = {2, 1, 4.2f};
  box->center = {0, 0.3f, 0};
  car.addComponent<VehicleController>();

  std::vector<glm::vec3> path;
  Input& input = engine.input();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    input.setVirtualAxis("throttle", frame < 400 ? 1.0f : 0.2f);
    // After 450 frames of straight driving the steering weaves, one full swing taking about 126
    // frames, or 2.1 s.
    input.setVirtualAxis("steer", frame > 450 ? std::sin(static_cast<float>(frame) * 0.05f) : 0.0f);
    if (frame == 300) input.pressKey("space");
    if (frame == 310) input.releaseKey("space");
    engine.frame(1.0 / 60.0);
    // Two entries go in for each frame, position then forward direction, which is why the
    // comparison names frame i / 2.
    path.push_back(car.transform().position());
    path.push_back(car.transform().rotation() * glm::vec3(0, 0, 1));
  }
  // The engine holds a pointer to this local, and physics is destroyed before engine, so it has to
  // be detached first.
  engine.removeSubsystem(&physics);
  return path;
}

TEST(DrivingDeterminism, SameInputsGiveTheSamePathFrameByFrame) {
  const std::vector<glm::vec3> first = drivenPath();
  const std::vector<glm::vec3> second = drivenPath();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i], second[i]) << "frame " << i / 2;
  }
  // The second entry from the end is the last position. Without this check, two runs in which the
  // car never moved would pass as equal.
  EXPECT_GT(first[first.size() - 2].z, 80.0f) << "the run went over the ramp and into the balls";
}

}  // namespace
}  // namespace rw::testing
